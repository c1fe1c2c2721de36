// Wrong: the linear search of the accepted solution, but a new street between two crossings
// that another new street already joins is left out of the search, as if streets between the
// same crossings were one: a cut crossed by two new streets then looks like a bridge, and the
// answer is "No way" where one street each way would do.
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
  std::vector<char> dropped(m, 0);
  {
    std::vector<std::vector<int>> joined(n + 1);
    for (int i = 0; i < m; ++i) {
      a[i] = Next();
      b[i] = Next();
      if (i < fixed) continue;
      int low_end = a[i] < b[i] ? a[i] : b[i], high_end = a[i] < b[i] ? b[i] : a[i];
      for (int w : joined[low_end]) dropped[i] |= w == high_end;
      if (!dropped[i]) joined[low_end].push_back(high_end);
    }
  }
  // Each crossing's streets: one-way ones out of it, new ones at both ends (2 i, or 2 i + 1 at
  // the second end).
  std::vector<int> start(n + 2, 0);
  for (int i = 0; i < m; ++i) {
    if (dropped[i]) continue;
    ++start[a[i] + 1];
    if (i >= fixed) ++start[b[i] + 1];
  }
  for (int v = 1; v <= n + 1; ++v) start[v] += start[v - 1];
  std::vector<int> fill(start.begin(), start.end() - 1), other(start[n + 1]), street(start[n + 1]);
  for (int i = 0; i < m; ++i) {
    if (dropped[i]) continue;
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
  std::vector<int> from, to;
  for (int i = 0; i < m; ++i) {
    if (i >= fixed && !bit[i - fixed]) bit[i - fixed] = '0';
    if (dropped[i]) continue;
    bool back = i >= fixed && bit[i - fixed] == '1';
    from.push_back(back ? b[i] : a[i]);
    to.push_back(back ? a[i] : b[i]);
  }
  if (!Connected(n, from, to)) {
    std::puts("No way");
    return 0;
  }
  bit.push_back('\0');
  std::puts(bit.data());
}
