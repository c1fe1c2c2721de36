# Writes one self-contained C++ source of a program, as SQLite builds its amalgamation: every
# project header it needs, once each and before its first use, then every source of the layers
# beneath it, then its main; the project's own includes taken out, the standard and system ones
# kept. The host layer's two platforms stay side by side, each behind its own test of _WIN32.
#   cmake -DSOURCE_DIR=<project> -DMAIN=<src/adapters/x_main.cpp> -DNAME=<verdict-x>
#         -DVERSION=<version> -DLAYERS=<host,textio,...,kit/validator.cpp> -DOUT=<file>
#         -P this file
cmake_minimum_required(VERSION 3.25)
foreach(variable SOURCE_DIR MAIN NAME VERSION LAYERS OUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "amalgamate.cmake needs -D${variable}=...")
  endif()
endforeach()

# The layers the program stands on, in the order they build on each other.
string(REPLACE "," ";" layers "${LAYERS}")
set(platform_windows host/windows_host.h host/windows_host.cpp host/windows_memory.cpp)
set(platform_posix host/posix_host.h host/posix_host.cpp host/posix_memory.cpp)

set(emitted "")
set(text "")

# Appends `file` (a path under src/) to `text`: first the project headers it includes, then its
# own lines without those includes.
function(emit file)
  list(FIND emitted ${file} seen)
  if(NOT seen EQUAL -1)
    return()
  endif()
  list(APPEND emitted ${file})
  set(emitted ${emitted} PARENT_SCOPE)
  file(READ ${SOURCE_DIR}/src/${file} content)
  string(REGEX MATCHALL "#include \"[a-z_]+/[a-z_]+\\.h\"" includes "${content}")
  foreach(include IN LISTS includes)
    string(REGEX REPLACE "#include \"([^\"]+)\"" "\\1" header "${include}")
    emit(${header})
    set(emitted ${emitted} PARENT_SCOPE)
  endforeach()
  string(REGEX REPLACE "#include \"[a-z_]+/[a-z_]+\\.h\"[^\n]*\n" "" content "${content}")
  string(REGEX REPLACE "#pragma once\n" "" content "${content}")
  set(guard "")
  if(file IN_LIST platform_windows)
    set(guard "defined(_WIN32)")
  elseif(file IN_LIST platform_posix)
    set(guard "!defined(_WIN32)")
  endif()
  set(block "// ---- src/${file}\n")
  if(guard)
    string(APPEND block "#if ${guard}\n${content}#endif  // ${guard}\n")
  else()
    string(APPEND block "${content}")
  endif()
  set(text "${text}${block}\n" PARENT_SCOPE)
endfunction()

# The headers the platforms name only behind their tests come first, so that the test's other
# branch finds nothing missing.
emit(host/windows_host.h)
emit(host/posix_host.h)
# A layer by its folder (all its sources but the mains), or one source of it by its path.
foreach(layer IN LISTS layers)
  if(layer MATCHES "\\.cpp$")
    emit(${layer})
    continue()
  endif()
  file(GLOB sources RELATIVE ${SOURCE_DIR}/src ${SOURCE_DIR}/src/${layer}/*.cpp)
  list(SORT sources)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "_main\\.cpp$")
      emit(${source})
    endif()
  endforeach()
endforeach()
file(RELATIVE_PATH main ${SOURCE_DIR}/src ${MAIN})
emit(${main})

file(WRITE ${OUT} "// ${NAME}, verdict ${VERSION}: the whole program in one C++ source, for judges that build
// their checkers from source. Made by the verdict build (cmake/amalgamate.cmake) from the
// project's sources, each marked below with its path; do not edit it, edit those. Build it
// with a C++20 compiler, for example:
//   g++ -std=c++20 -O2 -o ${NAME} ${NAME}.cpp                  (Linux and other POSIX hosts)
//   x86_64-w64-mingw32-g++ -std=c++20 -O2 -static -o ${NAME}.exe ${NAME}.cpp -lshell32
// It includes nothing but the standard library and the host's system headers.
// One line first, where a compiler set to an older standard would otherwise stop at many errors
// about std::span. MSVC reports its standard in _MSVC_LANG.
#if (defined(_MSVC_LANG) ? _MSVC_LANG : __cplusplus) < 202002L
#error \"${NAME} needs C++20: compile it with -std=c++20 (MSVC: /std:c++20)\"
#include <stop_here_the_source_needs_cplusplus_20>  // a missing include ends the compilation
#endif
#define VERDICT_VERSION \"${VERSION}\"

${text}")
