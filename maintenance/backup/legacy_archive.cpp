#include "maintenance/backup/legacy_archive.h"

#include <fnmatch.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <set>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "common/text_util.h"
#include "core/files/zlib_codec.h"

namespace fs = std::filesystem;

namespace quenda {
namespace {

constexpr std::size_t kBlock = 16384;
constexpr int32_t kVolumeReserve = 16484;
constexpr char kSignature[4] = {'E', 'C', '2', '\0'};
constexpr const char* kFileList = "FILE:LIST";
constexpr const char* kNextDisk = "NEXT:DISK";
// The archive name that stands for the stream of the stream variants.
constexpr const char* kStream = ":STREAM";

void PutI32(std::ostream& out, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  const char b[4] = {static_cast<char>(u), static_cast<char>(u >> 8), static_cast<char>(u >> 16),
                     static_cast<char>(u >> 24)};
  out.write(b, 4);
}
bool GetI32(std::istream& in, int32_t& v) {
  unsigned char b[4];
  if (!in.read(reinterpret_cast<char*>(b), 4)) return false;
  v = static_cast<int32_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24);
  return true;
}
void PutText(std::ostream& out, const std::string& text) {
  PutI32(out, static_cast<int32_t>(text.size()));
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}
// Bytes left in the stream; lengths read from a damaged file are checked against it before
// anything is allocated.
std::streamoff Remaining(std::istream& in) {
  const auto here = in.tellg();
  in.seekg(0, std::ios::end);
  const auto end = in.tellg();
  in.seekg(here);
  return here < 0 || end < 0 ? 0 : end - here;
}
bool GetBytes(std::istream& in, int32_t n, std::string& out) {
  if (n < 0 || n > Remaining(in)) return false;
  out.assign(static_cast<size_t>(n), '\0');
  return n == 0 || static_cast<bool>(in.read(out.data(), n));
}
bool GetText(std::istream& in, std::string& text) {
  int32_t n = 0;
  return GetI32(in, n) && n >= 0 && GetBytes(in, n, text);
}

int32_t DosDateTime(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  const int year = std::max(0, tm.tm_year + 1900 - 1980);
  return static_cast<int32_t>(static_cast<uint32_t>(year << 25 | (tm.tm_mon + 1) << 21 | tm.tm_mday << 16 |
                                                    tm.tm_hour << 11 | tm.tm_min << 5 | tm.tm_sec / 2));
}
std::time_t FromDosDateTime(int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  std::tm tm{};
  tm.tm_year = static_cast<int>((u >> 25) & 0x7f) + 80;
  tm.tm_mon = static_cast<int>((u >> 21) & 0xf) - 1;
  tm.tm_mday = static_cast<int>((u >> 16) & 0x1f);
  tm.tm_hour = static_cast<int>((u >> 11) & 0x1f);
  tm.tm_min = static_cast<int>((u >> 5) & 0x3f);
  tm.tm_sec = static_cast<int>(u & 0x1f) * 2;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}
std::time_t FileTime(const fs::path& p) {
  const auto ft = fs::last_write_time(p);
  return std::chrono::system_clock::to_time_t(std::chrono::time_point_cast<std::chrono::system_clock::duration>(std::chrono::file_clock::to_sys(ft)));
}
void SetFileTime(const fs::path& p, std::time_t t) {
  std::error_code ec;
  fs::last_write_time(p, std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(t)),
                      ec);
}

int ZLevel(TCompressionLevel level) {
  switch (level) {
    case TCompressionLevel::clFastest: return 1;
    case TCompressionLevel::clNone: return 0;
    case TCompressionLevel::clDefault: return -1;
    case TCompressionLevel::clMax: return 9;
  }
  return 1;
}

std::string VolumeName(const std::string& archive, int volume) {
  std::string digits = std::to_string(volume);
  digits.insert(0, 3 - std::min<size_t>(3, digits.size()), '0');
  return fs::path(archive).replace_extension("." + digits).string();
}

bool ReadWhole(const std::string& name, std::string& data) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return false;
  data.assign(std::istreambuf_iterator<char>(in), {});
  return !in.bad();
}

}  // namespace

std::string TBackupFile::ErrorText(int code) {
  static const char* const texts[] = {"",
                                      "Cannot read file",
                                      "Overwriting file failed",
                                      "Cannot read archive",
                                      "Cannot write to archive",
                                      "Invalid archive type",
                                      "Compression error",
                                      "Cannot create temporary file to save the file IDs"};
  return code >= 1 && code <= 7 ? texts[code] : "";
}

int TBackupFile::CompressionRate() const {
  if (size_total_ <= 0) return 0;
  return 100 - static_cast<int>(std::lround(compressed_total_ * 100.0 / static_cast<double>(size_total_)));
}

bool TBackupFile::Fail(int code) {
  last_err_ = code;
  continue_ = false;
  return false;
}

