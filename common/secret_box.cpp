#include "common/secret_box.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>

#include "common/base64_text.h"

namespace quenda {

namespace {

constexpr char kPrefix[] = "enc1:";
constexpr size_t kKeySize = 32, kNonceSize = 12, kTagSize = 16;

using Ctx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::string ReadKey(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "";
  std::string key(kKeySize + 1, '\0');
  ssize_t n = read(fd, key.data(), key.size());
  close(fd);
  if (n != static_cast<ssize_t>(kKeySize)) throw std::runtime_error("The key file " + path + " is damaged");
  key.resize(kKeySize);
  return key;
}

std::string MakeKey(const std::string& path) {
  std::string key(kKeySize, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), kKeySize) != 1)
    throw std::runtime_error("No random source for the key");
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return ReadKey(path);  // made by someone else meanwhile
  bool ok = write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && fsync(fd) == 0;
  close(fd);
  if (!ok) throw std::runtime_error("Cannot write the key file " + path);
  return key;
}

const unsigned char* Bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }
unsigned char* Bytes(std::string& s) { return reinterpret_cast<unsigned char*>(s.data()); }

}  // namespace

std::string SecretBox::Key(bool create) const {
  auto key = ReadKey(key_file_);
  if (key.empty() && create) key = MakeKey(key_file_);
  return key;
}

bool SecretBox::IsProtected(const std::string& text) { return text.rfind(kPrefix, 0) == 0; }

std::string SecretBox::Protect(const std::string& plain) const {
  auto key = Key(true);
  std::string nonce(kNonceSize, '\0'), cipher(plain.size(), '\0'), tag(kTagSize, '\0');
  RAND_bytes(Bytes(nonce), kNonceSize);
  Ctx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  int len = 0;
  bool ok = EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, Bytes(key), Bytes(nonce)) == 1 &&
            EVP_EncryptUpdate(ctx.get(), Bytes(cipher), &len, Bytes(plain), static_cast<int>(plain.size())) == 1 &&
            EVP_EncryptFinal_ex(ctx.get(), Bytes(cipher) + len, &len) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag.data()) == 1;
  if (!ok) throw std::runtime_error("Cannot protect the secret");
  return kPrefix + Base64Encode(nonce + cipher + tag);
}

std::optional<std::string> SecretBox::Unprotect(const std::string& sealed) const {
  if (!IsProtected(sealed)) return std::nullopt;
  auto raw = Base64Decode(sealed.substr(sizeof kPrefix - 1));
  if (!raw || raw->size() < kNonceSize + kTagSize) return std::nullopt;
  std::string key;
  try {
    key = Key(false);
  } catch (const std::runtime_error&) {
    return std::nullopt;
  }
  if (key.empty()) return std::nullopt;
  std::string nonce = raw->substr(0, kNonceSize);
  std::string cipher = raw->substr(kNonceSize, raw->size() - kNonceSize - kTagSize);
  std::string tag = raw->substr(raw->size() - kTagSize);
  std::string plain(cipher.size(), '\0');
  Ctx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  int len = 0;
  bool ok = EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, Bytes(key), Bytes(nonce)) == 1 &&
            EVP_DecryptUpdate(ctx.get(), Bytes(plain), &len, Bytes(cipher), static_cast<int>(cipher.size())) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) == 1 &&
            EVP_DecryptFinal_ex(ctx.get(), Bytes(plain) + len, &len) == 1;
  if (!ok) return std::nullopt;
  return plain;
}

}  // namespace quenda
