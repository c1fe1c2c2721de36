// The runs of a package's programs, shared by the package judge and the package builder.
#include "kit/package_runs.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <new>
#include <system_error>
#include <thread>

#include "adapters/adapter.h"
#include "frame/frame.h"
#include "kit/package_files.h"

namespace kit {

// Readies the programs of a package, runs them, and puts how each ended into words or a judgement.
// BuildSource takes a language from LanguageOf, fills in its command lines and compiles;
// PrepareProgram finds a validator's run file, whose path InputRefusal and JudgeOutput then start.
// OnWorkers spreads such work over threads that share one Runner. Failures of the tool itself are
// reported to that Runner, apart from a program's own failure, which is returned as text, so a
// caller has to look at both.
std::string Seconds(double seconds) {
  char text[32];
  // Two decimals below ten seconds, one from there on: 2.5 gives "2.50 s" and 12.34 gives "12.3
  // s".
  std::snprintf(text, sizeof text, seconds < 10 ? "%.2f s" : "%.1f s", seconds);
  return text;
}

// A file's bytes, at most `most` of them; false when it cannot be read (nothing by that name
// included: `absent` then says so).
bool ReadFile(host::Host& host, const std::string& path, std::size_t most, std::string& text,
              bool* absent) {
  text.clear();
  host::OpenReply file = host.OpenForReading(path.c_str());
  if (absent != nullptr) *absent = file.absent;
  if (file.code != 0 || file.user_break) return false;
  std::uint8_t block[65536];
  bool read = true;
  // A file longer than `most` is cut there and still counts as read; the caller is not told of the
  // cut.
  while (text.size() < most) {
    host::TransferReply reply = host.Read(file.handle, block, sizeof block);
    if (reply.code != 0 || reply.user_break) {
      read = false;
      break;
    }
    if (reply.count == 0) break;
    // The last block may hold more than is wanted: with `most` at 256 and 4000 bytes read, 256 are
    // kept.
    text.append(reinterpret_cast<const char*>(block), std::min(reply.count, most - text.size()));
  }
  // Closed after a failed read too, so that the handle is not left open; a close that fails makes
  // the whole read fail.
  host::Reply closed = host.Close(file.handle);
  return read && closed.code == 0 && !closed.user_break;
}

// A file the package may leave out: false only when it is there and cannot be read.
bool ReadOptional(host::Host& host, const std::string& path, std::size_t most, std::string& text) {
  bool absent = false;
  if (ReadFile(host, path, most, text, &absent)) return true;
  // A read that broke off may have left part of the file in text. An absent file comes back as
  // true with empty text, the form ReadPackageLimits takes for a missing one.
  text.clear();
  return absent;
}

// Tells by opening for reading, so a file that is there but cannot be opened counts as missing.
bool Exists(host::Host& host, const std::string& path) {
  host::OpenReply file = host.OpenForReading(path.c_str());
  if (file.code != 0) return false;
  host.Close(file.handle);
  return true;
}

namespace {

BuildLines CLines(const std::string& source, const std::string& folder, const PackageLimits&) {
  std::string binary = folder + "/run";
  // The libraries come after the source, since a static link takes from an archive only what is
  // already asked for. The two empty lists say that there is no other compiler to fall back on.
  return {
      {"gcc", "-g", "-O2", "-std=gnu17", "-static", "-o", binary, source, "-lm"}, {binary}, {}, {}};
}

BuildLines CppLines(const std::string& source, const std::string& folder, const PackageLimits&) {
  std::string binary = folder + "/run";
  // The whole of the pthread archive is linked in, because a static link may otherwise leave weak
  // thread symbols unresolved and crash when run. The closing flag keeps this from applying to the
  // libraries g++ adds after it.
  return {{"g++", "-g", "-O2", "-std=gnu++23", "-static", "-o", binary, source, "-lrt",
           "-Wl,--whole-archive", "-lpthread", "-Wl,--no-whole-archive"},
          {binary},
          {},
          {}};
}

BuildLines Python3Lines(const std::string& source, const std::string&, const PackageLimits&) {
  // The first pair is tried first, the second only if pypy3 cannot be started. py_compile brings
  // out a syntax error at the build, before a test is run.
  return {{"pypy3", "-m", "py_compile", source},
          {"pypy3", source},
          {"python3", "-m", "py_compile", source},
          {"python3", source}};
}

BuildLines JavaLines(const std::string& source, const std::string& folder,
                     const PackageLimits& limits) {
  std::string name = source.substr(source.rfind('/') + 1);
  std::string memory = std::to_string(static_cast<long long>(limits.memory_mib)) + "m";
  // The class started is the file's name without its ending: "/w/Main.java" runs Main from the
  // folder javac wrote to. The heap starts at its full size, so a memory limit of 2048 gives both
  // -Xms2048m and -Xmx2048m.
  return {
      {"javac", "-source", "21", "-encoding", "UTF-8", "-sourcepath", folder, "-d", folder, source},
      {"java", "-Dfile.encoding=UTF-8", "-XX:+UseSerialGC", "-XX:TieredStopAtLevel=1",
       "-XX:ActiveProcessorCount=2", "-Xss64m", "-Xms" + memory, "-Xmx" + memory, "-cp", folder,
       name.substr(0, name.rfind('.'))},
      {},
      {}};
}

}  // namespace

// The case of the ending counts: "a.c" is C and "a.C" is C++. A result without `lines` is a
// language that is named but not built, which BuildSource turns into its refusal.
Language LanguageOf(const std::string& name, const std::string& first_line) {
  std::size_t dot = name.rfind('.');
  std::string ending = dot == std::string::npos ? "" : name.substr(dot + 1);
  if (ending == "c") return {"C", CLines};
  for (const char* cpp : {"cc", "C", "cpp", "cxx", "c++"}) {
    if (ending == cpp) return {"C++", CppLines};
  }
  // The first line decides only for .py; .py2 and .py3 are taken at their word.
  bool python2_line =
      first_line.starts_with("#!") && first_line.find("python2") != std::string::npos;
  if (ending == "py2" || (ending == "py" && python2_line)) return {"Python 2"};
  if (ending == "py" || ending == "py3") return {"Python 3", Python3Lines, true};
  if (ending == "java") return {"Java", JavaLines, true};
  // Known only so that the refusal can name them: "a.rs" is refused as Rust, not as an unknown
  // ending.
  static const std::pair<const char*, const char*> others[] = {
      {"cs", "C#"},          {"cob", "Cobol"},     {"fs", "F#"},         {"go", "Go"},
      {"hs", "Haskell"},     {"js", "JavaScript"}, {"kt", "Kotlin"},     {"lisp", "Common Lisp"},
      {"cl", "Common Lisp"}, {"ml", "OCaml"},      {"m", "Objective C"}, {"pas", "Pascal"},
      {"php", "PHP"},        {"pl", "Prolog"},     {"rb", "Ruby"},       {"rs", "Rust"},
      {"sc", "Scala"},       {"scala", "Scala"}};
  for (auto [known, language] : others) {
    if (ending == known) return {language};
  }
  return {dot == std::string::npos ? "no language the format knows (no ending)"
                                   : "no language the format knows (." + ending + ")"};
}

// Runs `count` jobs on `jobs` workers, worker w pinned to the w-th processor this process was
// given where there are enough, each on its own processor; none is taken once a stop signal
// came or the verifier has failed. False when no worker could be made.
bool OnWorkers(Runner& runner, int jobs, std::size_t count,
               const std::function<void(std::size_t, int)>& job) {
  // Shared by the workers; each takes the next index in one atomic step, so no job is done twice.
  std::atomic<std::size_t> next{0};
  std::vector<int> processors = runner.programs.Processors();
  std::vector<std::thread> workers;
  auto work = [&](int core) {
    for (std::size_t i;
         runner.programs.StopSignal() == 0 && !runner.Failed() && (i = next++) < count;) {
      // A worker's job that finds no memory ends the run as the tool's own failure: thrown out
      // of its thread it would abort the process, with runs left behind.
      try {
        job(i, core);
      } catch (const std::bad_alloc&) {
        runner.Fault("not enough memory for the work (" + std::to_string(count) + " jobs)");
      }
    }
  };
  for (int w = 0; w < jobs; ++w) {
    // The count is compared before processors[0] is read, which keeps an empty list from being
    // indexed. Four jobs on eight processors are pinned to the first four; four jobs on two run
    // unpinned, with core -1.
    bool pinned =
        jobs > 1 && static_cast<std::size_t>(jobs) <= processors.size() && processors[0] >= 0;
    int core = pinned ? processors[static_cast<std::size_t>(w)] : -1;
    try {
      workers.emplace_back(work, core);
    } catch (const std::system_error& error) {
      // The workers made go on with every job; with none, the verification cannot run.
      if (workers.empty()) {
        runner.Fault(std::string("no worker thread can be made: ") + error.what());
        return false;
      }
      break;
    }
  }
  // The threads use next, work and job by reference, so they have to end before this returns. True
  // says only that workers ran: after a stop signal or a failure some jobs may not have been done.
  for (std::thread& worker : workers) worker.join();
  return true;
}

// A folder program of the package format: its `build` run in its folder first, where it has
// one; then `run`. Empty, with why not, when it cannot be had.
std::string PrepareProgram(host::Host& host, Runner& runner, const std::string& folder,
                           const PackageLimits& package_limits, std::string& why) {
  std::vector<host::Programs::Entry> entries;
  if (!runner.programs.ListFolder(folder.c_str(), entries)) {
    why = "there is no folder " + folder;
    return "";
  }
  // The first subfolder with a run file wins, in the order ListFolder gives. One without is passed
  // over, but a build that fails ends the search.
  for (const host::Programs::Entry& entry : entries) {
    if (!entry.folder) continue;
    std::string inside = folder + "/" + entry.name;
    if (Exists(host, inside + "/build")) {
      host::ProgramLimits limits;
      // The message for a timeout below says 300 s in words and has to change with this.
      limits.time_limit_ms = 300000;
      limits.memory_limit_bytes =
          static_cast<std::uint64_t>(package_limits.validation_memory_mib * 1048576);
      limits.keep_errors = true;
      limits.output_limit = 1 << 16;
      limits.containment = runner.Trusted({inside});
      // The folder is the shell's $1, never part of the command's text.
      host::ProgramRun built = runner.programs.RunCaptured(
          {"sh", "-c", "cd \"$1\" && exec ./build", "sh", inside}, "", limits);
      // Asked first, so that a run the tool itself could not carry out is not blamed on the build
      // script.
      if (runner.Faulted(built, inside + "/build")) {
        why = inside + "/build cannot be run: " + built.fault;
        return "";
      }
      if (!built.started || built.timed_out || built.memory_exceeded || built.status != 0) {
        why = inside + "/build failed" +
              (built.timed_out         ? " (timed out after 300 s)"
               : built.memory_exceeded ? " (over its memory limit)"
               : built.started         ? " with status " + std::to_string(built.status)
                                       : "");
        return "";
      }
    }
    // Looked for after the build, which may be what makes it.
    if (Exists(host, inside + "/run")) return inside + "/run";
  }
  why = "no program (build and run) in " + folder;
  return "";
}

// A program's message as one line of text: control bytes and NUL shown as escapes, never
// written to the terminal as they came.
std::string Printable(const std::string& bytes) {
  std::string text;
  // Taken as unsigned: as a signed char, a byte of UTF-8 text such as 0xC3 would be negative, pass
  // the test for below 32 and be escaped.
  for (unsigned char c : bytes) {
    if (c == '\n') {
      text += "\\n";
    } else if (c < 32 || c == 127) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", c);
      text += escape;
    } else {
      text += static_cast<char>(c);
    }
  }
  return text;
}

