// Tries every choice of directions, at most 2^16 of them, and checks each with two searches.
#include <bitset>
#include <cstdio>
#include <vector>

int n, m, k;

// Vertex 1 reaches everything and everything reaches vertex 1, over rows `out` and columns
// `in` of the graph, with bit sets so that 2^16 choices stay quick.
bool Connected(const std::vector<std::bitset<211>>& out, const std::vector<std::bitset<211>>& in) {
  for (const auto* adjacency : {&out, &in}) {
    std::bitset<211> reached, frontier;
    reached[1] = frontier[1] = true;
    while (frontier.any()) {
      std::bitset<211> next;
      for (int v = 1; v <= n; ++v) {
        if (frontier[v]) next |= (*adjacency)[v];
      }
      frontier = next & ~reached;
      reached |= next;
    }
    for (int v = 1; v <= n; ++v) {
      if (!reached[v]) return false;
    }
  }
  return true;
}

int main() {
  if (std::scanf("%d %d %d", &n, &m, &k) != 3) return 1;
  std::vector<std::bitset<211>> out(n + 1), in(n + 1);
  for (int i = 0; i < m - k; ++i) {
    int u, v;
    if (std::scanf("%d %d", &u, &v) != 2) return 1;
    out[u][v] = in[v][u] = true;
  }
  std::vector<int> a(k), b(k);
  for (int i = 0; i < k; ++i) {
    if (std::scanf("%d %d", &a[i], &b[i]) != 2) return 1;
  }
  for (unsigned choice = 0; choice < (1u << k); ++choice) {
    std::vector<std::bitset<211>> o = out, t = in;
    for (int i = 0; i < k; ++i) {
      int from = choice >> i & 1 ? b[i] : a[i];
      int to = choice >> i & 1 ? a[i] : b[i];
      o[from][to] = t[to][from] = true;
    }
    if (!Connected(o, t)) continue;
    for (int i = 0; i < k; ++i) std::putchar(choice >> i & 1 ? '1' : '0');
    std::printf("\n");
    return 0;
  }
  std::printf("No way\n");
}
