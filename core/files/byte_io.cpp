/*
 * Reads and writes whole files and converts integers, magics and UTF-16 text to and from bytes.
 * Integers are built by shifting, so the layout is little-endian on any machine. The Load
 * functions trust their pointer; ByteReader checks the length before calling them.
 */
#include "core/files/byte_io.h"

#include <fstream>
#include <stdexcept>

#include "common/utf8.h"

namespace quenda {

bool ReadWholeFile(const std::string& path, std::string& out) {
  // Opened at the end, so that tellg gives the size.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  std::streamoff size = in.tellg();
  if (size < 0) return false;
  out.resize(static_cast<std::size_t>(size));
  in.seekg(0);
  return static_cast<bool>(in.read(out.data(), size)) || size == 0;
}

void WriteWholeFile(const std::string& path, std::string_view data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // Flushing here brings out errors that the destructor would swallow.
  if (!out || !out.write(data.data(), static_cast<std::streamsize>(data.size())) || !out.flush())
    throw std::runtime_error("cannot write file " + path);
}

void AppendU32(std::string& out, std::uint32_t v) {
  // 0x01020304 is stored as 04 03 02 01.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void AppendU64(std::string& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void AppendMagic(std::string& out, std::string_view magic) {
  for (char c : magic) {
    out.push_back(c);
    out.push_back('\0');
  }
}

std::uint32_t LoadU32(const char* p) {
  std::uint32_t v = 0;
  // Without the cast a byte from 0x80 up could be sign-extended and overwrite the higher bits.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
  return v;
}

std::uint64_t LoadU64(const char* p) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
  return v;
}

bool ByteReader::ReadBytes(std::size_t n, std::string_view& out) {
  // pos_ never passes the end, so this can't wrap as pos_ + n could. A failed read consumes
  // nothing.
  if (data_.size() - pos_ < n) return false;
  out = data_.substr(pos_, n);
  pos_ += n;
  return true;
}

bool ByteReader::ReadU32(std::uint32_t& v) {
  std::string_view b;
  if (!ReadBytes(4, b)) return false;
  v = LoadU32(b.data());
  return true;
}

bool ByteReader::ReadU64(std::uint64_t& v) {
  std::string_view b;
  if (!ReadBytes(8, b)) return false;
  v = LoadU64(b.data());
  return true;
}

bool ByteReader::ReadMagic(std::string_view magic) {
  std::string expected;
  AppendMagic(expected, magic);
  std::string_view b;
  // A wrong magic is consumed all the same; only too few bytes leave the position unchanged.
  return ReadBytes(expected.size(), b) && b == expected;
}

std::string Utf8ToUtf16Le(std::string_view utf8) {
  std::string out;
  for (char16_t unit : Utf8ToUtf16(utf8)) {
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>(unit >> 8));
  }
  return out;
}

std::string Utf16LeToUtf8(std::string_view s) {
  std::string out;
  auto unit = [&](std::size_t i) -> char32_t {
    return static_cast<unsigned char>(s[i]) | (static_cast<unsigned char>(s[i + 1]) << 8);
  };
  // An odd last byte is ignored.
  for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
    char32_t u = unit(i);
    if (u >= 0xD800 && u < 0xDC00 && i + 3 < s.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) < 0xE000) {
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. A surrogate without its partner goes
      // to Utf8Encode as it is.
      u = 0x10000 + ((u - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
      i += 2;
    }
    out += Utf8Encode(u);
  }
  return out;
}

}  // namespace quenda
