// Deleting bills and their vetoes, the JSON form, the plug-in hooks, cancelling, grouping equal
// lines, the edit lock after printing and the document sign-off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include <boost/json.hpp>

#include "bills/model/bill_detail.h"
#include "bills/model/bill_details_list.h"
#include "bills/rules/doc_sign_in.h"
#include "bills/rules/tests/rules_fixture.h"
#include "core/db/my_connection.h"
#include "core/types/account_exception.h"
#include "session/base/options.h"
#include "vouchers/bc_bond.h"
#include "vouchers/journal_tags.h"
#include "admin/extensions/extension_settings.h"

namespace quenda::test {
namespace {

class DeleteJsonTest : public RulesDbTest {
 protected:
  std::string Id(const TBC_bill& b) const { return std::to_string(b.bill_id); }
  int Bills(const TBC_bill& b) { return Count("select count(*) from bill where Bill_ID=" + Id(b)); }
};

TEST_F(DeleteJsonTest, ADeleteTakesEverythingOfTheBill) {
  auto b = Sale(SaleType(), {{1, 4, 10}});
  const double before = Num("select mat_amount from mat_balancing where mat_id=1 and storage_id=1");
  ASSERT_TRUE(SaveChecked(*b));
  const int voucher = b->Bill_Bonds_ID;
  ASSERT_TRUE(b->DelBill(TDelBillArgs{}));
  EXPECT_EQ(Bills(*b), 0);
  EXPECT_EQ(Count("select count(*) from bill_detail where Bill_ID=" + Id(*b)), 0);
  EXPECT_EQ(Count("select count(*) from acc_bonds where Bn_Id=" + std::to_string(voucher)), 0);
  EXPECT_DOUBLE_EQ(Num("select mat_amount from mat_balancing where mat_id=1 and storage_id=1"), before);
}

// A type that keeps the cumulative figures also counts the lines' statistics quantities; saving
// the sale again and deleting it take its own quantity back out, not a second one.
TEST_F(DeleteJsonTest, ASaleSavedAgainOrDeletedTakesItsStatisticsQuantityBack) {
  auto b = Sale(SaleType([](TDC_bill_type& t) { t.effect_avg = true; }), {{1, 4, 10}});
  TDc_bill_detail& line = b->bill_detailsList().GetItem(0);
  line.Statistics_Unit = "box";
  line.SetStatistics_Amount(3);
  const auto balance = [&] {
    const std::string row = " from mat_balancing where mat_id=1 and storage_id=1";
    return std::make_pair(Num("select mat_amount" + row), Num("select mat_statstic" + row));
  };
  const auto before = balance();
  const auto posted = std::make_pair(before.first - 4, before.second - 3);
  ASSERT_TRUE(SaveChecked(*b));
  EXPECT_EQ(balance(), posted);
  ASSERT_TRUE(SaveChecked(*b));
  EXPECT_EQ(balance(), posted);
  ASSERT_TRUE(b->DelBill(TDelBillArgs{}));
  EXPECT_EQ(balance(), before);
}

// A delete that loses its locks to another workstation runs its transaction again: the user is
// asked each question once, the answers of the first run stand for the second, and the copy the
// host's recycle procedure writes through the session's connection is kept once, by the run
// that committed.
TEST_F(DeleteJsonTest, ADeleteRunTwiceAsksOnceAndKeepsOneRecycleCopy) {
  auto b = Sale(SaleType([](TDC_bill_type& t) { t.IsCashBill = false; }), {{1, 2, 10}});
  b->Setpay_type(false);
  b->SetClient(1, 1, false, true);
  ASSERT_TRUE(SaveChecked(*b));
  TBC_PaperNoteType cheques(*session);
  cheques.pnt_name = "cheques of a deleted bill";
  cheques.pnt_recacc = cheques.pnt_payacc = 15;
  ASSERT_TRUE(cheques.SaveData(false));
  ASSERT_GT(b->AddPaperPayment(cheques.pnt_id, Now().AddDays(30), "N-1", 5, TDateTime(), 0, 0, 0, "", 0, 0, 0, "", ""),
            0);
  // Conformity rows of its lines and an instalment plan: no writer of this program makes them.
  Exec("insert into material_conformity (bill_details_id, bill_id) select Bill_Detail_ID, Bill_ID from bill_detail "
       "where Bill_ID=" + Id(*b) + "; insert into installment (Ins_Orgin, Ins_OrginId) values (3," + Id(*b) + ")");
  std::vector<std::string> asked;
  b->SetClassExternalEvents({}, [&](const std::string& text, bool) { return asked.push_back(text), true; }, {}, {}, {},
                            {}, {});
  TDelBillArgs a;
  a.SendToRecycle = [&] { db().execute_script("insert into recycle (Tablename) values ('bill')"); };
  const int recycled = Count("select count(*) from recycle");
  // Each run starts with the header's row lock.
  int runs = 0;
  const std::string locked = b->StoredStampSql(b->bill_id, true).back();
  db().get_my_connection()->SetOnStatement([&](std::string_view sql) { runs += sql == locked; });
  {
    // The lines of every bill: the delete has asked everything when it reaches them.
    TBriefRowLock other(CompanyDb(), "select count(*) from bill_detail where Bill_Detail_ID>=0 for update",
                        session->Connection());
    EXPECT_TRUE(b->DelBill(a));
  }
  db().get_my_connection()->SetOnStatement(nullptr);
  EXPECT_EQ(runs, 2);
  // The payments question of the checks comes before the transaction.
  EXPECT_EQ(asked, (std::vector<std::string>{"T4663", "T4775", "T4728", "T4729 T4726T10005"}));
  EXPECT_EQ(Count("select count(*) from recycle"), recycled + 1);
  EXPECT_EQ(Bills(*b), 0);
  for (const char* rows : {"material_conformity where bill_id=", "paper_note where pn_orgin=2 and pn_orginid=",
                           "installment where Ins_OrginId="})
    EXPECT_EQ(Count(std::string("select count(*) from ") + rows + Id(*b)), 0) << rows;
}

// A cheque taken with a bill and collected since holds two vouchers, and its collection is money
// that moved: it stays when the bill goes, unlinked from it, whether the delete is forced (and asks
// nothing) or the user agreed to delete the bill's notes; its uncollected sibling goes.
TEST_F(DeleteJsonTest, ACollectedChequeOfADeletedBillStaysUnlinked) {
  const int type = SaleType([](TDC_bill_type& t) { t.IsCashBill = false; });
  const int cheques = ChequeType("cheques collected before the delete");
  const int collect = CollectToCash("collect before the delete");
  for (const bool forced : {true, false}) {
    SCOPED_TRACE(forced ? "forced" : "agreed");
    auto b = Sale(type, {{1, 2, 10}});
    b->Setpay_type(false);
    b->SetClient(1, 1, false, true);
    ASSERT_TRUE(SaveChecked(*b));
    for (const char* number : {"C-1", "C-2"})
      ASSERT_GT(b->AddPaperPayment(cheques, Now().AddDays(30), number, 5, TDateTime(), 0, 0, 0, "", 0, 0, 0,
                                   "", ""),
                0);
    const int cheque = Count("select pn_id from paper_note where pn_number='C-1' and pn_orgin=2 and pn_orginid=" +
                             Id(*b));
    const int sibling = Count("select pn_id from paper_note where pn_number='C-2' and pn_orgin=2 and pn_orginid=" +
                              Id(*b));
    TDC_GetPaper all(*session, cheque, collect, 0, "");
    all.SetMaturityDate(db().NowServer());
    ASSERT_TRUE(all.Save());
    const int collection = all.LastInsertedBN();
    // The collection changed the stored bill: the user deletes it as he opens it again.
    auto loaded = NewRulesBill(type);
    ASSERT_TRUE(loaded->LoadBill(b->bill_id, false, false, true, false, true, true, false, false));
    b = std::move(loaded);
    std::vector<std::string> asked;
    b->SetClassExternalEvents({}, [&](const std::string& text, bool) { return asked.push_back(text), true; }, {}, {},
                              {}, {}, {});
    // The company synchronises with its branches.
    TDC_Options::SaveOption_account(db(), "ptp_enabled", "1", "a_options");
    TDC_Options::SaveOption_account(db(), "ptp_syncid", "2", "a_options");
    TDelBillArgs a;
    a.ForceDelBill = forced;
    a.CheckDelVaildation = !forced;
    const bool deleted = b->DelBill(a);
    TDC_Options::SaveOption_account(db(), "ptp_enabled", "0", "a_options");
    TDC_Options::SaveOption_account(db(), "ptp_syncid", "0", "a_options");
    ASSERT_TRUE(deleted);
    EXPECT_EQ(Bills(*b), 0);
    if (forced) EXPECT_TRUE(asked.empty());
    else EXPECT_NE(std::find(asked.begin(), asked.end(), "T4728"), asked.end());
    EXPECT_EQ(Count("select count(*) from paper_note where pn_orgin=2 and pn_orginid=" + Id(*b)), 0);
    EXPECT_EQ(Text("select concat(pn_number,':',pn_orgin,':',pn_orginid) from paper_note where pn_id=" +
                   std::to_string(cheque)),
              "C-1:0:0");
    EXPECT_EQ(Count("select count(*) from paper_note where pn_id=" + std::to_string(sibling)), 0);
    EXPECT_EQ(Count("select count(*) from acc_bonds where Bn_Id=" + std::to_string(collection)), 1);
    EXPECT_EQ(Count("select count(*) from transactions_log where tran_orgin=4 and tran_type=2 and tran_id=" +
                    std::to_string(cheque)),
              1);
  }
}

TEST_F(DeleteJsonTest, ABillWithSubBillsGoesOnlyForcedReleasedOrRedirected) {
  const int type = SaleType();
  auto sub = Sale(type, {{1, 1, 10}});
  ASSERT_TRUE(SaveChecked(*sub));
  auto origin = [&] {
    auto b = Sale(type, {{1, 2, 10}});
    EXPECT_TRUE(SaveChecked(*b));
    Exec("insert into bill_references (billref_orginbillid,billref_subbillid) values (" + Id(*b) + "," + Id(*sub) +
         ")");
    return b;
  };
  auto plain = origin();
  EXPECT_EQ(ErrCodeOf([&] { plain->DelBill(TDelBillArgs{}); }), 1364);
  EXPECT_EQ(Bills(*plain), 1);
  TDelBillArgs forced;
  forced.ForceDelBill = true;
  EXPECT_TRUE(plain->DelBill(forced));
  EXPECT_EQ(Bills(*plain), 0);

  auto released = origin();
  TDelBillArgs release;
  release.JustRelease = true;
  release.RedirectReleasedOrgin = 7;
  release.RedirectReleasedOrginId = 70;
  EXPECT_TRUE(released->DelBill(release));
  EXPECT_EQ(Text("select concat(bill_Orgin,'/',bill_OrginId) from bill where Bill_ID=" + Id(*released)), "7/70");
  EXPECT_EQ(Count("select count(*) from bill_detail where Bill_ID=" + Id(*released)), 1);

  auto redirected = origin();
  TDelBillArgs redirect;
  redirect.ReDirectRealtedBillToBillID = released->bill_id;
  EXPECT_TRUE(redirected->DelBill(redirect));
  EXPECT_EQ(Bills(*redirected), 0);
}

TEST_F(DeleteJsonTest, SignOffChainsAndTheirVeto) {
  const int type = SaleType();
  // Users 2 (another branch), 3 and 4 sign bills of this type in that order.
  Exec("insert into user_permissions (User_Permissions_ID, user_brid) values (2,9),(3,0),(4,5)");
  Exec("insert into user_sign_type (user_id, sign_type, sign_orgin_typeid, user_order) values (2,3," +
       std::to_string(type) + ",1),(3,3," + std::to_string(type) + ",2),(4,3," + std::to_string(type) + ",3)");
  auto b = Sale(type, {{1, 1, 10}});
  b->Setbill_brid(5);
  ASSERT_TRUE(SaveChecked(*b));
  EXPECT_EQ(Text("select concat(user_id,'/',user_sign_order,'/',user_sign_isAudit) from user_sign where "
                 "sign_orgin_id=" + Id(*b)),
            "3/1/N");
  // Another type without a chain gets no row.
  auto other = Sale(SaleType(), {{1, 1, 10}});
  ASSERT_TRUE(SaveChecked(*other));
  EXPECT_EQ(Count("select count(*) from user_sign where sign_orgin_id=" + Id(*other)), 0);
  // A given sign-off refuses the delete; pending rows alone do not.
  Exec("update user_sign set user_sign_isAudit='Y' where sign_orgin_id=" + Id(*b));
  EXPECT_EQ(ErrCodeOf([&] { b->DelBill(TDelBillArgs{}); }), 901);
  EXPECT_EQ(Bills(*b), 1);
  Exec("update user_sign set user_sign_isAudit='N' where sign_orgin_id=" + Id(*b));
  EXPECT_TRUE(b->DelBill(TDelBillArgs{}));
  EXPECT_EQ(Count("select count(*) from user_sign where sign_orgin_id=" + Id(*b)), 0);
  // Rows at one position only.
  TDC_DocSignIn::InsertSginIn(*session, 0, 3, type, 999, 1, TDateTime(), TDateTime(), 3, false, 1, 0);
  TDC_DocSignIn::InsertSginIn(*session, 0, 3, type, 999, 2, TDateTime(), TDateTime(), 4, false, 1, 0);
  TDC_DocSignIn::DeleteDocSignIn(*session, 3, type, 999, 2);
  EXPECT_EQ(Text("select group_concat(user_sign_order) from user_sign where sign_orgin_id=999"), "1");
}

// A general voucher's pending sign-off goes with the voucher itself: a delete refused because
// another copy saved first keeps it, a delete that goes through takes it.
TEST_F(DeleteJsonTest, AVouchersPendingSignOffStaysWhenItsDeleteIsRefused) {
  Exec("insert into user_permissions (User_Permissions_ID, user_brid) values (71,0)");
  Exec("insert into user_sign_type (user_id, sign_type, sign_orgin_typeid, user_order) values (71,1,0,1)");
  TBC_Bond voucher(*session, true);
  voucher.Bn_Orgin2 = kBnOriginGeneral;
  for (const auto& [acc, val] : {std::pair{12, -40.0}, std::pair{10, 40.0}})
    voucher.Acc_moneymovesList->Add(acc, val, 0, "", 0, voucher.Cur_Id, voucher.Cur_Equal, 0, "N", 0, voucher.Bn_Date,
                                    "", 0, 0, 0, true, 0, 0);
  ASSERT_TRUE(voucher.SaveData(MyInsert, true, false, true, "getnewuuid", false, false, false, BEA_Posted, true));
  const std::string pending =
      "select count(*) from user_sign where user_sign_type=1 and sign_orgin_id=" + std::to_string(voucher.Bn_Id);
  ASSERT_EQ(Count(pending), 1);

  TBC_Bond stale(*session, true), current(*session, true);
  ASSERT_TRUE(stale.LoadBond(voucher.Bn_Id));
  ASSERT_TRUE(current.LoadBond(voucher.Bn_Id));
  current.Acc_moneymovesList->GetItem(0)->SetMM_Val(-50);
  current.Acc_moneymovesList->GetItem(1)->SetMM_Val(50);
  ASSERT_TRUE(current.SaveData(Myedit, true, false, true, "getnewuuid", false, false, false, BEA_Default, true));
  EXPECT_EQ(ErrCodeOf([&] { stale.DelBond(false, false, true, "getnewuuid"); }), 1403);
  EXPECT_EQ(Count(pending), 1);

  EXPECT_TRUE(current.DelBond(false, false, true, "getnewuuid"));
  EXPECT_EQ(Count(pending), 0);
  Exec("delete from user_sign_type where user_id=71");
}

TEST_F(DeleteJsonTest, JsonHasItsFourPartsAndReadsBackToAnEqualBill) {
  const int type = SaleType();
  auto b = Sale(type, {{1, 3, 10}, {2, 2, 5}});
  b->SetNotes("round trip");
  b->Setbill_tid(0);
  ASSERT_TRUE(SaveChecked(*b));
  boost::json::object json;
  b->AsQuendaJson(json);
  std::vector<std::string> keys;
  for (const auto& kv : json) keys.emplace_back(kv.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"billdata", "billdetaildata", "billtype", "referencelist"}));
  EXPECT_EQ(json["billtype"].as_object()["io"].as_int64(), -1);
  EXPECT_EQ(json["billdata"].as_object()["rdate"].as_string().front(), '\'');