// What a validator may use on one run, from the package's validation limits.
host::ProgramLimits ValidatorLimits(const PackageLimits& limits) {
  host::ProgramLimits bounds;
  // ReadPackageLimits lets through at most 3600 seconds, which is 3600000 ms and fits an int. Half
  // a second gives 500.
  bounds.time_limit_ms = static_cast<int>(limits.validation_seconds * 1000);
  bounds.memory_limit_bytes = static_cast<std::uint64_t>(limits.validation_memory_mib * 1048576);
  bounds.output_limit = static_cast<std::size_t>(limits.validation_output_mib * 1048576);
  return bounds;
}

// The result has three forms: built; not built, with why_not, when the source is to blame; and
// neither, when the tool failed or the run was interrupted. The lock covers reading and copying
// the source but not the compiler, so several workers can compile at once.
Built BuildSource(host::Host& host, Runner& runner, const std::string& source,
                  const std::string& name, const std::string& folder, const std::string& work,
                  const PackageLimits& limits, std::mutex& reading) {
  Built result;
  std::string first_line;
  bool read;
  {
    std::lock_guard<std::mutex> lock(reading);
    // The start of the file is enough, since only a "#!" line is looked for in it.
    read = ReadFile(host, source, 256, first_line);
  }
  if (!read) {
    result.why_not = "its source cannot be read";
    return result;
  }
  Language language = LanguageOf(name, first_line.substr(0, first_line.find('\n')));
  if (language.lines == nullptr) {
    result.why_not = language.name + ": not built here (C, C++, Python 3 and Java are)";
    return result;
  }
  host::Programs& programs = runner.programs;
  if (!programs.MakeFolder(folder.c_str())) {
    runner.Fault("no folder for the build of " + name + " can be made");
    return result;
  }
  std::string built_from = source;
  // Python and Java use the source's own folder, for compiled files or as the source path, so they
  // work on a copy and the package's folder stays as it was. C and C++ are compiled from where
  // they lie.
  if (language.copied) {
    built_from = folder + "/" + name;
    std::string text;
    std::lock_guard<std::mutex> lock(reading);
    if (!ReadFile(host, source, std::size_t{1} << 26, text) ||
        frame::WriteFile(host, built_from.c_str(), text, host::LinkRule::Refuse) != 0) {
      runner.Fault("the source of " + name + " cannot be copied to " + folder);
      return result;
    }
  }
  BuildLines lines = language.lines(built_from, folder, limits);
  host::ProgramLimits bounds;
  bounds.time_limit_ms = 120000;
  bounds.output_limit = 1 << 16;
  bounds.keep_errors = true;
  bounds.containment = runner.Trusted({work});
  host::ProgramRun compiled = programs.RunCaptured(lines.build, "", bounds);
  // Where the format's interpreter is not installed, the usual one may stand in for it.
  if (!compiled.started && !lines.build_instead.empty()) {
    // Written before lines.run is replaced, or both names in the note would be the second
    // interpreter's.
    result.note = lines.run[0] + " is not installed: run with " + lines.run_instead[0];
    lines.build = lines.build_instead;
    lines.run = lines.run_instead;
    compiled = programs.RunCaptured(lines.build, "", bounds);
  }
  if (runner.Faulted(compiled, "the build of " + name) || compiled.interrupted) return result;
  result.run_line = lines.run;
  result.built = compiled.started && !compiled.timed_out && compiled.status == 0;
  if (!compiled.started) {
    result.why_not = lines.build[0] + " cannot be started: " + compiled.why_not_started;
  } else if (!result.built) {
    // Cut to 300 bytes before escaping, so the text shown can be longer: each line end becomes two
    // characters.
    result.why_not = "it does not compile: " + Printable(Trimmed(compiled.output.substr(0, 300)));
  }
  return result;
}

