// The frame every program of the project shares around its own work: the information requests
// of its command line, whole files and texts read and written through the host, and the usage
// error. Nothing here ends the process: a program's main alone does, with the status it is
// given back.
#pragma once

#include <optional>
#include <string>

#include "host/host.h"

namespace frame {

// `--help` or `--version` as the first argument: writes the usage ("usage: NAME USAGE") or the
// version to standard output and gives back the status to end with (0, or 1 when standard
// output cannot take it). Nothing for any other arguments, which the program takes as its own.
std::optional<int> AnswerInformationRequest(host::Host& host, int argc, char** argv,
                                            const char* name, const char* usage);

// "usage: NAME USAGE" on standard error; gives back 2, the status of wrong arguments.
int UsageError(host::Host& host, const char* name, const std::string& usage);

// "NAME: MESSAGE" on standard error, the way a program says why it gives up; gives back
// `status`, for the program's main to end with.
int Complain(host::Host& host, const char* name, const std::string& message, int status);

// Reads everything the handle delivers into `bytes`; false on failure or a user break.
bool ReadAll(host::Host& host, int handle, std::string& bytes);

// Writes `text` to the handle, all of it; false on failure or a user break.
bool WriteText(host::Host& host, int handle, const std::string& text);

// Creates the file `path` and writes `text` into it; false on failure.
bool WriteFile(host::Host& host, const char* path, const std::string& text);

}  // namespace frame
