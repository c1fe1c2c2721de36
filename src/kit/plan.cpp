// The plan's lines read into tests. Everything a line can get wrong is found here, by line,
// before a test is made: a package half made from a plan with a typo on its last line helps
// nobody.
#include "kit/plan.h"

#include <cstdlib>
#include <map>

#include "kit/generator.h"

namespace kit {
namespace {

// Splits at spaces, tabs and CRs. A run of blanks gives no empty word, and a CR before the LF
// vanishes, so a plan with CR LF lines reads the same. There is no quoting: a path or an argument
// cannot hold a blank.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  for (char c : line) {
    if (c == ' ' || c == '\t' || c == '\r') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// A name the package format takes for a test or a group: a letter or digit, then those, '_',
// '.' and '-'.
bool Nameable(const std::string& name) {
  // With no '/' allowed and a letter or digit first, a name stays one plain component of a path:
  // "..", "a/b" and ".in" are refused.
  if (name.empty() || name.size() > 200) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!plain && (i == 0 || (c != '_' && c != '.' && c != '-'))) return false;
  }
  return true;
}

// Takes digits alone, so a sign refuses the word. `value` is untouched when the word's form is
// refused, but already written when only `most` refuses it.
bool Whole(const std::string& word, long long most, long long& value) {
  if (word.empty() || word.size() > 19 ||
      word.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  value = std::strtoll(word.c_str(), nullptr, 10);
  return value <= most;
}

// The seed and sizes after a kind; false, with why, where they are not numbers.
bool ReadSizes(const std::vector<std::string>& words, std::size_t from, PlannedTest& test,
               std::string& why) {
  // `from` must not pass the end of `words`, or this unsigned difference wraps; equal to it, the
  // count is 0 and the seed is missing.
  std::size_t count = words.size() - from;
  if (count < 1 || count > 4) {
    why = "a kind takes a seed and at most n, k and m";
    return false;
  }
  long long seed = 0;
  if (!Whole(words[from], 0x7FFFFFFFFFFFFFFF, seed)) {
    why = "the seed '" + words[from] + "' is not a whole number";
    return false;
  }
  test.seed = static_cast<std::uint64_t>(seed);
  // Sizes go by position, and those not given keep their -1: "KIND 7 10 3" sets seed 7, n 10 and k
  // 3, and leaves m at -1.
  long long* sizes[] = {&test.n, &test.k, &test.m};
  for (std::size_t i = 1; i < count; ++i) {
    if (!Whole(words[from + i], 0x7FFFFFFFFFFFFFFF, *sizes[i - 1])) {
      why = "'" + words[from + i] + "' is not a whole number";
      return false;
    }
  }
  return true;
}

std::string FileStem(const std::string& path) {
  // Without a separator, npos + 1 wraps to 0 and the whole path is the base.
  std::string base = path.substr(path.find_last_of("/\\") + 1);
  std::size_t dot = base.rfind('.');
  // Only the last ending goes: "tests/a.b.in" gives "a.b". A dot at the head starts no ending, so
  // ".in" stays whole.
  return dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
}

std::string Numbered(int number, const std::string& name) {
  std::string digits = std::to_string(number);
  if (digits.size() < 2) digits = "0" + digits;
  return digits + "-" + name;
}

}  // namespace

// An empty line between two LFs is kept, so counting the result gives true line numbers; a final
// LF adds no empty line after it.
std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// ReadPlan's key for finding a test made twice. The folder leads it, so one test may stand in both
// sample and secret, but not twice in one folder under two names.
std::string PlannedTest::Maker() const {
  std::string maker = folder + " ";
  switch (source) {
    case PlanSource::Kind:
      maker += "kind " + kind + " " + std::to_string(seed) + " " + std::to_string(n) + " " +
               std::to_string(k) + " " + std::to_string(m);
      break;
    case PlanSource::File:
      maker += "file " + file;
      break;
    case PlanSource::Command:
      maker += "run";
      for (const std::string& word : command) maker += " " + word;
      break;
  }
  return maker;
}