// Empty means accepted, but also a failure of the tool or an interrupted run, so the caller has to
// look at the runner before it takes a test as valid.
std::string InputRefusal(Runner& runner, const std::string& validator,
                         const std::vector<std::string>& flags, const std::string& input,
                         const std::string& test, const PackageLimits& limits) {
  std::vector<std::string> command{validator};
  command.insert(command.end(), flags.begin(), flags.end());
  host::ProgramLimits bounds = ValidatorLimits(limits);
  // Replaces the package's own output limit, since no more than 300 bytes of the message are used.
  bounds.output_limit = 4096;
  bounds.keep_errors = true;
  bounds.containment = runner.Trusted();
  host::ProgramRun valid = runner.programs.RunCaptured(command, input, bounds);
  if (runner.Faulted(valid, "the input validator's run on " + test) || valid.interrupted) {
    return "";
  }
  if (!valid.started) return "the input validator cannot be started: " + valid.why_not_started;
  if (valid.timed_out) {
    return "the input validator timed out after " + Seconds(limits.validation_seconds);
  }
  if (valid.memory_exceeded) return "the input validator went over its memory limit";
  if (valid.status == adapters::IcpcAccepted) return "";
  std::string said = Printable(Trimmed(valid.output.substr(0, 300)));
  // A validator that prints nothing is quoted by its status, as in "the input validator says
  // status 1".
  return "the input validator says " +
         (said.empty() ? "status " + std::to_string(valid.status) : said);
}

