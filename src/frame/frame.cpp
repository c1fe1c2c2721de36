// What the programs beside verdict share: information requests, whole files, the usage error.
#include "frame/frame.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "host/code.h"

namespace frame {

std::optional<int> AnswerInformationRequest(host::Host& host, int argc, char** argv,
                                            const char* name, const char* usage, const char* help) {
  // The comparisons below read argv[1], so a call with no argument has to leave before them.
  if (argc < 2) return std::nullopt;
  std::string text;
  if (std::strcmp(argv[1], "--help") == 0) {
    text = std::string("usage: ") + name + " " + usage + "\n" + help;
  } else if (std::strcmp(argv[1], "--version") == 0) {
    // The macro is joined to the literals on either side when compiled, so it has to be a string
    // literal itself.
    text = std::string(name) + " (verdict) " VERDICT_VERSION "\n";
  } else {
    return std::nullopt;
  }
  return WriteText(host, 1, text) ? 0 : 1;
}

int UsageError(host::Host& host, const char* name, const std::string& usage) {
  SayOnErrors(host, std::string("usage: ") + name + " " + usage + "\n");
  return 2;
}

int Complain(host::Host& host, const char* name, const std::string& message, int status) {
  SayOnErrors(host, std::string(name) + ": " + message + "\n");
  return status;
}

bool WriteText(host::Host& host, int handle, const std::string& text) {
  return WriteTextCode(host, handle, text) == 0;
}

void SayOnErrors(host::Host& host, const std::string& text) {
  // The test uses up the result of a [[nodiscard]] function; both ways lead to the same return.
  if (!WriteText(host, 2, text)) return;  // nowhere left to say it: the status says the rest
}

host::IoCode WriteTextCode(host::Host& host, int handle, const std::string& text) {
  host::TransferReply reply =
      host.Write(handle, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  // The order matters: a break part-way also leaves a low count, which would otherwise pass for a
  // full disk. With no code and no break, 4 bytes taken of 10 give 101.
  return reply.code != 0              ? reply.code
         : reply.user_break           ? host::Code::UserBreak
         : reply.count != text.size() ? host::Code::DiskWriteShort
                                      : host::Code::None;
}

host::IoCode WriteFile(host::Host& host, const char* path, const std::string& text,
                       host::LinkRule links, bool* refused_link) {
  host::OpenReply file = host.CreateForWriting(path, links);
  // Set before the early return, since a refused link is itself a failed open.
  if (refused_link != nullptr) *refused_link = file.refused_link;
  if (file.code != 0) return file.code;
  host::IoCode written = WriteTextCode(host, file.handle, text);
  host::Reply closed = host.Close(file.handle);
  // The file is closed even after a failed write, and the earlier failure is the one reported; an
  // error from the close counts only when the write succeeded.
  host::IoCode code = written != 0 ? written : closed.code;
  if (code != 0 && links == host::LinkRule::Refuse) host.Remove(path);
  return code;
}

std::string CannotWrite(const std::string& path, host::IoCode code, bool refused_link) {
  if (refused_link) return "cannot write " + path + ": a link stands at that name, not followed";
  return "cannot write " + path + ": " + host::DescribeCode(code) + " (code " +
         std::to_string(code) + ")";
}

std::optional<int> JobsArgument(const char* text) {
  char* end = nullptr;
  long jobs = std::strtol(text, &end, 10);
  // Refuses text without a number (""), with a tail ("8x") or out of range ("0", "257"). An
  // overflowing number is clamped by strtol to the limits of long, so the range test catches it
  // too.
  if (end == text || *end != '\0' || jobs < 1 || jobs > 256) return std::nullopt;
  return static_cast<int>(jobs);
}

}  // namespace frame
