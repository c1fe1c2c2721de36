// The start every program of the project's but verdict makes: the system's host taking names as
// UTF-8, the arguments as the host passes them on, and an answer to --help or --version, after
// which the program ends; any other arguments are the program's own.
#pragma once

#include "frame/frame.h"
#include "host/system_host.h"

namespace frame {

class Program {
 public:
  // Points `argc` and `argv` at the arguments as the host passes them on, for as long as this
  // object lives; ends the process when they ask for the usage or the version.
  Program(int& argc, char**& argv, const char* name, const char* usage, const char* help = "")
      : host(host::NameEncoding::Utf8), arguments_(argc, argv) {
    if (auto status = AnswerInformationRequest(host, argc, argv, name, usage, help)) {
      host::SystemHost::ExitProcess(*status);
    }
  }

  host::SystemHost host;

 private:
  host::Arguments arguments_;
};

}  // namespace frame