OutputJudgement JudgeOutput(Runner& runner, const std::string& validator, const std::string& input,
                            const std::string& answer, const std::string& output,
                            const std::string& folder, const PackageLimits& limits) {
  host::Programs& programs = runner.programs;
  programs.MakeFolder(folder.c_str());
  host::ProgramLimits bounds = ValidatorLimits(limits);
  // The package's limit still holds where it is lower: 8 MiB comes down to 65536 bytes.
  bounds.output_limit = std::min<std::size_t>(bounds.output_limit, 1 << 16);
  bounds.containment = runner.Trusted({folder});
  host::ProgramRun judged =
      programs.RunCaptured({validator, input, answer, folder + "/"}, output, bounds);
  // Removed whatever the outcome, so runs at the same time need a folder each, and what the
  // validator wrote there is gone afterwards.
  programs.RemoveTree(folder.c_str());
  // A status counts as a verdict only when the program ended by itself; one stopped at a limit
  // gives Failed, never Accepted or Rejected.
  bool ended = judged.started && judged.fault.empty() && !judged.timed_out &&
               !judged.memory_exceeded && !judged.interrupted;
  if (ended && judged.status == adapters::IcpcAccepted) return {OutputJudgement::Accepted, ""};
  if (ended && judged.status == adapters::IcpcRejected) return {OutputJudgement::Rejected, ""};
  std::string why;
  if (runner.Faulted(judged, "the output validator's run")) {
    why = "the output validator's run failed: " + judged.fault;
  } else if (!judged.started) {
    why = "the output validator cannot be started: " + judged.why_not_started;
  } else if (judged.timed_out) {
    why = "the output validator timed out after " + Seconds(limits.validation_seconds);
  } else if (judged.memory_exceeded) {
    why = "the output validator went over its memory limit";
  } else if (judged.interrupted) {
    why = "interrupted";
  } else {
    // A plain exit with 0 ends here too: the format has its own statuses for accepted and
    // rejected, and another one is the validator's failure, not a judgement of the output.
    why = "the output validator ended with status " + std::to_string(judged.status);
  }
  return {OutputJudgement::Failed, why};
}

}  // namespace kit
