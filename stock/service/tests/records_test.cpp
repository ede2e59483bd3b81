// Re-coding, default units, orders, waiters and the lookups with further outputs.
#include <gtest/gtest.h>

#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/types/term_text.h"
#include "session/base/user.h"
#include "stock/service/tests/stock_fixture.h"

namespace quenda::test {
namespace {

// Adds nothing to the base fixture but a suite name. The tests clear and refill the main tables
// they read, so their counts do not depend on rows from one another.
class StockRecordsTest : public StockDbTest {};

TEST_F(StockRecordsTest, ReEncodingRenumbersItemsAndSubClasses) {
  // Class 1 has the children 2 and 3, and class 4 lies below 3 without a code, so the renumbering
  // has to go down two levels.
  Exec("delete from material_class; delete from material;"
       "insert into material_class (Material_Class_ID, Material_Class_Code, Material_Class_Father) values "
       "(1,'5',0),(2,'57',1),(3,'59',1),(4,'',3);"
       "insert into material (Material_id, Material_Class_ID, Material_code) values (10,1,'5x'),(11,1,'5a'),(12,2,'zz')");
  // Refuses one privilege and grants the rest, so the first run must stop at that check and leave
  // the codes as they were.
  Stor().SetPrivilegeCheck([](int p) { return p != 666; });
  std::string shown;
  // The first callback collects the messages the session shows; the others stay empty.
  session->SetClassExternalEvents([&](const std::string& m) { shown += m; }, {}, {}, {}, {}, {}, {});
  Stor().ReEncodeMatClasses(1);
  EXPECT_EQ(Scalar("select Material_Class_Code from material_class where Material_Class_ID=2"), "57");
  EXPECT_NE(shown.find(TermText(2924)), std::string::npos) << shown;  // the refusal is told, not silent
  // An empty function removes the check, and the same call now goes through.
  Stor().SetPrivilegeCheck({});
  // The starting class keeps its code 5, its children become 51 and 52, and class 4 takes 521 from
  // its parent's new code, not from the old 59. In class 1, code 5a sorts before 5x, so item 11
  // gets 50001 and item 10 gets 50002; item 12 in class 51 gets 510001.
  Stor().ReEncodeMatClasses(1);
  EXPECT_EQ(Scalar("select group_concat(Material_Class_Code order by Material_Class_ID) from material_class"),
            "5,51,52,521");
  // Items keep their old order and take the class's code as prefix.
  EXPECT_EQ(Scalar("select group_concat(Material_code order by Material_id) from material"), "50002,50001,510001");
}

TEST_F(StockRecordsTest, MostSoldUnitBecomesTheSaleDefault) {
  // ut_def adds up two marks: 1 for the sale default and 2 for the purchase default, so 3 is both.
  // Bill 1 is a sale and bill 2 a return.
  Exec("delete from units; delete from bill; delete from bill_detail; delete from bill_type;"
       "insert into bill_type (BType_ID, BType_iO, WorkasResturn) values (1,-1,'N'),(2,-1,'Y');"
       "insert into bill (Bill_ID, Bill_Type_ID, bill_uuid) values (1,1,uuid()),(2,2,uuid());"
       // Item 7 buys in unit 1 and sells in unit 2, item 9 does both in unit 5.
       "insert into units (Ut_Id, Ut_Mat_ID, ut_def) values (1,7,2),(2,7,1),(3,7,0),(4,8,0),(5,9,3),(6,9,0);"
       "insert into bill_detail (Bill_ID, Unit_ID) values (1,1),(1,1),(1,2),(2,2),(2,2),(2,2),(1,4),(1,6)");
  // For item 7 the sale has unit 1 twice and unit 2 once. Counting the three return lines would
  // let unit 2 win by 4 to 2. Unit 1 adds the sale mark to its 2 and becomes 3, and unit 2 drops
  // to 0. For item 9 the mark moves from unit 5 to unit 6, leaving 2 and 1.
  Stor().UpdateUnitsDefaultsBySellings();
  // Returns do not count; the most sold unit becomes the sale default and a purchase default
  // stays where it was (unit 1 buys and sells, unit 5 only buys).
  EXPECT_EQ(Scalar("select group_concat(ut_def order by Ut_Id) from units"), "3,0,0,1,2,1");
}

TEST_F(StockRecordsTest, OrdersWaitersAndDiscounts) {
  Exec("delete from cust_or; delete from or_type; delete from client; delete from client_accs; delete from garcon;"
       "insert into or_type (Ortype_Id, Ortype_Name, ortype_io) values (2,'Order',1);"
       "insert into client (Client_ID, Client_Name, Client_DisAcc_Acc, client_uuid) values "
       "(1,'Ann',0,uuid()),(2,'Bob',0,uuid());"
       "insert into client_accs (client_id, Client_accId, client_acc_type, client_accs_uuid) values (1,11,'cash',uuid());"
       "insert into cust_or (Or_ID, Or_tID, Order_Type, Order_id, Client_accid) values (1,4,2,4,11),(2,9,3,1,11);"
       "insert into garcon (garcon_ID, garcon_brid) values (1,0),(2,5)");
  // Numbers run separately per order type: type 2 has reached 4 and continues with 5, while type 8
  // has no orders and starts at 1.
  EXPECT_EQ(Stor().GetNewOrderId(2), 5);
  EXPECT_EQ(Stor().GetNewOrderId(8), 1);
  int type = 0;
  std::string hint;
  // The text joins the type name, the account type, the client name and the order number. The
  // client is found through account 11 in client_accs, since the order row holds just the account.
  const std::string n = Stor().GetOrderN(1, type, hint);
  EXPECT_EQ(n, "Ordercash Ann " + Stor().Term(249) + "4");
  EXPECT_EQ(type, 2);
  EXPECT_EQ(hint, "1");
  EXPECT_TRUE(Stor().CheckGarsonBranchAccess(1, 0));
  // Waiter 2 is tied to branch 5, so asking for 0 is refused.
  EXPECT_FALSE(Stor().CheckGarsonBranchAccess(2, 0));
  // No class list matches no class rather than breaking the statement.
  EXPECT_FALSE(Stor().CheckIfBillMustReDiscountForNewClient({10}, {}, 1, 2));
  // The row has MatType 2 and MatId 3, so it can match through the class list {3} but not through
  // item 10. It belongs to client 2, the new client of the call.
  Exec("insert into clientdiscount (ClientId, MatId, MatType) values (2, 3, 2)");
  EXPECT_TRUE(Stor().CheckIfBillMustReDiscountForNewClient({10}, {3}, 1, 2));
}

TEST_F(StockRecordsTest, TheLatestActivityOnARecordNamesItsUserAndTime) {
  // The users' own activity columns must not be taken for the journal's.
  Exec("delete from activety; delete from user_permissions where User_Permissions_ID in (40,41);"
       "insert into user_permissions (User_Permissions_ID, Name, Activety_Date, Activety_Time) values "
       "(40,'Ann','2020-01-01','01:01:01'),(41,'Bob','2020-01-01','01:01:01');"
       "insert into activety (ID, User_Num, Window_Num, Activety_Type, activety_Tran_uuid, Activety_Date, "
       "Activety_Time) values (1,40,5,2,'77','2026-03-04','09:05:06'),(2,41,5,2,'77','2026-03-05','10:00:00'),"
       "(3,40,6,2,'77','2026-03-06','11:00:00'),(4,40,5,3,'77','2026-03-06','11:00:00'),"
       "(5,40,5,2,'78','2026-03-06','11:00:00')");
  // The expected time below follows these two settings, joined by a blank and without seconds.
  Opt().Date_Format = "yyyy/mm/dd";
  Opt().TimeFormat = "hh:nn";
  std::string user = "old", at = "old";
  // Rows 1 and 2 fit record 77, window 5 and type 2, and the later one is Bob's. Rows 3, 4 and 5
  // are later still but differ in the window, the type or the record, so dropping any one of these
  // conditions would name Ann.
  EXPECT_EQ(Stor().GetTransactionActivity(user, at, 77, 5, 2), 2);
  EXPECT_EQ(user, "Bob");
  EXPECT_EQ(at, "2026/03/05 10:00");
  // Nothing is logged for record 79. Both outputs are emptied, so a caller reusing its variables
  // does not show Bob for the wrong record.
  EXPECT_EQ(Stor().GetTransactionActivity(user, at, 79, 5, 2), 0);
  EXPECT_EQ(user, "");
  EXPECT_EQ(at, "");
}

TEST_F(StockRecordsTest, LookupsWithFurtherOutputs) {
  Exec("delete from delegate; delete from storage; delete from material; delete from units;"
       "insert into delegate (Del_ID, del_Name, del_Acc_ID, Del_Pers) values (3,'Dan',44,'5');"
       "insert into storage (Storage_ID, Storage_Name, Storage_Keeper) values (2,'Main','Kim')");
  int acc = -1;
  std::string pers = "x";
  EXPECT_EQ(Stor().GetDelName(3, acc, pers), "Dan");
  EXPECT_EQ(acc, 44);
  EXPECT_EQ(pers, "5");
  // Id 0 gives no name and also resets the account from 44 to 0.
  EXPECT_EQ(Stor().GetDelName(0, acc, pers), "");
  EXPECT_EQ(acc, 0);
  std::string keeper;
  EXPECT_EQ(Stor().GetStoragename(2, keeper), "Main");
  EXPECT_EQ(keeper, "Kim");
  // Missing items and units give the texts 0 and 1, not empty text, so a caller cannot detect a
  // missing row by testing for emptiness. The cost centre lookup below does return empty text.
  EXPECT_EQ(Stor().GetMatCode(9), "0");
  EXPECT_EQ(Stor().GetUtName(9), "1");
  EXPECT_EQ(Stor().GetCostCenterName(99), "");
  Opt().Res_AskFastFoodKind = false;
  EXPECT_EQ(Stor().getoperationkindname(1, true), "");
  EXPECT_EQ(Stor().getoperationkindname(9, false), Stor().Term(3038));
}

TEST_F(StockRecordsTest, AssetListAndFilterFrame) {
  Exec("delete from assets; insert into assets (Ass_Id, Ass_Name, per_level) values (1,'Van',0),(2,'Safe',9),(3,'Desk',0)");
  TQuery q(&session->Connection());
  // Asset 3 is not in the list and asset 2 has level 9, which leaves one row.
  Stor().GetAssetsList(q, {1, 2});
  EXPECT_EQ(q.RecordCount(), 1u);

  // The size comes with its column name in MSize, while the note brings just its text. The blanks
  // around the note are trimmed before it is compared.
  TDc_StorFunctions::SpecFrame f;
  f.SizeTxt = "L";
  f.MSize = "Material_Size";
  f.NoteTxt = " fragile ";
  // With a null statement the conditions come back as text only. Each starts with "and", so it
  // needs a where clause to follow, which is why the statement below ends in where 1=1.
  EXPECT_EQ(Stor().AddMatSpecificationConditionByFram(false, nullptr, f, "bd"),
            "and  trim(Material_Size) = 'L' \rand  trim(Material_Note) = 'fragile' \r");
  SqlLines sql{"select count(*) from material where 1=1"};
  Stor().AddMatSpecificationConditionByFram(false, &sql, f, "bd");
  // One line to begin with and one added for each of the two conditions.
  EXPECT_EQ(sql.Count(), 3u);
  // Running the statement shows that the server accepts the conditions as written.
  EXPECT_NO_THROW(session->Connection().RunSelect(sql.Text()));
}

TEST_F(StockRecordsTest, ClientNameWithItsAccountRow) {
  // Ann has level 0 and Top level 9, so this user sees the first and not the second.
  session->user().per_level = 3;
  Exec("delete from client; delete from client_accs; delete from clientspecialpr;"
       "insert into client (Client_ID, Client_Name, Client_Acc_ID, pr_type, per_level, client_uuid) values "
       "(1,'Ann',70,2,0,uuid()),(2,'Top',71,0,9,uuid());"
       "insert into client_accs (client_id, Client_accId, client_acc_type, client_accs_uuid) values "
       "(1,11,'cash',uuid()),(1,12,'credit',uuid());"
       "insert into clientspecialpr (cps_id, cps_clientid) values (8, 1)");
  // The second argument picks the account row: 12 is the credit account, which supplies both the
  // id and the caption. ClientAccID stays 70, as it comes from the client row itself.
  auto c = Stor().GetClientName(1, 12);
  EXPECT_EQ(c.ClientName, "Ann");
  EXPECT_EQ(c.ClientAccID, 70);
  EXPECT_EQ(c.PrType, 2);
  EXPECT_EQ(c.SpecialPriceId, "8");
  EXPECT_EQ(c.CLientManipulateId, 12);
  EXPECT_EQ(c.CLientManipulateCap, Stor().Term(1715) + " credit :");
  EXPECT_EQ(Stor().GetClientName(1, 0).CLientManipulateId, 11);  // the first account row
  // The client exists but lies above the user's level: its name is left empty and the caption
  // holds a fixed term instead.
  const auto hidden = Stor().GetClientName(2, 0);
  EXPECT_EQ(hidden.ClientName, "");
  EXPECT_EQ(hidden.CLientManipulateCap, Stor().Term(134));
}

TEST_F(StockRecordsTest, InsuranceAndPaymentTypes) {
  session->user().per_level = 3;
  // mat_type 1 ties a row to an item and 2 to an item class. Both items are in class 4, so item 10
  // fits both rows and item 11 just the class row.
  Exec("delete from insurance_comp; delete from insurance_class; delete from insurance_class_det; delete from material;"
       "insert into insurance_comp (inscomp_id, inscomp_name, inscomp_accid, inscomp_discount) values (2,'Care',50,5);"
       "insert into insurance_class (ic_ID, ic_Name, ic_inscomp_id) values (3,'Gold',2);"
       "insert into material (Material_id, Material_Class_ID) values (10,4),(11,4);"
       "insert into insurance_class_det (mat_id, mat_type, ic_ID, icd_discountval) values (10,1,3,80),(4,2,3,60);"
       "delete from paytype; insert into paytype (pt_id, pt_name, pt_accid, pt_chargeper) values (1,'Card',9,1.5)");
  EXPECT_EQ(Stor().GetMatInsurance(10, 3, 0, "icd_discountval"), 80);  // the item's own row first
  EXPECT_EQ(Stor().GetMatInsurance(11, 3, 0, "icd_discountval"), 60);  // then its class's
  EXPECT_EQ(Stor().GetMatInsurance(11, 9, 0, "icd_discountval"), 0);
  // The column name goes into the statement as text, so anything more than a plain name has to
  // throw.
  EXPECT_THROW(Stor().GetMatInsurance(11, 3, 0, "icd_discountval from x;"), std::invalid_argument);
  int comp = 0, acc = 0, cls = 0;
  std::string cname = "keep", clname = "keep";
  double discount = -1;
  // Starting from zeros, the call finds the company and class itself and writes their ids back.
  EXPECT_EQ(Stor().GetInsuranceCompNameWithLCalss(comp, acc, cls, cname, clname, discount), "Care Gold");
  EXPECT_EQ(comp, 2);
  EXPECT_EQ(cls, 3);
  EXPECT_EQ(discount, 5);
  comp = 7;
  cname = "keep";
  // An unknown company leaves cname as it was, unlike the activity lookup, which empties its
  // outputs. Callers must look at the returned text before using them.
  EXPECT_EQ(Stor().GetInsuranceCompNameWithLCalss(comp, acc, cls, cname, clname, discount), "");
  EXPECT_EQ(cname, "keep");
  EXPECT_EQ(Stor().GetInsuranceCompName(2, acc), "Care");
  EXPECT_EQ(acc, 50);
  const auto pt = Stor().GetPayTypeInfo(1);
  EXPECT_EQ(pt.name, "Card");
  EXPECT_EQ(pt.ptaccid, 9);
  EXPECT_EQ(pt.pt_chargePer, 1.5);
  // An unknown pay type gives a record with an empty name and no error.
  EXPECT_EQ(Stor().GetPayTypeInfo(2).name, "");
}

}  // namespace
}  // namespace quenda::test
