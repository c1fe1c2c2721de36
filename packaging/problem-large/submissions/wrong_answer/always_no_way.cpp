// Wrong: gives up on every town.
#include <cstdio>

int main() {
  std::puts("No way");
}
