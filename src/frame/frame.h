// The frame every program of the project shares around its own work: the information requests
// of its command line, whole files and texts read and written through the host, and the usage
// error. Nothing here ends the process: a program's main alone does, with the status it is
// given back.
#pragma once

#include <new>
#include <optional>
#include <stdexcept>
#include <string>

#include "host/host.h"

namespace frame {

// `--help` or `--version` as the first argument: writes the usage ("usage: NAME USAGE", then
// `help`: the options with their defaults and the exit statuses) or the version to standard
// output and gives back the status to end with (0, or 1 when standard output cannot take it).
// Nothing for any other arguments, which the program takes as its own.
std::optional<int> AnswerInformationRequest(host::Host& host, int argc, char** argv,
                                            const char* name, const char* usage,
                                            const char* help = "");

// The number a -j argument gives, 1 to 256; none where `text` is not one.
std::optional<int> JobsArgument(const char* text);
// What a -j argument says when it is not one, for the usage error.
inline constexpr char JobsArgumentWanted[] = "-j takes a number from 1 to 256";

// "usage: NAME USAGE" on standard error; gives back 2, the status of wrong arguments.
int UsageError(host::Host& host, const char* name, const std::string& usage);

// "NAME: MESSAGE" on standard error, the way a program says why it gives up; gives back
// `status`, for the program's main to end with.
int Complain(host::Host& host, const char* name, const std::string& message, int status);

// Writes `text` to the handle, all of it; false on failure or a user break. A report that was
// not written is no report: every caller looks.
[[nodiscard]] bool WriteText(host::Host& host, int handle, const std::string& text);
// The same, with the code of what failed (a short write is a full disk), or 0.
[[nodiscard]] host::IoCode WriteTextCode(host::Host& host, int handle, const std::string& text);
// A line of progress or a diagnostic on standard error, where a failure changes nothing: there
// is nowhere left to say it, and the program's status says what happened.
void SayOnErrors(host::Host& host, const std::string& text);

// Creates the file `path` (a link at it followed or refused, as `links` says) and writes `text`
// into it: 0, or the code of what failed (a short write is a full disk). A file of the
// program's own (a link refused at its name) that was created but not finished is removed, so
// that none is left half written. `refused_link`, where given, says the name was a link.
[[nodiscard]] host::IoCode WriteFile(host::Host& host, const char* path, const std::string& text,
                                     host::LinkRule links, bool* refused_link = nullptr);

// "cannot write PATH: REASON (code N)", for a program that says why a file is not there; for a
// link refused at the name, that it is one and was not followed.
std::string CannotWrite(const std::string& path, host::IoCode code, bool refused_link = false);

// Runs a program's work, `body`, and turns an allocation that fails anywhere in it into the
// failure every program states: "NAME: WHAT needs more memory than this machine gives", with
// `status`. Gives back what `body` gives back.
template <typename Body>
int WithinMemory(host::Host& host, const char* name, const char* what, int status, Body&& body);

template <typename Body>
int WithinMemory(host::Host& host, const char* name, const char* what, int status, Body&& body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {  // a size past what a container can hold at all
  }
  return Complain(host, name, std::string(what) + " needs more memory than this machine gives",
                  status);
}

}  // namespace frame
