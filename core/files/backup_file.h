// `TMarluxBackupFile`: the multi-stream backup container of ".pbak" files.
//
// Layout (integers little-endian):
//   "QP1" as three UTF-16LE code units
//   int64 L, then L bytes: the parameter lines (UTF-8, each followed by CR LF), packed
//   the streams back to back, each packed
//   the index, scrambled: one line per stream "name=first,after,unpacked" (absolute 64-bit
//     file positions of the stream's first byte and of the byte after its last, and its
//     unpacked length, in decimal), each followed by CR LF
//   int32 N, the length of the scrambled index
//   "BF5" as three UTF-16LE code units
// "Packed" is zlib-compressed and then scrambled (see TScrambler); each block is scrambled
// from its own start. Streams are compressed on several threads (ZParallelDeflater), which
// still gives one ordinary zlib stream. The key is a setting: files written with another key do not open.
//
// A reader finds the index from the end. LoadFile reads the file once, whole, and every stream
// comes from those bytes: a file changed on disk afterwards changes nothing of what is read.
// It refuses a file whose magics, index or header do not hold together (a truncated file among
// them); LoadStream throws when a stream does not unpack cleanly to its recorded length, so
// altered content never passes silently. A writer may keep a copy of every byte it writes.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quenda {

class TScrambler;
class ZParallelDeflater;
class ZStreamReader;

struct TBackupFileSettings {
  // The 6-letter scrambler key of the installation.
  std::string ScramblerKey = "Qf7Lr2";
  // zlib level of the streams: a backup is large, so speed counts more than the last percent.
  int CompressionLevel = 6;
};

class TMarluxBackupFile {
 public:
  explicit TMarluxBackupFile(TBackupFileSettings settings = {});
  ~TMarluxBackupFile();
  TMarluxBackupFile(const TMarluxBackupFile&) = delete;
  TMarluxBackupFile& operator=(const TMarluxBackupFile&) = delete;

  // The parameter lines: set before NewFile, read after LoadFile.
  std::vector<std::string>& Params() { return params_; }

  // Writing: NewFile creates the file and writes the header; AddStream appends one stream
  // (unnamed streams are called "Stream" + their number); CloseFile writes index and trailer.
  // With `copy`, every byte written goes there too (the whole file once CloseFile returned).
  // Failures throw std::runtime_error.
  void NewFile(const std::string& file_name, std::string* copy = nullptr);
  void AddStream(std::string_view data, const std::string& name = "");
  void CloseFile();
  // AddStream in pieces, for streams too large to hold: BeginStream, any number of
  // WriteStream, EndStream. A name given to EndStream replaces the one given at the start,
  // for writers that learn only at the end which piece was the last.
  void BeginStream(const std::string& name = "");
  void WriteStream(std::string_view data);
  void EndStream(const std::string& name = "");

  // Reading. LoadFile gives false (see Error) when the file is no sound container; LoadImage
  // reads a container held in memory (`name` only names it in errors).
  bool LoadFile(const std::string& file_name);
  bool LoadImage(std::string image, const std::string& name = "");
  int StreamCount() const { return static_cast<int>(streams_.size()); }
  const std::string& StreamName(int index) const { return streams_.at(index).name; }
  // The file positions of stream `index`: its first byte and the byte after its last.
  std::pair<std::uint64_t, std::uint64_t> StreamBytes(int index) const {
    const Entry& e = streams_.at(static_cast<std::size_t>(index));
    return {e.first, e.after};
  }
  // The unpacked length stream `index` declares in the index.
  std::uint64_t StreamLength(int index) const { return streams_.at(static_cast<std::size_t>(index)).unpacked; }
  // The unpacked content of stream `index`; throws std::runtime_error when it is damaged.
  // When stream 0 starts with a byte-order mark, the middle streams get it again in front.
  std::string LoadStream(int index) const;
  const std::string& Error() const { return error_; }

 private:
  struct Entry {
    std::string name;
    std::uint64_t first = 0, after = 0, unpacked = 0;
  };

 public:
  // A stream unpacked as it is read, so that no more of it than a piece is held at once.
  class TStreamReader {
   public:
    TStreamReader(TStreamReader&&) noexcept;
    ~TStreamReader();
    // Appends up to `most` more bytes of the stream to `out`; false once all were read (none
    // appended). Throws std::runtime_error as LoadStream does when the stream is damaged or does
    // not unpack to exactly its recorded length.
    bool Read(std::string& out, std::size_t most);

   private:
    friend class TMarluxBackupFile;
    TStreamReader(ZStreamReader reader, std::string mark);
    std::unique_ptr<ZStreamReader> reader_;
    std::string mark_;  // given before the stream's own bytes
  };
  // Stream `index` read in pieces (with the mark LoadStream gives it); the file must outlive it.
  TStreamReader OpenStream(int index) const;

 private:
  std::string Pack(std::string_view data, int level) const;
  void WritePacked(std::string packed);
  void Write(std::string_view bytes);
  bool Refuse(const std::string& why);
  bool ReadIndex(std::uint64_t size, std::uint64_t header_end);
  std::string ReadPacked(std::uint64_t first, std::uint64_t after) const;
  std::string StreamZeroMark() const;
  // The byte-order mark of stream 0 when stream `index`, a middle one, lacks it; else nothing.
  std::string MissingMark(int index) const;

  TBackupFileSettings settings_;
  std::unique_ptr<TScrambler> scrambler_;
  std::unique_ptr<ZParallelDeflater> deflater_;  // of the stream being written
  std::uint64_t packed_in_stream_ = 0;
  std::vector<std::string> params_;
  std::vector<Entry> streams_;
  std::ofstream file_;     // being written
  std::string* copy_ = nullptr;
  std::uint64_t written_ = 0;
  std::string image_;      // read
  std::string file_name_;
  std::string error_;
  bool writing_ = false;
};

}  // namespace quenda
