/* A library that another one imports from by ordinal only. */
typedef int BOOL;

BOOL DllMain(void* instance, unsigned reason, void* reserved) {
  (void)instance;
  (void)reason;
  (void)reserved;
  return 1;
}

int Triple(int value) { return 3 * value; }
