// The test data generator: the same kind, seed, n and k give the same bytes on every machine.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

struct GeneratorKind {
  std::string_view name;
  std::string_view what;  // for the usage and the README
};

// Every kind, in the order the usage lists them.
const std::vector<GeneratorKind>& GeneratorKinds();

struct GeneratorRequest {
  std::string_view kind;
  std::uint64_t seed = 0;
  int n = -1;  // -1: the kind chooses from the seed
  int k = -1;
};

struct Generated {
  std::string bytes;  // the test data, CR LF line ends; empty when refused
  std::string error;  // why the request was refused
};

// Test data of `request.kind` that the validator accepts. Refused: an unknown kind, or an n or
// k that the kind cannot build (each kind says its range in the error).
Generated Generate(const GeneratorRequest& request);

}  // namespace kit
