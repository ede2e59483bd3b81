/*
 * Data to be written is compressed, scrambled and passed to Write, whose running count supplies
 * the positions that CloseFile puts into the index. Reading starts from the whole file in image_:
 * LoadImage checks trailer, index and header, and a stream is unpacked only when LoadStream or
 * OpenStream asks for it. Both directions share streams_ and params_, so NewFile drops a loaded
 * image and LoadImage first finishes a file being written. Streams are written one at a time,
 * between NewFile and CloseFile.
 */
#include "core/files/backup_file.h"

#include <cerrno>
#include <charconv>
#include <stdexcept>
#include <system_error>

#include "core/files/byte_io.h"
#include "core/files/scrambler.h"
#include "core/files/text_lines.h"
#include "core/files/zlib_codec.h"
#include "core/files/zlib_parallel.h"

namespace quenda {

namespace {

constexpr char kHeadMagic[] = "QP1";
constexpr char kTailMagic[] = "BF5";
// Three characters of two bytes each.
constexpr std::uint64_t kMagicSize = 6;
// The parameter lines are a short list of items (a company row and table checksums at the
// most); a header that unpacks to more is no header of ours.
constexpr std::size_t kMaxHeaderBytes = std::size_t{64} << 20;

bool ParseNumber(std::string_view text, std::uint64_t& v) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text must be digits: "", "-1", "12x" and a number beyond 64 bits are all refused.
  return ec == std::errc() && p == text.data() + text.size() && !text.empty();
}

// "name=first,after,unpacked"; the name is everything before the last "=".
bool ParseIndexLine(std::string_view line, std::string& name, std::uint64_t (&numbers)[3]) {
  // Searching from the end lets a name contain "=": "a=b=10,20,5" gives "a=b" and 10, 20, 5.
  std::size_t eq = line.rfind('=');
  if (eq == std::string_view::npos) return false;
  name = std::string(line.substr(0, eq));
  std::string_view rest = line.substr(eq + 1);
  for (int i = 0; i < 3; ++i) {
    // The third number takes all that is left, so a fourth field fails: "1,2,3,4" leaves "3,4",
    // which is no number.
    std::size_t comma = i < 2 ? rest.find(',') : rest.size();
    if (comma == std::string_view::npos || !ParseNumber(rest.substr(0, comma), numbers[i])) return false;
    // In the last round comma + 1 lies past the end, where substr would throw; the limit makes it
    // an empty rest.
    rest = rest.substr(std::min(comma + 1, rest.size()));
  }
  return true;
}

}  // namespace

TMarluxBackupFile::TMarluxBackupFile(TBackupFileSettings settings)
    : settings_(std::move(settings)), scrambler_(std::make_unique<TScrambler>(settings_.ScramblerKey)) {}

// Defined here because the header only forward-declares the classes that the unique_ptr members
// delete.
TMarluxBackupFile::~TMarluxBackupFile() = default;

std::string TMarluxBackupFile::Pack(std::string_view data, int level) const {
  std::string packed = ZCompress(data, level);
  scrambler_->Apply(packed.data(), packed.size());
  return packed;
}

void TMarluxBackupFile::NewFile(const std::string& file_name, std::string* copy) {
  file_.close();
  streams_.clear();
  image_.clear();
  file_.open(file_name, std::ios::binary | std::ios::out | std::ios::trunc);
  if (!file_) throw std::system_error(errno, std::generic_category(), "cannot create backup file " + file_name);
  file_name_ = file_name;
  copy_ = copy;
  if (copy_) copy_->clear();
  written_ = 0;
  writing_ = true;
  std::string head;
  AppendMagic(head, kHeadMagic);
  std::string packed = Pack(JoinLines(params_), 9);
  // The length counts the packed bytes. With 40 of them the header ends at 6 + 8 + 40 = 54, which
  // is where the first stream starts.
  AppendU64(head, packed.size());
  head += packed;
  Write(head);
}

// Every byte of the file has to pass through here, since written_ is the position at which the
// next stream starts.
void TMarluxBackupFile::Write(std::string_view bytes) {
  file_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file_) throw std::system_error(errno, std::generic_category(), "cannot write backup file " + file_name_);
  if (copy_) copy_->append(bytes);
  written_ += bytes.size();
}

void TMarluxBackupFile::AddStream(std::string_view data, const std::string& name) {
  BeginStream(name);
  WriteStream(data);
  EndStream();
}

void TMarluxBackupFile::BeginStream(const std::string& name) {
  // A non-null deflater_ is what marks an open stream.
  if (!writing_ || deflater_) throw std::logic_error("BeginStream outside a new file or inside a stream");
  Entry e;
  // The number is taken before the entry is added, so the first stream becomes "Stream0".
  e.name = name.empty() ? "Stream" + std::to_string(streams_.size()) : name;
  e.first = written_;
  streams_.push_back(std::move(e));
  deflater_ = std::make_unique<ZParallelDeflater>(settings_.CompressionLevel, ZParallelDeflater::DefaultThreads());
  packed_in_stream_ = 0;
}

