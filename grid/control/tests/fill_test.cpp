#include <gtest/gtest.h>

#include <algorithm>

#include <boost/json.hpp>

#include "core/db/dataset.h"
#include "grid/control/calc_cols.h"
#include "grid/control/data_link.h"
#include "grid/control/grid_exception.h"
#include "grid/control/tests/grid_fixture.h"

namespace quenda {
namespace {

boost::json::object Result(const char* text) { return boost::json::parse(text).as_object(); }

// A report result: three fields, four columns (one not showable), two rows.
constexpr const char* kReport = R"({
  "datafields": [{"name": "code", "itype": 1}, {"name": "price", "itype": 3, "floattype": "ftCurrency"},
                 {"name": "hour", "itype": -1}, {"name": "misc"}, {"name": "odd", "itype": 3, "floattype": "ftNone"}],
  "columns": [{"text": "Secret", "datafield": "misc", "canshow": false, "minwidth": 40},
              {"text": "Code", "datafield": "code", "canshow": true, "HIDDEN": false, "minwidth": 0, "collevel": 2,
               "AdditionalData": "{\"SumCondtion\": \"\\\"price\\\" > 1\"}"},
              {"text": "Price", "datafield": "price", "canshow": true, "minwidth": 250, "IsDynamic": true},
              {"text": "Hour", "datafield": "hour", "canshow": true, "HIDDEN": true},
              {"text": "Odd", "datafield": "odd", "canshow": true},
              {"text": "Ghost", "datafield": "nothing", "canshow": true}],
  "DATA": [{"code": "A1", "price": 2.5, "hour": "10:30", "odd": 1}, {"code": "B2", "price": 7}]
})";

TEST(GridFillFromJson, ColumnsFromTheDefinitions) {
  TMarluxStringGrid g;
  boost::json::object report = Result(kReport);
  std::vector<TGridInitColsSource> init;
  g.OnAfterInitCols = [&](TMarluxStringGrid&, TGridInitColsSource s) { init.push_back(s); };
  g.InitFromSuperO(&report, true);
  std::vector<std::string> names;
  for (int c = 0; c < g.ColCount(); ++c) names.push_back(g.GetColName(c));
  // The row numbers come before the first showable column; a column without a field is left out.
  EXPECT_EQ(names, (std::vector<std::string>{"misc", "RowNum#", "code", "price", "hour", "odd"}));
  TMarluxGridCol* misc = g.ColByName("misc");
  EXPECT_TRUE(misc->Hidden());
  EXPECT_EQ(misc->DataType(), dtDefualt);  // no type code
  TMarluxGridCol* code = g.ColByName("code");
  EXPECT_EQ(code->Width(), 120);
  EXPECT_EQ(code->ColLevel, 2);
  EXPECT_EQ(code->SumCondtion(), "\"price\" > 1");
  TMarluxGridCol* price = g.ColByName("price");
  EXPECT_EQ(price->Width(), 90);
  EXPECT_EQ(price->OrginalWidth, 250);
  EXPECT_EQ(price->FloatType, ftCurrency);
  EXPECT_FALSE(price->AllowSave);
  TMarluxGridCol* hour = g.ColByName("hour");
  EXPECT_EQ(hour->DataType(), dtTime);
  EXPECT_FALSE(hour->Visible());
  EXPECT_FALSE(hour->Hidden());                        // started invisible, may be shown
  EXPECT_EQ(g.ColByName("odd")->FloatType, ftNormal);  // an unknown number kind counts as plain
  EXPECT_EQ(init, std::vector<TGridInitColsSource>{icsSuperO});

  // The same definitions again build nothing.
  code->SetWidth(33);
  g.InitFromSuperO(&report, true);
  EXPECT_EQ(code->Width(), 33);
  EXPECT_EQ(init.size(), 1u);

  // A view built on the columns is not rebuilt by the same definitions, even after the column
  // count moved in between; other definitions rebuild it.
  g.ResetReInitMode("GroupingModule");
  g.AddCol();
  ASSERT_TRUE(g.CheckReInitMode("GroupingModule"));
  g.InitAndFillSuperO(&report, true, false, false);
  EXPECT_FALSE(g.CheckReInitMode("GroupingModule"));
  boost::json::object other = Result(kReport);
  other["columns"].as_array().pop_back();
  g.InitAndFillSuperO(&other, true, false, false);
  EXPECT_TRUE(g.CheckReInitMode("GroupingModule"));

  for (auto [text, message] : {std::pair{R"({"columns": []})", "SuperO has no fields definition"},
                               std::pair{R"({"datafields": []})", "SuperO has no columns definition"}}) {
    boost::json::object bad = Result(text);
    try {
      g.InitFromSuperO(&bad, false);
      ADD_FAILURE() << message;
    } catch (const EStringGrid& e) {
      EXPECT_STREQ(e.what(), message);
    }
  }
  EXPECT_THROW(g.InitFromSuperO(nullptr, false), EStringGrid);
}

