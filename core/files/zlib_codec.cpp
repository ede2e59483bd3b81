#include "core/files/zlib_codec.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace quenda {

namespace {

// zlib counts in 32-bit units; feed it in slices so that buffers of any size work.
constexpr std::size_t kSlice = 1u << 30;

}  // namespace

struct ZDeflater::Impl {
  z_stream zs{};
};

ZDeflater::ZDeflater(int level) : impl_(std::make_unique<Impl>()) {
  if (deflateInit(&impl_->zs, level) != Z_OK) throw std::runtime_error("zlib: deflateInit failed");
}

ZDeflater::~ZDeflater() { deflateEnd(&impl_->zs); }

std::string ZDeflater::Feed(std::string_view data, bool finish) {
  z_stream& zs = impl_->zs;
  std::string out;
  out.resize(std::min<std::size_t>(data.size() + 1024, kSlice));
  std::size_t in_pos = 0, out_pos = 0;
  while (true) {
    std::size_t in_n = std::min(kSlice, data.size() - in_pos);
    if (out.size() - out_pos < 1024) out.resize(out.size() * 2);
    std::size_t out_n = std::min(kSlice, out.size() - out_pos);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + in_pos));
    zs.avail_in = static_cast<uInt>(in_n);
    zs.next_out = reinterpret_cast<Bytef*>(out.data() + out_pos);
    zs.avail_out = static_cast<uInt>(out_n);
    bool last = in_pos + in_n == data.size();
    int rc = deflate(&zs, last && finish ? Z_FINISH : Z_NO_FLUSH);
    if (rc == Z_STREAM_ERROR) throw std::runtime_error("zlib: deflate failed");
    in_pos += in_n - zs.avail_in;
    out_pos += out_n - zs.avail_out;
    bool drained = zs.avail_out != 0;  // zlib had room left: it has nothing more to give now
    if (finish ? rc == Z_STREAM_END : last && in_pos == data.size() && drained) break;
  }
  out.resize(out_pos);
  return out;
}

std::string ZCompress(std::string_view data, int level) {
  return ZDeflater(level).Feed(data, true);
}

struct ZInflater::Impl {
  z_stream zs{};
};

ZInflater::ZInflater() : impl_(std::make_unique<Impl>()) {
  if (inflateInit(&impl_->zs) != Z_OK) throw std::runtime_error("zlib: inflateInit failed");
}

ZInflater::~ZInflater() { inflateEnd(&impl_->zs); }

bool ZInflater::Inflate(std::string_view& in, std::string& out, std::size_t most) {
  z_stream& zs = impl_->zs;
  if (done_) return in.empty();
  const std::size_t at = out.size();
  out.resize(at + most);
  std::size_t out_pos = at;
  int rc = Z_OK;
  while (out_pos < out.size()) {
    const std::size_t in_n = std::min(kSlice, in.size()), out_n = std::min(kSlice, out.size() - out_pos);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = static_cast<uInt>(in_n);
    zs.next_out = reinterpret_cast<Bytef*>(out.data() + out_pos);
    zs.avail_out = static_cast<uInt>(out_n);
    rc = inflate(&zs, Z_NO_FLUSH);
    in.remove_prefix(in_n - zs.avail_in);
    out_pos += out_n - zs.avail_out;
    if (rc == Z_BUF_ERROR) {  // no progress possible: it needs more input
      rc = Z_OK;
      break;
    }
    if (rc != Z_OK) break;
  }
  out.resize(out_pos);
  done_ = rc == Z_STREAM_END;
  return rc == Z_OK || (done_ && in.empty());
}

namespace {

// The packed bytes a stream reader takes at a time.
constexpr std::size_t kPackedPiece = 256u << 10;

}  // namespace

ZStreamReader::ZStreamReader(std::string_view packed, std::uint64_t expected, std::string what, Unscramble unscramble)
    : packed_(packed), expected_(expected), what_(std::move(what)), unscramble_(std::move(unscramble)),
      inflater_(std::make_unique<ZInflater>()) {}

ZStreamReader::ZStreamReader(ZStreamReader&&) noexcept = default;
ZStreamReader::~ZStreamReader() = default;

