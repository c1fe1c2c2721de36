#include "frame/frame.h"

#include <cstdint>
#include <cstring>

namespace frame {

std::optional<int> AnswerInformationRequest(host::Host& host, int argc, char** argv,
                                            const char* name, const char* usage) {
  if (argc < 2) return std::nullopt;
  std::string text;
  if (std::strcmp(argv[1], "--help") == 0) {
    text = std::string("usage: ") + name + " " + usage + "\n";
  } else if (std::strcmp(argv[1], "--version") == 0) {
    text = std::string(name) + " (verdict) " VERDICT_VERSION "\n";
  } else {
    return std::nullopt;
  }
  return WriteText(host, 1, text) ? 0 : 1;
}

int UsageError(host::Host& host, const char* name, const std::string& usage) {
  WriteText(host, 2, std::string("usage: ") + name + " " + usage + "\n");
  return 2;
}

int Complain(host::Host& host, const char* name, const std::string& message, int status) {
  WriteText(host, 2, std::string(name) + ": " + message + "\n");
  return status;
}

bool ReadAll(host::Host& host, int handle, std::string& bytes) {
  std::uint8_t chunk[4096];
  for (;;) {
    host::TransferReply reply = host.Read(handle, chunk, sizeof chunk);
    if (reply.code != 0 || reply.user_break) return false;
    if (reply.count == 0) return true;
    bytes.append(reinterpret_cast<const char*>(chunk), reply.count);
  }
}

bool WriteText(host::Host& host, int handle, const std::string& text) {
  host::TransferReply reply =
      host.Write(handle, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  return reply.code == 0 && !reply.user_break && reply.count == text.size();
}

bool WriteFile(host::Host& host, const char* path, const std::string& text) {
  host::OpenReply file = host.CreateForWriting(path);
  if (file.code != 0) return false;
  bool written = WriteText(host, file.handle, text);
  return host.Close(file.handle).code == 0 && written;
}

}  // namespace frame
