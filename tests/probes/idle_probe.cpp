// Started by the tests of ending and trimming processes: a process that runs until it is ended.
#include <windows.h>

int main() {
  Sleep(INFINITE);
  return 0;
}
