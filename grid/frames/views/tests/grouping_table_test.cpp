/*
 * Tests the grouping logic without a form, on a data grid and a separate grouping grid. Each field
 * object names a data column and says whether it groups rows or is summarised. BuildColumns lays
 * out the grouping grid from the fields, then Fill makes one row per distinct key and works out
 * the summaries. The rest covers the menu entries that change a field, the merging of saved
 * settings and the quoting of joined texts.
 */
#include <boost/json.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "grid/frames/views/grouping_table.h"
#include "grid/frames/views/tests/views_fixture.h"

namespace quenda {
namespace {

using views_test::FillGrid;

class GroupingTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    views_test::UseCalendarDates();
    GroupingTable::SetUpGroupingGrid(grouping_);
    FillGrid(data_,
             {{"city", "City", dtString}, {"day", "Day", dtDate}, {"amount", "Amount", dtFloat}, {"note", "Note", dtString}},
             {{"Cairo", "03/05/2023", "3", "a"},
              {"Cairo", "20/05/2023", "1", "a"},
              {"", "07/05/2023", "9", "z"},
              {"Cairo", "21/05/2023", "2", "b"},
              {"Giza", "01/06/2023", "5", "x y"}});
    for (const char* name : {"city", "day", "amount", "note"}) {
      // Fields are held by pointer, so the raw pointers handed out by Fields() stay valid when the
      // vector grows. Their order follows the columns: 0 city, 1 day, 2 amount, 3 note.
      auto f = std::make_unique<TGroupingField>();
      f->FGrid = &data_;
      f->FColName = name;
      fields_.push_back(std::move(f));
    }
  }
  std::vector<TGroupingField*> Fields() {
    std::vector<TGroupingField*> out;
    for (auto& f : fields_) out.push_back(f.get());
    return out;
  }
  TGroupingField& F(int i) { return *fields_[static_cast<size_t>(i)]; }
  // Has to be called before Build, which reads the field settings to lay out the columns.
  void Group(int i, TMarluxGridGroupingType t) {
    F(i).GroupFieldType = gftGroupField;
    F(i).GroupType = t;
  }
  // The columns must exist before Fill can write into them. A failed assertion leaves only this
  // helper, not the test that called it.
  void Build() {
    bool no_data = false;
    ASSERT_TRUE(GroupingTable::BuildColumns(data_, grouping_, Fields(), no_data));
    GroupingTable::Fill(data_, grouping_, Fields());
  }
  // Group rows counted from the first data row (column-group titles take a header row).
  std::string Cell(TMarluxGridCol* c, int r) { return grouping_.GetCells(c->ColIndex(), G(r)); }
  // Group rows count from 1, so G(1) is the first data row, and G(4) equals the row count when
  // there are three groups.
  int G(int r) const { return grouping_.FirstDataRow() + r - 1; }

  TMarluxStringGrid data_, grouping_;
  std::vector<std::unique_ptr<TGroupingField>> fields_;
};

TEST_F(GroupingTableTest, KeysJoinTheGroupFieldsAndDropEmptyParts) {
  Group(0, gtText);
  Group(1, gtMonthly);
  EXPECT_EQ(GroupingTable::GroupKey(data_, 1, Fields()), "Cairo - 2023-5");
  // Row 3 has no city, so its key is the month alone, without a leading separator. It therefore
  // forms a group apart from Cairo's May rows.
  EXPECT_EQ(GroupingTable::GroupKey(data_, 3, Fields()), "2023-5");
  Build();
  // Cairo May, May without a city, Giza June
  ASSERT_EQ(grouping_.RowCount(), G(4));
  EXPECT_EQ(dynamic_cast<TGroupRow*>(grouping_.GetRowObject(G(1)))->GroupStr, "Cairo - 2023-5");
  EXPECT_EQ(Cell(F(0).GroupCol, 1), "Cairo");
  EXPECT_EQ(grouping_.GetDateCell(F(1).GroupFromCol->ColIndex(), G(1)), TDateTime::FromDate(2023, 5, 1));
  // A monthly group spans the whole calendar month, not just the dates found: the rows run from 3
  // to 21 May, the range from 1 to 31 May.
  EXPECT_EQ(grouping_.GetDateCell(F(1).GroupToCol->ColIndex(), G(1)), TDateTime::FromDate(2023, 5, 31));
}

