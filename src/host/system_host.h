// The host the programs run on, chosen by the platform they are built for; nothing above the
// host layer names it otherwise.
#pragma once

#include <string>
#include <vector>

#if defined(_WIN32)
#include "host/windows_host.h"
namespace host {
using SystemHost = WindowsHost;
}
#else
#include "host/posix_host.h"
namespace host {
using SystemHost = PosixHost;
}
#endif

namespace host {

// The program's arguments as the host should pass them on: on Windows taken from the wide
// command line as UTF-8, so that a path with any letters opens (with NameEncoding::Utf8); on
// POSIX as they came. Points `argc` and `argv` at them, for as long as this object lives.
class Arguments {
 public:
  Arguments(int& argc, char**& argv);

 private:
  std::vector<std::string> strings_;
  std::vector<char*> pointers_;
};

}  // namespace host