TEST(GridFillFromJson, RowsByColumnType) {
  TMarluxStringGrid g;
  boost::json::object report = Result(kReport);
  std::vector<int> progress;
  g.OnFillSuperOProgress = [&](TMarluxStringGrid&, const boost::json::array&, const boost::json::value&, int,
                               int percent) { progress.push_back(percent); };
  int filled = 0;
  g.OnFillSuperObject = [&](TMarluxStringGrid&, const boost::json::object&, TMarluxGridRow*) { ++filled; };
  g.InitAndFillSuperO(&report, false, false, false);
  int code = g.GetColIndex("code"), price = g.GetColIndex("price"), hour = g.GetColIndex("hour");
  EXPECT_EQ(g.DataRowsCount(), 2);
  EXPECT_EQ(g.GetCells(code, 1), "A1");
  EXPECT_DOUBLE_EQ(g.GetFloatCell(price, 1), 2.5);
  EXPECT_DOUBLE_EQ(g.GetFloatCell(price, 2), 7);
  EXPECT_EQ(g.GetCells(hour, 1), "10:30");
  EXPECT_EQ(progress, (std::vector<int>{50, 100}));
  EXPECT_EQ(filled, 2);
  EXPECT_FALSE(g.IsUpdateing());
  EXPECT_FALSE(g.ShowPleaseWaitOverlay());

  boost::json::object more = Result(R"({"DATA": [{"code": "C3"}]})");
  g.FillFromSuperO(&more, true, false);  // appended after the rows there
  EXPECT_EQ(g.DataRowsCount(), 3);
  EXPECT_EQ(g.GetCells(code, 3), "C3");
  g.FillFromSuperO(&more, false, false);  // one element fills the one row a clear leaves
  EXPECT_EQ(g.RowCount(), 2);
  EXPECT_EQ(g.GetCells(code, 1), "C3");
}

TEST(GridFillFromDataSet, TypesIdsAndEvents) {
  TClientDataSet ds;
  ds.CreateDataSet({{"RowID", TFieldType::Integer, "", 0, false},
                    {"name", TFieldType::String, "Name"},
                    {"qty", TFieldType::Integer},
                    {"price", TFieldType::Float},
                    {"at", TFieldType::DateTime},
                    {"hidden", TFieldType::String, "", 0, false}});
  ds.AppendRecord(
      {Variant(11), Variant("pen"), Variant(3), Variant(1.25), Variant(TDateTime::FromDate(2024, 3, 7).Value() + 0.5)});
  ds.AppendRecord({Variant(12), Variant("ink"), Variant(), Variant(2.0), Variant()});
  TMarluxStringGrid g;
  EXPECT_THROW(
      {
        TClientDataSet closed;
        g.InitFromDataTable(closed, false);
      },
      EStringGrid);
  int rows_filled = 0;
  g.OnFillDataTable = [&](TMarluxStringGrid&, TDataSet*, TMarluxGridRow*) { ++rows_filled; };
  g.InitAndFillDataTable(ds, true, false, false, false);
  std::vector<std::string> names;
  for (int c = 0; c < g.ColCount(); ++c) names.push_back(g.GetColName(c));
  EXPECT_EQ(names, (std::vector<std::string>{"RowNum#", "name", "qty", "price", "at"}));
  EXPECT_EQ(g.ColByName("name")->Title(), "Name");
  int at = g.GetColIndex("at");
  EXPECT_EQ(g.GetColObject(at)->DataType(), dtDate);  // an untyped column takes its field's kind
  EXPECT_EQ(g.GetCells(at, 1), "07/03/2024");         // the time of day dropped
  EXPECT_EQ(g.GetCells(at, 2), "");                   // no date: empty, not 1899
  EXPECT_EQ(g.GetCells(g.GetColIndex("qty"), 2), "0");
  EXPECT_EQ(g.GetRowObject(1)->ID, 11);
  EXPECT_EQ(g.GetRowObject(2)->VisibleNum, 2);
  EXPECT_EQ(rows_filled, 2);

  // A closed data set raises before the grid is touched.
  TClientDataSet closed;
  try {
    g.FillFromDataTable(closed);
    FAIL();
  } catch (const EStringGrid& e) {
    EXPECT_STREQ(e.what(), "Can not fill grid from closed dataset");
  }
  EXPECT_EQ(g.GetCells(g.GetColIndex("name"), 1), "pen");
}

