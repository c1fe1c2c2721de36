// Wrong: opens every new street from its first crossing to its second, whatever the town.
#include <cstdio>

int main() {
  int n, m, k;
  if (std::scanf("%d %d %d", &n, &m, &k) != 3) return 1;
  for (int i = 0; i < k; ++i) std::putchar('0');
  std::printf("\n");
}
