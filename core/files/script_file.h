// "HC7" script files: packaged SQL that an upgrade runs once per version.
//
// Layout (integers little-endian):
//   "HC7" as three UTF-16LE code units
//   uint32 N, then N UTF-16LE code units: the script name
//   int32  version
//   uint64 length of the script text (UTF-8) once unpacked
//   the rest of the file: the script text, zlib-compressed
// The head up to the version is what other programs read to decide whether to run a file;
// the body after it is ours. A body that does not unpack to the recorded length is refused.
#pragma once

#include <string>

namespace quenda {

// True when the file exists, starts with "HC7" and carries a non-empty script name; then
// `name` and `version` are set (otherwise `version` is 0 and `name` empty).
bool ReadScriptFileHeader(const std::string& file_name, std::string& name, int& version);

// The script text of an "HC7" file whose name equals `expected_name` exactly and whose version
// is above `min_version`; false (text empty) for any other file, a damaged one included.
bool LoadScriptFile(const std::string& file_name, const std::string& expected_name,
                    int min_version, std::string& script);

// Writes an "HC7" file; throws std::runtime_error when the file cannot be written.
void SaveScriptFile(const std::string& file_name, const std::string& name, int version,
                    const std::string& script);

}  // namespace quenda
