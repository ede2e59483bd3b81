// Custom fields in grids: column types, one column per field (pick lists and references
// included), and grid rows read, written, loaded, saved and checked through the fields.
#include <string>

#include "core/db/query.h"
#include "grid/control/grid_cell.h"
#include "grid/control/grid_col.h"
#include "grid/control/string_grid.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "masterdata/custom_fields/custom_fields_grid.h"
#include "masterdata/tests/custom_fields_fixture.h"

namespace quenda::test {
namespace {

// Types 4, 8 and 42 expect dtDefualt, the same value passed as the second argument, so these rows
// cannot tell a returned fallback from a fixed result. The unlisted type 42 is expected to build
// an integer field, as 4 and 8 do.
TEST(CustomFieldTypes, GridAndDataBuilderTypesByFieldType) {
  using B = TMarluxDataBuliderSQL;
  const struct {
    int type;
    TColDataType grid;
    B::TFieldType builder;
  } cases[] = {{0, dtInteger, B::ftIntegerField},       {1, dtString, B::ftStringField},
               {2, dtDate, B::ftDateField},             {3, dtTime, B::ftTimeField},
               {4, dtDefualt, B::ftIntegerField},       {5, dtMultiSelection, B::ftStringField},
               {6, dtPickList, B::ftStringField},       {7, dtFloat, B::ftFloatField},
               {8, dtDefualt, B::ftIntegerField},       {42, dtDefualt, B::ftIntegerField}};
  for (const auto& c : cases) {
    TCustomField f;
    f.FieldType = c.type;
    EXPECT_EQ(CustomFieldGridDataType(c.type, dtDefualt), c.grid) << c.type;
    EXPECT_EQ(f.MarluxFieldType(), c.builder) << c.type;
  }
}

// Sets up four fields on card 16 and one asset to read them from. The tests address fields by
// position: columns 21 to 24 become indexes 0 to 3, so a definition added in between shifts them
// all.
class CustomFieldsGridTest : public CustomFieldsDbTest {
 protected:
  void SetUp() override {
    // The base step comes first: it opens the connection that Define uses and empties
    // custom_fields, which would otherwise wipe these definitions.
    CustomFieldsDbTest::SetUp();
    Define({.card = 16, .n = 21, .type = 1, .name = "note", .required = true});
    // Choices are stored with an apostrophe between them, while the grid's pick list gives them
    // back with commas: small'big becomes small,big.
    Define({.card = 16, .n = 22, .type = 6, .name = "size", .choices = "small'big"});
    Define({.card = 16, .n = 23, .type = 5, .name = "colours", .choices = "red'green'blue"});
    // The tag comes from the catalogue instead of a constant, because it is what ties a reference
    // field to the table it points to.
    Define({.card = 16, .n = 24, .type = 8, .name = "owner",
            .tag = Catalogue().GetTableByName("client")->DefSearchUniqueID()});
    // The base setup clears definitions but no card rows, so an asset 71 left by an earlier test
    // has to go before the fixed key is inserted again.
    Exec("delete from assets where Ass_Id=71");
    Exec("insert into assets (Ass_Id, CustomField_21, CustomField_22, CustomField_23, CustomField_24) "
         "values (71,'kept','big','red,blue',41)");
  }
  // The card's fields with their columns in `grid`.
  void Bind(TCustomFields& fields, TMarluxStringGrid& grid, int after = -1) {
    // With after = 1 the new columns start at position 2, behind columns 0 and 1.
    fields.GetCustomFieldForCard(*session, 16, &grid, -1, false, "-", after);
    // A failed ASSERT leaves only this helper, not the test that called it, so the caller still
    // runs on.
    ASSERT_EQ(fields.Count(), 4);
  }
};

TEST_F(CustomFieldsGridTest, EveryFieldGetsAColumnOfItsKindBoundToIt) {
  TMarluxStringGrid grid;
  // Starting from no columns makes the count below consist of field columns alone.
  grid.SetColCount(0);
  TCustomFields fields;
  Bind(fields, grid);
  ASSERT_EQ(grid.ColCount(), 4);
  // A field's column is looked up by its QueryFieldCaption; the reference field is looked up by
  // QueryCardFieldCaption instead.
  TMarluxGridCol* size = grid.ColByName(fields[1].QueryFieldCaption);
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(size->DataType(), dtPickList);
  EXPECT_EQ(size->Title(), "size");
  EXPECT_EQ(size->PickList().CommaText(), "small,big");
  EXPECT_TRUE(size->GetMultiSelectionAsString);
  EXPECT_EQ(grid.ColByName(fields[2].QueryFieldCaption)->DataType(), dtMultiSelection);
  EXPECT_NE(grid.ColByName(fields[3].QueryCardFieldCaption), nullptr);  // the reference shows the name
  for (int i = 0; i < fields.Count(); ++i) {
    // The link must work both ways: the field knows its column, and the column leads back to the
    // field's index.
    EXPECT_EQ(fields.GetFieldIndex(fields[i].ColObj), i);
    EXPECT_TRUE(fields.CheckIfGridColExists(fields[i].ColObj));
  }
  EXPECT_FALSE(fields.CheckIfGridColExists(nullptr));
  // The usual width -1 gives each column its type's width, shown, the reference column too.
  for (int c = 0; c < grid.ColCount(); ++c) {
    EXPECT_TRUE(grid.GetColObject(c)->Visible()) << grid.GetColObject(c)->Name();
    EXPECT_GT(grid.GetColWidths(c), 0) << grid.GetColObject(c)->Name();
  }

  TMarluxStringGrid after;  // after the grid's own columns, the choices land on the new column
  after.SetColCount(0);
  after.AddCol("code");
  after.AddCol("name");
  TCustomFields more;
  Bind(more, after, 1);
  // Two own columns plus four fields make six.
  ASSERT_EQ(after.ColCount(), 6);
  // Behind column 1 the first field lands at 2 and the second, the pick list, at 3. A choice list
  // filled by field index instead of column index would end up on column 1.
  EXPECT_EQ(after.GetColObject(3)->Name(), more[1].QueryFieldCaption);
  EXPECT_EQ(after.GetColObject(3)->PickList().CommaText(), "small,big");
  EXPECT_EQ(after.GetColObject(1)->Name(), "name");
}

TEST_F(CustomFieldsGridTest, RowsGoBetweenGridValuesAndRecords) {
  TMarluxStringGrid grid;
  TCustomFields fields;
  Bind(fields, grid);
  const int row = grid.AddRow();
  // Reads asset 71 from the database into the row; the next call takes the values from the grid,
  // not from the record.
  fields.SetCustomFieldForSgRow(*session, &grid, 71, row);
  TCustomFieldsVal values(&fields);
  fields.FillCustomFieldsArrayFrmGrid(*session, &grid, row, values);
  EXPECT_EQ(values[0].Value, "kept");
  EXPECT_EQ(values[1].Value, "big");
  // Several chosen values are kept with commas in the record, unlike the apostrophes in the
  // definition's choices.
  EXPECT_EQ(values[2].Value, "red,blue");
  EXPECT_EQ(values[3].Value, "41");  // the reference's id, not its name

  values[0].Value = "new note";
  // A reference carries an id and a display text. The cell shows the text, yet reading the row
  // back must give 42 again, or Compare and the save below would fail.
  values[3].SetValues("42", "Client 42");
  const int second = grid.AddRow();
  fields.FillGridFrmCustomFieldsArray(*session, &grid, second, values);
  EXPECT_EQ(grid.GetCells(fields[3].ColObj->ColIndex(), second), "Client 42");
  TCustomFieldsVal back(&fields);
  fields.FillCustomFieldsArrayFrmGrid(*session, &grid, second, back);
  EXPECT_TRUE(back.Compare(values));

  // The second row is saved over the asset the first row was read from, so 'kept' and 41 must be
  // replaced.
  fields.SaveRecord(*session, 71, &grid, second);
  EXPECT_EQ(Text("select concat(CustomField_21,'|',CustomField_24) from assets where Ass_Id=71"), "new note|42");
  EXPECT_EQ(fields.GetColsSaveSqlString(*session, &grid, second, false, true, false, ",", false).find("new note") !=
                std::string::npos,
            true);

  TQuery q(&db());
  // The plain select returns the columns under their bare names, without the table-prefixed
  // aliases.
  q.SQL().Add("select * from assets where Ass_Id=71");
  q.Open();
  const int third = grid.AddRow();
  fields.FillGridCustomFieldsFrmQry(*session, &grid, third, q, false);
  EXPECT_EQ(grid.GetCells(fields[0].ColObj->ColIndex(), third), "new note");
}

TEST_F(CustomFieldsGridTest, NumberFieldsTakeTheNegativeNumbersUsersType) {
  // These two follow the four from SetUp, so they take indexes 4 and 5 and the count becomes six.
  Define({.card = 16, .n = 25, .type = 7, .name = "adjustment"});
  Define({.card = 16, .n = 26, .type = 0, .name = "days"});
  TMarluxStringGrid grid;
  grid.SetColCount(0);
  TCustomFields fields;
  fields.GetCustomFieldForCard(*session, 16, &grid, -1, false, "-", -1);
  ASSERT_EQ(fields.Count(), 6);
  const int row = grid.AddRow();
  for (const auto& [field, text] : {std::pair{4, "-12.5"}, {5, "-3"}}) {
    // The cell is compared with the constant text and not with this copy, so a change made to the
    // copy during ChangeCell cannot hide a lost minus sign.
    std::string typed = text;
    grid.ChangeCell(fields[field].ColObj->ColIndex(), row, true, typed);
    EXPECT_EQ(grid.GetCells(fields[field].ColObj->ColIndex(), row), text);
  }
}

TEST_F(CustomFieldsGridTest, GridRowsAreCheckedLikeRecords) {
  TMarluxStringGrid grid;
  TCustomFields fields;
  Bind(fields, grid);
  const int row = grid.AddRow();
  // The row is new and its cells are empty, so the required field "note" at index 0 fails; filling
  // that one cell is enough to pass.
  EXPECT_EQ(ErrCodeOf([&] { fields.CheckGridCustomFieldsData(*session, &grid, row, 0); }), 1410);  // required
  grid.SetCells(fields[0].ColObj->ColIndex(), row, "given");
  EXPECT_TRUE(fields.CheckGridCustomFieldsData(*session, &grid, row, 0));

  TCustomFields none;  // a card without fields: no columns, nothing to check or write
  TMarluxStringGrid empty;
  empty.SetColCount(0);
  none.GetCustomFieldForCard(*session, 14, &empty);
  EXPECT_EQ(empty.ColCount(), 0);
  // The grid has no columns and no row was added, so row 0 must be accepted without reading a
  // cell.
  EXPECT_TRUE(none.CheckGridCustomFieldsData(*session, &empty, 0, 0));
  EXPECT_EQ(none.GetColsSaveSqlString(*session, &empty, 0, true, true, false, ",", false), "");
}

}  // namespace
}  // namespace quenda::test
