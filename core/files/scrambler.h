// The scrambler of the backup container: every byte is XORed with the key byte at the same
// position relative to the start of the scrambled block, the key repeating. It hides the
// content from a casual look and changes no length; it is not encryption, and the container
// relies on zlib's checksums and its index, not on the scrambler, to notice damage.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quenda {

class TScrambler {
 public:
  // Throws std::invalid_argument for an empty key.
  explicit TScrambler(std::string key);
  // Scrambles (or unscrambles: the operation is its own inverse) `n` bytes that sit at
  // `offset` within their block.
  void Apply(char* data, std::size_t n, std::uint64_t offset = 0) const;
  std::string Applied(std::string_view data) const;

 private:
  std::string key_;
};

}  // namespace quenda
