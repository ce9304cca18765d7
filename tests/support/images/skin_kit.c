/* Stands in for a skin kit: keeps what it was given. */
typedef int BOOL;

static const unsigned char* given_data;
static int given_size = -1;
static int given_rest = -1;

BOOL DllMain(void* instance, unsigned reason, void* reserved) {
  (void)instance;
  (void)reason;
  (void)reserved;
  return 1;
}

__declspec(dllexport) int SkinH_AttachRes(const unsigned char* data, int size,
                                          const char* password, int hue, int saturation,
                                          int brightness) {
  given_data = data;
  given_size = size;
  given_rest = (password != 0) + hue + saturation + brightness;
  return 0;
}

__declspec(dllexport) const unsigned char* GivenData(void) { return given_data; }
__declspec(dllexport) int GivenSize(void) { return given_size; }
/* 0 when no password and hue, saturation and brightness 0 were given. */
__declspec(dllexport) int GivenRest(void) { return given_rest; }
