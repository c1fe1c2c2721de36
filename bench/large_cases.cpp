// The large benchmark's cases, made here so that they are the same on every machine:
//   verdict-large-cases <folder> <n>
// writes, for m = 4n links of which k = n are switchable:
//   connectable-N.dat  a hidden strongly connected orientation, the switchable edges scattered
//                      over it and listed either way; connectable-N.ans its bits
//   wrong-N.out        those bits with one flipped where it must cut a vertex off
//   split-N.dat        two such halves joined by one switchable bridge; split-N.ans "No way"
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Random {
  std::uint64_t state;
  std::uint64_t Next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  std::uint32_t Below(std::uint32_t bound) { return static_cast<std::uint32_t>(Next() % bound); }
};

struct Link {
  std::uint32_t from, to;  // the hidden direction
  bool switchable;
};

// A part on vertices first..first+n-1 with `links` links: a cycle through every vertex in a
// random order (the last vertex's two cycle links switchable and nothing else at it, so that a
// wrong bit there must cut it off), then random arcs among the other vertices, which keep it
// strongly connected; `switchable` of the links are switchable edges.
void AddPart(std::vector<Link>& all, std::uint32_t first, std::uint32_t n, std::uint32_t links,
             std::uint32_t switchable, Random& random) {
  std::vector<std::uint32_t> order(n);
  for (std::uint32_t i = 0; i < n; ++i) order[i] = first + i;
  std::uint32_t pendant = first + n - 1;
  for (std::uint32_t i = n - 1; i > 1; --i) std::swap(order[i - 1], order[random.Below(i)]);
  std::size_t start = all.size();
  for (std::uint32_t i = 0; i < n; ++i) {
    std::uint32_t u = order[i];
    std::uint32_t v = order[(i + 1) % n];
    all.push_back({u, v, u == pendant || v == pendant});
  }
  while (all.size() - start < links) {
    std::uint32_t u = first + random.Below(n - 1);
    std::uint32_t v = first + random.Below(n - 1);
    all.push_back({u, v, false});
  }
  // The rest of the switchable edges, anywhere but at the pendant vertex.
  std::uint32_t made = 2;
  while (made < switchable) {
    Link& link = all[start + random.Below(links)];
    if (!link.switchable) {
      link.switchable = true;
      ++made;
    }
  }
}

bool Write(const std::string& path, const std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  return std::fclose(file) == 0 && written;
}

// The test data (fixed arcs first, switchable edges listed either way) and the hidden bits.
std::pair<std::string, std::string> Render(std::uint32_t n, std::vector<Link>& links,
                                           Random& random) {
  std::vector<Link> fixed, switchable;
  for (const Link& link : links) (link.switchable ? switchable : fixed).push_back(link);
  std::string data = std::to_string(n) + " " + std::to_string(links.size()) + " " +
                     std::to_string(switchable.size()) + "\n";
  data.reserve(links.size() * 16);
  char record[32];
  for (const Link& link : fixed) {
    data.append(record, std::snprintf(record, sizeof record, "%u %u\n", link.from, link.to));
  }
  std::string bits;
  for (const Link& link : switchable) {
    bool reversed = random.Below(2) == 1;
    std::uint32_t a = reversed ? link.to : link.from;
    std::uint32_t b = reversed ? link.from : link.to;
    data.append(record, std::snprintf(record, sizeof record, "%u %u\n", a, b));
    bits += reversed ? '1' : '0';
  }
  return {data, bits + "\n"};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: verdict-large-cases <folder> <n>\n");
    return 2;
  }
  std::string folder = argv[1];
  std::uint32_t n = static_cast<std::uint32_t>(std::stoul(argv[2]));
  std::string tag = std::to_string(n);
  Random random{n};

  std::vector<Link> links;
  AddPart(links, 1, n, 4 * n, n, random);
  auto [data, bits] = Render(n, links, random);
  // The pendant vertex's switchable links come first among the switchable edges in cycle
  // order; flipping the first switchable link at it points both of its links the same way.
  std::string wrong = bits;
  std::size_t k = 0;
  for (const Link& link : links) {
    if (!link.switchable) continue;
    if (link.from == n || link.to == n) {
      wrong[k] = wrong[k] == '0' ? '1' : '0';
      break;
    }
    ++k;
  }
  bool ok = Write(folder + "/connectable-" + tag + ".dat", data) &&
            Write(folder + "/connectable-" + tag + ".ans", bits) &&
            Write(folder + "/wrong-" + tag + ".out", wrong);

  std::vector<Link> halves;
  std::uint32_t half = n / 2;
  AddPart(halves, 1, half, 2 * n - 1, half, random);
  AddPart(halves, half + 1, n - half, 2 * n, n - half - 1, random);
  halves.push_back({1, half + 1, true});
  auto [split, ignored] = Render(n, halves, random);
  ok = ok && Write(folder + "/split-" + tag + ".dat", split) &&
       Write(folder + "/split-" + tag + ".ans", "No way\n");
  return ok ? 0 : 1;
}
