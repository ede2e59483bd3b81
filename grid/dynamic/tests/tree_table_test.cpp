// A tree by a catalogue tree table: bills under the group chain of their client's group.
#include <gtest/gtest.h>

#include "grid/dynamic/tests/dynamic_fixture.h"

namespace quenda::test {
namespace {

TEST_F(DynamicGridTest, BillsGoUnderTheirClientsGroupsAndTheUnknownGroupComesLast) {
  RawSql raw(*db_);
  raw.Exec("delete from cust_group");
  raw.Exec("insert into cust_group (ID,ID_PARENT,Group_Name,Group_Code) values (1,0,'Top','1'),(2,1,'Sub','2'),"
           "(3,0,'Other','3')");
  raw.Exec("update client set ID_GROUP = 2 where Client_ID = 7");
  auto g = FilledGrid("select Bill_ID as RowID, Client_ID from bill order by Bill_ID");

  TMarluxGridDataBuliderTreeNodeList nodes;
  nodes.FillFromGridDataProc(*g);
  TMarluxDataBuliderTreeNode* groups = nullptr;
  for (auto& n : nodes.Items)
    if (n->Table->Name() == "cust_group" && n->ParentNode && n->ParentNode->Table->Name() == "client") groups = n.get();
  ASSERT_NE(groups, nullptr);
  EXPECT_EQ(groups->ParentField, "v_ID_GROUP");

  TMG_DynamicTreeStruc tree(g.get(), false);
  tree.AddTreeRows(groups);
  ASSERT_EQ(tree.FRefKeyValueList.Items.size(), 1u);
  EXPECT_EQ(tree.FRefKeyValueList.Items[0].Value, 2);
  EXPECT_EQ(tree.FRefKeyValueList.GetGroupIDsAsListStr(), "1,2");
  // Bill 2 has no client: the unknown group holds it, after every numbered group.
  EXPECT_EQ(TreeShape(*g), (std::vector<std::string>{"0:Top", "1:Sub", "2:1", "2:3", "0:غير معروف", "1:2"}));
  EXPECT_TRUE(g->IsShowByTree);

  tree.AddTreeRows(nullptr);
  EXPECT_FALSE(g->IsShowByTree);
  EXPECT_EQ(ColumnTexts(*g, 0), "1|2|3");
}

TEST_F(DynamicGridTest, ATreeByColumnsIsBuiltAgainAfterEveryFill) {
  const std::string sql = "select Bill_ID as RowID, Client_ID from bill order by Bill_ID";
  auto g = FilledGrid(sql);
  TMG_DynamicTreeStruc::DoTreeByCols(*g, {g->ColByName("Client_ID")}, false);
  EXPECT_EQ(TreeShape(*g), (std::vector<std::string>{"0:7", "1:1", "1:3", "0:0", "1:2"}));

  // The fill frees the rows the tree listed; the tree comes back over the new rows, closed.
  TQuery q(&DB());
  q.SQL().SetText(sql);
  q.Open();
  g->FillFromDataTable(q);
  ASSERT_TRUE(g->IsShowByTree);
  TMG_DynamicTreeStruc::DoOpenAllTree(*g);
  EXPECT_EQ(TreeShape(*g), (std::vector<std::string>{"0:7", "1:1", "1:3", "0:0", "1:2"}));

  // The columns go and are built again: the tree follows the column of the same name.
  g->SetColCount(0);
  Fill(*g, sql);
  ASSERT_TRUE(g->IsShowByTree);
  EXPECT_TRUE(g->ColByName("Client_ID")->Hidden());
  TMG_DynamicTreeStruc::DoOpenAllTree(*g);
  EXPECT_EQ(TreeShape(*g), (std::vector<std::string>{"0:7", "1:1", "1:3", "0:0", "1:2"}));
  TMG_DynamicTreeStruc::DoCancelTree(*g);
  EXPECT_EQ(ColumnTexts(*g, 0), "1|2|3");
}

}  // namespace
}  // namespace quenda::test
