/* The least a checker of test data of any size can do: read each file it is given as an
   argument whole, in 1 MiB blocks, and exit 0. The large benchmark shows every figure beside
   this one. */
#include <fcntl.h>
#include <unistd.h>

static char block[1 << 20];

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    int handle = open(argv[i], O_RDONLY);
    if (handle < 0) return 1;
    ssize_t count;
    while ((count = read(handle, block, sizeof block)) > 0) {
    }
    close(handle);
    if (count < 0) return 1;
  }
  return 0;
}
