// The field chooser over the suite's catalogue: the tables a grid's rows refer to, the fields
// with the current row's values, and the dynamic-data columns it adds.
#include <gtest/gtest.h>

#include "grid/dynamic/field_chooser.h"
#include "grid/dynamic/tests/dynamic_fixture.h"

namespace quenda::test {
namespace {

using Chooser = Tframe_DataBuilderColsList;

TEST(FieldChooserPaths, AGrandchildTableGivesTablesKeysAndDomain) {
  TMarluxDataBuliderTable t0(nullptr, "T0", "", false, 0), t1(nullptr, "T1", "", false, 0), t2(nullptr, "T2", "", false, 0);
  TMarluxDataBuliderTreeNode n0{&t0}, n1{&t1, nullptr, "k1", &n0}, n2{&t2, nullptr, "k2", &n1};
  std::string tables, keys, domain;
  Chooser::NodePaths(n2, tables, keys, domain);
  EXPECT_EQ(tables, "T0,T1,T2");
  EXPECT_EQ(keys, ",k1,k2");
  EXPECT_EQ(domain, "T0.k1.k2");
  Chooser::NodePaths(n0, tables, keys, domain);
  EXPECT_EQ(tables + "|" + keys + "|" + domain, "T0||T0");
}

TEST_F(DynamicGridTest, TickedFieldsBecomeColumnsWithTheirEditedCaptions) {
  auto g = FilledGrid("select Bill_ID as RowID, Client_ID from bill order by Bill_ID");
  g->SetRow(1);
  Chooser chooser;
  chooser.SetDataGrid(g.get());
  int changes = 0;
  chooser.OnSelectChange = [&] { ++changes; };
  ASSERT_TRUE(chooser.InitFrame(false));
  Chooser::TTableTreeNode* client = nullptr;
  for (auto& n : chooser.Nodes)
    if (n->DataTreeNode->Table->Name() == "client") client = n.get();
  ASSERT_NE(client, nullptr);
  // The client's account is a foreign key: a child whose own links wait for an expansion.
  Chooser::TTableTreeNode* account = nullptr;
  for (auto& c : client->Children)
    if (c->DataTreeNode->ParentField == "v_Client_Acc_ID") account = c.get();
  ASSERT_NE(account, nullptr);
  if (account->CalcNestedNodes) {
    EXPECT_TRUE(account->Children.front()->TempNode);
    chooser.ExpandNode(account);
    EXPECT_FALSE(account->CalcNestedNodes);
  }

  chooser.SelectNode(client);
  TMarluxStringGrid& f = chooser.grdFields;
  int name_row = -1;
  for (int r = f.FirstDataRow(); r <= f.LastDataRow(); ++r)
    if (auto* row = static_cast<Chooser::TFieldRow*>(f.GetRowObject(r)); row->Field && row->Field->ViewName() == "v_name")
      name_row = r;
  ASSERT_GT(name_row, 0);
  EXPECT_EQ(f.GetCells(chooser.Col_FieldCurrVal->ColIndex(), name_row), "Nour");

  // Editing a caption ticks the field.
  f.Options.Include(goEditing);
  std::string caption = "Client name";
  f.ChangeCell(chooser.Col_FieldCaption->ColIndex(), name_row, true, caption);
  EXPECT_EQ(chooser.SelectedCount(), 1);
  EXPECT_EQ(changes, 1);
  chooser.AddColsToGrid(false);
  auto* col = dynamic_cast<TMarluxGridDynamicDataCol*>(g->ColByTitle("Client name"));
  ASSERT_NE(col, nullptr);
  EXPECT_EQ(col->FieldDomain, "client.v_name");
  EXPECT_EQ(ColumnTexts(*g, col->ColIndex()), "Nour||Nour");

  // A row without a value for the reference shows no current values.
  chooser.RefreshData(2);
  EXPECT_EQ(f.GetCells(chooser.Col_FieldCurrVal->ColIndex(), name_row), "");
}

// The field grid's columns fill its width (the tick box keeping its own), and keep filling it
// when it is resized.
TEST_F(DynamicGridTest, TheFieldGridFitsItsColumnsToItsWidth) {
  auto g = FilledGrid("select Bill_ID as RowID, Client_ID from bill order by Bill_ID");
  Chooser chooser;
  chooser.SetDataGrid(g.get());
  TMarluxStringGrid& f = chooser.grdFields;
  f.ClientWidth = 650;
  ASSERT_TRUE(chooser.InitFrame(false));
  const int select = f.GetColWidths(chooser.Col_FieldSelect->ColIndex()),
            caption = f.GetColWidths(chooser.Col_FieldCaption->ColIndex()),
            value = f.GetColWidths(chooser.Col_FieldCurrVal->ColIndex());
  EXPECT_EQ(select, 40);  // the tick box keeps its width
  EXPECT_GT(caption, value);
  EXPECT_GE(select + caption + value, 640);
  EXPECT_TRUE(f.AutoSizeColsToWidth());  // a resize shares the new width the same way
}

TEST_F(DynamicGridTest, AGridWhoseRowsReferToNothingShowsNoTables) {
  auto g = FilledGrid("select bill_tid from bill");
  Chooser chooser;
  chooser.SetDataGrid(g.get());
  EXPECT_FALSE(chooser.InitFrame(false));
  EXPECT_TRUE(chooser.Nodes.empty());
}

}  // namespace
}  // namespace quenda::test
