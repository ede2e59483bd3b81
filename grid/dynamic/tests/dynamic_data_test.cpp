// Dynamic data against the suite's catalogue on a company database: reference values learnt
// from fills, the upload of the rows' values, dynamic-data columns and their shared queries.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "grid/dynamic/tests/dynamic_fixture.h"

namespace quenda::test {
namespace {

using Procs = TMG_DynamicDataProcs;

// bill 1 and 3 belong to client 7 ("Nour"); bill 2's client is read as NULL.
constexpr const char* kBills =
    "select Bill_ID as RowID, bill_tid, if(Bill_ID = 2, NULL, Client_ID) as Client_ID from bill order by Bill_ID";

// This is the program-wide object and not a copy, so whatever a test adds to it is still there for
// the tests that follow.
TMG_DynamicData::TReferance& ClientRef() { return *TMG_DynamicData::Global().GetRefByName("Acc_client"); }

// An action of the program-wide client reference for one test.
struct ScopedClientAction {
  explicit ScopedClientAction(TMG_DynamicData::TOnAction OnAction) {
    ClientRef().NewAction("actOpenClient", "Open client", std::move(OnAction), nullptr, true, 3);
  }
  // The action has to go with the test: the reference lives on, and the callback may capture the
  // test's local variables by reference.
  ~ScopedClientAction() {
    std::erase_if(ClientRef().Actions, [](const auto& a) { return a->Name == "actOpenClient"; });
  }
};

TEST_F(DynamicGridTest, ADataSetFillLearnsTheRowsReferencesNullsIncluded) {
  auto g = std::make_unique<TMarluxStringGrid>(nullptr, "DynGrid");
  g->MyConnection = &DB();
  // A reference of the grid's own comes after the program-wide ones; "v_" names match bare ones.
  TMG_DynamicData::TReferance& own = Procs::GridDynamicData(*g).NewReferance("Own_bill", "", {"v_Own_ID"});
  EXPECT_EQ(TGridAllRefs::GetItems(*g, TGridAllRefs::Count(*g) - 1), &own);
  // Position 7 is just behind "select ", so Own_ID becomes the first column. It is found although
  // the reference names its field "v_Own_ID", and bill 3 gives 3 * 10 = 30.
  Fill(*g, std::string(kBills).replace(7, 0, "Bill_ID * 10 as Own_ID, "));
  EXPECT_EQ(RowReferances(*g->GetRowObject(3)).GetRefValue("own_bill"), 30);
  const auto& used = Procs::GetDataProcs(*g).UsedReferances();
  ASSERT_NE(std::find(used.begin(), used.end(), &ClientRef()), used.end());
  EXPECT_EQ(RowReferances(*g->GetRowObject(1)).GetRefValue("ACC_CLIENT"), 7);
  // The NULL client of bill 2 reads as 0.
  EXPECT_EQ(RowReferances(*g->GetRowObject(2)).GetRefValue("Acc_client"), 0);
  // The 0 from the NULL is among the unique values, while 7, held by two rows, is listed once.
  EXPECT_EQ(ClientRef().UniqueValuesStrList(), "0,7");
}

TEST_F(DynamicGridTest, TwoThousandFiveHundredRowsAreUploadedInThreeInserts) {
  auto g = std::make_unique<TMarluxStringGrid>(nullptr, "Big");
  g->MyConnection = &DB();
  // Row 0 is the header, so 2501 rows leave 2500 rows of data.
  g->SetRowCount(2501);
  Procs& p = Procs::GetDataProcs(*g);
  // No fill runs here to learn the reference, so it is marked as used by hand.
  p.AddUsed(&ClientRef());
  for (int r = 1; r <= 2500; ++r) RowReferances(*g->GetRowObject(r)).AddOrSetVal(&ClientRef(), r * 2, "");

  const auto statements = Procs::UploadStatements(*g, "Grid_Big_Refers");
  // One statement creates the table and three insert the rows: 1000, 1000 and 500.
  ASSERT_EQ(statements.size(), 4u);
  EXPECT_NE(statements[0].find("Acc_client INT(11) DEFAULT 0"), std::string::npos) << statements[0];
  const std::pair<const char*, const char*> chunks[] = {{"(1,2)", "(1000,2000)"}, {"(1001,2002)", "(2000,4000)"},
                                                        {"(2001,4002)", "(2500,5000)"}};
  for (size_t i = 0; i < 3; ++i) {
    const std::string& s = statements[i + 1];
    EXPECT_EQ(s.rfind("insert into Grid_Big_Refers values ", 0), 0u);
    // The line break in front and the comma behind pin this tuple as a full line of the right
    // insert; the next check wants the last tuple to end the statement, with nothing after it.
    EXPECT_NE(s.find(std::string("\n") + chunks[i].first + ",\n"), std::string::npos) << i;
    EXPECT_EQ(s.substr(s.size() - std::string(chunks[i].second).size()), chunks[i].second) << i;
  }

  std::string table;
  ASSERT_TRUE(Procs::UploadReferancesToDatabase(*g, nullptr, table));
  EXPECT_EQ(table, "Grid_Big_Refers");
  TQuery q(&DB());
  q.SQL().SetText("select count(*), sum(Acc_client) from Grid_Big_Refers");
  q.Open();
  EXPECT_EQ(q.Fields(0).AsInteger(), 2500);
  // The values are 2, 4 and so on up to 5000, and their sum is 2 * (2500 * 2501 / 2) = 2500 *
  // 2501.
  EXPECT_EQ(q.Fields(1).AsLargeInt(), 2500LL * 2501);
  // The upload leaves the table in place, so the caller has to drop it.
  Procs::DestroyReferanceTempTable(*g, nullptr, table);
}

TEST_F(DynamicGridTest, NamesThatAreNoPlainIdentifiersNeverReachSql) {
  // The table is named after the grid, as in "Grid_Big_Refers", so a grid name with other
  // characters has to stop the upload with an exception.
  auto g = std::make_unique<TMarluxStringGrid>(nullptr, "x; drop table bill");
  g->MyConnection = &DB();
  Procs::GetDataProcs(*g).AddUsed(&ClientRef());
  std::string table;
  EXPECT_THROW(Procs::UploadReferancesToDatabase(*g, nullptr, table), std::runtime_error);
  // The name is plain here, but neither the grid nor the call supplies a connection.
  auto bare = std::make_unique<TMarluxStringGrid>(nullptr, "NoConn");
  EXPECT_THROW(Procs::UploadReferancesToDatabase(*bare, nullptr, table), std::runtime_error);
}

TEST_F(DynamicGridTest, DynamicColumnsShowTheReferencedRecordsFields) {
  auto g = FilledGrid(kBills);
  ASSERT_TRUE(Procs::AddDynamicColsToGrid(*g, "client", "", "client", "Acc_client", {"v_name", "ClientTitle"},
                                          {"Name", "Title"}, false));
  TMarluxGridCol* name = g->ColByTitle("Name");
  ASSERT_NE(name, nullptr);
  auto* col = dynamic_cast<TMarluxGridDynamicDataCol*>(name);
  ASSERT_NE(col, nullptr);
  // The domain is the path handed in, "client", with a dot and the field name added.
  EXPECT_EQ(col->FieldDomain, "client.v_name");
  EXPECT_TRUE(col->ReadOnly);
  EXPECT_EQ(col->DataType(), dtString);
  // The texts of rows 1 to 3 are joined by "|"; the middle one is empty because bill 2 has no
  // client.
  EXPECT_EQ(ColumnTexts(*g, col->ColIndex()), "Nour||Nour");
  EXPECT_EQ(col->GetID(1), 7);
  EXPECT_EQ(col->GetID(2), 0);

  // A row without a record keeps its cell; the rows after it are filled again.
  g->SetCells(col->ColIndex(), 2, "kept");
  g->SetCells(col->ColIndex(), 3, "stale");
  auto* last = dynamic_cast<TMarluxGridDynamicDataCol*>(g->ColByTitle("Title"));
  // The refresh is started from the Title column but is checked on Name: both share the reference
  // and the path, so one refresh fills both.
  last->RefreshAllValues();
  EXPECT_EQ(ColumnTexts(*g, col->ColIndex()), "Nour|kept|Nour");
  // The temporary table lived only during the refresh.
  TQuery gone(&DB());
  gone.SQL().SetText("select * from Grid_DynGrid_Refers");
  EXPECT_ANY_THROW(gone.Open());

  // A value set by code fetches that row alone; an unknown reference changes nothing.
  g->GetRowObject(2)->ReferanceSetVal("acc_CLIENT", 7);
  EXPECT_EQ(g->GetCells(col->ColIndex(), 2), "Nour");
  g->GetRowObject(2)->ReferanceSetVal("Acc_nothing", 1);
  // The count is still 1, the client's entry: the unknown name has added none.
  EXPECT_EQ(RowReferances(*g->GetRowObject(2)).Count(), 1);
}

TEST_F(DynamicGridTest, ColumnsOfOneReferenceAndPathShareOneQuery) {
  auto g = FilledGrid(kBills);
  // A and B differ in the case of the reference and table names and in FieldsKeysList, and still
  // have to share a group. C takes the longer path over account and needs a query of its own.
  const std::pair<const char*, const char*> defs[] = {
      {"A", R"({"RefName":"Acc_client","TablesList":"client","FieldName":"v_name","FieldDomain":"client.v_name","FieldsKeysList":""})"},
      {"B", R"({"RefName":"ACC_CLIENT","TablesList":"Client","FieldName":"ClientTitle","FieldDomain":"client.ClientTitle","FieldsKeysList":"x"})"},
      {"C", R"({"RefName":"Acc_client","TablesList":"client,account","FieldName":"v_name","FieldDomain":"client.Client_Acc_ID.v_name","FieldsKeysList":",Client_Acc_ID"})"}};
  for (const auto& [name, json] : defs) Procs::AddDynamicColFromJson(*g, name, name)->SetAsJSON(json);
  // The text has to come back exactly as it was set, including the order of its members.
  EXPECT_EQ(dynamic_cast<TMarluxGridDynamicDataCol*>(g->ColByName("A"))->AsJSON(), defs[0].second);
  EXPECT_EQ(dynamic_cast<TMarluxGridDynamicDataCol*>(g->ColByName("C"))->LastTableName(), "account");

  Procs::TDynamicColsAllLists groups(Procs::GetDataProcs(*g));
  groups.AddRelatedColsFromGrid(*g);
  ASSERT_EQ(groups.Lists.size(), 2u);
  EXPECT_EQ(groups.Lists[0]->Cols.size(), 2u);
  EXPECT_EQ(groups.Lists[1]->Cols.size(), 1u);

  // One refresh fills all three, the joined table's column too.
  dynamic_cast<TMarluxGridDynamicDataCol*>(g->ColByName("A"))->RefreshAllValues();
  EXPECT_EQ(ColumnTexts(*g, g->GetColIndex("A")), "Nour||Nour");
  EXPECT_EQ(ColumnTexts(*g, g->GetColIndex("C")), "||");  // client 7 has no account
}

TEST_F(DynamicGridTest, AJsonFillKeepsOnlyValuesAboveZero) {
  auto g = std::make_unique<TMarluxStringGrid>(nullptr, "JsonGrid");
  // The last row's v_Client_ID is named in neither "datafields" nor "columns", yet its value 9 has
  // to be picked up as the client's.
  boost::json::object result = boost::json::parse(R"({"datafields":[{"fieldname":"Client_ID","fieldtype":"integer"}],
      "columns":[{"fieldname":"Client_ID"}],"DATA":[{"Client_ID":7},{"Client_ID":0},{"v_Client_ID":9}]})").as_object();
  // The list belongs to the program-wide reference and may hold values from earlier fills, so the
  // test compares it with its earlier state and not with a fixed text.
  const std::string before = ClientRef().UniqueValuesStrList();
  g->InitAndFillSuperO(&result, false, false, false);
  EXPECT_EQ(RowReferances(*g->GetRowObject(1)).GetRefValue("Acc_client"), 7);
  // The 0 leaves no entry at all, which GetRefValue alone could not show, as it gives 0 for a row
  // without a record too.
  EXPECT_EQ(RowReferances(*g->GetRowObject(2)).Count(), 0);
  EXPECT_EQ(RowReferances(*g->GetRowObject(3)).GetRefValue("Acc_client"), 9);
  EXPECT_EQ(ClientRef().UniqueValuesStrList(), before);
}

TEST_F(DynamicGridTest, RowActionsOfAReferenceAreOfferedOnlyForRowsWithARecord) {
  auto g = FilledGrid(kBills);
  // -1 is no key of these bills, so it would show that the action never ran.
  int ran_with = -1;
  ScopedClientAction action([&](TMarluxDataBuliderObject*, int value, const std::string&, void*, bool&) {
    ran_with = value;
  });
  // The weight of the action in the row's popup; -1 when it is not offered.
  auto weight_in_row = [&](int row) {
    TMarluxGridActionList list(g.get());
    g->GetRowObject(row)->AddRowActions(list);
    TMarluxGridAction* a = list.ByName("actOpenClient");
    return a ? a->ActionWeight : -1;
  };
  EXPECT_EQ(weight_in_row(1), 3);
  EXPECT_EQ(weight_in_row(2), -1);  // no client

  TMarluxGridActionList list(g.get());
  g->GetRowObject(3)->AddRowActions(list);
  TMarluxGridAction* a = list.ByName("actOpenClient");
  // Calls the handler directly for column 0 of row 3; the value it receives is the client key of
  // that row.
  a->OnGridActionExecute(a, a->Name, g.get(), 0, 3, g->GetRowObject(3));
  EXPECT_EQ(ran_with, 7);
}

// A bill row that holds its client's key and the delivery it belongs to.
struct TestDelivery : TRowClassReferences {
  int client = 0;
  std::string ClassCaption() const override { return "Delivery"; }
  // The value is read when the list is asked for, so a later change of client shows in the next
  // listing.
  void ListReferenceFields(std::vector<TField>& f) const override { f.push_back({"Client_ID", client}); }
};
struct TestBillRow : TMarluxGridRow, TRowClassReferences {
  using TMarluxGridRow::TMarluxGridRow;
  int client = 0;
  TestDelivery delivery;
  std::string ClassCaption() const override { return "Bill"; }
  void ListReferenceFields(std::vector<TField>& f) const override { f.push_back({"v_client_id", client}); }
  // The name given here and the nested object's ClassCaption together make the group title
  // "Shipping Delivery". The pointer leads into the row itself and is valid as long as the row is.
  void ListNestedObjects(std::vector<TNested>& n) const override { n.push_back({"Shipping", &delivery}); }
};

TEST_F(DynamicGridTest, ARowClassOffersTheActionsOfTheRecordsItHolds) {
  auto g = std::make_unique<TMarluxStringGrid>(nullptr, "ClassGrid");
  g->DefualtRowClass = [](TMarluxStringGrid* o, int r) -> std::unique_ptr<TMarluxGridRow> {
    return std::make_unique<TestBillRow>(o, r);
  };
  g->SetRowCount(1);  // rows made from now on are bill rows
  g->SetRowCount(2);
  // The action has no callback because this test only looks at how it is listed.
  ScopedClientAction action(nullptr);
  auto* row = dynamic_cast<TestBillRow*>(g->GetRowObject(1));
  ASSERT_NE(row, nullptr);
  row->delivery.client = 9;
  std::unique_ptr<TMG_DynamicData::TRefValList> refs = Procs::GetDataProcs(*g).FillRttiRefListFromRowClass(row);
  ASSERT_NE(refs, nullptr);
  EXPECT_EQ(refs->GetRefValue("Acc_client"), 9);  // the bill's own key is 0: the delivery's counts
  EXPECT_EQ((*refs)[0].Group, "Shipping Delivery");

  // Now both fields of the client reference hold a key, 7 in the bill and 9 in the delivery, so
  // one of them has to give way.
  row->client = 7;
  TMarluxGridActionList list(g.get());
  row->AddRowActions(list);
  TMarluxGridAction* a = list.ByName("actOpenClient");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GroupTitle, "Shipping Delivery");  // the later field of the same reference wins
  // The action was registered with weight 3, but offered through a row class it has weight 0.
  EXPECT_EQ(a->ActionWeight, 0);
}

TEST_F(DynamicGridTest, AnEmptyFieldListAddsNoColumn) {
  auto g = FilledGrid(kBills);
  int cols = g->ColCount();
  // An empty list counts as success, so a caller with nothing ticked needs no check of its own.
  EXPECT_TRUE(Procs::AddDynamicColsToGrid(*g, "client", "", "client", "Acc_client", {}, {}, false));
  EXPECT_EQ(g->ColCount(), cols);
}

}  // namespace
}  // namespace quenda::test
