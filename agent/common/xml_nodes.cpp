#include "agent/common/xml_nodes.h"

#include <pugixml.hpp>

#include "agent/common/text_util.h"

namespace quenda {

namespace {

// Stores the fields of every record element below `node` that sits in a parent element.
void ReadRecords(pugi::xml_node node, const std::string& parent, const std::string& child, TXmlNodeList& list) {
  for (auto n : node.children()) {
    if (n.type() != pugi::node_element) continue;
    if (n.name() == parent) {
      for (auto record : n.children(child.c_str())) {
        for (auto field : record.children()) {
          if (field.type() != pugi::node_element) continue;
          std::string content(TrimView(field.text().get()));
          if (content.find("/>") == std::string::npos) list.Add(field.name(), std::move(content));
        }
      }
    }
    ReadRecords(n, parent, child, list);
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
  if (!result) {
    error = result.description();
    return false;
  }
  ReadRecords(doc, std::string(parent_tag), std::string(child_tag), list);
  return true;
}

}  // namespace quenda
