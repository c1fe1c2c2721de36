// What every stream operation works on besides its stream: the host, the pending code, and the
// read-ahead that all readers of standard input share.
#pragma once

#include <cstdint>

#include "host/host.h"
#include "textio/text_stream.h"

namespace textio {

// What has been read from handle 0 and not yet consumed. Every stream that reads handle 0
// takes its bytes from here, so the control line, the test data and the answer may follow
// each other in one standard input and are read the same however the host splits the reads.
// The bytes live in the buffer of the stream that read last (`holder`), or, once that stream
// has been closed, here in `parked`; never in both.
struct StandardInputReadAhead {
  TextStream* holder = nullptr;
  std::uint32_t parked_count = 0;
  std::uint8_t parked[StreamBufferSize] = {};
  // A read of handle 0 delivered nothing: its input has ended for the rest of the run. A
  // terminal delivers Ctrl-D once and would wait for more typing at the next read, so no
  // reader asks the host again, as none reads past byte 26.
  bool ended = false;
};

// A zero-filled one is ready once `host` is set.
struct IoContext {
  host::Host* host = nullptr;
  // The code pending from the statement in progress (a user break is 255); 0 for none. Every
  // operation records its failure here and returns, and a later failure of the same statement
  // replaces an earlier one: a token cut short by a failed refill is then a malformed number
  // (106), and a close that fails after its write failed leaves the close's code. The check
  // after the statement consumes it.
  IoCode pending_io_error = 0;
  // The run these streams serve has ended: every operation does nothing from now on.
  bool ended = false;
  StandardInputReadAhead standard_input_ahead{};
};

}  // namespace textio