  auto copy = NewRulesBill(type);
  copy->SetAsString(b->GetAsString(), false);
  ASSERT_TRUE(SaveChecked(*copy));
  auto rows = [this](const TBC_bill& x) {
    return Text("select group_concat(concat(Process_Material_ID,':',Amount,':',Price) order by Bill_Detail_ID) from "
                "bill_detail where Bill_ID=" + Id(x));
  };
  EXPECT_EQ(rows(*copy), rows(*b));
  EXPECT_DOUBLE_EQ(copy->BillTotal(), b->BillTotal());
  EXPECT_EQ(copy->Notes(), "round trip");
  // Outside JSON that names a user without the right to add bills of the type is refused.
  boost::json::object outside = json;
  outside["billdata"].as_object()["userid"] = 77;
  auto refused = NewRulesBill(type);
  EXPECT_EQ(ErrCodeOf([&] { refused->FromQuendaJson(outside, false); }), 1403);
}

// Lines read from JSON over origin bills draw on the origin lines in turn and take their values
// from the line they draw on; only "iscash": 1 makes a cash bill.
TEST_F(DeleteJsonTest, JsonLinesDrawOnTheirOriginLinesInTurn) {
  const int sale_type = SaleType();
  auto sale = Sale(sale_type, {{1, 5, 12}, {1, 5, 20}});
  ASSERT_TRUE(SaveChecked(*sale));
  const int return_type = ReturnTypeFrom(sale_type);
  auto read = [&](int iscash) {
    boost::json::object json = {
        {"billdata", {{"billtype", return_type}, {"BillOriginList", {sale->bill_id}}, {"iscash", iscash}}},
        {"billdetaildata",
         {{{"itemid", 1}, {"unitid", 1}, {"quantity", 3}}, {{"itemid", 1}, {"unitid", 1}, {"quantity", 4}}}}};
    auto b = NewRulesBill(return_type);
    b->FromQuendaJson(json, false);
    return b;
  };
  auto b = read(2);
  TDc_bill_detailsList& lines = b->bill_detailsList();
  ASSERT_EQ(lines.Count(), 2);
  // The first request leaves 2 on the first origin line; the second still draws on it.
  EXPECT_EQ(lines.GetItem(0).UnitAmount(), 3);
  EXPECT_EQ(lines.GetItem(0).Price(), 12);
  EXPECT_EQ(lines.GetItem(1).UnitAmount(), 4);
  EXPECT_EQ(lines.GetItem(1).Price(), 12);
  EXPECT_FALSE(b->pay_type());
  EXPECT_TRUE(read(1)->pay_type());
}