TEST_F(GroupingTableTest, SummariesOfTextNumberAndDateFields) {
  Group(0, gtText);
  Build();
  // Cairo's rows: amounts 3, 1, 2 and notes a, a, b
  EXPECT_EQ(Cell(F(2).ColValFirst, 1), "3");
  EXPECT_EQ(Cell(F(2).ColValLast, 1), "2");
  EXPECT_EQ(Cell(F(2).ColValMax, 1), "3");
  EXPECT_EQ(Cell(F(2).ColValMin, 1), "1");
  EXPECT_EQ(Cell(F(2).ColValSum, 1), "6");
  EXPECT_EQ(Cell(F(2).ColValAvg, 1), "2");
  // A number field counts its rows, here three. The note's count below is 2, because its texts a,
  // a, b are counted and joined once each.
  EXPECT_EQ(Cell(F(2).ColValCount, 1), "3");
  EXPECT_EQ(Cell(F(3).ColValFirst, 1), "a");
  EXPECT_EQ(Cell(F(3).ColValLast, 1), "b");
  EXPECT_EQ(Cell(F(3).ColValCount, 1), "2");
  EXPECT_EQ(Cell(F(3).ColValConcat, 1), "a,b");
  EXPECT_EQ(grouping_.GetDateCell(F(1).ColValMin->ColIndex(), G(1)), TDateTime::FromDate(2023, 5, 3));
  // The dates are 3, 20 and 21 May; the row of 7 May has no city and belongs to another group.
  EXPECT_EQ(grouping_.GetDateCell(F(1).ColValMax->ColIndex(), G(1)), TDateTime::FromDate(2023, 5, 21));
  // a group whose only text holds a blank shows it quoted
  EXPECT_EQ(Cell(F(0).GroupCol, 3), "Giza");
  EXPECT_EQ(Cell(F(3).ColValConcat, 3), "\"x y\"");
  // summaries not asked for stay hidden
  EXPECT_TRUE(F(2).ColValSum->Hidden());
}

TEST_F(GroupingTableTest, HiddenRowsTakeNoPartAndTheGridKeepsThreeRows) {
  Group(0, gtText);
  // Only row 2 stays visible, so Cairo's sum is its 1 and not 6, and the groups of the hidden rows
  // do not appear.
  for (int r = 1; r <= 5; ++r)
    if (r != 2) data_.SetRowVisible(r, false);
  Build();
  // one group; the grid is never cut below three rows
  EXPECT_EQ(grouping_.RowCount(), std::max(G(2), 3));
  EXPECT_EQ(Cell(F(2).ColValSum, 1), "1");
}

TEST_F(GroupingTableTest, NoGroupFieldOrNoDataBuildsNothing) {
  // Starts as true to show that the call resets it. The flag tells the two refusals apart: false
  // means no field groups, true means the grid has no rows.
  bool no_data = true;
  EXPECT_FALSE(GroupingTable::BuildColumns(data_, grouping_, Fields(), no_data));
  EXPECT_FALSE(no_data);
  TMarluxStringGrid empty;
  FillGrid(empty, {{"city", "City", dtString}}, {});
  Group(0, gtText);
  EXPECT_FALSE(GroupingTable::BuildColumns(empty, grouping_, Fields(), no_data));
  EXPECT_TRUE(no_data);
}

