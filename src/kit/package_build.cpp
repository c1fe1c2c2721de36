// The package made from its plan, in steps: the plan and the package's files read, the parts
// copied, the validators and the solution prepared, the tests made on workers, and what was
// made written down, problem.yaml last.
#include "kit/package_build.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>

#include "frame/frame.h"
#include "kit/generator.h"
#include "kit/package_files.h"
#include "kit/package_runs.h"
#include "kit/plan.h"
#include "kit/stress.h"

namespace kit {
namespace {

// What was made, kept in the package beside its tests: a test whose record still holds (the
// same maker, solution, validators and flags; its files as they were written) is not made again.
constexpr const char* LedgerName = ".plan-made";

struct Record {
  std::string key;    // what the test was made from
  std::string input;  // the hashes of the files as written
  std::string answer;
};

// FNV-1a, 64 bits: a fingerprint to see a change by, not a defence against one made on purpose.
std::uint64_t Fingerprint(const std::string& bytes, std::uint64_t hash = 14695981039346656037ull) {
  for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

std::string Hex(std::uint64_t value) {
  char text[20];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// An absolute path with its "." and ".." parts taken out and its slashes single, to compare two
// folders by.
std::string Normal(const std::string& absolute) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= absolute.size()) {
    std::size_t end = absolute.find('/', start);
    if (end == std::string::npos) end = absolute.size();
    std::string part = absolute.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string normal;
  for (const std::string& part : parts) normal += "/" + part;
  return normal.empty() ? "/" : normal;
}

// Why a run of the setter's generator or solution (`who`) is refused by its ending, in the words
// of its bounds; empty where it ended with status 0 within them. `memory` says its memory bound.
std::string EndingRefusal(const host::ProgramRun& ran, const std::string& who,
                          const host::ProgramLimits& bounds, const std::string& memory) {
  if (!ran.started) return who + " cannot be started: " + ran.why_not_started;
  if (ran.timed_out)
    return who + " timed out after " + std::to_string(bounds.time_limit_ms / 1000) + " s";
  if (ran.memory_exceeded) return who + " went over " + memory;
  if (ran.output_overflow) return who + " wrote more than 1 GiB";
  if (ran.status != 0) return who + " ended with status " + std::to_string(ran.status);
  return "";
}

class Builder {
 public:
  static constexpr int GoOn = -2;

  Builder(host::Host& host_in, Runner& runner_in, const PackageBuildOptions& options_in)
      : host(host_in), runner(runner_in), programs(runner_in.programs), options(options_in) {}

  int ReadParts() {
    source = FolderOf(options.plan);
    out = options.out;
    std::string text;
    if (bool absent = false; !ReadFile(host, options.plan, 1 << 24, text, &absent)) {
      say(options.plan + (absent ? ": no such plan" : ": the plan cannot be read"));
      return CannotBuild;
    }
    if (std::string why; !ReadPlan(text, options.full, plan, why)) {
      say(options.plan + ": " + why);
      return PlanRefused;
    }
    if (plan.tests.empty()) {
      say(options.plan + ": the plan makes no test");
      return PlanRefused;
    }
    for (const PlannedTest& test : plan.tests) planned_paths.insert(test.Path());
    if (bool absent = false; !ReadFile(host, source + "/problem.yaml", 1 << 20, yaml, &absent)) {
      say(source + (absent ? " has no problem.yaml" : "/problem.yaml cannot be read"));
      return CannotBuild;
    }
    for (const char* name : {"testdata.yaml", "data/testdata.yaml"}) {
      if (!testdata.empty()) break;
      if (!ReadOptional(host, source + "/" + name, 1 << 16, testdata)) {
        say(source + "/" + name + " is there but cannot be read");
        return CannotBuild;
      }
      if (!testdata.empty()) testdata_from = name;
    }
    std::string timelimit, ini;
    for (auto [name, into] :
         {std::pair{".timelimit", &timelimit}, std::pair{"domjudge-problem.ini", &ini}}) {
      if (!ReadOptional(host, source + "/" + name, 1 << 16, *into)) {
        say(source + "/" + name + " is there but cannot be read");
        return CannotBuild;
      }
    }
    std::string why;
    if (!ReadPackageLimits(yaml, timelimit, ini, limits, why) ||
        !ReadValidatorFlags(yaml, testdata, flags, why)) {
      say(source + "/" + why);
      return CannotBuild;
    }
    // The package is written over; the plan's folder holds the setter's own files, so the two
    // are never one, nor the package a folder around them.
    std::string from = Normal(programs.AbsolutePath(source));
    std::string to = Normal(programs.AbsolutePath(out));
    if (to == from || (from.size() > to.size() && from.compare(0, to.size(), to) == 0 &&
                       (to == "/" || from[to.size()] == '/'))) {
      say(out + " holds the plan's folder " + source +
          ": the package is written elsewhere, never over the setter's files");
      return CannotBuild;
    }
    return GoOn;
  }

  int CopyParts() {
    if (!programs.MakeFolder(out.c_str())) {
      say("the folder " + out + " cannot be made");
      return CannotBuild;
    }
    // Gone first, so that a making that fails or stops leaves no package that looks complete.
    if (!programs.RemoveFile((out + "/problem.yaml").c_str())) {
      say(out + "/problem.yaml cannot be removed");
      return BuilderFailed;
    }
    if (int status = ReadLedger(); status != GoOn) return status;
    std::string validators = options.validators.empty() ? source : options.validators;
    const std::pair<std::string, std::string> trees[] = {
        {source + "/problem_statement", "problem_statement"},
        {source + "/attachments", "attachments"},
        {source + "/submissions", "submissions"},
        {validators + "/input_validators", "input_validators"},
        {validators + "/output_validators", "output_validators"}};
    for (const auto& [from, name] : trees) {
      std::vector<host::Programs::Entry> entries;
      bool there = programs.ListFolder(from.c_str(), entries);
      if (!there && name.ends_with("validators")) {
        say("there is no folder " + from + ": a package needs its " +
            (name[0] == 'i' ? "input" : "output") + " validator");
        return CannotBuild;
      }
      std::string to = out + "/" + name;
      if (!programs.RemoveTree(to.c_str())) {
        say(to + " cannot be removed to be copied again");
        return BuilderFailed;
      }
      if (there && !CopyTree(from, to)) return BuilderFailed;
    }
    if (!programs.MakeFolder((out + "/data").c_str())) {
      say("the folder " + out + "/data cannot be made");
      return BuilderFailed;
    }
    for (const PlannedTest& test : plan.tests) {
      std::string folder = out + "/data";
      std::size_t start = 0;
      for (std::size_t slash; start <= test.folder.size(); start = slash + 1) {
        slash = test.folder.find('/', start);
        if (slash == std::string::npos) slash = test.folder.size();
        folder += "/" + test.folder.substr(start, slash - start);
        if (!programs.MakeFolder(folder.c_str())) {
          say("the folder " + folder + " cannot be made");
          return BuilderFailed;
        }
      }
    }
    for (auto [from, to] : {std::pair<std::string, std::string>{".timelimit", ".timelimit"},
                            {"domjudge-problem.ini", "domjudge-problem.ini"},
                            {testdata_from, "data/testdata.yaml"}}) {
      if (from.empty() || !Exists(host, source + "/" + from)) continue;
      if (!programs.CopyRegularFile((source + "/" + from).c_str(), (out + "/" + to).c_str())) {
        say(source + "/" + from + " cannot be copied to " + out + "/" + to);
        return BuilderFailed;
      }
    }
    validators_key = TreeKey(out + "/input_validators") + TreeKey(out + "/output_validators");
    for (const std::string& flag : flags) validators_key += " " + flag;
    return GoOn;
  }

  int Prepare() {
    if (!programs.MakeTemporaryFolder(work)) {
      work.clear();
      say("no folder for the work can be made");
      return CannotBuild;
    }
    runner.work = work;
    if (!options.contain) {
      say("runs are not isolated: turned off (--no-sandbox)");
    } else if (std::string why_not; !programs.CanContain(why_not)) {
      say("runs are not isolated: " + why_not +
          "; a program it starts can change what this user can");
    }
    std::string why;
    input_validator = PrepareProgram(host, runner, out + "/input_validators", limits, why);
    if (runner.Failed()) return BuilderFailed;
    if (input_validator.empty()) {
      say("the tests cannot be checked: " + why);
      return CannotBuild;
    }
    output_validator = PrepareProgram(host, runner, out + "/output_validators", limits, why);
    if (runner.Failed()) return BuilderFailed;
    if (output_validator.empty()) {
      say("the answers cannot be checked: " + why);
      return CannotBuild;
    }
    if (!options.solution.empty()) {
      solution = options.solution;
      solution_key = "command";
      for (const std::string& word : solution) solution_key += " " + word + " " + FileKey(word);
      return GoOn;
    }
    // The reference solution: the first source of submissions/accepted that builds here.
    std::vector<host::Programs::Entry> entries;
    std::string accepted = source + "/submissions/accepted";
    if (programs.ListFolder(accepted.c_str(), entries)) {
      for (const host::Programs::Entry& entry : entries) {
        if (!entry.regular || LanguageOf(entry.name, "").lines == nullptr) continue;
        Built built = BuildSource(host, runner, accepted + "/" + entry.name, entry.name,
                                  work + "/solution", work, limits, reading);
        if (runner.Failed()) return BuilderFailed;
        if (!built.built) {
          say("the reference solution submissions/accepted/" + entry.name +
              " is not built: " + built.why_not);
          return CannotBuild;
        }
        if (!built.note.empty()) say("the reference solution: " + built.note);
        solution = built.run_line;
        solution_key = "accepted/" + entry.name + " " + FileKey(accepted + "/" + entry.name);
        say("answers by submissions/accepted/" + entry.name);
        return GoOn;
      }
    }
    say("no reference solution: no source in " + accepted + " that builds here, and no --solution");
    return CannotBuild;
  }

  int MakeTests() {
    // A test file in the package that no line of the plan makes and no earlier making made is
    // the setter's own: it is neither judged as the plan's nor removed.
    for (const std::string& path : TestsThere()) {
      if (planned(path) || ledger.count(path) != 0) continue;
      say(out + "/data/" + path +
          ".in is made by no line of the plan: remove it, or name it "
          "in the plan with file");
      return CannotBuild;
    }
    outcomes.assign(plan.tests.size(), {});
    bool ran = OnWorkers(runner, options.jobs, plan.tests.size(),
                         [&](std::size_t t, int) { MakeTest(t); });
    if (!ran || runner.Failed() || programs.StopSignal() != 0) return BuilderFailed;
    int refused = 0, made = 0;
    for (std::size_t t = 0; t < plan.tests.size(); ++t) {
      const PlannedTest& test = plan.tests[t];
      if (!outcomes[t].refusal.empty()) {
        ++refused;
        say(options.plan + ": line " + std::to_string(test.line) + " (data/" + test.Path() +
            "): " + outcomes[t].refusal);
        continue;
      }
      if (!outcomes[t].kept) {
        ++made;
        tell("made data/" + test.Path() + "\n");
      }
    }
    // Every record of a test that stands as made, refused ones left out: a making again makes
    // those, and only those, after the plan is mended.
    std::map<std::string, Record> records;
    for (std::size_t t = 0; t < plan.tests.size(); ++t) {
      if (outcomes[t].refusal.empty()) records[plan.tests[t].Path()] = outcomes[t].record;
    }
    for (const auto& [path, record] : ledger) {
      if (records.count(path) != 0 || planned(path)) continue;
      // Made by an earlier plan, and no longer planned: gone with its line.
      for (const char* ending : {".in", ".ans"}) {
        if (!programs.RemoveFile((out + "/data/" + path + ending).c_str())) {
          say(out + "/data/" + path + ending + " is no longer planned and cannot be removed");
          return BuilderFailed;
        }
      }
    }
    if (int status = WriteLedger(records); status != GoOn) return status;
    if (refused > 0) {
      say(std::to_string(refused) + " of the plan's " + std::to_string(plan.tests.size()) +
          " tests refused: no package is made (" + out + " has no problem.yaml)");
      return PlanRefused;
    }
    summary = std::to_string(plan.tests.size()) + " tests: " + std::to_string(made) + " made, " +
              std::to_string(plan.tests.size() - made) + " as they were";
    return GoOn;
  }

  int Finish() {
    // A plan with lines left out makes a sample: a system that derives its limit from these
    // smaller tests would judge with far less time than the full ones need, so the package says
    // plainly, where every tool reads first, that it is not for upload.
    std::string text = plan.leaves_out_full
                           ? "# A SAMPLE, NOT FOR UPLOAD: this making left out the plan's full: "
                             "lines,\n# the tests at the stated limits, on which the time limit "
                             "was set; a tool that derives the\n# limit from these smaller tests "
                             "would judge with a fraction of it. Make the package to\n# upload "
                             "with verdict-package --full.\n" +
                                 yaml
                           : yaml;
    bool link = false;
    host::IoCode code = frame::WriteFile(host, (out + "/problem.yaml").c_str(), text,
                                         host::LinkRule::Refuse, &link);
    if (code != 0) {
      say(frame::CannotWrite(out + "/problem.yaml", code, link));
      return BuilderFailed;
    }
    tell("verdict-package: " + out + ": " + summary + "\n");
    return runner.Failed() ? BuilderFailed : 0;
  }

  std::string work;

 private:
  struct Outcome {
    bool kept = false;
    std::string refusal;
    Record record;
  };

  // What was made, on standard output: a report that cannot be written is the builder's failure.
  void tell(const std::string& text) {
    if (!frame::WriteText(host, 1, text)) runner.Fault("standard output cannot be written");
  }
  void say(const std::string& line) { frame::SayOnErrors(host, "verdict-package: " + line + "\n"); }

  bool planned(const std::string& path) const { return planned_paths.count(path) != 0; }

  bool read(const std::string& path, std::string& text, std::size_t most = std::size_t{1} << 32,
            bool* absent = nullptr) {
    std::lock_guard<std::mutex> lock(reading);
    return ReadFile(host, path, most, text, absent);
  }
  bool write(const std::string& path, const std::string& text) {
    std::lock_guard<std::mutex> lock(reading);
    bool link = false;
    host::IoCode code = frame::WriteFile(host, path.c_str(), text, host::LinkRule::Refuse, &link);
    if (code == 0) return true;
    runner.Fault(frame::CannotWrite(path, code, link));
    return false;
  }

  // A file's fingerprint, or "-" where there is no readable file by that name: a command's word
  // that names a file (the generator, its script) changes the key when the file does.
  // Each file once: the tests of one generator name it again and again.
  std::string FileKey(const std::string& path) {
    std::string at = path.starts_with("/") ? path : source + "/" + path;
    {
      std::lock_guard<std::mutex> lock(keying);
      if (auto known = file_keys.find(at); known != file_keys.end()) return known->second;
    }
    std::string text;
    std::string key = read(at, text, std::size_t{1} << 28) ? Hex(Fingerprint(text)) : "-";
    std::lock_guard<std::mutex> lock(keying);
    return file_keys.emplace(at, key).first->second;
  }

  std::string TreeKey(const std::string& folder) {
    std::vector<host::Programs::Entry> entries;
    if (!programs.ListFolder(folder.c_str(), entries)) return "-";
    std::string key;
    for (const host::Programs::Entry& entry : entries) {
      std::string path = folder + "/" + entry.name;
      key += " " + entry.name + "=" + (entry.folder ? "(" + TreeKey(path) + ")" : FileKey(path));
    }
    return key;
  }

  bool CopyTree(const std::string& from, const std::string& to) {
    std::vector<host::Programs::Entry> entries;
    if (!programs.ListFolder(from.c_str(), entries) || !programs.MakeFolder(to.c_str())) {
      say(from + " cannot be copied to " + to);
      return false;
    }
    for (const host::Programs::Entry& entry : entries) {
      std::string inner_from = from + "/" + entry.name, inner_to = to + "/" + entry.name;
      if (entry.folder) {
        // A link to a folder is not walked: two of them could make the copy endless.
        if (!entry.link && !CopyTree(inner_from, inner_to)) return false;
      } else if (!entry.regular) {
        say(inner_from + " is not a regular file (a pipe, a device or a socket): not copied");
        return false;
      } else if (!programs.CopyRegularFile(inner_from.c_str(), inner_to.c_str())) {
        say(inner_from + " cannot be copied to " + inner_to);
        return false;
      }
    }
    return true;
  }

  // The tests under the package's data/, as "secret/01-ring", found by their ".in".
  std::vector<std::string> TestsThere(const std::string& under = "") {
    std::vector<std::string> found;
    std::vector<host::Programs::Entry> entries;
    if (!programs.ListFolder((out + "/data" + under).c_str(), entries)) return found;
    for (const host::Programs::Entry& entry : entries) {
      std::string relative = (under.empty() ? "" : under.substr(1) + "/") + entry.name;
      if (entry.folder && !entry.link) {
        for (std::string& inner : TestsThere(under + "/" + entry.name)) found.push_back(inner);
      } else if (entry.name.size() > 3 && entry.name.ends_with(".in")) {
        found.push_back(relative.substr(0, relative.size() - 3));
      }
    }
    return found;
  }

  int ReadLedger() {
    std::string text;
    if (!ReadOptional(host, out + "/" + LedgerName, 1 << 26, text)) {
      say(out + "/" + LedgerName + " is there but cannot be read");
      return CannotBuild;
    }
    for (const std::string& line : TextLines(text)) {
      if (line.empty() || line[0] == '#') continue;
      char key[17], input[17], answer[17], path[512];
      if (std::sscanf(line.c_str(), "%16s %16s %16s %511s", key, input, answer, path) == 4) {
        ledger[path] = {key, input, answer};
      }
    }
    return GoOn;
  }

  int WriteLedger(const std::map<std::string, Record>& records) {
    std::string text =
        "# What verdict-package made each test from; a test whose record still holds is not "
        "made again.\n# key, input, answer, test\n";
    for (const auto& [path, record] : records) {
      text += record.key + " " + record.input + " " + record.answer + " " + path + "\n";
    }
    bool link = false;
    host::IoCode code = frame::WriteFile(host, (out + "/" + LedgerName).c_str(), text,
                                         host::LinkRule::Refuse, &link);
    if (code != 0) {
      say(frame::CannotWrite(out + "/" + LedgerName, code, link));
      return BuilderFailed;
    }
    return GoOn;
  }

  // The test's input, made as its line says; empty with `outcome.refusal` set where it cannot be.
  std::string MakeInput(const PlannedTest& test, Outcome& outcome) {
    switch (test.source) {
      case PlanSource::Kind: {
        Generated generated = Generate({test.kind, test.seed, test.n, test.k, test.m});
        if (generated.bytes.empty())
          outcome.refusal = "the generator refuses it: " + generated.error;
        return generated.bytes;
      }
      case PlanSource::File: {
        std::string path = test.file.find('/') == std::string::npos ? source + "/tests/" + test.file
                           : test.file.starts_with("/")             ? test.file
                                                                    : source + "/" + test.file;
        std::string text;
        bool absent = false;
        if (!read(path, text, std::size_t{1} << 32, &absent)) {
          outcome.refusal = absent ? "there is no file " + path : path + " cannot be read";
        }
        return text;
      }
      case PlanSource::Command:
        break;
    }
    // The setter's generator, in the plan's folder, bounded as the stress run bounds one; run
    // twice, since a test that another making would make otherwise is no test to keep.
    std::vector<std::string> line{"sh", "-c", "cd \"$1\" && shift && exec \"$@\"", "sh", source};
    line.insert(line.end(), test.command.begin(), test.command.end());
    host::ProgramLimits bounds = SetterGeneratorLimits();
    bounds.containment = runner.Trusted();
    std::string first;
    for (int run = 0; run < 2; ++run) {
      host::ProgramRun ran = programs.RunCaptured(line, "", bounds);
      if (runner.Faulted(ran, "the generator of line " + std::to_string(test.line)) ||
          ran.interrupted) {
        return "";
      }
      outcome.refusal = EndingRefusal(ran, "the generator", bounds, "4 GiB");
      if (outcome.refusal.empty() && ran.output.empty()) {
        outcome.refusal = "the generator wrote nothing";
      } else if (outcome.refusal.empty() && run == 1 && ran.output != first) {
        std::size_t at = 0;
        while (at < first.size() && at < ran.output.size() && first[at] == ran.output[at]) ++at;
        outcome.refusal = "the generator is not deterministic: two runs differ from byte " +
                          std::to_string(at + 1);
      }
      if (!outcome.refusal.empty()) return "";
      if (run == 0) first = std::move(ran.output);
    }
    return first;
  }

  // Whether the test stands as `record` says: its files there, as they were written.
  bool Stands(const std::string& path, const Record& record) {
    auto it = ledger.find(path);
    if (it == ledger.end() || it->second.key != record.key) return false;
    std::string input, answer;
    return read(out + "/data/" + path + ".in", input) &&
           Hex(Fingerprint(input)) == it->second.input &&
           read(out + "/data/" + path + ".ans", answer) &&
           Hex(Fingerprint(answer)) == it->second.answer;
  }

  void MakeTest(std::size_t t) {
    const PlannedTest& test = plan.tests[t];
    Outcome& outcome = outcomes[t];
    std::string key =
        test.Maker() + "\n" + test.Path() + "\n" + solution_key + "\n" + validators_key;
    std::string input;
    if (test.source == PlanSource::Command) {
      // Known by the command and the files it names, so that a test kept is not made again.
      for (const std::string& word : test.command) key += " " + FileKey(word);
    } else {
      input = MakeInput(test, outcome);
      if (!outcome.refusal.empty()) return;
      key += " " + Hex(Fingerprint(input));
    }
    outcome.record.key = Hex(Fingerprint(key));
    if (Stands(test.Path(), outcome.record)) {
      outcome.kept = true;
      outcome.record = ledger.at(test.Path());
      return;
    }
    if (test.source == PlanSource::Command) {
      input = MakeInput(test, outcome);
      if (!outcome.refusal.empty() || runner.Failed()) return;
    }
    std::string in = out + "/data/" + test.Path() + ".in";
    std::string ans = out + "/data/" + test.Path() + ".ans";
    outcome.refusal = InputRefusal(runner, input_validator, flags, input, test.Path(), limits);
    if (!outcome.refusal.empty() || runner.Failed()) return;
    host::ProgramLimits bounds;
    bounds.time_limit_ms = 120000;
    bounds.memory_limit_bytes = static_cast<std::uint64_t>(limits.memory_mib * 1048576);
    bounds.output_limit = std::size_t{1} << 30;
    bounds.containment = runner.Trusted();
    host::ProgramRun solved = programs.RunCaptured(solution, input, bounds);
    if (runner.Faulted(solved, "the solution's run on " + test.Path()) || solved.interrupted)
      return;
    outcome.refusal = EndingRefusal(solved, "the solution", bounds, "the memory limit");
    if (!outcome.refusal.empty()) return;
    // LF line ends, as the package tools expect of a jury's answer.
    ToLineFeeds(solved.output);
    const std::string& answer = solved.output;
    if (!write(in, input) || !write(ans, answer)) return;
    OutputJudgement judged = JudgeOutput(runner, output_validator, in, ans, answer,
                                         work + "/feedback-" + std::to_string(t), limits);
    if (judged.word != OutputJudgement::Accepted) {
      outcome.refusal = "the output validator does not accept the solution's answer (" +
                        std::string(judged.word == OutputJudgement::Rejected ? "WA" : "JE") +
                        (judged.detail.empty() ? "" : ": " + judged.detail) + ")";
      std::lock_guard<std::mutex> lock(reading);
      programs.RemoveFile(in.c_str());
      programs.RemoveFile(ans.c_str());
      return;
    }
    outcome.record.input = Hex(Fingerprint(input));
    outcome.record.answer = Hex(Fingerprint(answer));
  }

  host::Host& host;
  Runner& runner;
  host::Programs& programs;
  const PackageBuildOptions& options;
  std::string source, out;
  Plan plan;
  std::string yaml, testdata, testdata_from;
  PackageLimits limits;
  std::vector<std::string> flags;
  std::map<std::string, Record> ledger;
  std::string validators_key, solution_key;
  std::vector<std::string> solution;
  std::string input_validator, output_validator;
  std::vector<Outcome> outcomes;
  std::mutex reading;
  std::set<std::string> planned_paths;
  std::mutex keying;
  std::map<std::string, std::string> file_keys;  // FileKey's, by path
  std::string summary;
};

}  // namespace

int RunPackageBuild(host::Host& host, host::Programs& programs,
                    const PackageBuildOptions& options) {
  Runner runner(programs);
  runner.contain = options.contain;
  Builder builder(host, runner, options);
  int status = Builder::GoOn;
  for (int (Builder::*step)() : {&Builder::ReadParts, &Builder::CopyParts, &Builder::Prepare,
                                 &Builder::MakeTests, &Builder::Finish}) {
    status = (builder.*step)();
    if (status != Builder::GoOn) break;
  }
  // Removed however the making ended: nothing of it outlives it.
  if (!builder.work.empty()) programs.RemoveTree(builder.work.c_str());
  if (int signal = programs.StopSignal(); signal != 0) {
    frame::SayOnErrors(host, "verdict-package: stopped by signal " + std::to_string(signal) +
                                 "; every run ended, no package made\n");
    return 128 + signal;
  }
  if (runner.Failed()) {
    frame::SayOnErrors(
        host, "verdict-package: its own failure (" + runner.fault + "); no package made\n");
    return BuilderFailed;
  }
  return status;
}

}  // namespace kit
