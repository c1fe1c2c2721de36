// The checker a problem setter writes for this exercise with the contest checker library, the
// usual way: the library's lax reads, a vector of vectors for the arcs each way, an iterative
// search, and "No way" accepted only when the jury's answer says so (it cannot decide it).
// The large benchmark's anchor, never shipped.
#include <string>
#include <utility>
#include <vector>

#include "testlib.h"

namespace {

bool ReachesAll(int n, const std::vector<std::vector<int>>& arcs) {
  std::vector<char> seen(n + 1, 0);
  std::vector<int> stack{1};
  seen[1] = 1;
  int count = 1;
  while (!stack.empty()) {
    int v = stack.back();
    stack.pop_back();
    for (int w : arcs[v]) {
      if (!seen[w]) {
        seen[w] = 1;
        ++count;
        stack.push_back(w);
      }
    }
  }
  return count == n;
}

}  // namespace

int main(int argc, char* argv[]) {
  registerTestlibCmd(argc, argv);
  int n = inf.readInt();
  int m = inf.readInt();
  int k = inf.readInt();
  std::vector<std::pair<int, int>> links(m);
  for (auto& [u, v] : links) {
    u = inf.readInt();
    v = inf.readInt();
  }
  std::string line = ouf.readLine();
  std::string jury = ans.readLine();
  if (line == "No way") {
    if (jury == "No way") quitf(_ok, "No way, as the jury says");
    quitf(_wa, "No way, but the jury has an orientation");
  }
  if (static_cast<int>(line.size()) < k) quitf(_pe, "fewer than k bits");
  std::vector<std::vector<int>> out(n + 1), in(n + 1);
  for (int i = 0; i < m; ++i) {
    auto [u, v] = links[i];
    if (i >= m - k) {
      char bit = line[i - (m - k)];
      if (bit != '0' && bit != '1') quitf(_pe, "not a bit");
      if (bit == '1') std::swap(u, v);
    }
    out[u].push_back(v);
    in[v].push_back(u);
  }
  if (ReachesAll(n, out) && ReachesAll(n, in)) quitf(_ok, "strongly connected");
  quitf(_wa, "not strongly connected");
}
