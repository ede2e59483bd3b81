// The save entry: the values the bill answers plug-ins, the statements a save writes (header
// update, point-of-sale script), the working day of a new bill and a plain sale stored whole.
#include <gtest/gtest.h>

#include <set>

#include "bills/model/bill_detail.h"
#include "bills/model/bill_details_list.h"
#include "bills/rules/bill_save_p.h"
#include "bills/rules/tests/rules_fixture.h"
#include "session/base/options.h"

namespace quenda::test {
namespace {

class SaveEntryTest : public RulesDbTest {};

TEST_F(SaveEntryTest, PlugInValuesByName) {
  const int type = SaleType();
  auto b = Sale(type, {{1, 2, 10}});
  b->bill_extref1 = 7;
  b->Bill_Orgin = 14;
  const Variant def = "fallback";
  struct Case {
    const char* name;
    Variant want;
  };
  for (const Case& c : {Case{"param1", 7}, Case{"billtypeid", type}, Case{"billtotal", 20.0},
                        Case{"penstotal", 20.0}, Case{"savemode", 1}, Case{"useposbill", 0},
                        Case{"billorigin", 14}, Case{"Savemode", def}, Case{"nosuchvalue", def}})
    EXPECT_EQ(b->SetDllVal(c.name, vtVariant, def), c.want) << c.name;
  // Edit mode alone decides "savemode": a stored bill saved outside edit mode is still 1.
  b->bill_id = 55;
  EXPECT_EQ(b->SetDllVal("savemode", vtInteger, 0), Variant(1));
  b->SetEditMode(true);
  EXPECT_EQ(b->SetDllVal("savemode", vtInteger, 0), Variant(2));
}

TEST_F(SaveEntryTest, HeaderUpdateStatementFollowsTheModelColumnOrder) {
  auto b = Sale(SaleType(), {{1, 1, 10}});
  b->bill_id = 9;
  b->SetNotes("it's");
  TInsUpState st;
  st.debit_acc = 10;
  st.credit_acc = 20;
  const std::string sql = b->BillUpdateSql(st, true);
  EXPECT_EQ(sql.rfind("UPDATE Bill SET Client_ID = ", 0), 0u) << sql;
  std::vector<size_t> at;
  for (const char* column : {"Bill_Type_ID =", "Bill_Bonds_ID =", "bill_tid =", "Total =", "Bill_Madeen_Acc = 10",
                             "Bill_Dean_Acc = 20", "Movement_Date =", "Pay_Type = 'Y'", "Notes = 'it''s'", "R_ID =",
                             "alteruid =", "alterdatetime = now()", "bill_vatval =", "bill_extref2 ="})
    at.push_back(sql.find(column));
  for (size_t i = 0; i < at.size(); ++i) ASSERT_NE(at[i], std::string::npos) << i << ": " << sql;
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << sql;
  EXPECT_EQ(sql.find("User_ID"), std::string::npos);  // the alteration user replaces it
  EXPECT_NE(sql.find(" WHERE Bill_ID = 9"), std::string::npos);
}

TEST_F(SaveEntryTest, PointOfSaleScriptIsOneTransaction) {
  auto b = Sale(SaleType(), {{1, 2, 10}}, true);
  b->bill_uuid = "getnewuuid";
  TInsUpState st;
  st.new_number = true;
  st.stock_effect = true;
  bool appended = false;
  const std::string sql = b->PosBillScript(st, appended);
  EXPECT_EQ(sql.rfind(" START TRANSACTION ; set @lastbilltid:=0;", 0), 0u) << sql;
  EXPECT_NE(sql.find(" set @lastbilluuid:=uuid();"), std::string::npos);
  EXPECT_NE(sql.find(" insert pos_bill set Bill_ID = null, Client_ID = "), std::string::npos);
  EXPECT_NE(sql.find(" ,mat_col = ''"), std::string::npos);  // no specification text
  EXPECT_NE(sql.find("update mat_balancing set mat_posamount=mat_posamount-2 where mat_id=1"), std::string::npos);
  EXPECT_EQ(sql.substr(sql.size() - 8), " commit;");
  EXPECT_FALSE(appended);
  // A number of its own, without a new-number flag, is kept.
  b->Setbill_tid(41);
  st.new_number = false;
  EXPECT_NE(b->PosBillScript(st, appended).find(" set @lastbilltid:=41;"), std::string::npos);
}

TEST_F(SaveEntryTest, ANewBillDatedTodayBeforeTheShiftEndBelongsToYesterday) {
  session->Options().HoursShift = 4;
  Exec("SET timestamp = UNIX_TIMESTAMP('2024-03-05 02:00:00')");
  SetClock([] { return TDateTime::FromDateTime(2024, 3, 5, 2, 0, 0); });
  auto b = Sale(SaleType(), {{1, 1, 10}});
  b->SetMovement_Date(TDateTime::FromDate(2024, 3, 5));
  const bool saved = SaveUnchecked(*b);
  SetClock({});
  Exec("SET timestamp = DEFAULT");
  ASSERT_TRUE(saved);
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd", b->Movement_Date()), "2024-03-04");
  EXPECT_EQ(Text("select Movement_Date from bill where Bill_ID=" + std::to_string(b->bill_id)), "2024-03-04");
}

TEST_F(SaveEntryTest, ACashSaleIsStoredWithLinesStockAndABalancedVoucher) {
  const double before = Num("select mat_amount from mat_balancing where mat_id=1 and storage_id=1");
  auto b = Sale(SaleType(), {{1, 3, 10}, {2, 2, 5}});
  ASSERT_TRUE(SaveChecked(*b));
  const std::string id = std::to_string(b->bill_id);
  EXPECT_GT(b->bill_tid(), 0);
  EXPECT_EQ(Count("select count(*) from bill_detail where Bill_ID=" + id), 2);
  EXPECT_DOUBLE_EQ(Num("select mat_amount from mat_balancing where mat_id=1 and storage_id=1"), before - 3);
  ASSERT_GT(b->Bill_Bonds_ID, 0);
  const auto sums = VoucherByAccount(b->bill_id);
  EXPECT_DOUBLE_EQ(sums.at(10), 40);
  EXPECT_DOUBLE_EQ(sums.at(20), -40);
}

// A save of a stored bill takes its old lines' stock back out before it writes them again: the
// host's progress shows both steps.
TEST_F(SaveEntryTest, ReSavingTheLinesShowsTheHostProgressForTheStoredLines) {
  auto b = Sale(SaleType(), {{1, 2, 10}, {2, 1, 5}});
  ASSERT_TRUE(SaveChecked(*b));
  std::vector<int> shown;
  int closed = 0;
  b->SetClassExternalEvents({}, {}, {}, [&](const std::string&, int max) { shown.push_back(max); }, [](bool) {},
                            [&] { ++closed; }, {});
  ASSERT_TRUE(SaveChecked(*b));
  EXPECT_EQ(shown, (std::vector<int>{2, 2}));
  EXPECT_EQ(closed, 2);
}

// The sign-off chains and the accounts' shares are read inside each save's transaction (riding
// with the header): what another station changes between two saves holds for the second.
TEST_F(SaveEntryTest, ChainsAndSharesAnotherStationChangesHoldForTheNextSave) {
  const int type = SaleType();
  const std::string t = std::to_string(type);
  RawSql other(CompanyDb());
  auto save = [&] {
    auto b = Sale(type, {{1, 1, 10}});
    EXPECT_TRUE(SaveChecked(*b));
    return b;
  };
  auto signers = [&](const TBC_bill& b) {
    return Text("select concat_ws(',',(select group_concat(user_id) from user_sign where user_sign_type=3 and "
                "sign_orgin_id=" + std::to_string(b.bill_id) + "),(select group_concat(user_id) from user_sign "
                "where user_sign_type=1 and sign_orgin_id=" + std::to_string(b.Bill_Bonds_ID) + "))");
  };
  auto cash_centres = [&](const TBC_bill& b) {
    return Text("select group_concat(MM_CC order by MM_Id) from acc_moneymoves where MM_Acc_Id=10 and MM_Bn_Id=" +
                std::to_string(b.Bill_Bonds_ID));
  };
  auto before = save();
  EXPECT_EQ(signers(*before), "");
  EXPECT_EQ(cash_centres(*before), "0");

  other.Exec("insert into user_permissions (User_Permissions_ID, user_brid) values (61,0),(62,0);"
             "insert into user_sign_type (user_id, sign_type, sign_orgin_typeid, user_order) values "
             "(61,3," + t + ",1),(62,1,0,1);"
             "insert into cc_acc (Acc_Id, cc_id, Persent) values (10,7,60),(10,8,40)");
  auto during = save();
  other.Exec("delete from user_sign_type where user_id in (61,62); delete from cc_acc where Acc_Id=10;"
             "delete from user_permissions where User_Permissions_ID in (61,62)");
  EXPECT_EQ(signers(*during), "61,62");
  EXPECT_EQ(cash_centres(*during), "7,8");

  auto after = save();
  EXPECT_EQ(signers(*after), "");
  EXPECT_EQ(cash_centres(*after), "0");
}

// The lines read their costs and balance rows ahead, with one statement for all; an item on
// two lines must still cost its second line from the stock the first one left. Their rows go
// to the server together, and each line learns its own row's id afterwards.
TEST_F(SaveEntryTest, LinesCostFromTheStockEarlierLinesLeftAndLearnTheirRowIds) {
  // Items 70 and 71: 100 pieces in each store, at last costs 5 and 7 (item 70), 4 (item 71).
  for (int id : {70, 71}) {
    const std::string n = std::to_string(id);
    Exec("insert into material (Material_id, Material_code, Material_aname, cur_id, Material_Class_ID, per_level, "
         "mat_isfrez, material_uuid) values (" + n + ",'C" + n + "','cost " + n + "',1,1,0,'N',uuid())");
    Exec("insert into units (Ut_Id, ut_name, Ut_Mat_ID, Ut_Equal, Ut_Sell_Price, Ut_BuyPrice, ut_barcode, ut_uuid) "
         "values (" + n + ",'piece'," + n + ",1,10,8,'',uuid())");
  }
  // Bought while each store kept its own cost; the sale then costs across both stores.
  session->Options().SeperateMatCostForStor = true;
  Buy(*session, 1, {{70, 100, 5}, {71, 100, 4}});
  Buy(*session, 2, {{70, 100, 7}, {71, 100, 4}});
  session->Options().SeperateMatCostForStor = false;
  auto b = Sale(SaleType(), {{71, 10, 9}, {70, 50, 9}, {70, 10, 9}});
  ASSERT_TRUE(SaveChecked(*b));
  const std::string id = std::to_string(b->bill_id);
  auto cost = [&](int item, double amount) {
    return Num("select costBuyprice from bill_detail where Bill_ID=" + id + " and Process_Material_ID=" +
               std::to_string(item) + " and Amount=" + std::to_string(amount));
  };
  EXPECT_DOUBLE_EQ(cost(71, 10), 4);
  EXPECT_DOUBLE_EQ(cost(70, 50), 6);                                // (5*100 + 7*100) / 200
  EXPECT_NEAR(cost(70, 10), (5.0 * 50 + 7.0 * 100) / 150, 1e-6);  // after the first line took 50
  EXPECT_DOUBLE_EQ(Num("select mat_amount from mat_balancing where mat_id=70 and storage_id=1"), 40);
  EXPECT_DOUBLE_EQ(Num("select mat_amount from mat_balancing where mat_id=71 and storage_id=1"), 90);
  std::set<int> ids;
  for (int i = 0; i < b->bill_detailsList().Count(); ++i) {
    const TDc_bill_detail& l = b->bill_detailsList().GetItem(i);
    ids.insert(l.Bill_Detail_ID);
    const std::string row = " from bill_detail where Bill_Detail_ID=" + std::to_string(l.Bill_Detail_ID);
    EXPECT_EQ(Num("select Process_Material_ID" + row), l.Material_ID) << i;
    EXPECT_EQ(Num("select Amount" + row), l.Amount()) << i;
  }
  EXPECT_EQ(ids.size(), 3u);
}

}  // namespace
}  // namespace quenda::test
