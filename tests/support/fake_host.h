// A scripted host for tests: files in memory, standard output captured, one fault on demand.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/code.h"
#include "host/host.h"
#include "host/request.h"

namespace testing_support {

using RequestKind = host::Request;

enum class FaultKind : std::uint8_t {
  Fail,           // the request fails with `code`
  ShortTransfer,  // a read delivers one byte, a write takes one byte less than asked
  EmptyRead,      // a read delivers nothing, as at the end of input
  UserBreak,      // the user break arrives while the request waits
};

struct Fault {
  Fault(int request_number, FaultKind fault_kind,
        host::IoCode fault_code = host::Code::AccessDenied,
        std::optional<RequestKind> only_kind = std::nullopt)
      : request(request_number), kind(fault_kind), code(fault_code), only(only_kind) {}

  int request;  // the 1-based number of the request to hit, counting every kind
  FaultKind kind;
  host::IoCode code;
  std::optional<RequestKind> only;  // count only requests of this kind
  int times = 1;                    // this many requests in a row, from `request` on
};

class FakeHost final : public host::Host {
 public:
  // Scripting.
  std::string standard_input;
  std::map<std::string, std::string> files;
  std::map<std::string, host::IoCode> open_failures;  // a name that fails to open, and how
  bool files_are_regular = true;
  host::DeviceKind standard_output_kind = host::DeviceKind::File;
  std::size_t max_read = 0;  // a read delivers at most this many bytes; 0: no limit
  // Positions in standard_input that no read crosses, as a pipe's writer would have split it.
  std::vector<std::size_t> standard_input_breaks;
  std::optional<Fault> fault;
  // A break that has come and that only a look for it finds: no other request sees it.
  bool break_pending = false;

  // What happened.
  std::string output;        // every byte written to handle 1, the report included
  std::string report_bytes;  // the bytes of direct console output alone
  int requests = 0;          // requests made, of every kind
  int write_requests = 0;
  bool fault_hit = false;
  std::size_t output_before_fault = 0;  // bytes of `output` when the fault hit
  // The request the fault hit: its kind, what it was for ("<stdin>" and "<stdout>" for the
  // standard handles, else the file's name), and for a read the bytes of that input delivered
  // before it.
  RequestKind faulted_kind = RequestKind::Open;
  std::string faulted_target;
  std::size_t faulted_position = 0;
  std::vector<std::size_t> read_sizes;                 // what each read asked for
  std::vector<std::size_t> standard_input_read_sizes;  // the same, of handle 0 alone
  std::set<int> open_handles;
  bool break_taken_over = false;
  bool break_restored = false;

  // Standard input from its start again, and nothing written or counted: the same script for
  // another run.
  void Rewind();

  host::OpenReply OpenForReading(const char* name) override;
  host::OpenReply CreateForWriting(const char* name, host::LinkRule links) override;
  host::TransferReply Read(int handle, std::uint8_t* buffer, std::size_t size) override;
  host::TransferReply Write(int handle, const std::uint8_t* bytes, std::size_t size) override;
  host::Reply Close(int handle) override;
  host::DeviceKind QueryDevice(int handle) override;
  void WriteConsoleByte(std::uint8_t byte) override;
  host::Reply LookForBreak() override;
  void TakeOverUserBreak() override;
  void RestoreUserBreak() override;

 private:
  struct OpenFile {
    const std::string* content;
    std::size_t position;
    std::string name;
  };
  // Notes what the request that the fault hit was for.
  void NoteFaulted(const std::optional<Fault>& hit, RequestKind kind, std::string target,
                   std::size_t position = 0);
  std::string TargetOf(int handle) const;
  // Counts the request and says which fault, if any, hits it.
  std::optional<Fault> NextRequest(RequestKind kind);

  std::size_t standard_input_position_ = 0;
  std::map<int, OpenFile> handles_;
  int next_handle_ = 3;
  int kind_requests_ = 0;
};

}  // namespace testing_support
