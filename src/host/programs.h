// The seam to the operating system for the kit's programs, beside the run's own requests:
// running other programs (a solution, a generator, Graphviz) within bounds, making the folders
// and removing the files they keep, and the terminal they draw progress on. Both system hosts
// implement it; a judgement never needs it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace host {

// What a program the host runs for a caller may see and change, where the host can contain it:
// the file system read-only but for the folders named writable and a temporary folder of its
// own, no network, and processes of its own that end with it. Paths are as the caller names
// them; the files named as its arguments it may always read.
struct Containment {
  bool wanted = false;                // contained where the host can; false: runs as the caller
  std::vector<std::string> hidden;    // folders it may not see: an empty folder in their place
  std::vector<std::string> shown;     // files or folders it may read all the same (inside those)
  std::vector<std::string> writable;  // folders it may write into
  // A /tmp of its own, empty, in place of the system's, which it then cannot see; otherwise the
  // system's /tmp is read-only as all else, and TMPDIR names a new writable folder of its own.
  bool own_tmp = false;
  bool own_folder = false;  // runs in a new, empty, writable folder instead of the caller's
};

// What a program the host runs for a caller may use before it is stopped. Every limit holds for
// the whole tree of processes the program starts, not for the program alone.
struct ProgramLimits {
  int time_limit_ms = 10000;                        // wall-clock time from its start
  std::size_t output_limit = std::size_t{1} << 26;  // bytes of standard output kept
  std::uint64_t memory_limit_bytes = 0;             // resident memory of the tree; 0: no limit
  // The one processor it may run on, where the host can pin it; -1: any of the caller's own.
  int core = -1;
  bool keep_errors = false;  // its standard error collected with its output, not discarded
  Containment containment;
};

// How a program the host ran for a caller ended, with what it wrote.
struct ProgramRun {
  // Not empty: the host itself failed (a pipe, a process, a wait it could not have), so the run
  // says nothing of the program; the caller's fault, never the program's verdict.
  std::string fault;
  bool interrupted = false;      // stopped, or never started, for a stop signal to the caller
  bool contained = false;        // it ran contained as the limits asked
  bool started = false;          // false: it could not be started (not there, not a program)
  std::string why_not_started;   // the system's own words for that
  bool timed_out = false;        // stopped when its time was up
  bool output_overflow = false;  // stopped when its output passed the limit
  bool memory_exceeded = false;  // stopped when its memory passed the limit
  // The most resident memory its tree was seen to use, where a memory limit has it watched.
  std::uint64_t peak_memory_bytes = 0;
  double wall_seconds = 0;  // from its start to its end, as the host's clock saw it
  double cpu_seconds = 0;   // user and system time of its whole tree, the system's accounting
  int status = 0;           // its exit status, or 128 + the signal that ended it
  std::string output;       // its standard output, whole up to the limit
};

class Programs {
 public:
  virtual ~Programs() = default;

  // Starts `arguments[0]`, found as the shell would find it, with the other arguments, with
  // `input` on its standard input and its standard output collected, its standard error
  // discarded unless the limits keep it; stops it, and everything it started, once its time is up
  // or its output passes the limit, and whatever it started when it ends. Safe to call from
  // several threads at once; one call's ending never touches another's processes.
  virtual ProgramRun RunCaptured(const std::vector<std::string>& arguments,
                                 const std::string& input, const ProgramLimits& limits) = 0;
  // Whether programs can be contained here; when not, why, in a few words.
  virtual bool CanContain(std::string& why_not) = 0;
  // The processors this process may run on, as the system numbers them; at least one.
  virtual std::vector<int> Processors() = 0;
  // From now on an interrupt, a termination or a hang-up of this process stops the programs
  // running and starting (their runs come back interrupted) instead of ending it at once, so
  // that the caller can clean up; StopSignal then names the signal (0 while none came).
  virtual void StopRunsOnSignals() = 0;
  virtual int StopSignal() = 0;
  // Makes the folder `path` (its parent must exist); true when it is there afterwards.
  virtual bool MakeFolder(const char* path) = 0;
  // Removes the file `path` (a link itself, never its target); true when it is gone.
  virtual bool RemoveFile(const char* path) = 0;
  // Copies the regular file `from` to `to`, its bytes and whether it may be run (a package's
  // `build` and `run` stay programs); a link at `to` is refused, never written through. False
  // when it cannot be copied whole, and then nothing is left at `to`.
  virtual bool CopyRegularFile(const char* from, const char* to) = 0;
  // The names in the folder `path` ("." and ".." left out), sorted bytewise, with what each is
  // (a link is followed, and said); false when it cannot be read to its end.
  struct Entry {
    std::string name;
    bool folder = false;   // a folder, or a link to one
    bool regular = false;  // a regular file, or a link to one (not a pipe, a device, a socket)
    bool link = false;     // a symbolic link, to whatever it leads
  };
  virtual bool ListFolder(const char* path, std::vector<Entry>& entries) = 0;
  // Makes a new folder of this process's own under the system's folder for temporary files
  // (TMPDIR where set); false when none can be made.
  virtual bool MakeTemporaryFolder(std::string& path) = 0;
  // Removes the folder `path` and everything in it; links in it are removed, never followed.
  virtual bool RemoveTree(const char* path) = 0;
  // `word` quoted for the host's command shell (POSIX sh, the Windows console's cmd), so that a
  // command printed for a person to paste runs as it reads.
  virtual std::string QuoteForShell(const std::string& word) = 0;
  // `path` made absolute against the current folder (a path that is one already as it is), so
  // that a command printed for a person to paste runs from any folder.
  virtual std::string AbsolutePath(const std::string& path) = 0;
  // The width in columns of the terminal on `handle`; 0 when it is none or cannot be told.
  virtual int TerminalColumns(int handle) = 0;
};

}  // namespace host
