#include "common/xml_nodes.h"

#include <pugixml.hpp>

#include "common/text_util.h"

namespace quenda {

namespace {

void AddContent(TXmlNodeList& list, const std::string& name, std::string_view text) {
  std::string content(TrimView(text));
  if (content.find("/>") == std::string::npos) list.Add(name, std::move(content));
}

// Stores the fields of every record element below `node` that sits in a parent element; false
// when elements nest deeper than `depth_left`, before the stack can run out.
bool ReadRecords(pugi::xml_node node, const std::string& parent, const std::string& child, TXmlNodeList& list,
                 int depth_left) {
  if (depth_left <= 0) return false;
  for (auto n : node.children()) {
    if (n.type() != pugi::node_element) continue;
    if (n.name() == parent) {
      for (auto record : n.children(child.c_str())) {
        for (auto field : record.children()) {
          if (field.type() == pugi::node_element) AddContent(list, field.name(), field.text().get());
        }
      }
    }
    if (!ReadRecords(n, parent, child, list, depth_left - 1)) return false;
  }
  return true;
}

// The text between `open` and the next `close` from `at`; npos in `at` when there is none.
std::string_view Between(std::string_view text, std::string_view open, std::string_view close, size_t& at) {
  size_t start = text.find(open, at);
  size_t end = start == std::string_view::npos ? start : text.find(close, start + open.size());
  if (end == std::string_view::npos) {
    at = std::string_view::npos;
    return {};
  }
  at = end + close.size();
  return text.substr(start + open.size(), end - start - open.size());
}

// Reads the leaf elements of one record by their closing tags, so that a content may hold
// "<" or ">" as the unescaping writers leave them.
void ScanFields(std::string_view record, TXmlNodeList& list) {
  for (size_t at = 0; (at = record.find('<', at)) != std::string_view::npos;) {
    size_t gt = record.find('>', at);
    if (gt == std::string_view::npos) return;
    std::string name(record.substr(at + 1, gt - at - 1));
    if (!name.empty() && name.back() == '/') {  // an empty element
      name.pop_back();
      AddContent(list, name, "");
      at = gt + 1;
      continue;
    }
    std::string close = "</" + name + ">";
    size_t end = record.find(close, gt + 1);
    if (end == std::string_view::npos) return;
    AddContent(list, name, record.substr(gt + 1, end - gt - 1));
    at = end + close.size();
  }
}

// Record by record as written: <parent><child><Name>content</Name>...</child>...</parent>.
void ScanRecords(std::string_view xml, const std::string& parent, const std::string& child, TXmlNodeList& list) {
  for (size_t at = 0; at != std::string_view::npos;) {
    std::string_view body = Between(xml, "<" + parent + ">", "</" + parent + ">", at);
    for (size_t r = 0; r != std::string_view::npos;) {
      std::string_view record = Between(body, "<" + child + ">", "</" + child + ">", r);
      if (r != std::string_view::npos) ScanFields(record, list);
    }
  }
}

}  // namespace

void TXmlNodeList::Clear() {
  first_name_.clear();
  contents_.clear();
}

void TXmlNodeList::Add(const std::string& name, std::string content) {
  if (contents_.empty()) first_name_ = name;
  contents_[name].push_back(std::move(content));
}

size_t TXmlNodeList::Count() const {
  auto it = contents_.find(first_name_);
  return it == contents_.end() ? 0 : it->second.size();
}

std::vector<std::string> TXmlNodeList::GetNodeByIndex(size_t index, const std::vector<std::string>& names) const {
  std::vector<std::string> out;
  for (const auto& name : names) {
    auto it = contents_.find(name);
    out.push_back(it != contents_.end() && index < it->second.size() ? it->second[index] : std::string());
  }
  return out;
}

bool XmlReadNodeValues(std::string_view xml, std::string_view parent_tag, std::string_view child_tag,
                       std::string& error, TXmlNodeList& list) {
  list.Clear();
  error.clear();
  pugi::xml_document doc;
  // Without escapes and with whitespace kept, contents read back exactly as they were written.
  unsigned flags = (pugi::parse_default & ~pugi::parse_escapes) | pugi::parse_ws_pcdata_single;
  auto result = doc.load_buffer(xml.data(), xml.size(), flags, pugi::encoding_utf8);
  std::string parent(parent_tag), child(child_tag);
  if (result) {
    if (ReadRecords(doc, parent, child, list, kMaxXmlDepth + 1)) return true;
    list.Clear();
    error = "XML nested deeper than " + std::to_string(kMaxXmlDepth) + " elements";
    return false;
  }
  // Contents written without escaping may hold "<"; read such a text record by record.
  ScanRecords(xml, parent, child, list);
  if (list.Count() > 0) return true;
  error = result.description();
  return false;
}

}  // namespace quenda
