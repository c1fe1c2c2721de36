// A file read once for two readers in turn: a first that looks at its start (to choose how the
// rest is read) and a second that reads all of it, that start again included. One open and one
// pass: a named pipe or standard input serves both, and a file cannot show the two readers
// different starts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "host/forwarding_host.h"

namespace frame {

class ReadOnce final : public host::ForwardingHost {
 public:
  // Who reads the file: a first look and then the reading it chooses, or one reader alone,
  // whose bytes are kept for a second look at exactly what it read (its close is its own).
  enum class Readers : std::uint8_t { LookThenRead, OneKept };

  // `path` empty: standard input. `most_without_digit`: the most bytes in a row without a digit
  // that the file's format allows, past which the reading is refused (Endless); 0: no bound.
  ReadOnce(host::Host& real, const char* path, Readers readers, std::size_t most_without_digit);
  ~ReadOnce() override;
  ReadOnce(const ReadOnce&) = delete;
  ReadOnce& operator=(const ReadOnce&) = delete;

  // The second reader starts: it is served the first one's bytes again, then the rest.
  void Rewind();
  // From now on up to `keep` bytes of everything served are kept. A single reader's bytes are
  // kept only so: until then, it is served as the host serves it.
  void KeepAll(std::size_t keep) { keep_ = keep; }
  // A read was refused because a run without a digit went past the bound.
  bool Endless() const { return endless_; }
  // What was served, when `keep` held it all (`KeptWhole`); taken away, nothing is served after.
  std::string TakeKept() { return std::move(start_); }
  // The bytes served so far from the start: the first reader's look at least.
  const std::string& Start() const { return start_; }
  bool KeptWhole() const { return !cut_; }

  host::OpenReply OpenForReading(const char* name) override;
  host::TransferReply Read(int handle, std::uint8_t* buffer, std::size_t size) override;
  host::Reply Close(int handle) override;

 private:
  bool Ours(int handle) const { return opened_ && handle == open_.handle; }
  // Watches what a read delivered; false when it ends the reading.
  bool Watch(const std::uint8_t* bytes, std::size_t count);

  std::string path_;
  Readers readers_;
  std::size_t most_without_digit_;
  std::size_t keep_ = 0;
  bool opened_ = false;  // the one open was made (for standard input: nothing to open)
  bool second_ = false;  // the second reader is being served
  bool closed_ = false;  // the handle went back to the host
  host::OpenReply open_;
  std::string start_;         // what the first reader was given, and with `keep`, the rest
  std::size_t replayed_ = 0;  // how much of start_ the second reader has had
  std::size_t since_digit_ = 0;
  bool endless_ = false;
  bool cut_ = false;
};

}  // namespace frame