// The written form carries one id and value pair per configured tax, at most three. A payment
// read in currency 0 is in the bill's currency at the bill's rate, whatever rate it names.
TEST_F(DeleteJsonTest, TaxPairsWrittenAndPaymentCurrenciesRead) {
  Exec("insert into taxes (tax_name, tax_accid, tax_percent, tax_round, tax_roundtype, tax_roundto, tax_brid) values "
       "('service',15,0,'N',0,0,0),('section',15,0,'N',0,0,0)");
  session->Options().Taxes()->Load();
  const int type = SaleType();
  boost::json::object json;
  Sale(type, {{1, 2, 10}})->AsQuendaJson(json);
  Exec("delete from taxes");
  session->Options().Taxes()->Load();
  const boost::json::object& data = json["billdata"].as_object();
  for (const char* key : {"tax1id", "tax1", "tax2id", "tax2"}) EXPECT_TRUE(data.contains(key)) << key;
  EXPECT_FALSE(data.contains("tax3id") || data.contains("tax3"));
  EXPECT_NE(data.at("tax1id").as_int64(), data.at("tax2id").as_int64());

  Exec("insert into paytype (pt_id,pt_name,pt_accid,pt_type,pt_isactive) values (2,'Card',23,1,'Y')");
  boost::json::object payment = {{"paymenttypeid", 2}, {"currencyid", 0}, {"currencyrate", 5}, {"paymentvalue", 20}};
  boost::json::object in = {{"billdata", boost::json::object{{"billtype", type}, {"currencyid", 2}, {"currencyrate", 3}}},
                            {"billdetaildata", boost::json::array{}},
                            {"paymentsdetails", boost::json::array{payment}}};
  auto read = NewRulesBill(type);
  read->FromQuendaJson(in, false);
  ASSERT_EQ(read->banklpayinfo().Count(), 1);
  EXPECT_EQ(read->banklpayinfo()[0].Curid(), 2);
  EXPECT_DOUBLE_EQ(read->banklpayinfo()[0].CurEqual(), 3);
  EXPECT_DOUBLE_EQ(read->banklpayinfo()[0].PayVal(), 20);
}

