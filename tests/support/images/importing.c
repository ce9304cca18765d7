/* Imports from the system by name and from host.dll by ordinal. */
typedef int BOOL;

__declspec(dllimport) unsigned long __stdcall GetCurrentProcessId(void);
__declspec(dllimport) int Triple(int value);

BOOL DllMain(void* instance, unsigned reason, void* reserved) {
  (void)instance;
  (void)reason;
  (void)reserved;
  return 1;
}

__declspec(dllexport) unsigned long ProcessId(void) { return GetCurrentProcessId(); }
__declspec(dllexport) int TripleThroughHost(int value) { return Triple(value); }
