// Right but slow: directs the new streets one at a time, each a way that keeps the town
// connected with the streets not yet directed still usable both ways (Boesch and Tindell,
// 1980), with a whole search for each street: time proportional to k (n + m).
#include <cstdio>
#include <string>
#include <vector>

int n, m, k, fixed;
std::vector<int> a, b, direction;  // 0: a to b, 1: b to a, 2: both ways

bool Reaches(bool forward) {
  std::vector<std::vector<int>> arcs(n + 1);
  for (int i = 0; i < m; ++i) {
    int d = i < fixed ? 0 : direction[i - fixed];
    if (d != 1) (forward ? arcs[a[i]] : arcs[b[i]]).push_back(forward ? b[i] : a[i]);
    if (d != 0) (forward ? arcs[b[i]] : arcs[a[i]]).push_back(forward ? a[i] : b[i]);
  }
  std::vector<char> seen(n + 1, 0);
  std::vector<int> stack{1};
  seen[1] = 1;
  int count = 0;
  while (!stack.empty()) {
    int v = stack.back();
    stack.pop_back();
    ++count;
    for (int w : arcs[v]) {
      if (!seen[w]) {
        seen[w] = 1;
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
  fixed = m - k;
  a.resize(m);
  b.resize(m);
  for (int i = 0; i < m; ++i) {
    if (std::scanf("%d %d", &a[i], &b[i]) != 2) return 1;
  }
  direction.assign(k, 2);
  if (!Connected()) {
    std::puts("No way");
    return 0;
  }
  for (int i = 0; i < k; ++i) {
    direction[i] = 0;
    if (Connected()) continue;
    direction[i] = 1;
    if (!Connected()) {
      std::puts("No way");
      return 0;
    }
  }
  std::string bits;
  for (int d : direction) bits += d == 0 ? '0' : '1';
  std::puts(bits.c_str());
}
