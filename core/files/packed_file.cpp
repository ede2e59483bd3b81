/*
 * Builds and parses the packed image in memory, while the file functions put a whole-file read or
 * write around the stream ones. Each stream reader starts at the first byte of the image and goes
 * through ReadHead, which leaves its ByteReader at the 64-bit length. That length has to be read
 * next, because only then does Rest() hold exactly the zlib data.
 */
#include "core/files/packed_file.h"

#include <fstream>

#include "core/files/byte_io.h"
#include "core/files/text_lines.h"
#include "core/files/zlib_codec.h"

namespace quenda {

namespace {

constexpr char kPackedMagic[] = "DM8";

// The lines are cleared first, so a wrong magic or a size beyond the end of the image leaves them
// empty.
bool ReadHead(ByteReader& in, std::vector<std::string>& lines) {
  lines.clear();
  std::uint32_t size = 0;
  std::string_view text;
  if (!in.ReadMagic(kPackedMagic) || !in.ReadU32(size) || !in.ReadBytes(size, text)) return false;
  lines = SplitLines(text);
  return true;
}

}  // namespace

bool ReadPackedStreamParams(std::string_view image, std::vector<std::string>& lines) {
  ByteReader in(image);
  return ReadHead(in, lines);
}

bool ReadPackedStreamLength(std::string_view image, std::uint64_t& unpacked, std::uint64_t& packed) {
  ByteReader in(image);
  std::vector<std::string> lines;
  if (!ReadHead(in, lines) || !in.ReadU64(unpacked)) return false;
  packed = in.Rest().size();
  return true;
}

std::unique_ptr<ZStreamReader> OpenPackedStream(std::string_view image) {
  ByteReader in(image);
  std::vector<std::string> lines;
  std::uint64_t length = 0;
  if (!ReadHead(in, lines) || !in.ReadU64(length)) return nullptr;
  // A wrong length goes unnoticed here and shows only while the reader unpacks.
  return std::make_unique<ZStreamReader>(in.Rest(), length, "the packed content is damaged");
}

bool LoadPackedStream(std::string_view image, std::string& main, std::vector<std::string>& lines) {
  main.clear();
  ByteReader in(image);
  std::uint64_t length = 0;
  return ReadHead(in, lines) && in.ReadU64(length) && ZUncompress(in.Rest(), length, main);
}

std::string SavePackedStream(std::string_view main, const std::vector<std::string>& lines) {
  std::string out;
  AppendMagic(out, kPackedMagic);
  std::string text = JoinLines(lines);
  // The size counts bytes with the line breaks: the lines "ab" and "" make 6.
  AppendU32(out, static_cast<std::uint32_t>(text.size()));
  out += text;
  AppendU64(out, main.size());
  out += ZCompress(main);
  return out;
}

bool ReadPackedFileParams(const std::string& file_name, std::vector<std::string>& lines) {
  // Cleared here too, since an unreadable file never reaches ReadHead.
  lines.clear();
  std::string image;
  return ReadWholeFile(file_name, image) && ReadPackedStreamParams(image, lines);
}

bool LoadPackedFile(std::string& main, const std::string& file_name, std::vector<std::string>& lines) {
  main.clear();
  lines.clear();
  std::string image;
  return ReadWholeFile(file_name, image) && LoadPackedStream(image, main, lines);
}

void SavePackedFile(std::string_view main, const std::string& file_name,
                    const std::vector<std::string>& lines) {
  WriteWholeFile(file_name, SavePackedStream(main, lines));
}

}  // namespace quenda