void TMarluxBackupFile::WritePacked(std::string packed) {
  // The offset carries on from the previous piece, so pieces of 100 and 50 bytes are scrambled at
  // 0 and 100. The result equals one block of 150, which is how ReadPacked undoes it.
  scrambler_->Apply(packed.data(), packed.size(), packed_in_stream_);
  packed_in_stream_ += packed.size();
  Write(packed);
}

void TMarluxBackupFile::WriteStream(std::string_view data) {
  if (!deflater_) throw std::logic_error("WriteStream without BeginStream");
  streams_.back().unpacked += data.size();
  WritePacked(deflater_->Feed(data, false));
}

void TMarluxBackupFile::EndStream(const std::string& name) {
  if (!deflater_) throw std::logic_error("EndStream without BeginStream");
  // The last packed bytes come out only now, so the end position can't be computed before this
  // call.
  WritePacked(deflater_->Feed({}, true));
  deflater_.reset();
  streams_.back().after = streams_.back().first + packed_in_stream_;
  if (!name.empty()) streams_.back().name = name;
}

void TMarluxBackupFile::CloseFile() {
  // With no file being written, closing only releases the loaded image; the entries and parameter
  // lines stay.
  if (!writing_) {
    image_.clear();
    return;
  }
  if (deflater_) EndStream();
  // Cleared before the index is written, so a later CloseFile doesn't try again after a failure.
  writing_ = false;
  std::vector<std::string> lines;
  for (const auto& e : streams_)
    lines.push_back(e.name + "=" + std::to_string(e.first) + "," + std::to_string(e.after) + "," +
                    std::to_string(e.unpacked));
  std::string tail = scrambler_->Applied(JoinLines(lines));
  // Length and magic follow unscrambled, and the length is that of the index alone, because it is
  // taken before anything is appended.
  AppendU32(tail, static_cast<std::uint32_t>(tail.size()));
  AppendMagic(tail, kTailMagic);
  Write(tail);
  copy_ = nullptr;
  file_.close();
  // Closing flushes what is still buffered, so a full disk may show only here.
  if (file_.fail()) throw std::system_error(errno, std::generic_category(), "cannot write backup file " + file_name_);
}

bool TMarluxBackupFile::Refuse(const std::string& why) {
  // The message uses file_name_, so callers set it first. Clearing the rest leaves nothing of a
  // half-read container.
  error_ = file_name_.empty() ? why : file_name_ + ": " + why;
  image_.clear();
  streams_.clear();
  params_.clear();
  return false;
}

std::string TMarluxBackupFile::ReadPacked(std::uint64_t first, std::uint64_t after) const {
  if (first > after || after > image_.size()) throw std::runtime_error("cannot read backup file " + file_name_);
  // Works on a copy, so image_ stays scrambled and can be read again. `first` must be the start of
  // a block, as unscrambling begins at offset 0.
  std::string bytes = image_.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(after - first));
  scrambler_->Apply(bytes.data(), bytes.size());
  return bytes;
}

bool TMarluxBackupFile::ReadIndex(std::uint64_t size, std::uint64_t header_end) {
  // These are the last 10 bytes, length and magic. ReadPacked has scrambled them, and applying the
  // scrambler again from the same start takes that back.
  std::string tail = ReadPacked(size - kMagicSize - 4, size);
  scrambler_->Apply(tail.data(), tail.size());  // trailer and length are not scrambled
  std::string expected;
  AppendMagic(expected, kTailMagic);
  if (tail.substr(4) != expected) return Refuse("no backup trailer (truncated file?)");
  auto n = static_cast<std::int32_t>(LoadU32(tail.data()));
  std::uint64_t index_end = size - kMagicSize - 4;
  // The subtraction can't wrap, because LoadImage has already checked that the header ends at or
  // before index_end.
  if (n < 0 || static_cast<std::uint64_t>(n) > index_end - header_end) return Refuse("damaged backup index");
  std::uint64_t index_start = index_end - static_cast<std::uint64_t>(n);
  std::uint64_t last = header_end;
  for (const auto& line : SplitLines(ReadPacked(index_start, index_end))) {
    Entry e;
    std::uint64_t v[3];
    // Streams must lie in order between header and index without overlapping. After
    // "a=54,204,1000" an entry starting at 200 is refused, while one at 204 or later passes.
    if (!ParseIndexLine(line, e.name, v) || v[0] < last || v[1] < v[0] || v[1] > index_start)
      return Refuse("damaged backup index");
    e.first = v[0], e.after = v[1], e.unpacked = v[2];
    last = e.after;
    streams_.push_back(std::move(e));
  }
  return true;
}