// `plan` is emptied first and filled line by line, so after false it still holds the tests of the
// lines before the refused one.
bool ReadPlan(const std::string& text, bool full, Plan& plan, std::string& why) {
  plan = Plan{};
  std::map<std::string, int> numbers;  // the next number in each folder
  std::map<std::string, int> paths;    // each test's place, and the line that made it
  std::map<std::string, int> makers;   // what made each test, and its line
  int line_number = 0;
  for (const std::string& line : TextLines(text)) {
    ++line_number;
    std::vector<std::string> words = Words(line);
    if (words.empty() || words[0][0] == '#') continue;
    auto refuse = [&](const std::string& reason) {
      why = "line " + std::to_string(line_number) + ": " + reason;
      return false;
    };
    std::string entry;
    for (const std::string& word : words) entry += (entry.empty() ? "" : " ") + word;
    std::size_t at = 0;
    bool full_line = false;
    std::string folder = "secret", name;
    bool placed = false;
    // Prefixes come in any order, each kind at most once; the first word that is none, or repeats
    // one, begins the entry. "secret/big: name=x KIND 7" stops with `at` at 2.
    for (; at < words.size(); ++at) {
      const std::string& word = words[at];
      if (word == "full:" && !full_line) {
        full_line = true;
      } else if (!placed && (word == "sample:" || word == "secret:")) {
        folder = word.substr(0, word.size() - 1);
        placed = true;
      } else if (!placed && word.starts_with("secret/") && word.back() == ':') {
        folder = word.substr(0, word.size() - 1);
        // Seven characters skip "secret/"; "secret/:" leaves an empty name and "secret/a/b:" one
        // with a '/', both refused.
        if (!Nameable(folder.substr(7))) return refuse("'" + word + "' is no group's name");
        placed = true;
      } else if (name.empty() && word.starts_with("name=")) {
        name = word.substr(5);
        if (!Nameable(name)) return refuse("'" + name + "' is no test's name");
      } else {
        break;
      }
    }
    if (at == words.size()) return refuse("no test is named after '" + words.back() + "'");
    // Left out before its entry is looked at, so only its prefixes are checked, and it takes no
    // number: later tests of its folder are numbered lower than in the full plan.
    if (full_line && !full) {
      plan.leaves_out_full = true;
      continue;
    }
    const std::string& what = words[at];
    std::vector<PlannedTest> made;
    PlannedTest test;
    test.line = line_number;
    test.entry = entry;
    test.folder = folder;
    std::string reason;
    if (what == "each-kind" || what == "each-kind-any-size") {
      if (!name.empty()) return refuse("name= names one test, and " + what + " makes several");
      if (!ReadSizes(words, at + 1, test, reason)) return refuse(reason);
      bool any_size = what == "each-kind-any-size";
      for (const GeneratorKind& kind : GeneratorKinds()) {
        if (kind.any_size != any_size) continue;
        // `test` serves as the pattern: each kind's copy shares the line, folder, seed and sizes.
        PlannedTest one = test;
        one.kind = std::string(kind.name);
        made.push_back(one);
      }
    } else if (what == "file") {
      if (words.size() != at + 2) return refuse("file takes one path");
      test.source = PlanSource::File;
      test.file = words[at + 1];
      made.push_back(test);
    } else if (what == "run") {
      if (words.size() < at + 3) return refuse("run takes a name and the generator's command");
      if (!Nameable(words[at + 1])) return refuse("'" + words[at + 1] + "' is no test's name");
      test.source = PlanSource::Command;
      test.command.assign(words.begin() + static_cast<std::ptrdiff_t>(at) + 2, words.end());
      made.push_back(test);
      // Lent to `kind` only until the loop below has taken it as the base name, then cleared.
      made.back().kind = words[at + 1];  // its name, for the file's
    } else {
      bool known = false;
      for (const GeneratorKind& kind : GeneratorKinds()) known = known || kind.name == what;
      if (!known) {
        return refuse("'" + what +
                      "' is no kind of the generator's, nor each-kind, each-kind-any-size, file "
                      "or run");
      }
      if (!ReadSizes(words, at + 1, test, reason)) return refuse(reason);
      test.kind = what;
      made.push_back(test);
    }
    for (PlannedTest& one : made) {
      if (one.source == PlanSource::Kind) {
        // One kind's refusal refuses the whole line, for each-kind too.
        std::string refusal = GeneratorRefusal({one.kind, one.seed, one.n, one.k, one.m});
        if (!refusal.empty()) return refuse(one.kind + ": " + refusal);
      }
      std::string base = one.source == PlanSource::File ? FileStem(one.file) : one.kind;
      if (one.source == PlanSource::Command) one.kind.clear();
      if (!Nameable(base) && name.empty()) {
        return refuse("'" + base + "' makes no test's name: give one with name=");
      }
      // Only names made here use up a number: with name=big on the second of three lines, a folder
      // gets "01-a", "big" and "02-b".
      one.name = name.empty() ? Numbered(++numbers[folder], base) : name;
      // emplace leaves an existing entry alone, so `place` still holds the first line to use the
      // path, for the message.
      if (auto [place, fresh] = paths.emplace(one.Path(), line_number); !fresh) {
        return refuse("data/" + one.Path() + " is named by line " + std::to_string(place->second) +
                      " already");
      }
      if (auto [place, fresh] = makers.emplace(one.Maker(), line_number); !fresh) {
        return refuse("it makes the test line " + std::to_string(place->second) +
                      " makes already (data/" + one.Path() + ")");
      }
      plan.tests.push_back(one);
    }
  }
  // A plan with no tests, empty or all left out, is read successfully too.
  return true;
}

}  // namespace kit
