/*
 * Applies a repeating key to bytes in place or to a copy, keeping no position between calls: the
 * caller's offset picks the key byte.
 */
#include "core/files/scrambler.h"

#include <stdexcept>

namespace quenda {

TScrambler::TScrambler(std::string key) : key_(std::move(key)) {
  // Apply divides by the key length.
  if (key_.empty()) throw std::invalid_argument("the scrambler key is empty");
}

void TScrambler::Apply(char* data, std::size_t n, std::uint64_t offset) const {
  const std::size_t len = key_.size();
  // With a 3-byte key, offset 7 starts at key byte 1.
  std::size_t k = static_cast<std::size_t>(offset % len);
  for (std::size_t i = 0; i < n; ++i) {
    data[i] = static_cast<char>(data[i] ^ key_[k]);
    if (++k == len) k = 0;
  }
}

std::string TScrambler::Applied(std::string_view data) const {
  std::string out(data);
  Apply(out.data(), out.size());
  return out;
}

}  // namespace quenda
