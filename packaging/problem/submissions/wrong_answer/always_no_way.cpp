// Wrong: gives up on every town.
#include <cstdio>

int main() {
  std::printf("No way\n");
}
