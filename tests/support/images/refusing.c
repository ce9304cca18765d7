/* Refuses the process attach; tells of the detach that follows through the environment. */
typedef int BOOL;

__declspec(dllimport) BOOL __stdcall SetEnvironmentVariableA(const char* name, const char* value);

BOOL DllMain(void* instance, unsigned reason, void* reserved) {
  (void)instance;
  (void)reserved;
  if (reason == 0) SetEnvironmentVariableA("IMAGE_LOADER_REFUSED", "detached");
  return 0;
}
