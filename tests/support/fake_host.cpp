// The scripted host.
#include "support/fake_host.h"

#include <algorithm>
#include <cstring>

namespace testing_support {
namespace {

// A break or a failure ends a request before it does anything.
bool EndsRequest(const std::optional<Fault>& hit, host::Reply& reply) {
  if (!hit) return false;
  if (hit->kind == FaultKind::UserBreak) {
    reply.user_break = true;
    return true;
  }
  if (hit->kind == FaultKind::Fail) {
    reply.code = hit->code;
    return true;
  }
  // A short transfer or an empty read falls through to here: the request still goes ahead, and
  // `Read` or `Write` trims it.
  return false;
}

}  // namespace

// `requests` counts every call, while `kind_requests_` counts only those the fault could hit and
// decides the hit. With request 3 and times 2, the third and fourth matching requests are hit and
// the fifth passes.
std::optional<Fault> FakeHost::NextRequest(RequestKind kind) {
  ++requests;
  if (!fault) return std::nullopt;
  // Leaving before the count makes `request` a number within the one kind: request 2 of reads
  // alone, after an open and a read, hits the next read.
  if (fault->only && *fault->only != kind) return std::nullopt;
  ++kind_requests_;
  if (kind_requests_ < fault->request || kind_requests_ >= fault->request + fault->times) {
    return std::nullopt;
  }
  if (fault_hit) return fault;  // the same fault again, on the next request in a row
  fault_hit = true;
  // Taken at the first hit only, so a fault that repeats does not move the mark.
  output_before_fault = output.size();
  return fault;
}

// Runs for each hit, so with a repeated fault the fields describe the last request hit.
void FakeHost::NoteFaulted(const std::optional<Fault>& hit, RequestKind kind, std::string target,
                           std::size_t position) {
  if (!hit) return;
  faulted_kind = kind;
  faulted_target = std::move(target);
  faulted_position = position;
}

std::string FakeHost::TargetOf(int handle) const {
  if (handle == 0) return "<stdin>";
  if (handle == 1) return "<stdout>";
  auto open = handles_.find(handle);
  return open == handles_.end() ? "<closed>" : open->second.name;
}

void FakeHost::Rewind() {
  standard_input_position_ = 0;
  output.clear();
  report_bytes.clear();
  requests = 0;
  write_requests = 0;
  read_sizes.clear();
  standard_input_read_sizes.clear();
}

host::OpenReply FakeHost::OpenForReading(const char* name) {
  host::OpenReply reply;
  std::optional<Fault> hit = NextRequest(RequestKind::Open);
  NoteFaulted(hit, RequestKind::Open, name);
  // "File not found" always means nothing has the name; a scripted "path not found" stands for
  // a name the host cannot take (too long, a loop of links). A missing folder, absent too, is
  // tested on the real host.
  if (EndsRequest(hit, reply)) {
    reply.absent = reply.code == host::Code::FileNotFound;
    return reply;
  }
  // Looked up before `files`, so a name present in both fails to open.
  if (auto failure = open_failures.find(name); failure != open_failures.end()) {
    reply.code = failure->second;
    reply.absent = reply.code == host::Code::FileNotFound;
    return reply;
  }
  auto file = files.find(name);
  if (file == files.end()) {
    reply.code = host::Code::FileNotFound;
    reply.absent = true;
    return reply;
  }
  // Numbers only go up, so a closed handle's number is not given to a later file.
  reply.handle = next_handle_++;
  reply.regular_file = files_are_regular;
  // The handle points at the text inside `files` and does not copy it, so that entry must stay in
  // the map while the handle is open.
  handles_[reply.handle] = {&file->second, 0, name};
  open_handles.insert(reply.handle);
  return reply;
}

host::OpenReply FakeHost::CreateForWriting(const char*, host::LinkRule) {
  host::OpenReply reply;
  reply.code = host::Code::AccessDenied;  // the judgement never creates files
  return reply;
}

host::TransferReply FakeHost::Read(int handle, std::uint8_t* buffer, std::size_t size) {
  host::TransferReply reply;
  // Recorded before the fault is looked at, so a read that fails is listed too.
  read_sizes.push_back(size);
  if (handle == 0) standard_input_read_sizes.push_back(size);
  std::optional<Fault> hit = NextRequest(RequestKind::Read);
  if (hit) {
    auto open = handles_.find(handle);
    NoteFaulted(hit, RequestKind::Read, TargetOf(handle),
                handle == 0              ? standard_input_position_
                : open != handles_.end() ? open->second.position
                                         : 0);
  }
  if (EndsRequest(hit, reply)) return reply;
  // The position has not moved, so the next read delivers the bytes this one withheld.
  if (hit && hit->kind == FaultKind::EmptyRead) return reply;
  const std::string* content;
  std::size_t* position;
  if (handle == 0) {
    content = &standard_input;
    position = &standard_input_position_;
  } else if (auto open = handles_.find(handle); open != handles_.end()) {
    content = open->second.content;
    position = &open->second.position;
  } else {
    reply.code = host::Code::InvalidHandle;
    return reply;
  }
  // At the end of the content this gives 0, which is how end of input shows. The position grows
  // only by a count capped here, which keeps the subtraction from wrapping.
  std::size_t count = std::min(size, content->size() - *position);
  if (max_read != 0) count = std::min(count, max_read);
  if (handle == 0) {
    // The first break beyond the position wins, so the list must be in ascending order. With
    // breaks at 3 and 5 and the position at 3, a read of 10 gets at most 2 bytes.
    for (std::size_t at : standard_input_breaks) {
      if (at > *position) {
        count = std::min(count, at - *position);
        break;
      }
    }
  }
  // A minimum, not a plain 1, because at the end of input there is no byte to deliver.
  if (hit && hit->kind == FaultKind::ShortTransfer) count = std::min<std::size_t>(count, 1);
  std::memcpy(buffer, content->data() + *position, count);
  *position += count;
  reply.count = count;
  return reply;
}

host::TransferReply FakeHost::Write(int handle, const std::uint8_t* bytes, std::size_t size) {
  host::TransferReply reply;
  ++write_requests;
  std::optional<Fault> hit = NextRequest(RequestKind::Write);
  NoteFaulted(hit, RequestKind::Write, TargetOf(handle));
  if (EndsRequest(hit, reply)) return reply;
  if (handle != 1) {
    reply.code = host::Code::InvalidHandle;
    return reply;
  }
  std::size_t count = size;
  // A write of one byte takes none; the test for zero keeps an empty write from wrapping around.
  if (hit && hit->kind == FaultKind::ShortTransfer && count > 0) --count;
  output.append(reinterpret_cast<const char*>(bytes), count);
  reply.count = count;
  return reply;
}

host::Reply FakeHost::Close(int handle) {
  host::Reply reply;
  std::optional<Fault> hit = NextRequest(RequestKind::Close);
  NoteFaulted(hit, RequestKind::Close, TargetOf(handle));
  // The break comes before the handle is released, so the file stays open and can be closed again.
  if (hit && hit->kind == FaultKind::UserBreak) {
    reply.user_break = true;
    return reply;
  }
  if (open_handles.erase(handle) == 0) {
    reply.code = host::Code::InvalidHandle;
    return reply;
  }
  handles_.erase(handle);
  // Set after the release: a failed close still gives up the handle, and an unknown handle reports
  // its own code instead of the scripted one.
  if (hit && hit->kind == FaultKind::Fail) reply.code = hit->code;
  return reply;
}

host::DeviceKind FakeHost::QueryDevice(int) {
  return standard_output_kind;
}

// Bypasses `NextRequest`, so the report is neither counted nor hit by a fault.
void FakeHost::WriteConsoleByte(std::uint8_t byte) {
  output.push_back(static_cast<char>(byte));
  report_bytes.push_back(static_cast<char>(byte));
}

host::Reply FakeHost::LookForBreak() {
  host::Reply reply;
  reply.user_break = break_pending;
  // Cleared once reported, so one scripted break is found by one look.
  break_pending = false;
  return reply;
}

void FakeHost::TakeOverUserBreak() {
  break_taken_over = true;
}
void FakeHost::RestoreUserBreak() {
  break_restored = true;
}

}  // namespace testing_support
