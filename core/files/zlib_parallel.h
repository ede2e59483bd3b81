// ZParallelDeflater: one zlib stream compressed on several threads. The input is cut into
// blocks of a mebibyte; each block is deflated on its own with the 32 KiB before it as its
// dictionary and ends on a byte boundary (the last one ends the stream), so that the blocks
// joined behind one zlib header, with the checksum of the whole at the end, form an ordinary
// zlib stream that any reader inflates; it packs about as well as one deflater would.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <future>
#include <mutex>
#include <string>
#include <string_view>

namespace quenda {

class ZParallelDeflater {
 public:
  // threads: blocks compressed at once (at least 1).
  ZParallelDeflater(int level, int threads);
  ~ZParallelDeflater();
  ZParallelDeflater(const ZParallelDeflater&) = delete;
  ZParallelDeflater& operator=(const ZParallelDeflater&) = delete;

  // As ZDeflater::Feed: the packed bytes ready so far, in order; finish = true ends the
  // stream and returns the rest, checksum included. Throws std::runtime_error when zlib fails.
  std::string Feed(std::string_view data, bool finish);

  // The number of threads a dump uses: the cores, at most four.
  static int DefaultThreads();

 private:
  struct Block {
    std::string packed;
    std::uint32_t adler = 1;
    std::uint64_t size = 0;
  };
  void Submit(bool last);
  void Collect(std::string& out, bool all);

  const int level_;
  const int threads_;
  // Blocks being compressed now; a block that finished waits for those before it to be
  // collected without holding a thread, so that a slow block stops no other.
  std::mutex mutex_;
  std::condition_variable done_;
  int running_ = 0;
  std::string block_;       // input of the block being filled
  std::string dictionary_;  // the last 32 KiB before block_
  std::deque<std::future<Block>> in_flight_;
  std::uint32_t adler_ = 1;
  bool header_written_ = false;
};

}  // namespace quenda
