#include "core/files/backup_file.h"

#include <charconv>
#include <stdexcept>

#include "core/files/byte_io.h"
#include "core/files/scrambler.h"
#include "core/files/text_lines.h"
#include "core/files/zlib_codec.h"
#include "core/files/zlib_parallel.h"

namespace quenda {

namespace {

constexpr char kHeadMagic[] = "QP1";
constexpr char kTailMagic[] = "BF5";
constexpr std::uint64_t kMagicSize = 6;
// The parameter lines are a short list of items (a company row and table checksums at the
// most); a header that unpacks to more is no header of ours.
constexpr std::size_t kMaxHeaderBytes = std::size_t{64} << 20;

bool ParseNumber(std::string_view text, std::uint64_t& v) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  return ec == std::errc() && p == text.data() + text.size() && !text.empty();
}

// "name=first,after,unpacked"; the name is everything before the last "=".
bool ParseIndexLine(std::string_view line, std::string& name, std::uint64_t (&numbers)[3]) {
  std::size_t eq = line.rfind('=');
  if (eq == std::string_view::npos) return false;
  name = std::string(line.substr(0, eq));
  std::string_view rest = line.substr(eq + 1);
  for (int i = 0; i < 3; ++i) {
    std::size_t comma = i < 2 ? rest.find(',') : rest.size();
    if (comma == std::string_view::npos || !ParseNumber(rest.substr(0, comma), numbers[i])) return false;
    rest = rest.substr(std::min(comma + 1, rest.size()));
  }
  return true;
}

}  // namespace

TMarluxBackupFile::TMarluxBackupFile(TBackupFileSettings settings)
    : settings_(std::move(settings)), scrambler_(std::make_unique<TScrambler>(settings_.ScramblerKey)) {}

TMarluxBackupFile::~TMarluxBackupFile() = default;

std::string TMarluxBackupFile::Pack(std::string_view data, int level) const {
  std::string packed = ZCompress(data, level);
  scrambler_->Apply(packed.data(), packed.size());
  return packed;
}

void TMarluxBackupFile::NewFile(const std::string& file_name) {
  file_.close();
  streams_.clear();
  file_.open(file_name, std::ios::binary | std::ios::out | std::ios::trunc);
  if (!file_) throw std::runtime_error("cannot create backup file " + file_name);
  file_name_ = file_name;
  writing_ = true;
  std::string head;
  AppendMagic(head, kHeadMagic);
  std::string packed = Pack(JoinLines(params_), 9);
  AppendU64(head, packed.size());
  head += packed;
  file_.write(head.data(), static_cast<std::streamsize>(head.size()));
  if (!file_) throw std::runtime_error("cannot write backup file " + file_name);
}

void TMarluxBackupFile::AddStream(std::string_view data, const std::string& name) {
  BeginStream(name);
  WriteStream(data);
  EndStream();
}

void TMarluxBackupFile::BeginStream(const std::string& name) {
  if (!writing_ || deflater_) throw std::logic_error("BeginStream outside a new file or inside a stream");
  Entry e;
  e.name = name.empty() ? "Stream" + std::to_string(streams_.size()) : name;
  e.first = static_cast<std::uint64_t>(file_.tellp());
  streams_.push_back(std::move(e));
  deflater_ = std::make_unique<ZParallelDeflater>(settings_.CompressionLevel, ZParallelDeflater::DefaultThreads());
  packed_in_stream_ = 0;
}

void TMarluxBackupFile::WritePacked(std::string packed) {
  scrambler_->Apply(packed.data(), packed.size(), packed_in_stream_);
  packed_in_stream_ += packed.size();
  file_.write(packed.data(), static_cast<std::streamsize>(packed.size()));
  if (!file_) throw std::runtime_error("cannot write backup file " + file_name_);
}

void TMarluxBackupFile::WriteStream(std::string_view data) {
  if (!deflater_) throw std::logic_error("WriteStream without BeginStream");
  streams_.back().unpacked += data.size();
  WritePacked(deflater_->Feed(data, false));
}

void TMarluxBackupFile::EndStream(const std::string& name) {
  if (!deflater_) throw std::logic_error("EndStream without BeginStream");
  WritePacked(deflater_->Feed({}, true));
  deflater_.reset();
  streams_.back().after = streams_.back().first + packed_in_stream_;
  if (!name.empty()) streams_.back().name = name;
}

