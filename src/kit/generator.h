// The test data generator: the same kind, seed, n and k give the same bytes on every machine.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// What every file of a kind is, by construction, so that tests and setters know its verdict
// without a solver.
enum class Promise : std::uint8_t {
  Either,       // some files have a strongly connected orientation, some do not
  Connectable,  // always one: "No way" is wrong
  NoWay,        // never one: "No way" is right
};

struct GeneratorKind {
  std::string_view name;
  std::string_view what;  // for the usage and the README
  Promise promise;
  // A kind for any size (n up to 10^8, m = 4n and k = n by default), beyond the exercise's
  // limits unless asked for small sizes; the others make the exercise's test data.
  bool any_size = false;
};

// Every kind, in the order the usage lists them.
const std::vector<GeneratorKind>& GeneratorKinds();

struct GeneratorRequest {
  std::string_view kind;
  std::uint64_t seed = 0;
  long long n = -1;  // -1: the kind chooses from the seed
  long long k = -1;
  long long m = -1;  // edges in all, fixed and switchable; -1: as many as the kind builds
};

struct Generated {
  std::string bytes;  // the test data, CR LF line ends; empty when refused
  std::string error;  // why the request was refused
};

// Test data of `request.kind` that the validator accepts. With `m`, the kind's own links are
// topped up to m edges with fixed arcs that keep its promise (inside its strongly connected
// parts, or self-loops where any other arc would spoil it). Refused: an unknown kind, or an n,
// k or m that the kind cannot build (the error says the range).
Generated Generate(const GeneratorRequest& request);

// Each CR LF of `text` made LF alone, in place: the generator's data, or a solution's answer,
// for a package or a judge that keeps its files with LF line ends.
void ToLineFeeds(std::string& text);

// Why Generate would refuse `request` (empty: it would not), found without making the data.
// A request with `m` is checked as far as the kind's links allow before they are built.
std::string GeneratorRefusal(const GeneratorRequest& request);

}  // namespace kit