TEST_F(DeleteJsonTest, ThePointsModuleCanRefuseAndTheTaxModuleHearsOfNewBills) {
  const std::filesystem::path log = std::filesystem::temp_directory_path() / "bill_plugin_calls.log";
  std::filesystem::remove(log);
  setenv("QUENDA_BILL_PLUGIN_LOG", log.c_str(), 1);
  const std::string plugin_dir = ExtensionSettings().PluginDir;
  ExtensionSettings().PluginDir = QUENDA_BILL_PLUGIN_DIR;
  Exec("delete from acc_plugin");
  auto calls = [&] {
    std::ifstream in(log);
    std::string all, line;
    while (std::getline(in, line)) all += line + "\n";
    return all;
  };
  const int type = SaleType();
  // Without a points module nothing is asked.
  auto b = Sale(type, {{1, 1, 10}});
  EXPECT_TRUE(b->CheckData(true, true, true));
  EXPECT_EQ(calls().find("DllGetDataJson"), std::string::npos);

  TDC_Plugin::InsertPluginToDatabase(db(), "BillPoints.dll", "", "", 58);
  TDC_Plugin::InsertPluginToDatabase(db(), "BillTax.dll", "", "", 49);
  session->Plugins()->GetPlugins();
  ASSERT_TRUE(session->Plugins()->HavePointsDll());
  struct Case {
    const char* reply;
    int code;
    const char* message;
  };
  for (const Case& c : {Case{"{\"result\":false,\"msg\":\"X\"}", 1, "X"}, Case{"{\"msg\":\"Y\"}", 1, "Y"},
                        Case{"{\"result\":true}", 0, ""}, Case{"", 0, ""}}) {
    setenv("QUENDA_BILL_PLUGIN_REPLY", c.reply, 1);
    std::string message;
    try {
      b->CheckData(true, true, true);
    } catch (const EAccountException& e) {
      EXPECT_EQ(e.ErrCode(), c.code) << c.reply;
      message = e.Message();
    }
    EXPECT_EQ(message, c.message) << c.reply;
  }
  setenv("QUENDA_BILL_PLUGIN_REPLY", "", 1);
  // The tax module is told of a new bill (and reads its values back) only when asked to.
  ASSERT_TRUE(SaveChecked(*b));
  EXPECT_EQ(calls().find("aftersavebill"), std::string::npos);
  auto told = Sale(type, {{1, 1, 10}});
  told->SendBillToTax = true;
  ASSERT_TRUE(SaveChecked(*told));
  EXPECT_NE(calls().find("BillTax DllGetDataVar [\"aftersavebill\"") , std::string::npos) << calls();
  EXPECT_NE(calls().find("savemode=1"), std::string::npos);
  ExtensionSettings().PluginDir = plugin_dir;
  unsetenv("QUENDA_BILL_PLUGIN_LOG");
  unsetenv("QUENDA_BILL_PLUGIN_REPLY");
  Exec("delete from acc_plugin");
}

