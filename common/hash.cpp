/*
 * Computes digests and random bytes: OpenSSL supplies SHA-256, MD5 and the random generator, and a
 * table built at compile time drives the CRC. Both OpenSSL digests are turned into text by
 * HexText, which gives lower case, and the MD5 path then raises the letters. No call leaves state
 * behind for another.
 */
#include "common/hash.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <cctype>
#include <stdexcept>

#include "common/utf8.h"

namespace quenda {

namespace {

// Each entry is one byte value pushed through eight shifts, lowest bit first, so TextCrc32 needs
// one lookup per unit. Entry 128 shifts down to 1 in seven steps and the eighth makes it
// 0xEDB88320.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}

constexpr auto kCrcTable = MakeCrcTable();

}  // namespace

std::string HexText(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) {
    out += kHex[b >> 4];
    out += kHex[b & 0xF];
  }
  return out;
}

std::string Sha256Hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &len, EVP_sha256(), nullptr);
  return HexText(std::string_view(reinterpret_cast<const char*>(digest), len));
}

std::string RandomBytes(std::size_t n) {
  std::string out(n, '\0');
  // For zero bytes the generator is not asked and the result is an empty string.
  if (n && RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(n)) != 1)
    throw std::runtime_error("the random generator gave no bytes");
  return out;
}

std::string Md5HexUpper(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(text.data(), text.size(), digest, &len, EVP_md5(), nullptr);
  std::string out = HexText(std::string_view(reinterpret_cast<const char*>(digest), len));
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

int32_t TextCrc32(std::string_view text) {
  std::u16string units = Utf8ToUtf16(text);
  // The limit counts UTF-16 units, so a character stored as a surrogate pair uses two of them.
  if (units.size() > 65535) units.resize(65535);
  uint32_t crc = 0xFFFFFFFFu;
  for (char16_t u : units) crc = (crc >> 8) ^ kCrcTable[(crc ^ u) & 0xFF];
  // With no units the register is still all ones, so empty text gives 0.
  return static_cast<int32_t>(~crc);
}

std::string Hex32Pattern() { return "^[0-9a-fA-F]{32}$"; }

bool IsHex32Str(std::string_view text) {
  if (text.size() != 32) return false;
  for (char c : text)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace quenda
