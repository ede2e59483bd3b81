// "DM8" packed data files: grid layouts, templates, language files and packaged dumps.
// A packed file holds parameter lines (small, readable without unpacking the rest) and one
// main content.
//
// Layout (integers little-endian):
//   "DM8" as three UTF-16LE code units
//   uint32 P, then P bytes: the parameter lines in UTF-8, each followed by CR LF
//   uint64 U: the length of the main content once unpacked
//   the rest of the file: the main content, zlib-compressed
// A reader accepts the main content only when it unpacks cleanly to exactly U bytes.
// "Streams" of the callers are byte strings here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quenda {

class ZStreamReader;

// True when `image` starts with a "DM8" head; fills only the parameter lines.
bool ReadPackedStreamParams(std::string_view image, std::vector<std::string>& lines);
// The unpacked length a "DM8" image declares and the packed bytes of its main content; false
// when it has no sound head.
bool ReadPackedStreamLength(std::string_view image, std::uint64_t& unpacked, std::uint64_t& packed);
// The main content of a "DM8" image, to be unpacked a piece at a time (`image` must outlive it);
// null when the image has no sound head.
std::unique_ptr<ZStreamReader> OpenPackedStream(std::string_view image);
// Unpacks a "DM8" image: true when the main content unpacks to the stored length. On false
// `main` is empty (the lines may still be filled when the head was sound).
bool LoadPackedStream(std::string_view image, std::string& main, std::vector<std::string>& lines);
// The "DM8" image of `main` with those parameter lines.
std::string SavePackedStream(std::string_view main, const std::vector<std::string>& lines);

bool ReadPackedFileParams(const std::string& file_name, std::vector<std::string>& lines);
bool LoadPackedFile(std::string& main, const std::string& file_name, std::vector<std::string>& lines);
// Throws std::runtime_error when the file cannot be written.
void SavePackedFile(std::string_view main, const std::string& file_name,
                    const std::vector<std::string>& lines);

}  // namespace quenda
