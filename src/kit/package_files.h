// What a problem package says of its limits and its validators' flags, read from problem.yaml
// and data/testdata.yaml as YAML (every form of it: block and flow, quoted, commented) and the
// older files that state a time limit, each value checked against what the format allows.
#pragma once

#include <string>
#include <vector>

#include "kit/verify.h"

namespace kit {

// `text` without the blanks (spaces, tabs, line ends) at either end.
std::string Trimmed(const std::string& text);

// The package's limits from the texts of problem.yaml, .timelimit and domjudge-problem.ini
// (empty where a file is missing). False, with `why` naming the file, the key and the value,
// when a file is not YAML or a value is not one the format allows (of the wrong type, not
// positive, not a number, or past all reason): such a value is refused, never replaced by a
// default.
bool ReadPackageLimits(const std::string& problem_yaml, const std::string& timelimit,
                       const std::string& ini, PackageLimits& limits, std::string& why);

// The input validator's flags: data/testdata.yaml's `input_validator_flags` where it says
// them, else problem.yaml's (as older packages say them); a string split at runs of blanks, or
// a list of strings. False, with why, as above.
bool ReadValidatorFlags(const std::string& problem_yaml, const std::string& testdata_yaml,
                        std::vector<std::string>& flags, std::string& why);

}  // namespace kit