void TBackupFile::Report() {
  if (last_err_ != 0 && OnError) OnError(last_err_, ErrorText(last_err_));
}

void TBackupFile::Progress(const std::string& file, int percent) {
  if (OnProgress) OnProgress(file, percent, continue_);
}

std::vector<std::string> TBackupFile::Collect(const std::vector<std::string>& lines, const std::string& target) const {
  std::vector<std::string> files;
  std::set<std::string> seen;
  std::error_code ec;
  const fs::path archive = fs::absolute(target, ec);
  for (std::string line : lines) {
    line = std::string(TrimView(line));
    const bool recurse = line.size() >= 3 && line.compare(line.size() - 3, 3, " /s") == 0;
    if (recurse) line = std::string(TrimView(line.substr(0, line.size() - 3)));
    const fs::path mask(line);
    const std::string pattern = mask.filename().string();
    auto take = [&](const fs::directory_entry& e) {
      if (!e.is_regular_file(ec) || fnmatch(pattern.c_str(), e.path().filename().c_str(), 0) != 0) return;
      const std::string full = fs::absolute(e.path(), ec).string();
      if (full != archive.string() && seen.insert(full).second) files.push_back(full);
    };
    const fs::path folder = mask.has_parent_path() ? mask.parent_path() : fs::path(".");
    const size_t first = files.size();
    if (recurse) {
      for (const auto& e : fs::recursive_directory_iterator(folder, ec)) take(e);
    } else {
      for (const auto& e : fs::directory_iterator(folder, ec)) take(e);
    }
    std::sort(files.begin() + static_cast<std::ptrdiff_t>(first), files.end());  // the same archive every time
  }
  return files;
}

bool TBackupFile::ChangeVolume() {
  PutI32(file_out_, 0);
  PutText(file_out_, kNextDisk + VolumeName("x", volume_ + 1).substr(2));
  file_out_.close();
  ++volume_;
  // The component has no window of its own: without a handler the next volume is made at once.
  if (OnNeedDisk) OnNeedDisk(volume_, continue_);
  if (!continue_) return false;
  file_out_.open(VolumeName(archive_, volume_), std::ios::binary | std::ios::trunc);
  file_out_.write(kSignature, 4);
  return file_out_.good() || Fail(4);
}

bool TBackupFile::PackEntry(const std::string& name, int32_t date, const std::string& data) {
  PutText(*out_, name);
  PutI32(*out_, date);
  out_->write(kSignature, 4);
  for (size_t at = 0; at < data.size() && continue_; at += kBlock) {
    if (MaxSize != 0 && out_->tellp() >= MaxSize - kVolumeReserve && !ChangeVolume()) return false;
    const std::string_view piece = std::string_view(data).substr(at, kBlock);
    std::string packed;
    try {
      packed = ZCompress(piece, ZLevel(CompressionLevel));
    } catch (const std::exception&) {
      return Fail(6);
    }
    const bool stored = packed.size() > kBlock;
    const std::string_view bytes = stored ? piece : std::string_view(packed);
    PutI32(*out_, stored ? -static_cast<int32_t>(bytes.size()) : static_cast<int32_t>(bytes.size()));
    out_->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    compressed_total_ += static_cast<int64_t>(bytes.size());
    progress_size_ += static_cast<int64_t>(piece.size());
    Progress(name, size_total_ ? static_cast<int>(std::lround(progress_size_ * 100.0 / size_total_)) : 100);
  }
  PutI32(*out_, 0);
  return out_->good() || Fail(4);
}

bool TBackupFile::Backup(const std::vector<std::string>& Filelist, const std::string& Target) {
  last_err_ = 0;
  busy_ = continue_ = true;
  files_processed_ = 0;
  progress_size_ = compressed_total_ = 0;
  archive_ = Target;
  volume_ = 1;
  const std::vector<std::string> files = Collect(Filelist, Target);
  Progress("", 0);
  size_total_ = 0;
  std::string ids;
  std::error_code ec;
  // The file-ID list is packed from memory: no temporary file that could fail (error 7).
  for (const std::string& f : files) {
    const auto size = fs::file_size(f, ec);
    if (!ec) size_total_ += static_cast<int64_t>(size);
    if (SaveFileID) ids += f + "\t" + std::to_string(DosDateTime(FileTime(f))) + "=" + std::to_string(size) + "\r\n";
  }
  size_total_ += static_cast<int64_t>(ids.size());
  files_total_ = static_cast<int>(files.size());
  bool ok = false;
  if (Target == kStream) {
    out_ = stream_target_;
  } else {
    file_out_.open(Target, std::ios::binary | std::ios::trunc);
    out_ = &file_out_;
  }
  if (out_ && *out_) {
    PutText(*out_, BackupTitle);
    PutI32(*out_, static_cast<int32_t>(size_total_));
    PutI32(*out_, files_total_);
    ok = out_->good() || Fail(4);
  } else {
    Fail(4);
  }
  if (ok && SaveFileID) ok = PackEntry(kFileList, DosDateTime(std::time(nullptr)), ids);
  for (size_t i = 0; ok && continue_ && i < files.size(); ++i) {
    std::string data;
    // A listed file gone meanwhile fails the archive rather than leave it out unsaid.
    if (!ReadWhole(files[i], data)) {
      ok = Fail(1);
      break;
    }
    ok = PackEntry(files[i], DosDateTime(FileTime(files[i])), data);
    if (ok) ++files_processed_;
  }
  if (ok && continue_) {
    PutI32(*out_, 0);
    ok = out_->good() || Fail(4);
  }
  if (file_out_.is_open()) file_out_.close();
  out_ = nullptr;
  Progress("", 100);
  busy_ = false;
  Report();
  return ok && continue_;
}

