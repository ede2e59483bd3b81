// zlib compression of whole buffers, as the packed file formats store their content.
// ZUncompress checks what a reader relies on: the data inflates cleanly (zlib's own checksum)
// and gives exactly the length the file recorded.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace quenda {

// Compresses one zlib stream fed in pieces: Feed returns the packed bytes ready so far; the
// last call passes finish = true and returns the rest, checksum included.
class ZDeflater {
 public:
  explicit ZDeflater(int level);
  ~ZDeflater();
  ZDeflater(const ZDeflater&) = delete;
  ZDeflater& operator=(const ZDeflater&) = delete;
  std::string Feed(std::string_view data, bool finish);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Inflates one zlib stream in pieces, so that what it unpacks to need never be held whole.
class ZInflater {
 public:
  ZInflater();
  ~ZInflater();
  ZInflater(const ZInflater&) = delete;
  ZInflater& operator=(const ZInflater&) = delete;
  // Inflates from the front of `in` (which it moves past what it read) and appends at most
  // `most` bytes to `out`; false when the data is damaged or goes on past the end of the zlib
  // stream.
  bool Inflate(std::string_view& in, std::string& out, std::size_t most);
  // Whether the zlib stream ended (its checksum held).
  bool Done() const { return done_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool done_ = false;
};

// A zlib stream held in memory, unpacked a piece at a time: it must unpack cleanly to exactly
// `expected` bytes. `unscramble`, when given, is applied to each piece of the packed bytes (with
// its offset from their start) before it inflates. The packed bytes must outlive the reader.
class ZStreamReader {
 public:
  using Unscramble = std::function<void(char* data, std::size_t n, std::uint64_t offset)>;
  ZStreamReader(std::string_view packed, std::uint64_t expected, std::string what, Unscramble unscramble = {});
  ZStreamReader(ZStreamReader&&) noexcept;
  ~ZStreamReader();
  // Appends up to `most` more unpacked bytes to `out`; false once all were read (none appended).
  // Throws std::runtime_error(what) when the stream is damaged or unpacks to another length.
  bool Read(std::string& out, std::size_t most);

 private:
  [[noreturn]] void Damaged() const;
  std::string_view packed_;
  std::uint64_t expected_;
  std::string what_;
  Unscramble unscramble_;
  std::uint64_t taken_ = 0;  // of packed_
  std::string piece_;        // packed bytes taken, unscrambled
  std::string_view rest_;    // of piece_, not yet inflated
  std::uint64_t produced_ = 0;
  std::unique_ptr<ZInflater> inflater_;
};

// Level 1 (fastest) .. 9 (smallest); the dump uses a fast level since it is large.
std::string ZCompress(std::string_view data, int level = 6);

// Inflates `packed` into `out`; false when the data is damaged, truncated, or does not
// unpack to exactly `expected_length` bytes.
bool ZUncompress(std::string_view packed, std::uint64_t expected_length, std::string& out);

// Inflates `packed` whole when its unpacked length was not recorded; false when damaged or
// when it unpacks to more than `max_length` bytes (which are never held at once).
bool ZUncompressAll(std::string_view packed, std::string& out, std::size_t max_length = SIZE_MAX);

// Up to the first `n` unpacked bytes of a (possibly partial) zlib stream; errors give less.
std::string ZPeek(std::string_view packed, std::size_t n);

}  // namespace quenda
