// The XML record reader. The first line names the parent and the record element ("Items Item"),
// the rest is the text.
#include "common/xml_nodes.h"
#include "core/files/text_lines.h"
#include "fuzz/fuzz_target.h"
#include "maintenance/backup/backup_header.h"

QUENDA_FUZZ_TARGET(xml_nodes) {
  const std::string text = quenda::fuzz::Text(data, size);
  // An input without a newline is all tag line and leaves the text empty; a tag line without a
  // blank is all parent and leaves the child empty.
  const size_t eol = text.find('\n');
  const std::string tags = text.substr(0, eol);
  const size_t blank = tags.find(' ');
  const std::string parent = tags.substr(0, blank);
  // npos + 1 wraps to 0, so without this test the child would be the whole line again; the text
  // after eol has the same guard.
  const std::string child = blank == std::string::npos ? "" : tags.substr(blank + 1);
  quenda::TXmlNodeList list;
  std::string error;
  if (quenda::XmlReadNodeValues(eol == std::string::npos ? "" : text.substr(eol + 1), parent, child, error, list)) {
    for (size_t i = 0; i < list.Count(); ++i) list.GetNodeByIndex(i, {"Caption", "Value", "Name"});
  }
  return 0;
}

QUENDA_FUZZ_SEEDS(xml_nodes) {
  const std::string header =
      quenda::JoinLines(quenda::BuildHeaderLines({{"Backupversion", "4"}, {"SqlCommand", "select '<a>' & 1"}}));
  // The second seed repeats the parent element, and the third holds a bare < that is not
  // well-formed XML.
  return {{"header", "Items Item\n" + header},
          {"rows", "Rows Row\n<Doc><Rows><Row><Name>a</Name><Value/></Row></Rows><Rows><Row><Name>b</Name>"
                   "</Row></Rows></Doc>"},
          {"unparsed", "Items Item\n<Items><Item><Caption>x < y</Caption><Value>1</Value></Item></Items>"}};
}
