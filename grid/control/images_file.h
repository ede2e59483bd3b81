// The images file next to the program: a packed "DM8" file whose main content is JSON, an
// array of icon lists {"ListName", "Items": [{"Name", "Category", "SVGText"}]}, and whose
// parameter lines hold "MD5", the digest of that JSON text in lower-case hexadecimal. A file
// that is not packed, does not unpack, or whose text does not match its digest is refused.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quenda {

struct TSVGIconItem {
  std::string Name, Category, SVGText;
};

// The icons of one list, in file order.
struct TSVGIconCollection {
  std::vector<TSVGIconItem> Items;
  int IndexOf(const std::string& Name) const;  // -1 when absent
};

class EMarluxImagesFile : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Asked for the collection that takes the list of that name (null: the list is skipped).
using TOnRestoreImagesList = std::function<TSVGIconCollection*(const std::string& ImageListName)>;

class TMarluxImagesFile {
 public:
  static constexpr const char* kFileName = "marluximages.dll";
  // Raises EMarluxImagesFile: no restore event, "File not found", "File not valid".
  static void DoRestoreFromFile(const std::string& AFileName, const TOnRestoreImagesList& RestoreEvent);
  // The packed image of a list set (for the tools that make the file).
  static std::string PackImages(const std::string& JsonText);
};

}  // namespace quenda