bool TBackupFile::CheckFile(const std::string& Source) {
  std::ifstream in(Source, std::ios::binary);
  return in && CheckArchive(in);
}

bool TBackupFile::CheckArchive(std::istream& in) {
  int32_t title = 0, total = 0, count = 0, first = 0, date = 0;
  if (!GetI32(in, title) || title != 0 || !GetI32(in, total) || !GetI32(in, count) || !GetI32(in, first))
    return false;
  if (first <= 0) return true;
  std::string name, signature;
  return GetBytes(in, first, name) && GetI32(in, date) && GetBytes(in, 4, signature) &&
         TrimView(signature.substr(0, 3)) == "EC2";
}

bool TBackupFile::OpenInput(const std::string& Source) {
  if (Source == kStream) {
    in_ = stream_source_;
    return in_ != nullptr;
  }
  if (!fs::exists(Source)) return false;
  file_in_.open(Source, std::ios::binary);
  in_ = &file_in_;
  return true;
}

void TBackupFile::CloseInput() {
  if (file_in_.is_open()) file_in_.close();
  in_ = nullptr;
}

bool TBackupFile::ReadBlocks(std::ostream* out) {
  std::string signature;
  if (!GetBytes(*in_, 4, signature) || signature.substr(0, 3) != "EC2") throw std::runtime_error("Invalid archive type");
  for (;;) {
    int32_t n = 0;
    std::string bytes;
    // INT32_MIN has no positive counterpart: no writer produces it.
    if (!GetI32(*in_, n) || n == INT32_MIN || !GetBytes(*in_, n < 0 ? -n : n, bytes)) return Fail(3);
    if (n == 0) return true;
    if (n > 0) {
      std::string plain;
      if (!ZUncompressAll(bytes, plain, kBlock)) return Fail(6);
      bytes.swap(plain);
    }
    if (out && !out->write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return Fail(2);
  }
}

bool TBackupFile::ReadVolumeChange(const std::string& marker) {
  CloseInput();
  const int disk = std::atoi(marker.substr(marker.size() >= 3 ? marker.size() - 3 : 0).c_str());
  const std::string next = VolumeName(archive_, disk);
  while (!fs::exists(next) && continue_) {
    bool go = false;
    if (OnNeedDisk) OnNeedDisk(disk, go);
    continue_ = go;
  }
  if (!continue_) return false;
  file_in_.open(next, std::ios::binary);
  in_ = &file_in_;
  return file_in_.good() || Fail(3);
}

std::string TBackupFile::TargetName(const std::string& name, const std::string& target_path) const {
  std::string path = name;
  std::replace(path.begin(), path.end(), '\\', '/');
  if (target_path.empty()) return path;
  if (!RestoreFullPath) {
    const std::string file = fs::path(path).filename().string();
    return file.empty() || file == "." || file == ".." ? "" : target_path + file;
  }
  // The folder part must stay inside the target folder.
  const fs::path base = fs::path(target_path).lexically_normal();
  const fs::path full = (base / fs::path(path.size() > 3 ? path.substr(3) : "").relative_path()).lexically_normal();
  const auto rel = full.lexically_relative(base);
  return rel.empty() || *rel.begin() == ".." || !full.has_filename() ? "" : full.string();
}

bool TBackupFile::Decide(const std::string& target, int32_t date) const {
  std::error_code ec;
  const bool exists = fs::exists(target, ec);
  const bool older = exists && FileTime(target) < FromDosDateTime(date);
  switch (RestoreMode) {
    case TRestoreMode::rmAll: return true;
    case TRestoreMode::rmNoOverwrite: return !exists;
    case TRestoreMode::rmNewer: return !exists || older;
    case TRestoreMode::rmExisting: return exists;
    case TRestoreMode::rmExistingNewer: return older;
  }
  return false;
}

bool TBackupFile::Restore(const std::string& Source, const std::string& TargetPath) {
  std::string target_path = TargetPath;
  if (!target_path.empty() && target_path.back() != '/') target_path += '/';
  if (!OpenInput(Source)) return false;
  std::string title;
  int32_t total = 0, count = 0;
  if (!*in_ || !GetText(*in_, title) || !GetI32(*in_, total) || !GetI32(*in_, count)) {
    CloseInput();
    throw std::runtime_error("Cannot read archive");
  }
  archive_ = Source;
  last_err_ = 0;
  files_processed_ = 0;
  busy_ = continue_ = true;
  std::ofstream out;
  std::string current;
  int32_t current_date = 0;
  auto finish = [&] {
    if (!out.is_open()) return;
    if (OnFileRestored) OnFileRestored(current, out);
    out.close();
    SetFileTime(current, FromDosDateTime(current_date));
    ++files_processed_;
  };
  try {
    for (int32_t n = 0; continue_ && GetI32(*in_, n) && n != 0;) {
      std::string name;
      if (n < 0) continue;
      if (!GetBytes(*in_, n, name)) {
        Fail(3);
        break;
      }
      if (name.rfind(kNextDisk, 0) == 0) {
        if (ReadVolumeChange(name)) ReadBlocks(out.is_open() ? &out : nullptr);
        continue;
      }
      finish();
      int32_t date = 0;
      if (!GetI32(*in_, date)) {
        Fail(3);
        break;
      }
      current = TargetName(name, target_path);
      // The mode proposes; the handler sees every file entry and may rename it or change that.
      bool restore = false;
      if (name != kFileList && !current.empty()) {
        restore = Decide(current, date);
        if (OnRestoreFile) OnRestoreFile(current, date, restore);
        restore = restore && !current.empty();
      }
      if (restore) {
        std::error_code ec;
        fs::create_directories(fs::path(current).parent_path(), ec);
        out.open(current, std::ios::binary | std::ios::trunc);
        if (!out) Fail(1);  // a file that cannot be written is an error, not a file passed over
        current_date = date;
      }
      if (!continue_) break;
      try {
        ReadBlocks(out.is_open() ? &out : nullptr);
      } catch (const std::exception&) {
        if (!out.is_open()) throw;
        Fail(1);
      }
    }
    finish();
  } catch (...) {
    out.close();
    CloseInput();
    busy_ = false;
    throw;
  }
  CloseInput();
  Progress("", 100);
  busy_ = false;
  Report();
  return last_err_ == 0 && continue_;
}

bool TBackupFile::GetArchiveTitle(const std::string& Source, std::vector<std::string>* Filelist, std::string& title) {
  files_total_ = files_processed_ = 0;
  size_total_ = 0;
  title.clear();
  last_err_ = 0;
  if (Source != kStream && !fs::exists(Source)) return true;
  if (!OpenInput(Source) || !*in_) {
    CloseInput();
    Fail(3);
    Report();
    return false;
  }
  int32_t total = 0, count = 0, date = 0;
  std::string name;
  bool ok = GetText(*in_, title) && GetI32(*in_, total) && GetI32(*in_, count);
  size_total_ = total;
  files_total_ = count;
  if (ok && Filelist && GetText(*in_, name) && name == kFileList && GetI32(*in_, date)) {
    std::stringstream list;
    try {
      ok = ReadBlocks(&list);
    } catch (const std::exception&) {
      ok = false;
    }
    Filelist->clear();
    for (std::string line; std::getline(list, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      Filelist->push_back(line);
    }
  }
  CloseInput();
  if (!ok) {
    Fail(5);
    Report();
  }
  return ok;
}

namespace {

// One routine of the stream variants: an exception answers false.
template <typename Run>
bool Guarded(Run run) {
  try {
    return run();
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

// The stream variants run the file routines on the stream, which stands for a single volume.
bool TBackupFile::BackupToStream(const std::vector<std::string>& Filelist, std::ostream* Target) {
  if (!Target) return false;
  MaxSize = 0;
  stream_target_ = Target;
  const bool ok = Guarded([&] { return Backup(Filelist, kStream); });
  stream_target_ = nullptr;
  busy_ = false;
  return ok;
}

bool TBackupFile::RestoreFromStream(std::istream* Source, const std::string& TargetPath) {
  if (!Source) return false;
  stream_source_ = Source;
  const bool ok = Guarded([&] { return Restore(kStream, TargetPath); });
  stream_source_ = nullptr;
  return ok;
}

bool TBackupFile::GetArchiveTitleFromStream(std::istream* Source, std::vector<std::string>* Filelist,
                                            std::string& title) {
  stream_source_ = Source;
  const bool ok = GetArchiveTitle(kStream, Filelist, title);
  stream_source_ = nullptr;
  return ok;
}

}  // namespace quenda
