// A plain reference for the judgement tests: a boolean adjacency matrix and a depth-first
// search, sharing no code with the program's bit sets.
#pragma once

#include <vector>

namespace testing_support {

struct ReferenceGraph {
  int n;
  std::vector<std::vector<bool>> arc;  // arc[u][v], u and v in 1..210

  explicit ReferenceGraph(int vertices) : n(vertices), arc(211, std::vector<bool>(211, false)) {}

  bool Reaches(bool forward) const {
    std::vector<bool> seen(211, false);
    std::vector<int> stack{1};
    seen[1] = true;
    int count = 0;
    while (!stack.empty()) {
      int v = stack.back();
      stack.pop_back();
      ++count;
      for (int i = 1; i <= n; ++i) {
        bool linked = forward ? arc[v][i] : arc[i][v];
        if (linked && !seen[i]) {
          seen[i] = true;
          stack.push_back(i);
        }
      }
    }
    return count == n;
  }
  bool StronglyConnected() const { return n >= 1 && Reaches(true) && Reaches(false); }
};

}  // namespace testing_support
