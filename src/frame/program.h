// The start every program of the project's but verdict makes: the system's host taking names as
// UTF-8, the arguments as the host passes them on, and an answer to --help or --version, after
// which the program ends; any other arguments are the program's own.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>

#include "frame/frame.h"
#include "host/system_host.h"

namespace frame {

class Program {
 public:
  // Points `argc` and `argv` at the arguments as the host passes them on, for as long as this
  // object lives; ends the process when they ask for the usage or the version.
  Program(int& argc, char**& argv, const char* name, const char* usage, const char* help = "")
      : host(host::NameEncoding::Utf8), arguments_(argc, argv), name_(name), usage_(usage) {
    if (auto status = AnswerInformationRequest(host, argc, argv, name, usage, help)) {
      host::SystemHost::ExitProcess(*status);
    }
  }

  // Ends the process for wrong arguments: "NAME: WHY", then the usage, with status 2.
  [[noreturn]] void RefuseArguments(const std::string& why) {
    Complain(host, name_, why, 2);
    host::SystemHost::ExitProcess(UsageError(host, name_, usage_));
  }

  // The default of a -j argument: a job for each processor this run may use, at most `most`.
  int DefaultJobs(std::size_t most) {
    return static_cast<int>(std::min(most, host.Processors().size()));
  }
  // The number a -j argument gives; the usage error where `text` is not one.
  int Jobs(const char* text) {
    std::optional<int> jobs = JobsArgument(text);
    if (!jobs) RefuseArguments(JobsArgumentWanted);
    return *jobs;
  }

  host::SystemHost host;

 private:
  host::Arguments arguments_;
  const char* name_;
  const char* usage_;
};

}  // namespace frame
