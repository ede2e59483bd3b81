#include "common/xml_nodes.h"

#include <gtest/gtest.h>

namespace quenda {
namespace {

TEST(XmlReadNodeValues, ReadsTheFieldsOfEveryRecord) {
  // The layout the backup header writes: unescaped contents padded with blanks.
  const std::string xml =
      " <Items>\r\n <Item>\r\n   <Caption>\r\n     Backupversion\r\n   </Caption>\r\n   <Value>\r\n     4\r\n"
      "   </Value>\r\n </Item>\r\n <Item>\r\n   <Caption>\r\n     SqlCommand\r\n   </Caption>\r\n   <Value>\r\n"
      "     update company set name='A &amp; B'\r\n   </Value>\r\n </Item>\r\n <Item><Caption>Empty</Caption>"
      "<Value/></Item>\r\n </Items>\r\n";
  TXmlNodeList list;
  list.Add("stale", "x");
  std::string error;
  ASSERT_TRUE(XmlReadNodeValues(xml, "Items", "Item", error, list)) << error;
  EXPECT_EQ(list.Count(), 3u);
  EXPECT_EQ(list.GetNodeByIndex(0, {"Caption", "Value"}), (std::vector<std::string>{"Backupversion", "4"}));
  EXPECT_EQ(list.GetNodeByIndex(1, {"Value"})[0], "update company set name='A &amp; B'");
  EXPECT_EQ(list.GetNodeByIndex(2, {"Caption", "Value"}), (std::vector<std::string>{"Empty", ""}));
  EXPECT_EQ(list.GetNodeByIndex(3, {"Caption", "Missing"}), (std::vector<std::string>{"", ""}));
}

TEST(XmlReadNodeValues, ReadsContentsThatHoldMarkupCharacters) {
  const std::string xml =
      " <Items>\r\n <Item>\r\n   <Caption>\r\n     SqlCommand\r\n   </Caption>\r\n   <Value>\r\n"
      "     update company set c_name='A<B> & C' where c_id=1\r\n   </Value>\r\n </Item>\r\n"
      " <Item><Caption>Backupversion</Caption><Value/></Item>\r\n </Items>\r\n";
  TXmlNodeList list;
  std::string error;
  ASSERT_TRUE(XmlReadNodeValues(xml, "Items", "Item", error, list)) << error;
  EXPECT_EQ(list.Count(), 2u);
  EXPECT_EQ(list.GetNodeByIndex(0, {"Caption", "Value"}),
            (std::vector<std::string>{"SqlCommand", "update company set c_name='A<B> & C' where c_id=1"}));
  EXPECT_EQ(list.GetNodeByIndex(1, {"Caption", "Value"}), (std::vector<std::string>{"Backupversion", ""}));
}

TEST(XmlReadNodeValues, ReportsUnreadableText) {
  TXmlNodeList list;
  std::string error;
  EXPECT_FALSE(XmlReadNodeValues("<Items><Item>", "Items", "Item", error, list));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(list.Count(), 0u);
}

// `depth` elements nested inside each other with one record in the innermost.
std::string Nested(int depth) {
  std::string xml;
  for (int i = 0; i < depth; ++i) xml += "<a>";
  xml += "<Items><Item><Caption>c</Caption></Item></Items>";
  for (int i = 0; i < depth; ++i) xml += "</a>";
  return xml;
}

TEST(XmlReadNodeValues, RefusesTextsNestedTooDeep) {
  TXmlNodeList list;
  std::string error;
  ASSERT_TRUE(XmlReadNodeValues(Nested(kMaxXmlDepth - 3), "Items", "Item", error, list)) << error;
  EXPECT_EQ(list.GetNodeByIndex(0, {"Caption"})[0], "c");
  // 9,300 levels overflowed the stack of a build with AddressSanitizer.
  for (int depth : {kMaxXmlDepth - 2, 9300}) {
    EXPECT_FALSE(XmlReadNodeValues(Nested(depth), "Items", "Item", error, list)) << depth;
    EXPECT_NE(error.find("nested deeper"), std::string::npos) << depth;
    EXPECT_EQ(list.Count(), 0u) << depth;
  }
}

}  // namespace
}  // namespace quenda
