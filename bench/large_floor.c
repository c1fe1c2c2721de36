/* The least a checker of test data of any size can do: read each file it is given as an
   argument whole and exit 0. Two floors: through one reused 1 MiB block (the reading alone),
   and, with --whole first, each file into a buffer of its own size, every page of it touched,
   as a judge that must hold the links pays for their memory. The large benchmark shows every
   figure beside these. */
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static char block[1 << 20];

int main(int argc, char** argv) {
  int whole = argc > 1 && strcmp(argv[1], "--whole") == 0;
  for (int i = 1 + whole; i < argc; ++i) {
    int handle = open(argv[i], O_RDONLY);
    if (handle < 0) return 1;
    ssize_t count;
    if (whole) {
      struct stat status;
      if (fstat(handle, &status) != 0) return 1;
      size_t size = (size_t)status.st_size;
      char* buffer = malloc(size + 1);
      if (buffer == NULL) return 1;
      size_t got = 0;
      while ((count = read(handle, buffer + got, size + 1 - got)) > 0) got += (size_t)count;
      /* What was read is looked at, so that no compiler drops the buffer. */
      if (got > 0 && buffer[got - 1] == 0) return 2;
      free(buffer);
    } else {
      while ((count = read(handle, block, sizeof block)) > 0) {
      }
    }
    close(handle);
    if (count < 0) return 1;
  }
  return 0;
}