TEST_F(DeleteJsonTest, EqualLinesAreGroupedInTheirFirstPlace) {
  auto b = Sale(SaleType(), {{1, 1, 10}, {2, 2, 5}, {1, 3, 10}, {2, 4, 5}});
  b->GroupSameBillDetails();
  ASSERT_EQ(b->bill_detailsList().Count(), 2);
  EXPECT_EQ(b->bill_detailsList().GetItem(0).Material_ID, 1);
  EXPECT_DOUBLE_EQ(b->bill_detailsList().GetItem(0).Amount(), 4);
  EXPECT_DOUBLE_EQ(b->bill_detailsList().GetItem(1).Amount(), 6);
  EXPECT_DOUBLE_EQ(b->BillTotal(), 70);
  // With only unsaved lines grouped, a new line equal to a stored one stays apart.
  ASSERT_TRUE(SaveChecked(*b));
  AddLine(*b, 1, 2, 10);
  AddLine(*b, 1, 5, 10);
  b->GroupJustUnSavedItems = true;
  b->GroupSameBillDetails();
  ASSERT_EQ(b->bill_detailsList().Count(), 3);
  EXPECT_DOUBLE_EQ(b->bill_detailsList().GetItem(2).Amount(), 7);
}

// The recalculation after grouping reads the database; a failure there reaches the caller,
// and the bill calculates again afterwards.
TEST_F(DeleteJsonTest, AFailingRecalculationAfterGroupingReachesTheCaller) {
  const int type = SaleType([](TDC_bill_type& t) { t.BType_AppliePOsDiscount = true; });
  session->Options().TherePosTotalDiscount = true;
  auto b = Sale(type, {{1, 1, 10}, {1, 2, 10}});
  Exec("rename table pos_offers to pos_offers_away");
  EXPECT_ANY_THROW(b->GroupSameBillDetails());
  Exec("rename table pos_offers_away to pos_offers");
  session->Options().TherePosTotalDiscount = false;
  ASSERT_EQ(b->bill_detailsList().Count(), 1);
  AddLine(*b, 2, 1, 5);
  EXPECT_DOUBLE_EQ(b->BillTotal(), 35);
}