bool TMarluxBackupFile::LoadFile(const std::string& file_name) {
  std::string image;
  if (!ReadWholeFile(file_name, image)) {
    CloseFile();
    file_name_ = file_name;
    return Refuse("cannot open the file");
  }
  return LoadImage(std::move(image), file_name);
}

bool TMarluxBackupFile::LoadImage(std::string image, const std::string& name) {
  // Comes first because finishing an open file still needs the old streams_ and file_name_.
  CloseFile();
  streams_.clear();
  params_.clear();
  error_.clear();
  file_name_ = name;
  image_ = std::move(image);
  const auto size = static_cast<std::uint64_t>(image_.size());
  constexpr std::uint64_t kFixed = kMagicSize + 8 + 4 + kMagicSize;
  if (size < kFixed) return Refuse("not a backup file");
  ByteReader reader(std::string_view(image_).substr(0, kMagicSize + 8));
  std::uint64_t header_size = 0;
  if (!reader.ReadMagic(kHeadMagic) || !reader.ReadU64(header_size)) return Refuse("not a backup file");
  // Compared by subtraction, since adding to a huge declared length could wrap around and pass.
  if (header_size > size - kFixed) return Refuse("damaged backup header (truncated file?)");
  std::uint64_t header_end = kMagicSize + 8 + header_size;
  if (!ReadIndex(size, header_end)) return false;
  std::string text;
  if (!ZUncompressAll(ReadPacked(kMagicSize + 8, header_end), text, kMaxHeaderBytes))
    return Refuse("damaged backup header (wrong key or altered file)");
  params_ = SplitLines(text);
  return true;
}

std::string TMarluxBackupFile::StreamZeroMark() const {
  const Entry& e = streams_.front();
  // The first 4096 packed bytes are enough to peek at three unpacked ones, so the stream isn't
  // unpacked whole.
  std::string start = ZPeek(ReadPacked(e.first, std::min(e.after, e.first + 4096)), 3);
  if (start.rfind("\xEF\xBB\xBF", 0) == 0) return start.substr(0, 3);
  if (start.rfind("\xFF\xFE", 0) == 0) return start.substr(0, 2);
  return {};
}

std::string TMarluxBackupFile::MissingMark(int index) const {
  // The first and last streams never get a mark: of four, only 1 and 2 can. The test also
  // guarantees that stream 0 exists before it is looked at.
  if (index <= 0 || index + 1 >= StreamCount()) return {};
  std::string mark = StreamZeroMark();
  const Entry& e = streams_.at(static_cast<std::size_t>(index));
  if (mark.empty() || ZPeek(ReadPacked(e.first, std::min(e.after, e.first + 4096)), mark.size()) == mark) return {};
  return mark;
}

std::string TMarluxBackupFile::LoadStream(int index) const {
  const Entry& e = streams_.at(static_cast<std::size_t>(index));
  std::string data;
  if (!ZUncompress(ReadPacked(e.first, e.after), e.unpacked, data))
    throw std::runtime_error(file_name_ + ": stream \"" + e.name + "\" is damaged");
  // The mark comes on top of the recorded length, so the result can be 2 or 3 bytes longer than
  // StreamLength says.
  return MissingMark(index) + data;
}

TMarluxBackupFile::TStreamReader::TStreamReader(ZStreamReader reader, std::string mark)
    : reader_(std::make_unique<ZStreamReader>(std::move(reader))), mark_(std::move(mark)) {}

TMarluxBackupFile::TStreamReader::TStreamReader(TStreamReader&&) noexcept = default;
TMarluxBackupFile::TStreamReader::~TStreamReader() = default;

bool TMarluxBackupFile::TStreamReader::Read(std::string& out, std::size_t most) {
  // The mark is handed out alone in the first call, whatever `most` is; the stream's own bytes
  // start with the next one.
  if (mark_.empty()) return reader_->Read(out, most);
  out += mark_;
  mark_.clear();
  return true;
}

TMarluxBackupFile::TStreamReader TMarluxBackupFile::OpenStream(int index) const {
  const Entry& e = streams_.at(static_cast<std::size_t>(index));
  // CloseFile empties image_ but keeps the entries, and substr would silently shorten a range that
  // runs past the end.
  if (e.after > image_.size()) throw std::runtime_error("cannot read backup file " + file_name_);
  // each stream is scrambled from its own start
  const TScrambler* scrambler = scrambler_.get();
  // The reader looks into image_ without copying it, so the file must not be loaded anew,
  // rewritten or closed while the reader is in use.
  ZStreamReader reader(std::string_view(image_).substr(e.first, e.after - e.first), e.unpacked,
                       file_name_ + ": stream \"" + e.name + "\" is damaged",
                       [scrambler](char* data, std::size_t n, std::uint64_t offset) { scrambler->Apply(data, n, offset); });
  return TStreamReader(std::move(reader), MissingMark(index));
}

}  // namespace quenda