void TMarluxBackupFile::CloseFile() {
  if (!writing_) {
    file_.close();
    return;
  }
  if (deflater_) EndStream();
  writing_ = false;
  std::vector<std::string> lines;
  for (const auto& e : streams_)
    lines.push_back(e.name + "=" + std::to_string(e.first) + "," + std::to_string(e.after) + "," +
                    std::to_string(e.unpacked));
  std::string tail = scrambler_->Applied(JoinLines(lines));
  AppendU32(tail, static_cast<std::uint32_t>(tail.size()));
  AppendMagic(tail, kTailMagic);
  file_.write(tail.data(), static_cast<std::streamsize>(tail.size()));
  file_.close();
  if (file_.fail()) throw std::runtime_error("cannot write backup file " + file_name_);
}

bool TMarluxBackupFile::Refuse(const std::string& why) {
  error_ = file_name_ + ": " + why;
  file_.close();
  streams_.clear();
  params_.clear();
  return false;
}

std::string TMarluxBackupFile::ReadPacked(std::uint64_t first, std::uint64_t after) {
  std::string bytes(static_cast<std::size_t>(after - first), '\0');
  file_.clear();
  file_.seekg(static_cast<std::streamoff>(first));
  if (!file_.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
    throw std::runtime_error("cannot read backup file " + file_name_);
  scrambler_->Apply(bytes.data(), bytes.size());
  return bytes;
}

bool TMarluxBackupFile::ReadIndex(std::uint64_t size, std::uint64_t header_end) {
  std::string tail = ReadPacked(size - kMagicSize - 4, size);
  scrambler_->Apply(tail.data(), tail.size());  // trailer and length are not scrambled
  std::string expected;
  AppendMagic(expected, kTailMagic);
  if (tail.substr(4) != expected) return Refuse("no backup trailer (truncated file?)");
  auto n = static_cast<std::int32_t>(LoadU32(tail.data()));
  std::uint64_t index_end = size - kMagicSize - 4;
  if (n < 0 || static_cast<std::uint64_t>(n) > index_end - header_end) return Refuse("damaged backup index");
  std::uint64_t index_start = index_end - static_cast<std::uint64_t>(n);
  std::uint64_t last = header_end;
  for (const auto& line : SplitLines(ReadPacked(index_start, index_end))) {
    Entry e;
    std::uint64_t v[3];
    if (!ParseIndexLine(line, e.name, v) || v[0] < last || v[1] < v[0] || v[1] > index_start)
      return Refuse("damaged backup index");
    e.first = v[0], e.after = v[1], e.unpacked = v[2];
    last = e.after;
    streams_.push_back(std::move(e));
  }
  return true;
}

bool TMarluxBackupFile::LoadFile(const std::string& file_name) {
  CloseFile();
  streams_.clear();
  params_.clear();
  error_.clear();
  file_name_ = file_name;
  file_.open(file_name, std::ios::binary | std::ios::in);
  if (!file_) return Refuse("cannot open the file");
  file_.seekg(0, std::ios::end);
  auto size = static_cast<std::uint64_t>(file_.tellg());
  constexpr std::uint64_t kFixed = kMagicSize + 8 + 4 + kMagicSize;
  if (size < kFixed) return Refuse("not a backup file");
  std::string head(kMagicSize + 8, '\0');
  file_.seekg(0);
  file_.read(head.data(), static_cast<std::streamsize>(head.size()));
  ByteReader reader(head);
  std::uint64_t header_size = 0;
  if (!reader.ReadMagic(kHeadMagic) || !reader.ReadU64(header_size)) return Refuse("not a backup file");
  if (header_size > size - kFixed) return Refuse("damaged backup header (truncated file?)");
  std::uint64_t header_end = kMagicSize + 8 + header_size;
  if (!ReadIndex(size, header_end)) return false;
  std::string text;
  if (!ZUncompressAll(ReadPacked(kMagicSize + 8, header_end), text, kMaxHeaderBytes))
    return Refuse("damaged backup header (wrong key or altered file)");
  params_ = SplitLines(text);
  return true;
}

std::string TMarluxBackupFile::StreamZeroMark() {
  const Entry& e = streams_.front();
  std::string start = ZPeek(ReadPacked(e.first, std::min(e.after, e.first + 4096)), 3);
  if (start.rfind("\xEF\xBB\xBF", 0) == 0) return start.substr(0, 3);
  if (start.rfind("\xFF\xFE", 0) == 0) return start.substr(0, 2);
  return {};
}

std::string TMarluxBackupFile::LoadStream(int index) {
  const Entry& e = streams_.at(static_cast<std::size_t>(index));
  std::string data;
  if (!ZUncompress(ReadPacked(e.first, e.after), e.unpacked, data))
    throw std::runtime_error(file_name_ + ": stream \"" + e.name + "\" is damaged");
  if (index > 0 && index + 1 < StreamCount()) {
    std::string mark = StreamZeroMark();
    if (!mark.empty() && data.rfind(mark, 0) != 0) data.insert(0, mark);
  }
  return data;
}

}  // namespace quenda