// A host that refuses the second line's removal stops a grouping save half way: what was merged
// by then stays merged, and the bill's figures follow its lines as they are.
TEST_F(DeleteJsonTest, AGroupingStoppedHalfWayStillRecalculatesTheBill) {
  auto b = Sale(SaleType(), {{1, 1, 10}, {2, 2, 5}, {1, 3, 10}, {2, 4, 5}});
  ASSERT_DOUBLE_EQ(b->BillTotal(), 70);
  int removals = 0;
  b->SetClassExternalEvents({}, {}, [&removals](const TBillEventSource*, int event) {
    if (event == 42 && ++removals == 2) throw EAccountException::CreateErrCode("refused", 1);
  }, {}, {}, {}, {});
  EXPECT_EQ(ErrCodeOf([&] { b->SaveData(false, true, false, true, true, false, true, true, false, false); }), 1);
  ASSERT_EQ(b->bill_detailsList().Count(), 3);
  EXPECT_DOUBLE_EQ(b->bill_detailsList().GetItem(1).Amount(), 6);
  EXPECT_DOUBLE_EQ(b->BillTotal(), 100);  // 4 x 10, 6 x 5 and the line not yet removed, 3 x 10
}

TEST_F(DeleteJsonTest, CancelledAndPrintedBills) {
  auto b = Sale(SaleType(), {{1, 1, 10}});
  ASSERT_TRUE(SaveChecked(*b));
  EXPECT_TRUE(b->CancelBill());
  EXPECT_EQ(Count("select bill_status from bill where Bill_ID=" + Id(*b)), 4);
  EXPECT_FALSE(b->FUpdateStatus);
  EXPECT_EQ(b->Bill_Bonds_ID, 0);  // a cancelled bill books nothing
  Exec("update bill set bill_printcount=1 where Bill_ID=" + Id(*b));
  session->user().UserID = 5;  // without privilege 684
  session->user().UserPermissions.Permissions = {{std::string(1000, '0'), 0}};
  EXPECT_EQ(ErrCodeOf([&] { TBC_bill::CheckEditAfterPrintPer(*session, b->bill_id, 3, "bill"); }), 1403);
  EXPECT_TRUE(TBC_bill::CheckEditAfterPrintPer(*session, b->bill_id, 0, "bill"));
  session->Options().User_LockTbAfterPrint = true;
  EXPECT_EQ(ErrCodeOf([&] { TBC_bill::CheckEditAfterPrintPer(*session, b->bill_id, 0, "bill"); }), 1403);
  session->user().UserID = 1;
  EXPECT_EQ(ErrCodeOf([&] { TBC_bill::CheckEditAfterPrintPer(*session, b->bill_id, 0, "bill"); }), 1403);
  Exec("update bill set bill_printcount=0 where Bill_ID=" + Id(*b));
  EXPECT_TRUE(TBC_bill::CheckEditAfterPrintPer(*session, b->bill_id, 3, "bill"));
  session->Options().User_LockTbAfterPrint = false;
}

