// Lookups, codes and checks that read the company database.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "core/db/query.h"
#include "helpers/accounts/acc_session.h"
#include "helpers/equation/marlux_equation.h"
#include "core/json/rep_records.h"
#include "session/base/user.h"
#include "stock/service/mat_spec.h"
#include "stock/service/tests/stock_fixture.h"

namespace quenda::test {
namespace {

// Puts a few rows into the company tables and checks what the lookups of StorFunctions make of
// them: class codes and trees, stock lists, the cash close, bill facts, names, equation elements
// and serial numbers. The rows live in the database, not in the fixture, so tests delete what
// could disturb them before they insert. Options are set through Opt() directly before the calls
// they affect. Output arguments are often preset to odd values, which shows whether a call writes
// them or leaves them alone.
class StockLookupsTest : public StockDbTest {};

TEST_F(StockLookupsTest, ClassCodesContinueTheirSiblings) {
  Exec("delete from material_class");
  EXPECT_EQ(Stor().GeneratClassCode(0), "1");  // the first top-level class
  // Class 1 has the code 12 and the children 1201 and 1202, so the next child is 1203. Class 5 has
  // the code 7 and the child 799: the part after the father's code is 99, which becomes 100.
  Exec("insert into material_class (Material_Class_ID, Material_Class_Code, Material_Class_Father) values "
       "(1,'12',0),(2,'9',0),(3,'1201',1),(4,'1202',1),(5,'7',0),(6,'799',5),(7,'3',0)");
  EXPECT_EQ(Stor().GeneratClassCode(1), "1203");
  EXPECT_EQ(Stor().GeneratClassCode(5), "7100");   // the child part grew by a digit: no zeros in front
  // Going by length matters: the codes are 12, 9, 7 and 3, and counting on from 9 as the greatest
  // text would not give 13.
  EXPECT_EQ(Stor().GeneratClassCode(-1), "13");   // longest top-level code, then the next free one
  EXPECT_EQ(Stor().GeneratClassCode(7), "31");    // a father without coded sub-classes
  // Ten children without codes give no number to continue from, but their count has two digits, so
  // the child part widens from 1 to 01.
  Exec("insert into material_class (Material_Class_ID, Material_Class_Code, Material_Class_Father) values "
       "(20,'',7),(21,'',7),(22,'',7),(23,'',7),(24,'',7),(25,'',7),(26,'',7),(27,'',7),(28,'',7),(29,'',7)");
  EXPECT_EQ(Stor().GeneratClassCode(7), "301");
}

TEST_F(StockLookupsTest, ClassTreesAndTheirItems) {
  // Two kinds of link are set up: class 2 is a child of 1 through its father column, while class 4
  // belongs to class 3, of type 1, through class_sons.
  Exec("delete from material_class; delete from material_class_relations; delete from class_sons;"
       "insert into material_class (Material_Class_ID, Material_Class_Father, material_classtype, Material_Class_color) "
       "values (1,0,0,0),(2,1,0,255),(3,0,1,0),(4,0,0,0);"
       "insert into class_sons (class_FId, class_Id) values (3,4);"
       "insert into material_class_relations (material_id, class_id, class_index) values "
       "(100,2,0),(101,1,1),(100,4,1)");
  // Both links are followed and the classes asked for are part of the result: 1 brings 2, and 3
  // brings 4.
  EXPECT_EQ(Stor().GetSubClassForClasslist(IntArray{1, 3}), "1,2,3,4");
  EXPECT_EQ(Stor().GetSubClassForClasslist("3"), "3,4");
  EXPECT_EQ(Stor().GetSubClassForClasslist(IntArray{}), "");
  // Item 101 is in class 1 itself and item 100 comes in through its child class 2.
  EXPECT_EQ(Stor().GetClassItemsList(1), "( 100 , 101 )");
  // Without items the list holds -1, so it can stand in an "in" condition and match nothing. The
  // flag decides only about the brackets.
  EXPECT_EQ(Stor().GetProMAterialClass("(9)", true), "( -1 )");
  EXPECT_EQ(Stor().GetProMAterialClass("(9)", false), "-1");
  EXPECT_EQ(Stor().GetMatClasslist(100), "2,4");
  EXPECT_EQ(Stor().GetMatClasslist(555), "0");
  // Class 1 has a stored colour of 0, which gives the same default as the class id 0 below; a
  // stored 255 is returned as it is.
  EXPECT_EQ(Stor().GetClassColor(1), 536870911);
  EXPECT_EQ(Stor().GetClassColor(2), 255);
  EXPECT_EQ(Stor().GetClassColor(0), 536870911);
}

TEST_F(StockLookupsTest, ClassLevelsAndSeries) {
  // Classes 1, 2 and 3 form a chain from the top down; 4 is a top-level class with no children.
  Exec("delete from material_class;"
       "insert into material_class (Material_Class_ID, Material_Class_Father) values (1,0),(2,1),(3,2),(4,0)");
  int own = 0;
  // Levels count from the top: level 1 above class 3 is class 1 and level 2 is class 2. The output
  // argument receives the class's own level, 3.
  EXPECT_EQ(Stor().GetSpecificLevelOFMatClassSon(3, 1, own), 1);
  EXPECT_EQ(own, 3);
  EXPECT_EQ(Stor().GetSpecificLevelOFMatClassSon(3, 2, own), 2);
  EXPECT_EQ(Stor().GetClassSerieslist("2"), "");  // no account helper in this session
  RegisterAccFunctionsSessionPart();
  // Run a second time after the registration, so that the calls below find the account helper. The
  // class rows are still in the table.
  SetUp();
  EXPECT_EQ(Stor().GetClassSerieslist("2,4"), Stor().GetClassSerieslist(IntArray{2, 4}));
  // The series is the class and everything below it, down to the grandchild; class 4 stays out.
  EXPECT_EQ(Stor().GetClassSerieslist("1"), "1,2,3");
}

TEST_F(StockLookupsTest, StockItemsAfterABill) {
  Exec("delete from bill; delete from bill_detail; delete from material; delete from material_class");
  // With no bills at all the answer is still a complete object, with 0 and an empty list.
  auto json = boost::json::parse(Stor().GetStockItemsList(0, 0, "", false)).as_object();
  EXPECT_EQ(json.at("maxbillid").as_int64(), 0);
  EXPECT_EQ(json.at("itemlist").as_string(), "");
  Exec("insert into material_class (Material_Class_ID, Material_Class_SellT) values (1,'Y'),(2,'N');"
       "insert into material (Material_id, Material_Class_ID) values (10,1),(11,2);"
       "insert into bill (Bill_ID, bill_uuid) values (1,uuid()),(2,uuid());"
       "insert into bill_detail (Bill_ID, Process_Material_ID, Store_From_ID) values (1,10,5),(2,10,5),(2,11,6)");
  // Only bills after number 1 count, so the items come from bill 2: 10 and 11. The last flag then
  // keeps only classes with Material_Class_SellT set to Y, which drops 11.
  json = boost::json::parse(Stor().GetStockItemsList(0, 1, "", true)).as_object();
  EXPECT_EQ(json.at("maxbillid").as_int64(), 2);
  EXPECT_EQ(json.at("itemlist").as_string(), "10");
  Exec("delete from storage; insert into storage (Storage_ID, Storage_father_ID) values (6,0)");
  // Store 6 and class 2 narrow the list to item 11, whose line leaves that store.
  json = boost::json::parse(Stor().GetStockItemsList(6, 0, "2", false)).as_object();
  EXPECT_EQ(json.at("itemlist").as_string(), "11");
}

TEST_F(StockLookupsTest, CashCloseRefusesChangesInTheClosedPeriod) {
  // The closed period includes its last numbers: bond 5 is refused and bond 6 passes, and bill 11
  // lies just after it.
  Opt().CloseCashBillId = 10;
  Opt().CloseCashBondId = 5;
  struct Case {
    bool option, check, pos, autopost;
    int bill, bond;
    int code;
  };
  const std::vector<Case> cases{
      {false, true, false, false, 3, 0, 0},      // check off and asked to respect it
      {false, false, false, true, 3, 0, 1367},   // the closed period still applies
      {true, true, false, true, 11, 0, 0},
      {true, true, false, false, 3, 0, 0},       // ordinary bills only while point-of-sale bills post into them
      {true, true, true, true, 3, 0, 0},         // posted point-of-sale bills are not checked by id
      {true, true, true, false, 3, 0, 1367},
      {true, true, false, false, 0, 5, 1367},
      {true, true, false, false, 0, 6, 0}};
  for (const Case& c : cases) {
    // Both options are set on every round, because a value left from the row before would change
    // the outcome.
    Opt().CheckCashClose = c.option;
    Opt().AutoPostPosBills = c.autopost;
    // A code of 0 in the table stands for a call that raises no error. A bill number of 0 leaves
    // only the bond to be checked.
    EXPECT_EQ(ErrCodeOf([&] { Stor().CheckCashClose(c.pos, c.bill, c.bond, c.check); }), c.code)
        << c.bill << "/" << c.bond;
  }
}

TEST_F(StockLookupsTest, ReferenceChainsOfBillTypes) {
  Exec("delete from bill_type; insert into bill_type (BType_ID) values (1),(2),(3)");
  // Types without references still count as a chain of length 1.
  EXPECT_EQ(Stor().GetRefMaxListLength(), 1);
  // The column holds quoted ids separated by commas. Type 2 also names itself and the unknown 99,
  // and neither lengthens the chain that leads from 1 over 2 to 3.
  Exec("update bill_type set btype_refbills='\"2\"' where BType_ID=1; "
       "update bill_type set btype_refbills='\"3\",\"2\",\"99\"' where BType_ID=2");
  EXPECT_EQ(Stor().GetRefMaxListLength(), 2);
  // Type 3 now points back to 1. The main point is that the call returns at all; the length is
  // checked only against a lower limit.
  Exec("update bill_type set btype_refbills='\"1\"' where BType_ID=3");  // a cycle ends
  EXPECT_GE(Stor().GetRefMaxListLength(), 2);
}

TEST_F(StockLookupsTest, BillDisplayNumberAndFacts) {
  Exec("delete from bill; delete from bill_type; delete from bill_detail;"
       "insert into bill_type (BType_ID, BType_Name, BType_iO, WorkasResturn) values (4,'Sale',-1,'Y');"
       "insert into bill (Bill_ID, Bill_Type_ID, bill_tid, R_ID, Bill_Bonds_ID, bill_uuid) values "
       "(1,4,12,0,33,uuid()),(2,4,13,77,0,uuid());"
       "insert into bill_detail (Bill_ID, Store_From_ID) values (1,0),(2,3)");
  // Both start at 9, a value no row holds, so the checks below prove that the call writes them.
  int io = 9, bond = 9;
  // R_ID is numeric here, so "0" is not the empty text and the number is the receipt.
  EXPECT_EQ(Stor().GetBillN(2, io, false, bond, false), "Sale :77");
  EXPECT_EQ(io, -1);
  EXPECT_EQ(bond, 0);
  Stor().GetBillN(1, io, false, bond, false);
  EXPECT_EQ(bond, 33);
  // For an unknown bill the outputs are reset to 0 and do not keep the values of the bill before.
  EXPECT_EQ(Stor().GetBillN(99, io, false, bond, false), "");
  EXPECT_EQ(io, 0);
  // A line counts as a stock movement only if it names a store: the line of bill 1 has store 0,
  // the one of bill 2 has store 3.
  EXPECT_FALSE(Stor().CheckIFBillHasStorMoves(1, false));
  EXPECT_TRUE(Stor().CheckIFBillHasStorMoves(2, false));
  EXPECT_TRUE(Stor().CheckIFReturnBill(1));
  EXPECT_FALSE(Stor().CheckIFReturnBill(99));
  EXPECT_EQ(Stor().GetBillBillTypeId(1), 4);
  EXPECT_EQ(Stor().GetBillBillTypeId(99), 0);
}

TEST_F(StockLookupsTest, DriversAndRepricing) {
  // Clients 1 and 2 have pr_type -1 and differ in their group; client 3 has price kind 2.
  Exec("delete from driver; insert into driver (driver_id, driver_name, driver_IsActive) values (1,'A','Y'),(2,'B','N');"
       "delete from client; delete from clientspecialpr;"
       "insert into client (Client_ID, pr_type, ID_GROUP, client_uuid) values "
       "(1,-1,0,uuid()),(2,-1,5,uuid()),(3,2,0,uuid())");
  // Number 0 means that no driver was chosen, which is allowed; a driver marked inactive is
  // refused.
  EXPECT_TRUE(Stor().CheckDriver(0));
  EXPECT_TRUE(Stor().CheckDriver(1));
  EXPECT_FALSE(Stor().CheckDriver(2));
  EXPECT_EQ(Stor().LookupName("GetDriverName", 1), "A");
  EXPECT_FALSE(Stor().CheckIfBillMustRePriceForNewClient({10}, {}, 1, 1));
  // Belonging to another group is not enough as long as that group has no special price.
  EXPECT_FALSE(Stor().CheckIfBillMustRePriceForNewClient({10}, {}, 1, 2));
  EXPECT_TRUE(Stor().CheckIfBillMustRePriceForNewClient({10}, {}, 1, 3));  // a price kind of its own
  // The row names no client, only group 5, so it reaches client 2 through its group. It holds for
  // item 10, and a bill with only item 11 keeps its prices.
  Exec("insert into clientspecialpr (cps_id, cps_clientid, cps_groupid, cps_matid) values (7, 0, 5, 10)");
  EXPECT_TRUE(Stor().CheckIfBillMustRePriceForNewClient({10}, {}, 1, 2));  // the group's special price
  EXPECT_FALSE(Stor().CheckIfBillMustRePriceForNewClient({11}, {}, 1, 2));
}

TEST_F(StockLookupsTest, NameLookups) {
  Exec("delete from bill_type; insert into bill_type (BType_ID, BType_Name) values (4,'Sale');"
       "delete from storage; insert into storage (Storage_ID, Storage_Name) values (3,'Main');"
       "delete from material; insert into material (Material_id, Material_code, Material_aname, is_pr) values "
       "(5,'A1','Nails','Y')");
  EXPECT_EQ(Stor().LookupName("GetBtypeName", 4), "Sale");
  EXPECT_EQ(Stor().LookupName("GetStoragename", 0), "");    // guarded
  EXPECT_EQ(Stor().LookupName("GetStoragename", 3), "Main");
  EXPECT_EQ(Stor().LookupName("GetUserName", 0), "");
  // The name is matched against a known set of lookups, so an unknown one raises an error and
  // never reaches the database.
  EXPECT_THROW(Stor().LookupName("DropEverything", 1), std::invalid_argument);
  // Starts at 7 to tell written from untouched: a found item sets it to 1 for is_pr Y, and a
  // missing item leaves the 7.
  int ispro = 7;
  EXPECT_EQ(Stor().GetMatname(5, true, ispro), "A1 Nails");
  EXPECT_EQ(ispro, 1);
  ispro = 7;
  EXPECT_EQ(Stor().GetMatname(6, false, ispro), "");
  EXPECT_EQ(ispro, 7);
  std::string cap = "kept";
  Stor().GetVatStatCap(4, cap);
  EXPECT_EQ(cap, "kept");
  EXPECT_EQ(Stor().GetUnitDefCap(4), "");
  EXPECT_EQ(Stor().GetBarcodeFieldName(24), "");
  EXPECT_NO_THROW(Stor().GetBNtypeName(3));
  // Every lookup statement is accepted by the server where its table exists.
  for (const char* m : {"GetBtypeName", "GetSectionName", "GetOrdername", "GetAssetName", "GetPosName",
                        "GetTbSectionName", "GetClientGroupName", "GetMatServiceName", "GetGarsonName"})
    EXPECT_NO_THROW(Stor().LookupName(m, 1)) << m;
  // The text is a column expression and not a whole statement, so it is wrapped in a select over
  // bill.
  const std::string kinds = Stor().Get_Sql_OperationKindName();
  EXPECT_NO_THROW(session->Connection().RunSelect("select " + kinds + " from bill limit 1"));
}

TEST_F(StockLookupsTest, SectionsAndEquationElements) {
  Exec("delete from mat_sections; insert into mat_sections (Mat_SecId, Sec_Type, sec_name) values "
       "(1,'N','Width'),(2,'T','Colour text')");
  TMatSecAr secs;
  Stor().GetAddMatSec(secs, false);
  ASSERT_EQ(secs.size(), 2u);
  // The column name follows the position in the list and counts from 1, whereas Sec_Index in the
  // query below counts from 0.
  EXPECT_EQ(secs[1].Col_Name, "Mat_Col2");
  EXPECT_EQ(secs[1].Col_Type, "T");
  TQuery q(&session->Connection());
  Stor().GetMatSection(q);
  EXPECT_EQ(q.RecordCount(), 2u);
  EXPECT_EQ(q.FieldByName("Sec_Index").AsInteger(), 0);
  q.Next();
  EXPECT_EQ(q.FieldByName("Sec_Name").AsString(), "Colour text");
  EXPECT_EQ(q.FieldByName("Sec_Index").AsInteger(), 1);

  std::vector<TMarluxEquationElement> el;
  TDc_StorFunctions::LineValues line;
  line.AmountVal = 3;
  Stor().GetCalcEquationElements(el, line, {{"cf1", "Field", "2.5"}, {"cf2", "Other", "abc"}}, {}, secs);
  // 14 values of the line, 2 custom fields, 1 section and the 10 elements up to X10 make 27. Only
  // the section of type N enters; the text section is left out.
  ASSERT_EQ(el.size(), 14u + 2 + 1 + 10);
  EXPECT_EQ(el[0].ElementName, "Amount");
  EXPECT_EQ(el[0].ElementValue, 3);
  EXPECT_EQ(el[14].ElementValue, 2.5);
  EXPECT_EQ(el[15].ElementValue, 0);  // not a number
  EXPECT_EQ(el[16].ElementName, "1");
  EXPECT_EQ(el.back().ElementName, "X10");
  Opt().EnableBillDbDiscount = true;
  // The same vector is passed again, and its size of 26 shows that it is filled afresh and not
  // appended to. The option adds two values to the 14, one of them at index 9.
  Stor().GetCalcEquationElements(el, line, {}, {}, {});
  EXPECT_EQ(el.size(), 16u + 10);
  EXPECT_EQ(el[9].ElementName, "discount2");
}

TEST_F(StockLookupsTest, ItemsBySerialNumber) {
  // SN1 is on three lines: two of item 5, one of them with a colour and a length, and one of item
  // 6 with a later expiry date.
  Exec("delete from bill_detail; delete from mat_specdef;"
       "insert into mat_specdef (msd_id, msd_sectionid, msd_name) values (3, 0, 'Blue');"
       "insert into bill_detail (Bill_ID, Process_Material_ID, m_sn, bd_colorid, Expire_Date, m_length) values "
       "(1,5,'SN1',3,'2026-01-01',2.5),(2,5,'SN1',0,'2026-01-01',0),(3,6,'SN1',0,'2027-05-05',0),(4,7,'SN2',0,null,0)");
  TMatSpec spec;
  TMatDiminstion dim;
  // Preset to 1.0 to show that a call with the option off does not touch the output.
  TDateTime exp(1.0);
  EXPECT_EQ(Stor().GetMatBySn("SN1", spec, dim, exp, 0, TDateTime()), "");  // option off
  EXPECT_EQ(exp.Value(), 1.0);
  Opt().UseSnForMatSearch = true;
  Opt().ThereISColor = true;
  // Specification names are cached, and mat_specdef was just rewritten, so colour 3 could
  // otherwise be resolved from old entries.
  TDc_MatSpec::ClearCachMatSpec();
  // Item 5 narrows the search to its two lines, and the answer holds one entry per line, so the
  // same item appears twice.
  EXPECT_EQ(Stor().GetMatBySn("SN1", spec, dim, exp, 5, TDateTime()), "5,5");
  EXPECT_EQ(spec.ColorId, 3);
  EXPECT_EQ(spec.color, "Blue");
  EXPECT_EQ(dim.Length, 2.5);
  // The date is taken from the server, so it has gone through the same conversion as the expiry
  // dates it is compared with.
  const TDateTime may5 = session->Connection().RunSelect("select cast('2027-05-05' as date)").AsDateTime();
  // The wanted expiry changes the order and does not filter: item 6 with that date comes first and
  // the two lines of item 5 follow.
  EXPECT_EQ(Stor().GetMatBySn("SN1", spec, dim, exp, 0, may5), "6,5,5");
  EXPECT_EQ(exp.Value(), may5.Value());
  EXPECT_EQ(Stor().GetMatBySn("x' or ''='", spec, dim, exp, 0, TDateTime()), "");
}

}  // namespace
}  // namespace quenda::test
