#include <windows.h>
// After windows.h, which it needs.
#include <bcrypt.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/file_hash.h"
#include "platform/native_path.h"

namespace hangar {

namespace {

// The algorithm provider and the hash object, closed in reverse order.
class Sha256 {
 public:
  Sha256() {
    if (BCryptOpenAlgorithmProvider(&algorithm_, BCRYPT_SHA256_ALGORITHM, nullptr, 0) != 0) {
      algorithm_ = nullptr;
      return;
    }
    if (BCryptCreateHash(algorithm_, &hash_, nullptr, 0, nullptr, 0, 0) != 0) hash_ = nullptr;
  }
  ~Sha256() {
    if (hash_ != nullptr) BCryptDestroyHash(hash_);
    if (algorithm_ != nullptr) BCryptCloseAlgorithmProvider(algorithm_, 0);
  }
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  bool Ready() const { return hash_ != nullptr; }
  bool Add(const char* bytes, std::size_t length) {
    return BCryptHashData(hash_, reinterpret_cast<PUCHAR>(const_cast<char*>(bytes)),
                          static_cast<ULONG>(length), 0) == 0;
  }
  bool Finish(std::array<unsigned char, 32>& digest) {
    return BCryptFinishHash(hash_, digest.data(), digest.size(), 0) == 0;
  }

 private:
  BCRYPT_ALG_HANDLE algorithm_ = nullptr;
  BCRYPT_HASH_HANDLE hash_ = nullptr;
};

}  // namespace

std::optional<std::string> FileSha256(std::string_view path) {
  // Only a regular file: a device behind a link would never end the read.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(NativePath(path), ec)) return std::nullopt;
  std::ifstream file(NativePath(path), std::ios::binary);
  Sha256 sha;
  if (!file || !sha.Ready()) return std::nullopt;
  std::array<char, 1 << 16> buffer;
  while (file.read(buffer.data(), buffer.size()) || file.gcount() > 0) {
    if (!sha.Add(buffer.data(), static_cast<std::size_t>(file.gcount()))) return std::nullopt;
  }
  std::array<unsigned char, 32> digest;
  if (file.bad() || !sha.Finish(digest)) return std::nullopt;
  std::string hex;
  for (const unsigned char byte : digest) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", byte);
    hex += pair;
  }
  return hex;
}

}  // namespace hangar
