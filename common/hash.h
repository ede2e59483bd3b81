// Digests of texts: the MD5 text that user passwords and keys are stored as, the CRC-32 that
// names the catalogue's tables and search tags, SHA-256, the check for a 32-digit hex digest,
// and random bytes from the cryptographic generator.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quenda {

// MD5 of the UTF-8 bytes as 32 upper-case hexadecimal digits.
std::string Md5HexUpper(std::string_view text);
// SHA-256 of the bytes as 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);
// The bytes as lower-case hexadecimal digits, two per byte.
std::string HexText(std::string_view bytes);
// `n` bytes of the cryptographic generator; throws std::runtime_error when it has none.
std::string RandomBytes(std::size_t n);

// CRC-32 (reflected, the published polynomial, all-ones start, final inversion) over the
// text's UTF-16 code units, at most 65535 of them. Each code unit is XORed with the register
// and the low byte of the result indexes the table, so ASCII text gives the CRC-32 of its
// bytes and a code unit above 0xFF adds only its low byte. The result as a signed integer.
int32_t TextCrc32(std::string_view text);

// The regular expression of a 32-digit hexadecimal text.
std::string Hex32Pattern();
// True when the text is exactly 32 hexadecimal digits.
bool IsHex32Str(std::string_view text);

}  // namespace quenda
