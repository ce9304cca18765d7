// A certificate for https on 127.0.0.1, made by openssl for one test: the test's server presents
// it, and the test alone trusts it as its own authority.
#pragma once

#include <filesystem>

#include "support/temp_folder.h"

namespace hangar::testing {

class LoopbackCertificate {
 public:
  LoopbackCertificate();

  // False when openssl could not make it.
  bool Made() const { return made_; }
  // PEM files: the self-signed certificate, which is also the authority to trust, and its key.
  std::filesystem::path CertificateFile() const { return folder_.native() / "certificate.pem"; }
  std::filesystem::path KeyFile() const { return folder_.native() / "key.pem"; }

 private:
  TempFolder folder_;
  bool made_ = false;
};

}  // namespace hangar::testing
