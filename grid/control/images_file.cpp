/*
 * Restores named icon lists from a packed file and packs the text of such lists. Restoring first
 * unpacks the whole file, matches it against its stored digest and parses it; only then does the
 * restore event choose a collection for each list. A failure found in that first stage raises
 * EMarluxImagesFile before any collection is cleared. Packing computes the digest in the same way,
 * so both sides must agree on the text and on the hex case.
 */
#include "grid/control/images_file.h"

#include <boost/json.hpp>
#include <filesystem>

#include "common/hash.h"
#include "core/files/packed_file.h"

namespace quenda {

int TSVGIconCollection::IndexOf(const std::string& Name) const {
  for (size_t i = 0; i < Items.size(); ++i)
    if (Items[i].Name == Name) return static_cast<int>(i);
  return -1;
}

namespace detail_images_file {

std::string LowerHex(std::string hex) {
  for (char& c : hex)
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
  return hex;
}

// The name must match in full and in letter case: "MD5X=1" is no match for "MD5". The first
// matching line wins, and "MD5=" yields an empty text, like a missing line.
std::string ParamValue(const std::vector<std::string>& lines, const std::string& name) {
  for (const std::string& line : lines)
    if (line.size() > name.size() && line.compare(0, name.size(), name) == 0 && line[name.size()] == '=')
      return line.substr(name.size() + 1);
  return {};
}

std::string Text(const boost::json::object& o, const char* key) {
  auto it = o.find(key);
  return it != o.end() && it->value().is_string() ? std::string(it->value().as_string()) : std::string();
}

}  // namespace detail_images_file

void TMarluxImagesFile::DoRestoreFromFile(const std::string& AFileName, const TOnRestoreImagesList& RestoreEvent) {
  if (!RestoreEvent) throw EMarluxImagesFile("No image list procdure \"restore event\"");
  std::error_code ec;
  // The error_code overload does not throw, so an unreadable path also ends as "File not found".
  if (!std::filesystem::is_regular_file(AFileName, ec)) throw EMarluxImagesFile("File not found");
  std::vector<std::string> lines;
  std::string text;
  if (!ReadPackedFileParams(AFileName, lines)) throw EMarluxImagesFile("File not valid");
  std::string md5 = detail_images_file::ParamValue(lines, "MD5");
  if (md5.empty() || !LoadPackedFile(text, AFileName, lines)) throw EMarluxImagesFile("File not valid");
  // Only the computed digest is lowered; one stored in upper case would be refused.
  if (detail_images_file::LowerHex(Md5HexUpper(text)) != md5) throw EMarluxImagesFile("File not valid");
  boost::system::error_code jec;
  boost::json::value root = boost::json::parse(text, jec);
  if (jec || !root.is_array()) throw EMarluxImagesFile("File not valid");
  for (const boost::json::value& list : root.as_array()) {
    if (!list.is_object()) continue;
    const boost::json::object& o = list.as_object();
    TSVGIconCollection* target = RestoreEvent(detail_images_file::Text(o, "ListName"));
    if (!target) continue;
    // Cleared before "Items" is looked at, so a list without that array leaves its collection
    // empty rather than with old icons.
    target->Items.clear();
    auto items = o.find("Items");
    if (items == o.end() || !items->value().is_array()) continue;
    for (const boost::json::value& item : items->value().as_array()) {
      if (!item.is_object()) continue;
      const boost::json::object& i = item.as_object();
      target->Items.push_back({detail_images_file::Text(i, "Name"), detail_images_file::Text(i, "Category"),
                               detail_images_file::Text(i, "SVGText")});
    }
  }
}

// The digest covers the exact bytes of JsonText, which is not parsed here.
std::string TMarluxImagesFile::PackImages(const std::string& JsonText) {
  return SavePackedStream(JsonText, {"MD5=" + detail_images_file::LowerHex(Md5HexUpper(JsonText))});
}

}  // namespace quenda