TEST_F(GroupingTableTest, MenuEntriesFollowTheTypeAndToggleSummaries) {
  TGroupingField& amount = F(2);
  // Asks for the entries afresh on each call, so Checked shows the field's present state.
  // Separators are skipped, as they carry no choice.
  auto find = [&](TMarluxGridGroupingShowType st, TMarluxGridGroupingType gt) {
    for (const TGroupingMenuEntry& e : GroupingTable::MenuEntries(amount))
      if (!e.Separator && e.ShowType == st && e.GroupType == gt) return e;
    ADD_FAILURE() << "no entry";
    return TGroupingMenuEntry{};
  };
  // a number field offers grouping by number and seven summaries, no reset while unused
  const auto entries = GroupingTable::MenuEntries(amount);
  EXPECT_EQ(entries.size(), 1u + 1 + 7);
  // The result says whether the groups must be filled again. Showing or hiding a summary needs no
  // refill, and choosing the same entry twice brings the field back to where it was.
  EXPECT_FALSE(GroupingTable::ApplyMenuEntry(amount, find(gstSum, gtNone)));
  EXPECT_TRUE(amount.GroupShowTypes.Contains(gstSum));
  EXPECT_TRUE(find(gstSum, gtNone).Checked);
  EXPECT_FALSE(GroupingTable::ApplyMenuEntry(amount, find(gstSum, gtNone)));
  EXPECT_FALSE(amount.GroupShowTypes.Contains(gstSum));
  // becoming a group field refills; choosing the ticked group item again does not
  EXPECT_TRUE(GroupingTable::ApplyMenuEntry(amount, find(gstNone, gtNumeric)));
  EXPECT_FALSE(GroupingTable::ApplyMenuEntry(amount, find(gstNone, gtNumeric)));
  EXPECT_EQ(amount.GroupFieldType, gftGroupField);
  // Now that the field is in use, a further entry leads the menu, ahead of the grouping choice.
  EXPECT_EQ(GroupingTable::MenuEntries(amount).front().CaptionTerm, 4396);
}

TEST_F(GroupingTableTest, SavedFieldsMergeAndDropGoneColumns) {
  F(2).GroupFieldType = gftDataField;
  F(2).GroupShowTypes.Include(gstSum);
  const std::string saved =
      R"([{"FieldName":"gone","GroupFieldType":1},{"FieldName":"amount","GroupFieldType":0},{"FieldName":"other"}])";
  const boost::json::array arr = GroupingTable::MergeFieldsJSON(saved, data_, Fields());
  // One element for each present field, in field order. The saved gone and other match no column
  // and are dropped.
  ASSERT_EQ(arr.size(), 4u);
  EXPECT_EQ(arr[2].at("FieldName").as_string(), "amount");
  // The saved element for amount has no show types, so this bit comes from the field itself.
  EXPECT_EQ(arr[2].at("GroupShowTypes").as_int64(), 1 << gstSum);
  // loading takes only the field's own element
  TGroupingField copy;
  copy.FGrid = &data_;
  copy.FColName = "amount";
  // Handing over all four elements is harmless, since a field takes only the one with its own
  // name.
  for (const auto& e : arr) copy.LoadFromJSON(e.as_object());
  EXPECT_EQ(copy.GroupFieldType, gftDataField);
  EXPECT_TRUE(copy.GroupShowTypes.Contains(gstSum));
}

TEST(GroupingDelimitedText, QuotesItemsWithBlanksCommasAndQuotes) {
  const std::vector<std::string> items = {"a", "x y", "c,d", "say \"hi\""};
  const std::string text = GroupingTable::JoinDelimited(items);
  // An item with a blank, a comma or a quote is put in quotes, and a quote inside it is doubled.
  // Splitting undoes both, so the items come back unchanged.
  EXPECT_EQ(text, R"(a,"x y","c,d","say ""hi""")");
  EXPECT_EQ(GroupingTable::SplitDelimited(text), items);
}

}  // namespace
}  // namespace quenda
