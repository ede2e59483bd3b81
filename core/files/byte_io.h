// Little helpers shared by the packed file formats: whole-file reads and writes,
// little-endian integers, three-letter magics stored as UTF-16LE code units, and the
// UTF-8 <-> UTF-16LE conversion of names held in file headers.
// Readers work on a ByteReader that never reads past its end: a short buffer makes
// Read* return false instead of producing garbage.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quenda {

// The whole content of a file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& out);
// Writes `data` to `path`, replacing it; throws std::runtime_error on failure.
void WriteWholeFile(const std::string& path, std::string_view data);

void AppendU32(std::string& out, std::uint32_t v);
void AppendU64(std::string& out, std::uint64_t v);
// A three-letter magic ("HC7", "DM8", ...) as three UTF-16LE code units (6 bytes).
void AppendMagic(std::string& out, std::string_view magic);

std::string Utf8ToUtf16Le(std::string_view utf8);
std::string Utf16LeToUtf8(std::string_view utf16);

class ByteReader {
 public:
  explicit ByteReader(std::string_view data) : data_(data) {}
  bool ReadU32(std::uint32_t& v);
  bool ReadU64(std::uint64_t& v);
  bool ReadBytes(std::size_t n, std::string_view& out);
  bool ReadMagic(std::string_view magic);  // true when the next 6 bytes are that magic
  std::string_view Rest() const { return data_.substr(pos_); }
  std::size_t Position() const { return pos_; }

 private:
  std::string_view data_;
  std::size_t pos_ = 0;
};

std::uint32_t LoadU32(const char* p);
std::uint64_t LoadU64(const char* p);

}  // namespace quenda
