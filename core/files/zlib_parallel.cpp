/*
 * Cuts the fed bytes into blocks, deflates each in its own async task and joins the results in
 * input order. Feed fills block_, Submit hands it with its dictionary to a task and queues the
 * future, and Collect takes futures from the front of the queue, so a task that ends early cannot
 * overtake an earlier one. The calling thread alone handles block_, dictionary_, in_flight_ and
 * adler_; running_ is changed by the tasks too, under mutex_. The call with finish = true must be
 * the last, since it ends the stream and appends the checksum.
 */
#include "core/files/zlib_parallel.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

namespace quenda {

namespace {

constexpr std::size_t kBlock = 1u << 20;
constexpr std::size_t kWindow = 32768;
constexpr std::size_t kBlocksPerThread = 4;  // finished or running blocks kept, per thread

// The two bytes zlib's deflateInit writes for `level` (32 KiB window, no preset dictionary).
std::string ZlibHeader(int level) {
  int flags = level == Z_DEFAULT_COMPRESSION ? 2 : level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
  unsigned header = (Z_DEFLATED + (7 << 4)) << 8 | static_cast<unsigned>(flags) << 6;
  // Makes the header a multiple of 31, as the zlib format demands: level 6 gives 0x7880 (30848,
  // remainder 3), so 28 is added and the bytes are 78 9C.
  header += 31 - header % 31;
  return {static_cast<char>(header >> 8), static_cast<char>(header & 0xFF)};
}

// Raw deflate of one block; ends on a byte boundary, or ends the stream when `last`.
std::string DeflateBlock(int level, const std::string& dictionary, const std::string& data, bool last) {
  z_stream zs{};
  // Negative window bits ask for raw deflate, without header or checksum; otherwise the blocks
  // could not be joined into one stream.
  if (deflateInit2(&zs, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("zlib: deflateInit failed");
  if (!dictionary.empty())
    deflateSetDictionary(&zs, reinterpret_cast<const Bytef*>(dictionary.data()), static_cast<uInt>(dictionary.size()));
  std::string out(deflateBound(&zs, data.size()) + 64, '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zs.avail_in = static_cast<uInt>(data.size());
  std::size_t done = 0;
  int rc;
  do {
    if (out.size() - done < 64) out.resize(out.size() * 2);
    zs.next_out = reinterpret_cast<Bytef*>(out.data() + done);
    zs.avail_out = static_cast<uInt>(out.size() - done);
    rc = deflate(&zs, last ? Z_FINISH : Z_SYNC_FLUSH);
    done = out.size() - zs.avail_out;
  } while (rc == Z_OK && (last || zs.avail_out == 0));
  deflateEnd(&zs);
  // A repeated sync flush with nothing left to write returns Z_BUF_ERROR, which is no failure
  // here.
  if (rc == Z_STREAM_ERROR || (last && rc != Z_STREAM_END)) throw std::runtime_error("zlib: deflate failed");
  out.resize(done);
  return out;
}

}  // namespace

ZParallelDeflater::ZParallelDeflater(int level, int threads) : level_(level), threads_(std::max(threads, 1)) {}

// Running tasks use this object's members, so they must end first. A future whose get() threw
// stays queued but is no longer valid, hence the check.
ZParallelDeflater::~ZParallelDeflater() {
  for (auto& f : in_flight_)
    if (f.valid()) f.wait();
}

int ZParallelDeflater::DefaultThreads() {
  return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
}

void ZParallelDeflater::Submit(bool last) {
  std::string data = std::move(block_);
  block_.clear();
  // Copied before the update below, because a block's dictionary is what precedes it, not its own
  // tail.
  std::string dictionary = dictionary_;
  dictionary_.append(data, data.size() - std::min(data.size(), kWindow));
  if (dictionary_.size() > kWindow) dictionary_.erase(0, dictionary_.size() - kWindow);
  {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return running_ < threads_; });
    ++running_;
  }
  in_flight_.push_back(std::async(std::launch::async, [this, last, dictionary = std::move(dictionary),
                                                       data = std::move(data)] {
    // Gives the slot back even when DeflateBlock throws; the exception then travels in the future
    // and comes out of Collect.
    struct Release {
      ZParallelDeflater& d;
      ~Release() {
        std::lock_guard lock(d.mutex_);
        --d.running_;
        d.done_.notify_all();
      }
    } release{*this};
    Block b;
    b.packed = DeflateBlock(level_, dictionary, data, last);
    b.adler = static_cast<std::uint32_t>(adler32(1, reinterpret_cast<const Bytef*>(data.data()),
                                                 static_cast<uInt>(data.size())));
    b.size = data.size();
    return b;
  }));
}

// Appends finished blocks in order: all of them, or those done without waiting while fewer
// than the limit are kept.
void ZParallelDeflater::Collect(std::string& out, bool all) {
  while (!in_flight_.empty()) {
    auto& next = in_flight_.front();
    // With 4 threads the limit is 16 futures: at 16 the front one is waited for, which bounds the
    // memory held.
    bool must = all || in_flight_.size() >= kBlocksPerThread * static_cast<std::size_t>(threads_);
    if (!must && next.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    Block b = next.get();
    in_flight_.pop_front();
    adler_ = static_cast<std::uint32_t>(adler32_combine(adler_, b.adler, static_cast<z_off_t>(b.size)));
    out += b.packed;
  }
}

std::string ZParallelDeflater::Feed(std::string_view data, bool finish) {
  std::string out;
  if (!header_written_) {
    out = ZlibHeader(level_);
    header_written_ = true;
  }
  while (!data.empty()) {
    std::size_t take = std::min(kBlock - block_.size(), data.size());
    block_.append(data.substr(0, take));
    data.remove_prefix(take);
    // A full block that ends the input is held back so that Submit(true) below can make it the
    // last one. If it was already sent, an empty last block still ends the stream.
    if (block_.size() == kBlock && (!data.empty() || !finish)) {
      Submit(false);
      Collect(out, false);
    }
  }
  if (!finish) return out;
  Submit(true);
  Collect(out, true);
  // zlib stores the checksum with its highest byte first.
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(adler_ >> shift);
  return out;
}

}  // namespace quenda
