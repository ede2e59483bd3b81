// Reading the contents of repeated XML records, such as the items of a backup header:
//   <Items><Item><Caption>a</Caption><Value>1</Value></Item>...</Items>
// Contents are kept per element name in document order, trimmed and exactly as written
// (no entity decoding, because the writers put them in without escaping).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quenda {

class TXmlNodeList {
 public:
  void Clear();
  void Add(const std::string& name, std::string content);
  // The number of contents of the first element name read.
  size_t Count() const;
  // For each requested name its index-th content, or an empty text when there are fewer.
  std::vector<std::string> GetNodeByIndex(size_t index, const std::vector<std::string>& names) const;

 private:
  std::string first_name_;
  std::map<std::string, std::vector<std::string>> contents_;
};

// Elements nested deeper than this make a text unreadable: the records sit a few levels down.
inline constexpr int kMaxXmlDepth = 256;

// Clears the list, then for every `child_tag` element inside a `parent_tag` element stores the
// content of each of its child elements under that element's name; contents that hold "/>" are
// skipped. Texts are UTF-8 throughout, so no code-page conversion happens. Returns false and
// puts the parser's message into `error` when the text is not readable XML or nests deeper
// than kMaxXmlDepth.
bool XmlReadNodeValues(std::string_view xml, std::string_view parent_tag, std::string_view child_tag,
                       std::string& error, TXmlNodeList& list);

}  // namespace quenda
