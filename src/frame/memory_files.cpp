// Files served from memory: each open a position in bytes the caller holds.
#include "frame/memory_files.h"

#include <algorithm>
#include <cstring>

#include "host/code.h"

namespace frame {

// Reads are served from strings the caller owns: an open looks the name up, hands out a new handle
// and files an Open under it, whose position Read then moves along. Two opens of one name
// therefore advance separately. Handle 0 reaches standard input without an open. The map is
// copied, the strings are not.
MemoryFiles::MemoryFiles(const std::map<std::string, const std::string*>& files,
                         const std::string* standard_input)
    : files_(files) {
  // Static, so the pointer outlives the constructor; reads of it end at once with count 0.
  static const std::string nothing;
  standard_input_.bytes = standard_input != nullptr ? standard_input : &nothing;
}

MemoryFiles::Open* MemoryFiles::Find(int handle) {
  if (handle == 0) return &standard_input_;
  auto open = open_.find(handle);
  return open == open_.end() ? nullptr : &open->second;
}

host::OpenReply MemoryFiles::OpenForReading(const char* name) {
  host::OpenReply reply;
  auto file = files_.find(name);
  if (file == files_.end()) {
    reply.code = host::Code::FileNotFound;
    reply.absent = true;
    return reply;
  }
  // Numbers are not reused, so a closed handle stays invalid.
  reply.handle = next_handle_++;
  reply.regular_file = true;
  open_[reply.handle] = Open{file->second, 0};
  return reply;
}

host::OpenReply MemoryFiles::CreateForWriting(const char*, host::LinkRule) {
  host::OpenReply reply;
  reply.code = host::Code::AccessDenied;
  return reply;
}

host::TransferReply MemoryFiles::Read(int handle, std::uint8_t* buffer, std::size_t size) {
  host::TransferReply reply;
  Open* open = Find(handle);
  if (open == nullptr) {
    reply.code = host::Code::InvalidHandle;
    return reply;
  }
  // The count is capped at what is left, so position never passes the end and the subtraction
  // cannot wrap. At position 8 of 10, asking for 4 gives 2, then 0.
  reply.count = std::min(size, open->bytes->size() - open->position);
  std::memcpy(buffer, open->bytes->data() + open->position, reply.count);
  open->position += reply.count;
  return reply;
}

host::TransferReply MemoryFiles::Write(int, const std::uint8_t*, std::size_t size) {
  host::TransferReply reply;
  // The full count keeps WriteTextCode from reporting a short write.
  reply.count = size;
  return reply;
}

host::Reply MemoryFiles::Close(int handle) {
  host::Reply reply;
  if (open_.erase(handle) == 0) reply.code = host::Code::InvalidHandle;
  return reply;
}

host::DeviceKind MemoryFiles::QueryDevice(int) {
  return host::DeviceKind::File;
}

std::int64_t MemoryFiles::FileSize(int handle) {
  Open* open = Find(handle);
  return open == nullptr ? -1 : static_cast<std::int64_t>(open->bytes->size());
}

}  // namespace frame
