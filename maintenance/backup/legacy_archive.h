// TBackupFile: the archive of the oldest company backups. It packs files into one archive of
// zlib blocks, optionally spread over volume files, and unpacks such an archive into a folder.
// A restore recognises such an archive (CheckArchive) and refuses it, since the script inside is
// enciphered by a cipher not read here; packing and extracting stay for completeness and for
// making test archives.
//
// Layout (integers 32-bit signed little-endian; a text is a byte count and its bytes):
//   title text, total size of the packed files, file count
//   per file: name text ("FILE:LIST" for the file-ID list), DOS date-time, "EC2\0", then blocks
//     of a length n and |n| bytes (n > 0 a zlib stream of at most 16384 bytes unpacked,
//     n < 0 stored bytes), ended by n = 0
//   a name length of 0 at the end
// A name "NEXT:DISK" + three digits stands for an entry and says that the current file goes on
// in the volume whose extension is those digits; that volume starts with "EC2\0" and the rest
// of the blocks.
//
// What callers may rely on: Restore never writes outside the target folder it is given (names
// are reduced to their file part unless RestoreFullPath, whose folder part must stay inside);
// errors are reported through OnError with their code and text, and the operation answers
// false. Deviations from the desktop original: file names keep their letter case (POSIX paths
// are case-sensitive), the recursion switch of a mask line is " /s" at its end, and there is
// no archive attribute, so bmIncremental packs every file.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace quenda {

enum class TBackupMode { bmAll, bmIncremental };
enum class TCompressionLevel { clFastest, clNone, clDefault, clMax };
enum class TRestoreMode { rmAll, rmNoOverwrite, rmNewer, rmExisting, rmExistingNewer };

class TBackupFile {
 public:
  using TProgressEvent = std::function<void(const std::string& Filename, int Percent, bool& Continue)>;
  using TNeedDiskEvent = std::function<void(int DiskID, bool& Continue)>;
  using TRestoreFileEvent = std::function<void(std::string& Filename, int FA, bool& DoRestore)>;
  using TBackupErrorEvent = std::function<void(int Error, const std::string& ErrString)>;
  // After a file was written, before its date is set and it is closed.
  using TFileRestoredEvent = std::function<void(std::string& Filename, std::ostream& Stream)>;

  std::string Version() const { return "5.10"; }
  std::string BackupTitle;
  TBackupMode BackupMode = TBackupMode::bmAll;
  TCompressionLevel CompressionLevel = TCompressionLevel::clFastest;
  TRestoreMode RestoreMode = TRestoreMode::rmAll;
  int32_t MaxSize = 0;
  bool RestoreFullPath = false;
  bool SaveFileID = false;
  TProgressEvent OnProgress;
  TNeedDiskEvent OnNeedDisk;
  TRestoreFileEvent OnRestoreFile;
  TFileRestoredEvent OnFileRestored;
  TBackupErrorEvent OnError;

  int FilesTotal() const { return files_total_; }
  int64_t SizeTotal() const { return size_total_; }
  int FilesProcessed() const { return files_processed_; }
  bool Busy() const { return busy_; }
  void Stop() { continue_ = false; }
  int CompressionRate() const;

  bool Backup(const std::vector<std::string>& Filelist, const std::string& Target);
  bool Restore(const std::string& Source, const std::string& TargetPath);
  bool CheckFile(const std::string& Source);
  // The same for the bytes of a file read from `in`.
  static bool CheckArchive(std::istream& in);
  bool GetArchiveTitle(const std::string& Source, std::vector<std::string>* Filelist, std::string& title);
  // The same on a stream holding one volume (MaxSize is set to 0 for packing); false for a
  // missing stream, and from the packing and extracting ones on an exception.
  bool BackupToStream(const std::vector<std::string>& Filelist, std::ostream* Target);
  bool RestoreFromStream(std::istream* Source, const std::string& TargetPath);
  bool GetArchiveTitleFromStream(std::istream* Source, std::vector<std::string>* Filelist, std::string& title);

  static std::string ErrorText(int code);

 private:
  std::vector<std::string> Collect(const std::vector<std::string>& lines, const std::string& target) const;
  bool PackEntry(const std::string& name, int32_t date, const std::string& data);
  bool ChangeVolume();
  bool ReadVolumeChange(const std::string& marker);
  bool OpenInput(const std::string& Source);
  void CloseInput();
  bool ReadBlocks(std::ostream* out);
  std::string TargetName(const std::string& name, const std::string& target_path) const;
  bool Decide(const std::string& target, int32_t date) const;
  bool Fail(int code);
  void Report();
  void Progress(const std::string& file, int percent);

  // The archive being written or read: a volume file, or the stream of a stream variant.
  std::ofstream file_out_;
  std::ifstream file_in_;
  std::ostream* out_ = nullptr;
  std::istream* in_ = nullptr;
  std::ostream* stream_target_ = nullptr;
  std::istream* stream_source_ = nullptr;
  std::string archive_;
  int volume_ = 1;

  int files_total_ = 0, files_processed_ = 0;
  int64_t size_total_ = 0, progress_size_ = 0, compressed_total_ = 0;
  bool busy_ = false, continue_ = true;
  int last_err_ = 0;
};

}  // namespace quenda
