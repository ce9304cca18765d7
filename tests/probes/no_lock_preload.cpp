// Loaded into a program by a test, this makes every flock fail as on a file system without a
// lock service (a network share whose server runs none).
#include <sys/file.h>

#include <cerrno>

extern "C" int flock(int /*fd*/, int /*operation*/) {
  errno = ENOLCK;
  return -1;
}
