// COM for the calling thread, for the life of the object, for the shell's COM objects.
#pragma once

#include <objbase.h>

namespace hangar {

class ComApartment {
 public:
  // A thread that has COM already keeps it as it is, in whichever model it chose.
  ComApartment()
      : initialised_(
            SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {
  }
  ~ComApartment() {
    if (initialised_) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  bool initialised_;
};

}  // namespace hangar