// A column nobody watches takes the field's text by a short way; one with a change handler
// goes through the write protocol. Both must show the same cells.
TEST(GridFillFromDataSet, TheRowKeysOfAQueryAreHiddenColumns) {
  TClientDataSet ds;
  ds.CreateDataSet({{"RowID", TFieldType::Integer}, {"RefID", TFieldType::Integer}, {"name", TFieldType::String}});
  ds.AppendRecord({Variant(11), Variant(2), Variant("pen")});
  TMarluxStringGrid g;
  g.InitAndFillDataTable(ds, true, false, false, false);
  EXPECT_TRUE(g.ColByName("RowID")->Hidden());
  EXPECT_TRUE(g.ColByName("RefID")->Hidden());
  EXPECT_FALSE(g.ColByName("name")->Hidden());
}

TEST(GridFillFromDataSet, ShortWayAndWriteProtocolShowTheSameCells) {
  TClientDataSet ds;
  ds.CreateDataSet({{"name", TFieldType::String},
                    {"qty", TFieldType::Integer},
                    {"price", TFieldType::Float},
                    {"day", TFieldType::Date}});
  const double day = TDateTime::FromDate(2024, 2, 29).Value();
  ds.AppendRecord({Variant("pen"), Variant(-42), Variant(-3.25), Variant(day)});
  ds.AppendRecord({Variant(), Variant(), Variant(), Variant()});
  ds.AppendRecord({Variant(""), Variant(int64_t{1} << 40), Variant(0.00001), Variant(day + 0.75)});
  ds.AppendRecord({Variant("a long text that does not fit a short string"), Variant(0), Variant(2.5), Variant(day)});
  ds.AppendRecord({Variant("x"), Variant(2147483647), Variant(1234567890123456789.5), Variant(day)});
  TMarluxStringGrid plain, watched;
  watched.OnChangeCell = [](int, int, const std::string&, std::string&) {};
  for (TMarluxStringGrid* g : {&plain, &watched}) {
    g->InitFromDataTable(ds, false);
    g->FillFromDataTable(ds);
  }
  ASSERT_EQ(plain.DataRowsCount(), 5);
  for (int r = 1; r <= 5; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(plain.GetCells(c, r), watched.GetCells(c, r)) << c << "," << r;
  EXPECT_EQ(plain.GetCells(3, 1), "29/02/2024");
  EXPECT_EQ(plain.GetCells(2, 1), "-3.25");

  // A row whose cell was written since is filled again through the protocol: the change shows.
  std::vector<std::string> changes;
  plain.SetCells(0, 1, "typed");
  plain.OnChangeCell = [&](int c, int r, const std::string&, std::string& v) {
    changes.push_back(std::to_string(c) + "," + std::to_string(r) + "=" + v);
  };
  ds.First();
  plain.FillRowFromDataTable(ds, 1);
  EXPECT_EQ(plain.GetCells(0, 1), "pen");
  EXPECT_NE(std::find(changes.begin(), changes.end(), "0,1=pen"), changes.end());

  // Rows of a class of the program's own are made, filled and freed like the grid's own.
  TMarluxStringGrid custom;
  int made = 0;
  custom.DefualtRowClass = [&](TMarluxStringGrid* o, int r) {
    ++made;
    return std::make_unique<TMarluxGridRow>(o, r);
  };
  custom.InitFromDataTable(ds, false);
  custom.FillFromDataTable(ds);
  EXPECT_GE(made, 5);
  EXPECT_EQ(custom.GetCells(0, 4), "a long text that does not fit a short string");
  custom.ClearData(2, false);
}

TEST(GridFillFromDataSet, ThroughADataLinkTheGridReadsTheFields) {
  TClientDataSet ds;
  ds.CreateDataSet({{"name", TFieldType::String}, {"n", TFieldType::Integer}});
  for (int i = 1; i <= 50; ++i) ds.AppendRecord({Variant("item" + std::to_string(i)), Variant(i)});
  TMarluxStringGrid g;
  g.InitFromDataTable(ds, false);
  g.AddExperCol("twice", "Twice", "\"n\" * 2");
  g.FillFromDataTable(ds, false, false, true);
  ASSERT_TRUE(g.IsDataLink());
  EXPECT_EQ(g.DataRowsCount(), 50);
  EXPECT_EQ(g.GetCells(0, 50), "item50");
  EXPECT_EQ(g.GetCells(1, 7), "7");
  EXPECT_EQ(g.GetCells(0, 3), "item3");  // back up: the cursor follows the rows read
  g.SetCells(0, 3, "written");           // writes go to the store; the field still shows
  EXPECT_EQ(g.GetCells(0, 3), "item3");
  // Sorting keeps each row with its record.
  g.SetSortedCol(g.GetColObject(1));
  g.GetColObject(1)->SortMode = smDescending;
  g.DoSort(stNormalSort);
  EXPECT_EQ(g.GetCells(0, 1), "item50");
  EXPECT_EQ(g.DataLink()->FieldCount(), 2);
  EXPECT_FALSE(g.DataLink()->GetFields(5).has_value());
}

}  // namespace
}  // namespace quenda
