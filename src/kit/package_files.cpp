// problem.yaml and data/testdata.yaml through yaml-cpp, so that a package is read as its format
// means it; only the keys the verification uses are looked at, each checked before it is used.
#include "kit/package_files.h"

#include <yaml-cpp/yaml.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

namespace kit {
namespace {

// A YAML document, or why it is none.
bool Parse(const std::string& file, const std::string& text, YAML::Node& root, std::string& why) {
  try {
    root = YAML::Load(text);
  } catch (const YAML::Exception& error) {
    why = file + " is not YAML: " + error.what();
    return false;
  }
  if (!root.IsNull() && !root.IsMap()) {
    why = file + " is not a mapping of keys";
    return false;
  }
  return true;
}

// One numeric key of a package's files, its bounds, and where it is said.
struct Bound {
  double least_above;  // the value must be above this
  double most;         // and at most this
};

// The value at `path` (keys under the root, in turn) of `root`, or nothing where it is not
// said (a key left out or null); false, with why, for a value that is no number in bounds.
bool NumberAt(const YAML::Node& root, const std::string& file,
              std::initializer_list<const char*> path, Bound bound, std::optional<double>& value,
              std::string& why) {
  value.reset();
  // Each step a node of its own: assigning one yaml-cpp node to another writes into the tree.
  std::vector<YAML::Node> steps{root};
  std::string name;
  for (const char* key : path) {
    const YAML::Node& at = steps.back();
    if (!at.IsDefined() || at.IsNull()) return true;
    if (!at.IsMap()) {
      why = file + ": " + name + " is not a mapping";
      return false;
    }
    steps.push_back(static_cast<const YAML::Node&>(at)[key]);
    name += (name.empty() ? "" : ".") + std::string(key);
  }
  const YAML::Node& node = steps.back();
  if (!node.IsDefined() || node.IsNull()) return true;
  std::string said =
      node.IsScalar() ? node.Scalar() : std::string(node.IsMap() ? "a mapping" : "a list");
  double number = 0;
  bool is_number = false;
  // A quoted number is taken as the format's own verifier takes it: as the number it spells.
  if (node.IsScalar()) {
    try {
      number = node.as<double>();
      is_number = true;
    } catch (const YAML::Exception&) {
    }
  }
  if (!is_number || std::isnan(number) || !(number > bound.least_above) || number > bound.most) {
    char limits[96];
    std::snprintf(limits, sizeof limits, "a number above %g and at most %g", bound.least_above,
                  bound.most);
    why = file + ": " + name + " is " + said + ", where the format wants " + limits;
    return false;
  }
  value = number;
  return true;
}

// What the verification may judge with: a limit of more than an hour, a multiplier of more than
// a thousand or a memory of more than a terabyte is a slip, not a problem's need.
constexpr Bound Seconds = {0, 3600};
constexpr Bound Multiplier = {0, 1000};
constexpr Bound Resolution = {0, 60};
constexpr Bound MemoryMib = {0, 1 << 20};
constexpr Bound OutputMib = {0, 1 << 12};

}  // namespace

std::string Trimmed(const std::string& text) {
  std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  std::size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

bool ReadPackageLimits(const std::string& problem_yaml, const std::string& timelimit,
                       const std::string& ini, PackageLimits& limits, std::string& why) {
  limits = PackageLimits{};
  YAML::Node root;
  if (!Parse("problem.yaml", problem_yaml, root, why)) return false;
  if (root.IsMap() && root["problem_format_version"].IsDefined()) {
    YAML::Node version = root["problem_format_version"];
    if (!version.IsScalar()) {
      why = "problem.yaml: problem_format_version is not a string";
      return false;
    }
    limits.legacy = version.Scalar() == "legacy";
  }
  std::optional<double> value;
  auto take = [&](std::initializer_list<const char*> path, Bound bound, double& into) {
    if (!NumberAt(root, "problem.yaml", path, bound, value, why)) return false;
    if (value) into = *value;
    return true;
  };
  bool read = true;
  if (limits.legacy) {
    read = take({"limits", "time_multiplier"}, Multiplier, limits.ac_to_time_limit) &&
           take({"limits", "time_safety_margin"}, Multiplier, limits.time_limit_to_tle);
  } else {
    limits.ac_to_time_limit = 2;
    limits.time_limit_to_tle = 1.5;
    read = take({"limits", "time_multipliers", "ac_to_time_limit"}, Multiplier,
                limits.ac_to_time_limit) &&
           take({"limits", "time_multipliers", "time_limit_to_tle"}, Multiplier,
                limits.time_limit_to_tle) &&
           take({"limits", "time_resolution"}, Resolution, limits.resolution);
  }
  read = read && take({"limits", "memory"}, MemoryMib, limits.memory_mib) &&
         take({"limits", "output"}, OutputMib, limits.output_mib) &&
         take({"limits", "validation_time"}, Seconds, limits.validation_seconds) &&
         take({"limits", "validation_memory"}, MemoryMib, limits.validation_memory_mib) &&
         take({"limits", "validation_output"}, OutputMib, limits.validation_output_mib);
  if (!read) return false;
  double stated = 0;
  if (!take({"limits", "time_limit"}, Seconds, stated)) return false;
  if (stated > 0) {
    limits.stated = stated;
    limits.stated_from = "problem.yaml";
    return true;
  }
  // The older files: a number alone, or DOMjudge's `timelimit = '...'`.
  auto plain = [&](const std::string& file, const std::string& text) {
    std::string said = Trimmed(text);
    if (said.size() >= 2 && (said[0] == '\'' || said[0] == '"') && said.back() == said[0]) {
      said = said.substr(1, said.size() - 2);
    }
    char* end = nullptr;
    double number = std::strtod(said.c_str(), &end);
    if (said.empty() || *end != '\0' || std::isnan(number) || !(number > Seconds.least_above) ||
        number > Seconds.most) {
      why = file + ": the time limit is '" + said + "', where the format wants seconds above 0 " +
            "and at most 3600";
      return false;
    }
    limits.stated = number;
    limits.stated_from = file;
    return true;
  };
  if (!Trimmed(timelimit).empty()) return plain(".timelimit", timelimit);
  for (std::size_t at = 0; at < ini.size();) {
    std::size_t end = std::min(ini.find('\n', at), ini.size());
    std::string line = Trimmed(ini.substr(at, end - at));
    at = end + 1;
    std::size_t equals = line.find('=');
    if (equals == std::string::npos || Trimmed(line.substr(0, equals)) != "timelimit") continue;
    return plain("domjudge-problem.ini", line.substr(equals + 1));
  }
  return true;
}

bool ReadValidatorFlags(const std::string& problem_yaml, const std::string& testdata_yaml,
                        std::vector<std::string>& flags, std::string& why) {
  flags.clear();
  YAML::Node problem, testdata;
  if (!Parse("problem.yaml", problem_yaml, problem, why) ||
      !Parse("data/testdata.yaml", testdata_yaml, testdata, why)) {
    return false;
  }
  for (auto [file, root] :
       {std::pair{"data/testdata.yaml", &testdata}, std::pair{"problem.yaml", &problem}}) {
    if (!root->IsMap()) continue;
    YAML::Node said = (*root)["input_validator_flags"];
    if (!said.IsDefined() || said.IsNull()) continue;
    if (said.IsScalar()) {
      const std::string& text = said.Scalar();
      for (std::size_t at = 0; at < text.size();) {
        std::size_t start = text.find_first_not_of(" \t\r\n", at);
        if (start == std::string::npos) break;
        std::size_t end = std::min(text.find_first_of(" \t\r\n", start), text.size());
        flags.push_back(text.substr(start, end - start));
        at = end;
      }
      return true;
    }
    if (said.IsSequence()) {
      for (const YAML::Node& flag : said) {
        if (!flag.IsScalar()) {
          why = std::string(file) + ": input_validator_flags holds something not a string";
          return false;
        }
        flags.push_back(flag.Scalar());
      }
      return true;
    }
    why =
        std::string(file) + ": input_validator_flags is a mapping, where the format wants a string";
    return false;
  }
  return true;
}

}  // namespace kit
