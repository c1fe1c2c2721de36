/* The least any verdict program can do: read the control line, read each named file with one
   read, write "Y". The benchmarks show every figure beside this one. */
#include <fcntl.h>
#include <unistd.h>

static char line[512];
static char data[1 << 20];

static void ReadOnce(const char* name) {
  int handle = open(name, O_RDONLY);
  if (handle >= 0) {
    if (read(handle, data, sizeof data) < 0) _exit(1);
    close(handle);
  }
}

int main(void) {
  ssize_t size = read(0, line, sizeof line - 1);
  if (size < 0) return 1;
  char* first = line;
  char* second = line;
  while (second < line + size && *second != ' ') ++second;
  *second++ = '\0';
  char* end = second;
  while (end < line + size && *end != '\r' && *end != '\n') ++end;
  *end = '\0';
  ReadOnce(first);
  ReadOnce(second);
  return write(1, "Y", 1) == 1 ? 0 : 1;
}
