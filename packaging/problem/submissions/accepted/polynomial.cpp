// Directs the new streets one at a time, each a way that keeps every crossing reachable from
// every other with the streets not yet directed still usable both ways. If the town is not
// connected even with every new street two-way, or some street cannot be directed either way,
// there is no way (Boesch and Tindell, 1980).
#include <cstdio>
#include <vector>

int n, m, k;
std::vector<std::vector<bool>> fixed_arc;
std::vector<int> a, b;
std::vector<int> direction;  // 0: a to b, 1: b to a, 2: both ways

bool Reaches(bool forward) {
  std::vector<std::vector<bool>> arc = fixed_arc;
  for (int i = 0; i < k; ++i) {
    if (direction[i] != 1) arc[a[i]][b[i]] = true;
    if (direction[i] != 0) arc[b[i]][a[i]] = true;
  }
  std::vector<bool> seen(n + 1, false);
  std::vector<int> stack{1};
  seen[1] = true;
  int count = 0;
  while (!stack.empty()) {
    int v = stack.back();
    stack.pop_back();
    ++count;
    for (int w = 1; w <= n; ++w) {
      if ((forward ? arc[v][w] : arc[w][v]) && !seen[w]) {
        seen[w] = true;
        stack.push_back(w);
      }
    }
  }
  return count == n;
}

bool Connected() {
  return Reaches(true) && Reaches(false);
}

int main() {
  if (std::scanf("%d %d %d", &n, &m, &k) != 3) return 1;
  fixed_arc.assign(n + 1, std::vector<bool>(n + 1, false));
  for (int i = 0; i < m - k; ++i) {
    int u, v;
    if (std::scanf("%d %d", &u, &v) != 2) return 1;
    fixed_arc[u][v] = true;
  }
  a.resize(k);
  b.resize(k);
  for (int i = 0; i < k; ++i) {
    if (std::scanf("%d %d", &a[i], &b[i]) != 2) return 1;
  }
  direction.assign(k, 2);
  bool possible = Connected();
  for (int i = 0; i < k && possible; ++i) {
    direction[i] = 0;
    if (Connected()) continue;
    direction[i] = 1;
    possible = Connected();
  }
  if (!possible) {
    std::printf("No way\n");
    return 0;
  }
  for (int i = 0; i < k; ++i) std::putchar('0' + direction[i]);
  std::printf("\n");
}