// What a plug-in may ask of the host about a bill: its JSON, its origins, its cancelling.
TEST_F(DeleteJsonTest, PlugInsAskTheHostForBillsByNumber) {
  auto b = Sale(SaleType(), {{1, 1, 10}});
  ASSERT_TRUE(SaveChecked(*b));
  auto ask = [&](const std::string& procedure, int bill, Variant& r) {
    return session->Plugins()->AccGetDataVar(
        procedure, [bill](const std::string& name, TValueType, const Variant& def) {
          return name == "billid" ? Variant(bill) : def;
        },
        r);
  };
  Variant r("untouched");
  EXPECT_EQ(ask("getbilljsonstring", 999999, r), crUnknown);
  EXPECT_EQ(ask("getbillorigin", 999999, r), crOk);
  EXPECT_EQ(r.ToString(), "untouched");
  ASSERT_EQ(ask("getbilljsonstring", b->bill_id, r), crOk);
  EXPECT_TRUE(boost::json::parse(r.ToString()).as_object().contains("billdata"));
  EXPECT_EQ(ask("cancelbill", b->bill_id, r), crOk);
  EXPECT_EQ(Count("select bill_status from bill where Bill_ID=" + Id(*b)), 4);
  EXPECT_EQ(ask("cancelbill", b->bill_id, r), crUnknown);  // only a bill of status 0
}

