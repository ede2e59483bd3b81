/*
 * Writes script files and reads them back in two ways: the header alone, or the whole file with
 * its script unpacked. Both readers share ParseHead, which stops just after the version, where the
 * 64-bit length follows. A script is unpacked only after its name and version have been accepted.
 */
#include "core/files/script_file.h"

#include <fstream>

#include "core/files/byte_io.h"
#include "core/files/zlib_codec.h"

namespace quenda {

namespace {

constexpr char kScriptMagic[] = "HC7";
// A name longer than this is no name but a damaged count.
constexpr std::uint32_t kMaxNameUnits = 4096;

struct ScriptHead {
  std::string name;
  int version = 0;
};

// An empty name fails as well, though `head` is filled by then.
bool ParseHead(ByteReader& in, ScriptHead& head) {
  std::uint32_t units = 0, version = 0;
  std::string_view name;
  if (!in.ReadMagic(kScriptMagic) || !in.ReadU32(units) || units > kMaxNameUnits ||
      !in.ReadBytes(std::size_t{units} * 2, name) || !in.ReadU32(version))
    return false;
  head.name = Utf16LeToUtf8(name);
  head.version = static_cast<std::int32_t>(version);
  return !head.name.empty();
}

}  // namespace

bool ReadScriptFileHeader(const std::string& file_name, std::string& name, int& version) {
  name.clear();
  version = 0;
  // Only the head is needed: read at most its largest size.
  std::ifstream in(file_name, std::ios::binary);
  if (!in) return false;
  // Magic, count, the longest name and the version: 6 + 4 + 8192 + 4 = 8206 bytes.
  std::string buf(6 + 4 + kMaxNameUnits * 2 + 4, '\0');
  in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
  // A shorter file fills only part of the buffer; cutting it keeps the zero padding from being
  // parsed as content.
  buf.resize(static_cast<std::size_t>(in.gcount()));
  ByteReader reader(buf);
  ScriptHead head;
  if (!ParseHead(reader, head)) return false;
  name = head.name;
  version = head.version;
  return true;
}

bool LoadScriptFile(const std::string& file_name, const std::string& expected_name,
                    int min_version, std::string& script) {
  script.clear();
  std::string data;
  if (!ReadWholeFile(file_name, data)) return false;
  ByteReader in(data);
  ScriptHead head;
  std::uint64_t length = 0;
  // The version must be strictly higher: version 5 is refused for a minimum of 5.
  if (!ParseHead(in, head) || head.name != expected_name || head.version <= min_version ||
      !in.ReadU64(length))
    return false;
  return ZUncompress(in.Rest(), length, script);
}

void SaveScriptFile(const std::string& file_name, const std::string& name, int version,
                    const std::string& script) {
  std::string out;
  AppendMagic(out, kScriptMagic);
  std::string units = Utf8ToUtf16Le(name);
  // Two bytes make one unit, so the name "X" is stored with count 1.
  AppendU32(out, static_cast<std::uint32_t>(units.size() / 2));
  out += units;
  AppendU32(out, static_cast<std::uint32_t>(version));
  AppendU64(out, script.size());
  out += ZCompress(script, 9);
  WriteWholeFile(file_name, out);
}

}  // namespace quenda
