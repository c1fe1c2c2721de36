// A candidate for the shrink's benchmark: the large package's accepted solution with one slip,
// a crossing's number kept in 16 bits (65,536 and above wrap), so that it is wrong only on
// tests with more than 65,535 crossings. bench/run_shrink.sh times the stress run's shrink of
// its first failure.
//
// One depth-first search directs every new street, in time linear in the town: follow one-way
// streets forward and new streets either way, never back along the street just taken; open each
// new street the way the search first goes along it; and when the search comes back up a new
// street from a part of the town that reaches nothing visited before it, open that street the
// other way, so that the part can be left. If the result does not let everyone go everywhere,
// no choice does. Iterative throughout: a town can be a million crossings deep.
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

std::vector<char> input;
std::size_t at = 0;

int Next() {
  while (at < input.size() && (input[at] < '0' || input[at] > '9')) ++at;
  int value = 0;
  while (at < input.size() && input[at] >= '0' && input[at] <= '9')
    value = value * 10 + (input[at++] - '0');
  return value;
}

// Everyone reaches crossing 1 and crossing 1 reaches everyone, over the arcs `from` -> `to`.
bool Connected(int n, const std::vector<int>& from, const std::vector<int>& to) {
  for (int pass = 0; pass < 2; ++pass) {
    const std::vector<int>& tail = pass == 0 ? from : to;
    const std::vector<int>& head = pass == 0 ? to : from;
    std::vector<int> start(n + 2, 0);
    for (int t : tail) ++start[t + 1];
    for (int v = 1; v <= n + 1; ++v) start[v] += start[v - 1];
    std::vector<int> next(start.begin(), start.end() - 1), adjacent(tail.size());
    for (std::size_t i = 0; i < tail.size(); ++i) adjacent[next[tail[i]]++] = head[i];
    std::vector<char> seen(n + 1, 0);
    std::vector<int> queue{1};
    seen[1] = 1;
    for (std::size_t q = 0; q < queue.size(); ++q) {
      int v = queue[q];
      for (int e = start[v]; e < start[v + 1]; ++e) {
        if (!seen[adjacent[e]]) {
          seen[adjacent[e]] = 1;
          queue.push_back(adjacent[e]);
        }
      }
    }
    if (static_cast<int>(queue.size()) != n) return false;
  }
  return true;
}

}  // namespace

int main() {
  char block[1 << 16];
  for (std::size_t got; (got = std::fread(block, 1, sizeof block, stdin)) > 0;) {
    input.insert(input.end(), block, block + got);
  }
  int n = Next(), m = Next(), k = Next();
  int fixed = m - k;
  std::vector<int> a(m), b(m);
  for (int i = 0; i < m; ++i) {
    a[i] = Next();
    if (a[i] > 65535) a[i] -= 65535;  // the slip
    b[i] = Next();
    if (b[i] > 65535) b[i] -= 65535;
  }
  // Each crossing's streets: one-way ones out of it, new ones at both ends (2 i, or 2 i + 1 at
  // the second end).
  std::vector<int> start(n + 2, 0);
  for (int i = 0; i < m; ++i) {
    ++start[a[i] + 1];
    if (i >= fixed) ++start[b[i] + 1];
  }
  for (int v = 1; v <= n + 1; ++v) start[v] += start[v - 1];
  std::vector<int> fill(start.begin(), start.end() - 1), other(start[n + 1]), street(start[n + 1]);
  for (int i = 0; i < m; ++i) {
    other[fill[a[i]]] = b[i];
    street[fill[a[i]]++] = i >= fixed ? 2 * (i - fixed) : -1;
    if (i >= fixed) {
      other[fill[b[i]]] = a[i];
      street[fill[b[i]]++] = 2 * (i - fixed) + 1;
    }
  }
  std::vector<char> bit(k, 0);
  std::vector<int> pre(n + 1, 0), low(n + 1, 0), in(n + 1, -1),
      next(start.begin(), start.end() - 1);
  std::vector<int> stack{1};
  int counter = 0;
  pre[1] = low[1] = ++counter;
  while (!stack.empty()) {
    int v = stack.back();
    if (next[v] < start[v + 1]) {
      int e = next[v]++;
      int w = other[e];
      if (street[e] >= 0) {
        int s = street[e] / 2;
        if (bit[s]) continue;
        bit[s] = street[e] % 2 == 0 ? '0' : '1';
        if (!pre[w]) in[w] = s;
      }
      if (!pre[w]) {
        pre[w] = low[w] = ++counter;
        stack.push_back(w);
      } else if (pre[w] < low[v]) {
        low[v] = pre[w];
      }
      continue;
    }
    stack.pop_back();
    if (stack.empty()) break;
    int p = stack.back();
    if (low[v] >= pre[v] && in[v] >= 0) {
      bit[in[v]] = bit[in[v]] == '0' ? '1' : '0';
    } else if (low[v] < low[p]) {
      low[p] = low[v];
    }
  }
  std::vector<int> from(a.begin(), a.end()), to(b.begin(), b.end());
  for (int s = 0; s < k; ++s) {
    if (!bit[s]) bit[s] = '0';
    if (bit[s] == '1') std::swap(from[fixed + s], to[fixed + s]);
  }
  if (!Connected(n, from, to)) {
    std::puts("No way");
    return 0;
  }
  bit.push_back('\0');
  std::puts(bit.data());
}