// What a plug-in may ask of the host about items: balances, prices, insurance.
TEST_F(DeleteJsonTest, PlugInsAskTheHostForItemBalancesAndPrices) {
  std::vector<std::string> asked;
  std::map<std::string, Variant> answers;
  auto library = [&](const std::string& name, TValueType, const Variant& def) {
    asked.push_back(name);
    const auto it = answers.find(name);
    return it == answers.end() ? def : it->second;
  };
  Variant r;
  answers = {{"matid", 1}, {"storid", 1}};
  ASSERT_EQ(session->Plugins()->AccGetDataVar("getmatbalance", library, r), crOk);
  const double before = r.ToFloat();
  auto b = Sale(SaleType(), {{1, 3, 10}});
  ASSERT_TRUE(SaveChecked(*b));
  ASSERT_EQ(session->Plugins()->AccGetDataVar("getmatbalance", library, r), crOk);
  EXPECT_DOUBLE_EQ(r.ToFloat(), before - 3);

  // A library that answers nothing is asked every price argument, item and kind last.
  answers.clear();
  asked.clear();
  r = Variant("untouched");
  ASSERT_EQ(session->Plugins()->AccGetDataVar("getitemprice", library, r), crOk);
  EXPECT_EQ(asked.size(), 33u);
  EXPECT_EQ(asked.front(), "unitid");
  EXPECT_EQ(asked[asked.size() - 2], "matid");
  EXPECT_EQ(asked.back(), "pricetype");
  EXPECT_DOUBLE_EQ(r.ToFloat(-1), 0);

  // With the percentage chosen on the bill the library's own value comes back.
  session->Options().SelectInsurancePerFromBill = true;
  answers = {{"insuranceper", 12.5}};
  asked.clear();
  ASSERT_EQ(session->Plugins()->AccGetDataVar("getinsurancepercent", library, r), crOk);
  EXPECT_DOUBLE_EQ(r.ToFloat(), 12.5);
  EXPECT_EQ(asked, std::vector<std::string>{"insuranceper"});
  session->Options().SelectInsurancePerFromBill = false;

  // Without branches or point-of-sale stores the library's own store is the default.
  answers = {{"storid", 2}, {"billtypeid", SaleType()}};
  ASSERT_EQ(session->Plugins()->AccGetDataVar("getdefstorforbilltype", library, r), crOk);
  EXPECT_EQ(r.ToInt64(), 2);

  // Asked by a JSON text, a barcode of no scale layout is the item code itself.
  ASSERT_EQ(session->Plugins()->AccGetDataVar(R"({"procedurename":"getmatbarcode","barcode":"4711"})", {}, r), crOk);
  EXPECT_EQ(r.ToString(), "4711");

  // A library may define a custom field and learn the column it got.
  answers = {{"name", "grade"}, {"cardid", 14}, {"type", 1}};
  ASSERT_EQ(session->Plugins()->AccGetDataVar("addcustomfield", library, r), crOk);
  const int64_t field = r.ToInt64();
  ASSERT_GT(field, 0);
  answers = {{"id", Variant(field)}};
  ASSERT_EQ(session->Plugins()->AccGetDataVar("getcustomfieldname", library, r), crOk);
  EXPECT_EQ(r.ToString(), Text("select CustomFields_FieldName from custom_fields where CustomFields_ID=" +
                               std::to_string(field)));
  EXPECT_EQ(r.ToString().rfind("CustomField_", 0), 0u);
}

// A library's custom field on no card, of no field type or with an overlong name is refused by
// what is wrong, before a row or a column is written; a date it cannot give is refused with the
// head of what it sent.
TEST_F(DeleteJsonTest, HostileRequestsOfPlugInsChangeNoTable) {
  std::map<std::string, Variant> answers;
  auto library = [&](const std::string& name, TValueType, const Variant& def) {
    const auto it = answers.find(name);
    return it == answers.end() ? def : it->second;
  };
  const std::string columns = "select count(*) from information_schema.columns where table_schema=database()";
  const int fields = Count("select count(*) from custom_fields"), all_columns = Count(columns);
  const struct {
    int card, type;
    std::string name;
    int code;
    std::string named;
  } cases[] = {{-1, 1, "grade", 9004, "-1"},
               {99999999, 1, "grade", 9004, "99999999"},
               {1, -7, "grade", 9005, "-7"},
               {1, 2147483647, "grade", 9005, "2147483647"},
               {1, 1, std::string(10 * 1024 * 1024, 'g'), 9006, "CustomFields_Name"}};
  Variant r("untouched");
  for (const auto& c : cases) {
    answers = {{"name", c.name}, {"cardid", c.card}, {"type", c.type}};
    const EAccountException e = RefusalOf([&] { session->Plugins()->AccGetDataVar("addcustomfield", library, r); });
    EXPECT_EQ(e.ErrCode(), c.code) << c.named;
    EXPECT_NE(e.Message().find(c.named), std::string::npos) << e.Message().substr(0, 300);
    EXPECT_LT(e.Message().size(), 200u);
  }
  EXPECT_EQ(Count("select count(*) from custom_fields"), fields);
  EXPECT_EQ(Count(columns), all_columns);

  answers = {{"matid", 1}, {"uptodate", std::string(10 * 1024 * 1024, '1') + "-"}};
  const EAccountException e = RefusalOf([&] { session->Plugins()->AccGetDataVar("getitemprice", library, r); });
  EXPECT_EQ(e.ErrCode(), 1461);
  EXPECT_NE(e.Message().find("uptodate: '111"), std::string::npos) << e.Message().substr(0, 300);
  EXPECT_LT(e.Message().size(), 200u);
  EXPECT_EQ(r.ToString(), "untouched");
}

}  // namespace
}  // namespace quenda::test