void ZStreamReader::Damaged() const { throw std::runtime_error(what_); }

bool ZStreamReader::Read(std::string& out, std::size_t most) {
  for (;;) {
    if (rest_.empty() && taken_ < packed_.size()) {
      const std::size_t n = std::min<std::uint64_t>(kPackedPiece, packed_.size() - taken_);
      piece_.assign(packed_.substr(static_cast<std::size_t>(taken_), n));
      if (unscramble_) unscramble_(piece_.data(), piece_.size(), taken_);
      taken_ += n;
      rest_ = piece_;
    }
    const std::size_t before = out.size(), rest = rest_.size();
    // one byte past the expected length shows a stream that is longer, without holding it
    const std::uint64_t room = std::min<std::uint64_t>(most, expected_ - produced_ + 1);
    if (!inflater_->Inflate(rest_, out, static_cast<std::size_t>(room))) Damaged();
    produced_ += out.size() - before;
    if (produced_ > expected_) Damaged();
    if (out.size() > before) return true;
    if (inflater_->Done()) {
      if (taken_ < packed_.size() || !rest_.empty() || produced_ != expected_) Damaged();
      return false;
    }
    if (rest_.empty() && taken_ >= packed_.size()) Damaged();  // truncated
    if (!rest_.empty() && rest_.size() == rest) Damaged();     // zlib takes none of it
  }
}

namespace {

// Inflates all of `packed`; with `expected` the output may be neither shorter nor longer,
// without it not longer than `max_length`. Trailing bytes after the end of the zlib data count
// as damage.
bool Inflate(std::string_view packed, std::string& out, const std::uint64_t* expected, std::size_t max_length) {
  out.clear();
  // zlib never packs better than about 1:1032, so a larger recorded length is a lie.
  if (expected && *expected > std::uint64_t{packed.size()} * 1032 + 1024) return false;
  // Room for one byte past the limit, so that longer output shows without being held.
  const std::size_t room = max_length < SIZE_MAX ? max_length + 1 : SIZE_MAX;
  out.resize(expected ? static_cast<std::size_t>(*expected) + 1
                      : std::min(std::max<std::size_t>(packed.size() * 4, 4096), room));
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) return false;
  std::size_t in_pos = 0, out_pos = 0;
  int rc = Z_OK;
  while (rc == Z_OK) {
    if (out_pos == out.size()) {
      if (expected || out.size() >= room) break;
      out.resize(std::min(out.size() * 2, room));
    }
    std::size_t in_n = std::min(kSlice, packed.size() - in_pos);
    std::size_t out_n = std::min(kSlice, out.size() - out_pos);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data() + in_pos));
    zs.avail_in = static_cast<uInt>(in_n);
    zs.next_out = reinterpret_cast<Bytef*>(out.data() + out_pos);
    zs.avail_out = static_cast<uInt>(out_n);
    rc = inflate(&zs, Z_NO_FLUSH);
    in_pos += in_n - zs.avail_in;
    out_pos += out_n - zs.avail_out;
    if (rc == Z_BUF_ERROR) rc = in_pos == packed.size() ? Z_DATA_ERROR : Z_OK;  // truncated
  }
  inflateEnd(&zs);
  bool ok = rc == Z_STREAM_END && in_pos == packed.size() && (expected ? out_pos == *expected : out_pos <= max_length);
  out.resize(ok ? out_pos : 0);
  return ok;
}

}  // namespace

bool ZUncompress(std::string_view packed, std::uint64_t expected_length, std::string& out) {
  return Inflate(packed, out, &expected_length, SIZE_MAX);
}

bool ZUncompressAll(std::string_view packed, std::string& out, std::size_t max_length) {
  return Inflate(packed, out, nullptr, max_length);
}

std::string ZPeek(std::string_view packed, std::size_t n) {
  std::string out(n, '\0');
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) return {};
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  zs.avail_in = static_cast<uInt>(std::min(packed.size(), kSlice));
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(n);
  inflate(&zs, Z_SYNC_FLUSH);
  out.resize(n - zs.avail_out);
  inflateEnd(&zs);
  return out;
}

}  // namespace quenda
