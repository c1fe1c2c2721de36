// One open of a file for a look at its start and the reading that follows, with what was read
// kept for a caller that asks.
#include "frame/read_once.h"

#include <algorithm>
#include <cstring>

#include "host/code.h"

namespace frame {

ReadOnce::ReadOnce(host::Host& real, const char* path, Readers readers,
                   std::size_t most_without_digit)
    : ForwardingHost(real),
      path_(path),
      readers_(readers),
      most_without_digit_(most_without_digit) {
  if (path_.empty()) {
    opened_ = true;  // standard input is open already and never closed by a reader
    open_.handle = 0;
  }
}

ReadOnce::~ReadOnce() {
  // A reader that failed may leave the file open; the one open is given back here.
  if (opened_ && !closed_ && !path_.empty() && open_.code == 0 && !open_.user_break) {
    real().Close(open_.handle);
  }
}

void ReadOnce::Rewind() {
  second_ = true;
  replayed_ = 0;
  since_digit_ = 0;
}

host::OpenReply ReadOnce::OpenForReading(const char* name) {
  if (closed_ || path_.empty() || path_ != name) return real().OpenForReading(name);
  if (!opened_) {
    open_ = real().OpenForReading(name);
    opened_ = true;
  }
  return open_;
}

bool ReadOnce::Watch(const std::uint8_t* bytes, std::size_t count) {
  if (most_without_digit_ == 0) return true;
  const std::size_t most = most_without_digit_;
  auto digit = [bytes](std::size_t i) { return static_cast<unsigned>(bytes[i] - '0') < 10u; };
  if (count > most) {
    // A block that may hold a whole run itself: every byte looked at.
    for (std::size_t i = 0; i < count; ++i) {
      since_digit_ = digit(i) ? 0 : since_digit_ + 1;
      if (since_digit_ > most) {
        endless_ = true;
        return false;
      }
    }
    return true;
  }
  // A run inside a block shorter than the limit cannot pass it: only the run that ends at the
  // block's first digit and the one it ends with count, found from either end, so that test
  // data with digits all along are looked at a few bytes a block.
  std::size_t first = 0;
  while (first < count && !digit(first)) ++first;
  if (first == count || since_digit_ + first > most) {
    since_digit_ += first;  // the run goes on through the block, or has passed the limit
  } else {
    std::size_t last = count - 1;
    while (!digit(last)) --last;
    since_digit_ = count - 1 - last;
  }
  if (since_digit_ > most) {
    endless_ = true;
    return false;
  }
  return true;
}

host::TransferReply ReadOnce::Read(int handle, std::uint8_t* buffer, std::size_t size) {
  if (!Ours(handle) || closed_) return real().Read(handle, buffer, size);
  host::TransferReply reply;
  if (endless_) {
    reply.code = host::Code::ReadFault;
    return reply;
  }
  if (second_ && replayed_ < start_.size()) {
    reply.count = std::min(size, start_.size() - replayed_);
    std::memcpy(buffer, start_.data() + replayed_, reply.count);
    replayed_ += reply.count;
  } else {
    reply = real().Read(handle, buffer, size);
    if (reply.code != 0 || reply.user_break) return reply;
    // The first reader's bytes are kept for the second; with `keep` everything, up to it.
    bool looking = !second_ && readers_ == Readers::LookThenRead;
    if (looking || (keep_ > 0 && !cut_)) {
      std::size_t room = looking ? reply.count : keep_ - std::min(keep_, start_.size());
      start_.append(reinterpret_cast<const char*>(buffer), std::min(room, reply.count));
      cut_ = cut_ || reply.count > room;
      if (second_) replayed_ = start_.size();
    }
  }
  if (!Watch(buffer, reply.count)) {
    reply.count = 0;
    reply.code = host::Code::ReadFault;
  }
  return reply;
}

host::Reply ReadOnce::Close(int handle) {
  if (!Ours(handle) || closed_ || path_.empty()) return real().Close(handle);
  // The second reader still needs it open after the first look.
  if (!second_ && readers_ == Readers::LookThenRead) return {};
  closed_ = true;
  return real().Close(handle);
}

}  // namespace frame
