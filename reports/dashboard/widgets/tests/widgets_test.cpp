// The dashboard widgets on one small company: each widget's figures, its saved parameters and
// the forms it gives the section editor.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/db/query.h"
#include "core/json/json_keys.h"
#include "core/types/term_text.h"
#include "helpers/company/tests/year_files.h"
#include "session/base/tests/session_fixture.h"
#include "reports/accounts/account_reports.h"
#include "reports/bills/bill_reports.h"
#include "reports/dashboard/widgets/widgets.h"
#include "reports/dashboard/widgets/widgets_p.h"
#include "reports/framework/report_env.h"
#include "reports/framework/report_sql.h"
#include "helpers/accounts/acc_functions.h"
#include "reports/accounts/tests/account_documents.h"
#include "reports/framework/tests/report_documents.h"
#include "reports/framework/tests/report_fixture.h"
#include "reports/stock/stock_reports.h"
#include "session/base/options.h"
#include "vouchers/paper_operation.h"

namespace quenda {
namespace {

namespace bj = boost::json;

// Dates: @m2 and @m1 are the first days of the two months before this one; the file starts a
// month before @m2.
// Accounts: 1 Assets (2 Cash, 3 Bank); 4 Revenue (5 Sales, 6 Services); 10 '01' the final
// account with the leaves 8 Rent and 9 Salaries under it; 11 Ali, 12 Omar, 13 Zed (client
// accounts); 14 Other; 15 Petty. Cost centres 1 Main with 2 Shop under it.
// Vouchers (posted unless said), saved in SetUpTestSuite:
//   1 @m2+4  Cash +100 / Sales -100 (cc Main)    4 @m2+9  Salaries +25 / Cash -25
//   2 @m1+4  Cash +60 / Services -60             5 @m1+14 Sales +10 / Cash -10
//   3 @m1+9  Rent +40 (cc Shop) / Cash -40       6 @m1+15 Rent +7 / Cash -7 unposted
//   7 @m1+1  Ali +200 / Other -200   8 Omar +0.004 / Other   9 Zed -150 / Other +150
//  10 @m1+1  Petty +0.00000005 / Bank -0.00000005 (8 and 10 saved under eight decimals: remainders
//            the balance tables round)
// Bills (@m1+2), saved in SetUpTestSuite: 1 sale Ali 3 kg rice at 100, 2 sale Omar 5 hammers at
// 10, 3 sale return Omar 8 hammers at 10, 4 purchase Zed 10 hammers at 50 (expiring in 5 days),
// 5 purchase return Zed 1 hammer at 100, 6 sale Ali 2 kg + 1 given at 10, 7 sale Tiny 1 hammer
// at 5.
// Notes, saved in SetUpTestSuite (accounts 16 Drawer A, 17 Drawer B, 18 Notes, 19 Deposited):
// received cheques of Drawer A, 1 of 100 from Ali due in 2 days, 2 of 50 due today and collected,
// 4 of 50 due in 30 days; 3 a paid promissory note of 20 dollars at 3.75 from Drawer B to Omar,
// three days overdue and handed to the bank (an operation that leaves its value open).
const char* kCompany = R"(
set @m1 := date_sub(date_format(curdate(),'%Y-%m-01'), interval 1 month);
set @m2 := date_sub(@m1, interval 1 month);
delete from acc_account; delete from acc_bonds; delete from acc_moneymoves; delete from currency; delete from acc_costcenter;
delete from client; delete from client_accs; delete from cust_group; delete from bill; delete from bill_detail;
delete from bill_type; delete from material; delete from storage; delete from units; delete from material_class;
replace into a_options (OP_Var,OP_Value) values ('accSyear', date_sub(@m2, interval 1 month)),
 ('MutilSellAccs','4'),('MutilbuyAccs','8'),('LastYearFile','');
insert into currency (Cur_id,Cur_Name,Cur_Code,Cur_Equal,IsBasic) values (1,'Riyal','SAR',1,'Y'),(2,'Dollar','USD',3.75,'N');
insert into currency_bulletin (cb_curid,cb_Sdate,cb_Edate,cb_CurEqaul) values (2,'2020-01-01','2020-12-31',4),(2,'2019-01-01','2019-12-31',2);
insert into acc_costcenter (CC_Id,CC_Name,CC_eName,CC_code,cc_Fatherid) values (1,'Main','Main','C1',0),(2,'Shop','Shop','C2',1);
insert into acc_account (Acc_Id,Acc_Code,Acc_Name,Acc_FatherAcc,acc_domain,Acc_Sons,Acc_Type,Acc_FinalAcc,Cur_id,per_level,acc_uuid) values
 (1,'1','Assets',0,'1',2,0,0,1,0,uuid()),(2,'11','Cash',1,'1.2',0,0,0,1,0,uuid()),(3,'12','Bank',1,'1.3',0,0,0,2,0,uuid()),
 (4,'4','Revenue',0,'4',2,0,0,1,0,uuid()),(5,'41','Sales',4,'4.5',0,0,0,1,0,uuid()),(6,'42','Services',4,'4.6',0,0,0,1,0,uuid()),
 (10,'01','Final',0,'10',0,1,0,1,0,uuid()),(8,'51','Rent',0,'8',0,0,10,1,0,uuid()),(9,'52','Salaries',0,'9',0,0,10,1,0,uuid()),
 (11,'21','Ali',0,'11',0,2,0,1,0,uuid()),(12,'22','Omar',0,'12',0,2,0,1,0,uuid()),(13,'31','Zed',0,'13',0,2,0,1,0,uuid()),
 (14,'6','Other',0,'14',0,0,0,1,0,uuid()),(15,'7','Petty',0,'15',0,0,0,1,0,uuid());
insert into cust_group (ID,Group_Name,ID_PARENT) values (1,'Retail',0),(2,'Shops',1),(3,'Other',0);
insert into client (Client_ID,Client_Name,Client_Acc_ID,ID_GROUP,IsSuplier,Client_city,Client_MaxVal,client_uuid) values
 (1,'Ali',11,2,'N','Riyadh',100,uuid()),(2,'Omar',12,3,'N','',0,uuid()),(3,'Zed',13,0,'Y','Jeddah',0,uuid()),(4,'Tiny',14,1,'N','Riyadh',0,uuid());
insert into client_accs (Client_accId,acc_id,client_id,client_accs_uuid) values (1,11,1,uuid()),(2,12,2,uuid()),(3,13,3,uuid()),
 (4,14,4,uuid());
insert into material_class (Material_Class_ID,Material_Class_Name,Material_Class_Father,per_level) values (1,'Food',0,0),(2,'Tools',0,0);
insert into material (Material_id,Material_code,Material_aname,Material_Class_ID,per_level,mat_isfrez,material_uuid) values
 (1,'R1','Rice',1,0,'N',uuid()),(2,'H1','Hammer',2,0,'N',uuid());
update material set Material_ename=Material_aname, cur_id=1, material_hassn='N';
update client set Cur_Id=1, per_level=0, pr_type=-1;
insert into material_class_relations (material_id,class_id) values (1,1),(2,2);
insert into units (Ut_Id,ut_name,Ut_Mat_ID,Ut_Equal,UT_order,UT_count,ut_def,ut_barcode,Ut_Sell_Price,Ut_BuyPrice,ut_uuid) values
 (11,'kg',1,1,1,1,3,'',3,2,uuid()),(21,'pc',2,1,1,1,3,'',9,7,uuid());
insert into storage (Storage_ID,Storage_Name,Storage_father_ID,per_level,storage_uuid) values (1,'Main',0,0,uuid()),(2,'Back',0,0,uuid());
update material set Material_expired_Date='Y' where Material_id=2;
update client set Client_MaxVal=0 where Client_ID=2;
insert into acc_account (Acc_Id,Acc_Code,Acc_Name,Acc_FatherAcc,acc_domain,Acc_Sons,Acc_Type,Acc_FinalAcc,Cur_id,per_level,acc_uuid) values
 (16,'81','Drawer A',0,'16',0,0,0,1,0,uuid()),(17,'82','Drawer B',0,'17',0,0,0,1,0,uuid()),
 (18,'83','Notes',0,'18',0,0,0,1,0,uuid()),(19,'84','Deposited',0,'19',0,0,0,1,0,uuid());
delete from paper_notetype; delete from paper_note;
delete from tbl_rtd;
insert into tbl_rtd (rtd_id,rtd_name,rtd_params,rtp_type_id,rtd_user_id,rtd_uuid) values
 (1,'Cash today','',25,1,uuid()),(2,'Bank today','',25,1,uuid()),(3,'Other user',  '',25,2,uuid()),(4,'Stock','',11,1,uuid());
)"
// No object of this program makes instalment plans or customer orders (it reads, closes and
// deletes them): they stay rows.
R"(
insert into installment (Ins_id,Ins_type,Ins_AccId,Cur_id) values (1,'P',2,1),(2,'R',11,1);
insert into installment_details (Ind_Id,Ind_Ins_Id,Ind_Value,Ind_date,Ind_Ispaied,Ind_Note) values
 (1,1,10,curdate(),'N',''),(2,1,20,date_add(curdate(),interval 1 day),'N',''),(3,1,30,date_sub(curdate(),interval 5 day),'Y',''),
 (4,2,40,date_sub(curdate(),interval 1 day),'N','');
delete from or_type; delete from cust_or;
insert into or_type (Ortype_Id,Ortype_Name,ortype_io) values (1,'Incoming',1),(2,'Outgoing',-1);
insert into cust_or (Or_ID,Order_id,IS_Get,Order_Type,Client_accid,Order_EndDate) values
 (1,1,'N',1,1,curdate()),(2,2,'N',2,2,date_add(curdate(),interval 3 day)),(3,3,'Y',1,1,date_sub(curdate(),interval 1 day)),
 (4,4,'N',2,2,date_sub(curdate(),interval 2 day));
)";

// The vouchers above, saved in their order.
void SaveVouchers(Tu_session& s) {
  using M = test::MoneyLine;
  Tconnection& c = s.Connection();
  const TDateTime m1 = c.RunSelect("select date_sub(date_format(curdate(),'%Y-%m-01'), interval 1 month)", Variant(0))
                           .AsDateTime();
  const TDateTime m2 = c.RunSelect("select date_sub(date_format(curdate(),'%Y-%m-01'), interval 2 month)", Variant(0))
                           .AsDateTime();
  test::ReportDocuments docs(s);
  const auto voucher = [&](TDateTime date, const std::vector<M>& lines, TBnPostType post = BEA_Default) {
    docs.Voucher(date, lines, {.post = post});
  };
  // Vouchers 8 and 10 were saved while the company kept eight decimals of amounts; back at two,
  // their remainders lie below what it rounds to.
  const auto eightDigits = [&](TDateTime date, const std::vector<M>& lines) {
    TDC_Options& o = s.Options();
    const std::string kept = o.GetOption("comma_price", "2", "branch_a_options");
    o.SaveOption("comma_price", "8", "branch_a_options");
    o.Update_Global_option();
    voucher(date, lines);
    o.SaveOption("comma_price", kept, "branch_a_options");
    o.Update_Global_option();
  };
  voucher(m2.AddDays(4), {{.acc = 2, .val = 100}, {.acc = 5, .val = -100, .cc = 1}});
  voucher(m1.AddDays(4), {{.acc = 2, .val = 60}, {.acc = 6, .val = -60}});
  voucher(m1.AddDays(9), {{.acc = 8, .val = 40, .cc = 2}, {.acc = 2, .val = -40}});
  voucher(m2.AddDays(9), {{.acc = 9, .val = 25}, {.acc = 2, .val = -25}});
  voucher(m1.AddDays(14), {{.acc = 5, .val = 10}, {.acc = 2, .val = -10}});
  voucher(m1.AddDays(15), {{.acc = 8, .val = 7}, {.acc = 2, .val = -7}}, BEA_NotPosted);
  voucher(m1.AddDays(1), {{.acc = 11, .val = 200, .client_acc = 1}, {.acc = 14, .val = -200}});
  eightDigits(m1.AddDays(1), {{.acc = 12, .val = 0.004, .client_acc = 2}, {.acc = 14, .val = -0.004}});
  voucher(m1.AddDays(1), {{.acc = 13, .val = -150, .client_acc = 3}, {.acc = 14, .val = 150}});
  eightDigits(m1.AddDays(1), {{.acc = 15, .val = 0.00000005}, {.acc = 3, .val = -0.00000005}});
}

// The bills above, all on @m1+2; their types make no voucher on saving, the journal being the
// vouchers' alone. Sales leave the main store and returns come back to it; Zed's goods go into
// the back store and back.
void SaveBills(Tu_session& s) {
  using L = test::ReportDocuments::Line;
  Tconnection& c = s.Connection();
  const TDateTime day = c.RunSelect("select date_add(date_sub(date_format(curdate(),'%Y-%m-01'), interval 1 month), "
                                    "interval 2 day)", Variant(0)).AsDateTime();
  const TDateTime expiry = c.RunSelect("select date_add(curdate(), interval 5 day)", Variant(0)).AsDateTime();
  test::ReportDocuments docs(s);
  const auto type = [&](const char* name, int io, bool back) {
    return docs.BillType(2, 5, [&](TDC_bill_type& t) {
      t.BType_Name = name;
      t.BType_iO = io;
      t.WorkasResturn = back;
      t.BType_autogeneratebn = false;
    });
  };
  const int sale = type("Sale", -1, false), saleReturn = type("Sale return", 1, true);
  const int purchase = type("Purchase", 1, false), purchaseReturn = type("Purchase return", -1, true);
  const auto bill = [&](int t, int client, int store, const std::vector<L>& lines) {
    auto b = docs.Bill(t, day, lines, store);
    b->SetClient(client, client, false, false);
    test::ReportDocuments::Save(*b);
  };
  bill(sale, 1, 1, {{1, 11, 3, 100}});
  bill(sale, 2, 1, {{2, 21, 5, 10}});
  bill(saleReturn, 2, 1, {{2, 21, 8, 10}});
  bill(purchase, 3, 2, {L{.item = 2, .unit = 21, .amount = 10, .price = 50, .expiry = expiry}});
  bill(purchaseReturn, 3, 2, {L{.item = 2, .unit = 21, .amount = 1, .price = 100, .expiry = expiry}});
  bill(sale, 1, 1, {L{.item = 1, .unit = 11, .amount = 2, .price = 10, .gift = 1}});
  bill(sale, 4, 1, {{2, 21, 1, 5}});
}

// The notes above, in their order; their ids.
std::vector<int> SaveNoteFixture(Tu_session& s) {
  const TDateTime today = Today();
  int collect = 0;
  const int cheque = test::NoteTypeWithCollection(s, "Cheque", 18, 19, collect);
  TDC_OperationType deposit(s);
  deposit.Pnop_name = deposit.Pnop_ename = "Deposit";
  deposit.Pnop_direction = 0;
  deposit.Pnop_SAccType = 1;
  deposit.Pnop_SAccId = 19;
  deposit.SaveData();
  const int promissory = test::NoteType(s, "Promissory", 18, std::to_string(deposit.Pnop_id()), 18);
  const TDateTime issued = today.AddDays(-10);
  const std::vector<int> ids = test::SaveNotes(
      s, {{.number = "1", .type = cheque, .acc = 16, .value = 100, .date = issued, .due = today.AddDays(2), .payee = "Ali"},
          {.number = "2", .type = cheque, .acc = 16, .value = 50, .date = issued, .due = today},
          {.number = "3", .type = promissory, .acc = 17, .value = 20, .date = issued, .due = today.AddDays(-3),
           .in_out = 1, .cur = 2, .rate = 3.75, .payee = "Omar"},
          {.number = "4", .type = cheque, .acc = 16, .value = 50, .date = issued, .due = today.AddDays(30)}});
  test::CollectNote(s, ids[1], collect, 50, today.AddDays(-5));
  TDC_GetPaper handed(s, ids[2], deposit.Pnop_id(), 0, "");
  handed.SetMaturityDate(today.AddDays(-2));
  if (!handed.Save()) throw std::runtime_error("note not handed on");
  return ids;
}

class Widgets : public test::ReportSuite {
 protected:
  static void SetUpTestSuite() {
    RegisterAccountReports();
    RegisterStockReports();
    RegisterBillReports();
    RegisterDashboardWidgets();
    test::RegisterDocumentParts();
    StartSuite(kCompany);
    auto s = test::ReportSession(db_);
    SaveVouchers(*s);
    SaveBills(*s);
    notes_ = SaveNoteFixture(*s);
  }
  static inline std::vector<int> notes_;
  // "pn_id=<id of note n> pn_payee=<payee>".
  static std::string Note(int n, const std::string& payee) {
    return "pn_id=" + std::to_string(notes_.at(n - 1)) + " pn_payee=" + payee;
  }
  void SetUp() override {
    ReportSuite::SetUp();
    session_->Options().GetFileDatesOption();  // as a login reads them
  }

  std::unique_ptr<TDC_section> Make(int func, const std::string& params) {
    auto w = TDC_section::create_sec_by_func_id(*session_, func);
    EXPECT_TRUE(w) << func;
    if (w) w->set_user_func_params(params);
    return w;
  }
  // The rows of a widget's query as "a|b|..." texts of the given columns.
  static std::vector<std::string> Rows(TQuery& q, std::initializer_list<const char*> fields) {
    std::vector<std::string> out;
    if (!q.Active()) return out;
    for (q.First(); !q.Eof(); q.Next()) {
      std::string row;
      for (const char* f : fields) {
        const TField field = q.FieldByName(f);
        std::string v = field.IsNull() ? "null" : field.AsString();
        if (!field.IsNull() && v.find('.') != std::string::npos) v = test::ShortNumber(field.AsFloat());
        row += (row.empty() ? "" : "|") + v;
      }
      out.push_back(row);
    }
    return out;
  }
  static bj::object Json(TDC_section& w) { return bj::parse(w.AsJson()).as_object(); }
  static std::string Total(const bj::object& res) {
    const bj::value* t = json::FindKey(res, "totals");
    if (!t || t->as_array().empty()) return "none";
    return json::GetStr(t->as_array()[0].as_object(), "val");
  }
  std::string Money(double v) { return TReportEnv(*session_, {}).Format(v, ftNormal); }
};

TEST_F(Widgets, FactoryGivesEachFunctionIdItsClassKindAndChart) {
  struct Case {
    int func;
    int type;
    const char* chart;
  } cases[] = {{0, 2, ""}, {2, 2, ""}, {4, 2, "pie"}, {6, 2, "column"}, {9, 2, "bar"}, {11, 1, ""},
               {20, 2, ""}, {25, 1, ""}, {30, 3, ""}, {31, 2, "pie"}, {32, 1, ""}, {33, 0, ""}};
  for (const Case& c : cases) {
    auto w = TDC_section::create_sec_by_func_id(*session_, c.func);
    ASSERT_TRUE(w) << c.func;
    EXPECT_EQ(w->user_snap_type, c.type) << c.func;
    EXPECT_EQ(w->user_snap_chart_type, c.chart) << c.func;
  }
  for (int none : {17, -1, 34}) EXPECT_FALSE(TDC_section::create_sec_by_func_id(*session_, none)) << none;
  auto payable = TDC_section::create_sec_by_func_id(*session_, 0);
  auto receivable = TDC_section::create_sec_by_func_id(*session_, 1);
  EXPECT_FALSE(dynamic_cast<TDC_CompSnapShot_RecInstall&>(*payable).IsRec);
  EXPECT_TRUE(dynamic_cast<TDC_CompSnapShot_RecInstall&>(*receivable).IsRec);
  EXPECT_THROW(payable->AsJson(), std::logic_error);
}

TEST_F(Widgets, ParametersAndEditorForms) {
  auto pie = Make(4, R"({"CUR":2,"ids":[5,"6"],"periodid":7})");
  EXPECT_EQ(bj::parse(pie->myparam()),
            bj::parse(R"({"cur":{"id":2,"name":"Dollar"},"periodid":7,"ids":[{"id":"5","name":")" +
                      AccFunctions(*session_).GetAccName(5, false) + R"("},{"id":"6","name":")" +
                      AccFunctions(*session_).GetAccName(6, false) + R"("}]})"));
  const std::string base = pie->TDC_section::get_params_as_JSstring();
  EXPECT_EQ(pie->get_params_as_JSstring(),
            base + "sec_data.sec_cur_id=2;sec_data.sec_cur_name=\"Dollar\";sec_data.sec_period_id=7;sec_data.list1=[];"
                   "sec_data.list1[0]={};sec_data.list1[0].id=5;sec_data.list1[0].name=\"" +
                AccFunctions(*session_).GetAccName(5, false) + "\";sec_data.list1[1]={};sec_data.list1[1].id=6;"
                "sec_data.list1[1].name=\"" + AccFunctions(*session_).GetAccName(6, false) + "\";");
  // No entry: only the list head; a word in the list fails the name look-ups.
  auto costCentres = Make(15, R"({"periodid":9,"ccs":[]})");
  EXPECT_EQ(costCentres->get_params_as_JSstring(),
            costCentres->TDC_section::get_params_as_JSstring() + "sec_data.sec_period_id=9;sec_data.list1=[];");
  auto words = Make(5, R"({"ids":["x"]})");
  EXPECT_THROW(words->myparam(), std::invalid_argument);
  EXPECT_THROW(words->get_params_as_JSstring(), std::invalid_argument);
  auto stock = Make(25, R"({"statustype":2,"fromval":"1.5","toval":"x","dayscount":"7","mats":[0,"1"],"classes":["0"]})");
  auto& status = dynamic_cast<TDC_CompSnapShot_MatStatus&>(*stock);
  EXPECT_EQ(status.from, 1.5);
  EXPECT_EQ(status.toval, 0);
  EXPECT_EQ(status.dayscount, 7);
  EXPECT_EQ(status.mat_list, (std::vector<std::string>{"1"}));
  EXPECT_TRUE(status.class_list.empty());
  // The range reaches the editor's script as plain numbers, whatever their size.
  auto range = Make(25, R"({"statustype":4,"fromval":"1500.5","toval":2000})");
  EXPECT_NE(range->get_params_as_JSstring().find("sec_data.sec_from=1500.5;sec_data.sec_to=2000;"), std::string::npos);
  auto notes = Make(29, R"({"duration":3})");
  EXPECT_EQ(dynamic_cast<TDC_CompSnapShot_Securities&>(*notes).operationid, 0);
}

TEST_F(Widgets, IncomeAndExpensePies) {
  struct Case {
    int func;
    const char* params;
    bool classic;
    std::vector<std::string> rows;
  } cases[] = {
      {4, R"({"ids":["4"],"periodid":9})", false, {"Sales|90", "Services|60"}},
      {4, R"({"ids":[],"periodid":9})", true, {"Sales|90", "Services|60"}},  // from the company option
      {5, R"({"ids":["0","x"],"periodid":9})", false, {"Rent|40", "Salaries|25"}},  // leaves under the final account
      {5, R"({"ids":["2"],"periodid":9})", false, {"Cash|85", "Rent|40", "Salaries|25"}},
      {4, R"({"ids":["4"],"periodid":0})", false, {}},
  };
  for (const Case& c : cases) {
    auto w = Make(c.func, c.params);
    c.classic ? w->DoReport() : w->Do_new_Report();
    EXPECT_EQ(Rows(*w->Tq, {"Acc_Name", "acc_balance2"}), c.rows) << c.params;
  }
  auto income = Make(4, R"({"ids":["4"],"periodid":9})");
  income->Do_new_Report();
  const bj::object chart = Json(*income);
  EXPECT_EQ(json::GetStr(chart, "Type"), "pie");
  EXPECT_EQ(Total(chart), Money(150));
  // A list without usable entries leaves the query as it was.
  auto none = Make(4, R"({"ids":["0"],"periodid":9})");
  none->Do_new_Report();
  EXPECT_FALSE(none->Tq->Active());
}

TEST_F(Widgets, IncomeAgainstExpensesByMonth) {
  auto w = Make(6, R"({"inids":["4"],"outids":[]})");
  w->Do_new_Report();  // each account's month is taken absolute before the months are summed
  const bj::object chart = Json(*w);
  const bj::array& series = chart.at("seriesfields").as_array();
  ASSERT_EQ(series.size(), 2u);
  const std::string in = std::string(series[0].as_string()), out = std::string(series[1].as_string());
  EXPECT_EQ(in, TermText(4592));
  std::vector<std::string> got;
  for (w->Tq->First(); !w->Tq->Eof(); w->Tq->Next())
    got.push_back(test::ShortNumber(w->Tq->FieldByName(in).AsFloat()) + "|" +
                  test::ShortNumber(w->Tq->FieldByName(out).AsFloat()));
  EXPECT_EQ(got, (std::vector<std::string>{"100|25", "70|40"}));
  w->DoReport();  // expenses from the option (Rent) and the final account's leaves; income in the second query
  EXPECT_EQ(Rows(*w->Tq, {"acc_balance2"}), (std::vector<std::string>{"25", "40"}));
  EXPECT_EQ(Rows(*w->Tq2, {"acc_balance2"}), (std::vector<std::string>{"100", "50"}));
}

TEST_F(Widgets, ThisYearAgainstLastYearWithoutLastYearsFile) {
  struct Case {
    int func;
    std::vector<std::string> rows;
  } cases[] = {{7, {"100|0", "50|0"}}, {8, {"25|0", "47|0"}}};  // expenses count the unposted voucher
  for (const Case& c : cases) {
    auto w = Make(c.func, R"({"cur":1,"ids":[]})");
    w->Do_new_Report();
    EXPECT_EQ(Rows(*w->Tq, {"CurrentYear", "LastYear"}), c.rows) << c.func;
    w->DoReport();
    EXPECT_FALSE(w->Tq2->Active());
  }
}

// Last year's file: Sales (listed alone in its option) took 30 eleven months before this file
// started, which falls on this year's month @m2 once shifted by a year.
const char* kLastYear = R"(
delete from acc_account; delete from acc_bonds; delete from acc_moneymoves;
replace into a_options (OP_Var,OP_Value) values ('MutilSellAccs','5');
insert into acc_account (Acc_Id,Acc_Code,Acc_Name,Acc_FatherAcc,acc_domain,Acc_Sons,Acc_Type,Cur_id,per_level,acc_uuid) values
 (2,'11','Cash',0,'2',0,0,1,0,uuid()),(5,'41','Sales',0,'5',0,0,1,0,uuid());
)";

// Its two sales, saved as vouchers: 30 eleven months and four days before @start, 99 thirteen
// months before it.
void SaveLastYearsSales(Tu_session& s) {
  const TDateTime start =
      s.Connection()
          .RunSelect("select date_sub(date_sub(date_format(curdate(),'%Y-%m-01'), interval 2 month), interval 1 month)",
                     Variant(0))
          .AsDateTime();
  test::SaveVoucher(s, start.AddMonths(-11).AddDays(4), {{5, -30}, {2, 30}});
  test::SaveVoucher(s, start.AddMonths(-13), {{5, -99}, {2, 99}});
}

TEST_F(Widgets, ThisYearAgainstLastYearsFile) {
  // A master of its own, where last year's file is linked to this company.
  static const std::string master = test::MasterSchemaDatabase("widgets_master");
  static const std::string lastYear = [] {
    std::string db = test::CompanyDatabase("lastyear");  // a database of its own beside the suite's
    test::RawSql(db).Exec(kLastYear);
    auto last = test::NewSession(db, master);
    if (!last->OpenCompanyConnection()) throw std::runtime_error("last year's company does not open");
    last->user().SetUserInfo(1);
    SaveLastYearsSales(*last);
    return db;
  }();
  session_ = test::NewSession(db_, master);
  ASSERT_TRUE(session_->OpenCompanyConnection());
  session_->user().SetUserInfo(1);
  session_->Options().GetFileDatesOption();
  test::LinkPreviousYear(*session_, lastYear);
  session_->Options().LastYearFile = lastYear;
  auto w = Make(7, R"({"cur":1,"ids":[]})");
  w->Do_new_Report();
  std::vector<std::string> rows = Rows(*w->Tq, {"CurrentYear", "LastYear"});
  std::sort(rows.begin(), rows.end());  // the union has no order
  EXPECT_EQ(rows, (std::vector<std::string>{"100|30", "50|0"}));
  w->DoReport();
  EXPECT_EQ(Rows(*w->Tq2, {"acc_balance2"}), (std::vector<std::string>{"30"}));
  session_->Options().LastYearFile = "x;drop";  // not a database name: no last year
  w->Do_new_Report();
  EXPECT_EQ(Rows(*w->Tq, {"LastYear"}), (std::vector<std::string>{"0", "0"}));
  // A file up to 400 days old still takes last year from last year's file (whose two sales
  // fall in its window then); one day older, both years come from this file, which holds
  // neither.
  session_->Options().LastYearFile = lastYear;
  const TDateTime today = Today().DateOnly();
  for (int age : {400, 401}) {
    session_->Options().AccFileStartDate = today.AddDays(-age);
    w->Do_new_Report();
    const std::vector<std::string> last = Rows(*w->Tq, {"LastYear"});
    for (const char* fromFile : {"30", "99"})
      EXPECT_EQ(std::count(last.begin(), last.end(), fromFile), age == 400 ? 1 : 0) << age << " " << fromFile;
  }
}

TEST_F(Widgets, BestPartiesAndItems) {
  struct Case {
    int func;
    const char* params;
    bool classic;
    const char* name;
    const char* value;
    std::vector<std::string> rows;
  } cases[] = {
      {9, R"({"count":5,"periodid":9})", false, "Client_Name", "t", {"Ali|320", "Tiny|5"}},  // Omar returned more
      {9, R"({"count":0,"periodid":9})", false, "Client_Name", "t", {}},
      {10, R"({"count":0,"periodid":9})", true, "Client_Name", "t", {"Zed|400"}},  // always up to 5
      {14, R"({"count":5,"periodid":9})", false, "Mat_NAme", "t", {"Rice|6"}},
  };
  for (const Case& c : cases) {
    auto w = Make(c.func, c.params);
    c.classic ? w->DoReport() : w->Do_new_Report();
    EXPECT_EQ(Rows(*w->Tq, {c.name, c.value}), c.rows) << c.func << c.params;
  }
}

TEST_F(Widgets, CostCentresAndAccountGroups) {
  auto cc = Make(15, R"({"periodid":9,"ccs":["1","2"]})");
  cc->Do_new_Report();  // Shop is counted once though chosen with its parent
  EXPECT_EQ(Rows(*cc->Tq, {"CC_Name", "acc_balance2"}), (std::vector<std::string>{"Shop|-40", "Main|100"}));
  auto zeros = Make(15, R"({"periodid":9,"ccs":["0"]})");
  zeros->Do_new_Report();
  EXPECT_FALSE(zeros->Tq->Active());
  auto groups = Make(16, R"({"periodid":9,"ids":["4","1","14"]})");
  groups->Do_new_Report();
  EXPECT_EQ(Rows(*groups->Tq, {"accname", "acc_balance2"}),
            (std::vector<std::string>{"Revenue|150", "Assets|-85", "Other|50"}));
  // A group without a move in the period still has its bar, with no value.
  auto quiet = Make(16, R"({"periodid":0,"ids":["15"]})");
  quiet->Do_new_Report();
  EXPECT_EQ(Rows(*quiet->Tq, {"accname", "acc_balance2"}), (std::vector<std::string>{"Petty|null"}));
  EXPECT_EQ(Total(Json(*quiet)), Money(0));
}

TEST_F(Widgets, BalanceTables) {
  auto accounts = Make(11, R"({"ids":[3,15,5],"colors":["red"]})");
  accounts->Do_new_Report();
  bj::object res = Json(*accounts);
  std::vector<std::string> got;
  for (const auto& r : res.at("DATA").as_array())
    got.push_back(json::GetStr(r.as_object(), "accname") + "|" + json::GetStr(r.as_object(), "color"));
  EXPECT_EQ(got, (std::vector<std::string>{"Bank|red", "Petty|5e4242", "Sales|5e4242"}));  // colours by position
  // A tiny positive balance shows 0, a tiny negative one stays.
  accounts->Tq->First();
  EXPECT_LT(accounts->Tq->FieldByName("acc_balance").AsFloat(), 0);
  accounts->Tq->Next();
  EXPECT_EQ(accounts->Tq->FieldByName("acc_balance").AsFloat(), 0);
  EXPECT_EQ(Total(res), "none");  // Bank is in dollars
  auto oneCurrency = Make(11, R"({"ids":[5,6]})");
  oneCurrency->Do_new_Report();
  EXPECT_EQ(Total(Json(*oneCurrency)), Money(-150) + " SAR");

  struct Case {
    int func;
    const char* params;
    std::vector<std::string> rows;
  } cases[] = {
      {12, R"({"cur":2,"clients":[],"groups":[]})", {"Ali|200"}},  // Omar's balance rounds to 0
      {12, R"({"clients":[1,2],"groups":[1]})", {"Ali|200"}},
      {12, R"({"clients":[2],"groups":[1]})", {}},
      {13, R"({"vendors":[99]})", {"Zed|-150"}},  // the list is not a filter
  };
  for (const Case& c : cases) {
    auto w = Make(c.func, c.params);
    w->Do_new_Report();
    EXPECT_EQ(Rows(*w->Tq, {"cname", "TotBal"}), c.rows) << c.params;
  }
  auto customers = Make(12, R"({"clients":[1]})");
  customers->Do_new_Report();
  EXPECT_EQ(Total(Json(*customers)), Money(200));
  // Before any computation the tables are empty: a total of 0, or none for the accounts.
  EXPECT_EQ(Total(Json(*Make(13, "{}"))), Money(0));
  const bj::object noAccounts = Json(*Make(11, R"({"ids":[]})"));
  EXPECT_TRUE(test::RowTexts(noAccounts, {"accname"}).empty());
  EXPECT_EQ(Total(noAccounts), "none");
  auto bad = Make(12, R"({"groups":["x"]})");
  EXPECT_THROW(bad->Do_new_Report(), std::invalid_argument);
}

TEST_F(Widgets, SalesStatistics) {
  const std::string none = TermText(5036);
  struct Case {
    int func;
    const char* params;
    std::vector<std::string> rows;
  } cases[] = {
      {18, R"({"periodid":9})", {"Riyadh|325", none + "|-30"}},
      {20, R"({"periodid":9})", {"Shops|320", "Retail|5", "Other|-30"}},
      {18, R"({"periodid":9,"custgroups":[1]})", {"Riyadh|325"}},
      // Lines at cost price, gifts included: a sale's cost is its net price, the gift's share of
      // 20 rounded to 6.67 a kg: 300 + 3 x 6.67; 50 - 80 + 5.
      {23, R"({"periodid":9})", {"Food|320.01", "Tools|-25"}},
      {18, R"({"periodid":9,"classes":[2]})", {"Riyadh|5", none + "|-30"}},
  };
  for (const Case& c : cases) {
    auto w = Make(c.func, c.params);
    w->Do_new_Report();
    EXPECT_EQ(Rows(*w->Tq, {"CompairedItem", "SalesVal"}), c.rows) << c.func << c.params;
  }
  auto months = Make(18, R"({"periodid":9,"groupbydate":1})");
  months->Do_new_Report();
  const bj::object chart = Json(*months);
  EXPECT_EQ(chart.at("seriesfields"), bj::parse(R"(["Riyadh",")" + none + R"("])"));
  EXPECT_EQ(Rows(*months->Tq, {"Riyadh"}), (std::vector<std::string>{"325"}));
}

TEST_F(Widgets, CustomersShares) {
  auto w = Make(31, R"({"ids":[],"periodid":9})");
  w->Do_new_Report();
  // Tiny's 5 of 355 is below 2 percent and gathered under the caption of the rest.
  EXPECT_EQ(Rows(*w->Tq, {"Client_Name", "t"}),
            (std::vector<std::string>{"Ali|320", "Omar|30", TermText(3526) + "|5"}));
  struct Case {
    const char* params;
    std::vector<std::string> rows;
  } cases[] = {
      {R"({"ids":[4],"periodid":9})", {"Tiny|100"}},
      {R"({"ids":[1,2],"periodid":9})", {"Ali|91.43", "Omar|8.57"}},  // shares to the price decimals
  };
  for (const Case& c : cases) {
    auto chosen = Make(31, c.params);
    chosen->Do_new_Report();
    EXPECT_EQ(Rows(*chosen->Tq, {"Client_Name", "percentage"}), c.rows) << c.params;
  }
}

TEST_F(Widgets, InstalmentsAndOrderAlerts) {
  struct Case {
    int func;
    std::vector<std::string> rows;
  } cases[] = {{0, {"1|10"}}, {1, {"4|40"}}};  // due by today and unpaid
  for (const Case& c : cases) {
    // Loaded as a user's section: the lists take the section's parameter text though they read none.
    const int id = TBC_db(*session_).add_section(c.func, "Due", "{}", "Y", 0, "", 0, "");
    auto w = TDC_section::Create_andload_Report_byid(*session_, id);
    ASSERT_TRUE(w) << c.func;
    w->DoReport();
    EXPECT_EQ(Rows(*w->Tq, {"Ind_Id", "Ind_Value"}), c.rows) << c.func;
  }
  Tconnection& conn = session_->Connection();
  conn.RunCommand("delete from User_options");
  auto alerts = TDC_section::create_sec_by_func_id(*session_, 2);
  auto& orders = dynamic_cast<TDC_CompSnapShot_OrderAlert&>(*alerts);
  orders.SetordertypeId(0);  // unchanged: nothing is written
  EXPECT_EQ(test::FirstValue(conn, "select count(*) from User_options"), "0");
  struct Filter {
    int type;
    std::vector<std::string> rows;
  } filters[] = {{0, {"1", "4"}}, {-1, {"4"}}, {-2, {"1"}}, {2, {"4"}}};
  for (const Filter& f : filters) {
    orders.SetordertypeId(f.type);
    orders.DoReport();
    EXPECT_EQ(Rows(*orders.Tq, {"Or_ID"}), f.rows) << f.type;
  }
  auto again = TDC_section::create_sec_by_func_id(*session_, 2);
  EXPECT_EQ(dynamic_cast<TDC_CompSnapShot_OrderAlert&>(*again).ordertypeId(), 2);  // kept per user
}

TEST_F(Widgets, StockTablesThroughTheReportBuilders) {
  auto negative = Make(25, R"({"statustype":2})");
  negative->Do_new_Report();
  bj::object res = Json(*negative);
  std::vector<std::string> fields;
  for (const auto& c : res.at("columns").as_array()) fields.push_back(json::GetStr(c.as_object(), "datafield"));
  EXPECT_EQ(fields, (std::vector<std::string>{"material_id", "rowstyle", "Mat_NAme", "St_Amount", "matstat"}));
  EXPECT_EQ(test::RowTexts(res, {"Mat_NAme"}), (std::vector<std::string>{"Mat_NAme=Rice"}));
  auto below = Make(25, R"({"statustype":0})");
  below->Do_new_Report();
  fields.clear();
  const bj::object belowRes = Json(*below);
  for (const auto& c : belowRes.at("columns").as_array()) fields.push_back(json::GetStr(c.as_object(), "datafield"));
  EXPECT_EQ(fields, (std::vector<std::string>{"material_id", "rowstyle", "Mat_NAme", "St_Amount", "Mat_min", "Mat_max",
                                              "matstat"}));

  struct Case {
    const char* params;
    std::vector<std::string> rows;
  } expiry[] = {{R"({"dayscount":10})", {"Mat_NAme=Hammer Storage_Name=Back"}},
                {R"({"dayscount":1})", {}},
                {R"({"dayscount":10,"store":1})", {}}};
  for (const Case& c : expiry) {
    auto w = Make(26, c.params);
    w->Do_new_Report();
    EXPECT_EQ(test::RowTexts(Json(*w), {"Mat_NAme", "Storage_Name"}), c.rows) << c.params;
  }
  auto overLimit = Make(27, R"({"groups":0,"salesman":0,"periodid":3})");
  overLimit->Do_new_Report();
  EXPECT_EQ(test::RowTexts(Json(*overLimit), {"Client_Name"}), (std::vector<std::string>{"Client_Name=Ali"}));
  auto otherGroup = Make(27, R"({"groups":3})");
  otherGroup->Do_new_Report();
  EXPECT_TRUE(test::RowTexts(Json(*otherGroup), {"Client_Name"}).empty());
}

TEST_F(Widgets, CurrencyHistory) {
  auto dollar = Make(28, R"({"curid":2})");
  dollar->Do_new_Report();
  EXPECT_EQ(bj::parse(dollar->AsJson()),
            bj::parse(R"([{"day":1,"month":1,"year":2019,"val":0.5},{"day":1,"month":1,"year":2020,"val":0.25}])"));
  EXPECT_EQ(dollar->AsJson(), "[]");  // read from the current row on
  auto riyal = Make(28, R"({"curid":1})");
  riyal->Do_new_Report();
  EXPECT_EQ(bj::parse(riyal->AsJson()).as_array().size(), 1u);
  auto none = Make(28, R"({"curid":99})");
  none->Do_new_Report();
  EXPECT_EQ(none->AsJson(), "[]");
}

TEST_F(Widgets, MaturingPaperNotes) {
  struct Case {
    const char* params;
    std::vector<std::string> rows;
    bool total;
  } cases[] = {
      {R"({"duration":5})", {Note(1, "Ali")}, true},  // status 0; the settled note is left out
      {R"({"duration":5,"operationid":-1})", {Note(3, "Omar"), Note(1, "Ali")}, false},
      {R"({"duration":0,"operationid":-1})", {Note(3, "Omar")}, true},
      {R"({"duration":60,"ids":[2],"operationid":-1})", {Note(3, "Omar")}, true},
      {R"({"duration":60,"accid":16})", {Note(1, "Ali"), Note(4, "")}, true},
  };
  for (const Case& c : cases) {
    auto w = Make(29, c.params);
    w->Do_new_Report();
    const bj::object res = Json(*w);
    EXPECT_EQ(test::RowTexts(res, {"pn_id", "pn_payee"}), c.rows) << c.params;
    EXPECT_EQ(Total(res) != "none", c.total) << c.params;
  }
}

TEST_F(Widgets, SavedReportsTile) {
  auto w = Make(30, R"({"rtdtypeid":25,"ids":["2",77]})");
  // The deleted definition 77 is still named by the tile but not offered.
  EXPECT_EQ(bj::parse(w->AsJson()), bj::parse(R"({"rtdids":[{"value":"2"},{"value":"77"}]})"));
  EXPECT_EQ(bj::parse(w->myparam()),
            bj::parse(R"({"rtdtypeid":25,"ids":[{"id":"2","isselected":1,"name":"Bank today"},)"
                      R"({"id":1,"isselected":0,"name":"Cash today"}]})"));
  EXPECT_EQ(w->get_params_as_JSstring(),
            w->TDC_section::get_params_as_JSstring() +
                "sec_data.id_list=[];sec_data.rtdtypeid=25;sec_data.id_list[0]={};sec_data.id_list[0].id=2;"
                "sec_data.id_list[0].isselected=1;sec_data.id_list[0].name=\"Bank today\";sec_data.id_list[1]={};"
                "sec_data.id_list[1].id=1;sec_data.id_list[1].isselected=0;sec_data.id_list[1].name=\"Cash today\";");
  auto empty = Make(30, R"({"rtdtypeid":99})");
  EXPECT_EQ(bj::parse(empty->myparam()), bj::parse(R"({"rtdtypeid":99,"ids":[]})"));
}

// The same company whose only documents are two sales on credit saved today, each with its
// payment condition: Ali's of 200 due in three days, and Omar's of 30 due in forty, which Omar
// pays at once, so that nothing of it is open.
class WidgetsOfCreditSales : public Widgets {
 protected:
  static void SetUpTestSuite() {
    RegisterAccountReports();
    RegisterDashboardWidgets();
    test::RegisterDocumentParts();
    StartSuite(kCompany);
    auto s = test::ReportSession(db_);
    test::ReportDocuments docs(*s);
    const int sale = docs.BillType(2, 5, [](TDC_bill_type& t) { t.BType_Name = "Sale"; });
    const auto credit = [&](int client, int days, const test::LookupLine& line) {
      auto b = docs.Bill(sale, Today(), {line});
      test::ReportDocuments::OnCredit(*b, client, client, Today().AddDays(days));
      return test::ReportDocuments::Save(*b);
    };
    credit(1, 3, {1, 11, 2, 100});
    const int omar = credit(2, 40, {2, 21, 3, 10});
    docs.Voucher(Today(), {{.acc = 2, .val = 30}, {.acc = 12, .val = -30, .client_acc = 2}}, {.pays = omar});
  }
};

TEST_F(WidgetsOfCreditSales, DueMaturitiesThroughThePaymentConditionsReport) {
  auto w = Make(32, R"({"duration":10,"mattype":0})");
  w->Do_new_Report();
  bj::object res = Json(*w);
  EXPECT_EQ(test::RowTexts(res, {"Client_Name", "remainval_Formatted"}),
            (std::vector<std::string>{"Client_Name=Ali remainval_Formatted=200"}));
  EXPECT_EQ(Total(res), Money(200));
  auto none = Make(32, R"({"duration":1})");
  none->Do_new_Report();
  res = Json(*none);
  EXPECT_TRUE(test::RowTexts(res, {"Client_Name"}).empty());
  EXPECT_EQ(Total(res), Money(0));
}

TEST_F(WidgetsOfCreditSales, CustomReportSection) {
  const std::string report = R"("reportid":524,"reportsubid":0,"report":{},"editedcontrols":["Cb_PayType"])";
  auto table = Make(33, "{\"reporttype\":0," + report + R"(,"columns":[{"datafield":"Client_Name","width":"40%"}]})");
  EXPECT_EQ(table->user_snap_type, 1);
  auto& custom = dynamic_cast<TDC_CustomReport&>(*table);
  const bj::object edited = bj::parse(custom.EditedFuncParams()).as_object();
  ASSERT_EQ(edited.at("editedcontrols").as_array().size(), 1u);
  EXPECT_TRUE(json::SameText(json::GetStr(edited.at("editedcontrols").as_array()[0].as_object(), "controlname"),
                             "Cb_PayType"));
  custom.editedcontrols = R"({"controls":[{"type":"2","name":"Cb_PayType","val":"0"}]})";
  table->DoReport();
  const bj::object res = Json(*table);
  EXPECT_EQ(json::GetInt(res, "datatypeid"), 1);
  for (const auto& c : res.at("columns").as_array()) {
    const bj::object& col = c.as_object();
    if (json::GetStr(col, "datafield") == "Client_Name")
      EXPECT_EQ(json::GetStr(col, "width"), "40%");
    else
      EXPECT_FALSE(json::GetBool(col, "canshow", true)) << json::GetStr(col, "datafield");
  }
  EXPECT_EQ(test::RowTexts(res, {"Client_Name"}), (std::vector<std::string>{"Client_Name=Ali"}));

  auto pie = Make(33, "{\"reporttype\":1," + report +
                          R"(,"chart":{"ChartType":"ctPie","XAxies":"Client_Name","SingleValue":"remainval"}})");
  EXPECT_EQ(pie->user_snap_chart_type, "pie");
  dynamic_cast<TDC_CustomReport&>(*pie).editedcontrols = custom.editedcontrols;
  pie->DoReport();
  const bj::object chart = Json(*pie);
  EXPECT_EQ(json::GetInt(chart, "datatypeid"), 3);
  EXPECT_EQ(chart.at("DATA"), bj::parse(R"([{"Client_Name":"Ali","remainval":")" + FloatText(*session_, 200) + R"("}])"));

  auto lines = Make(33, "{\"reporttype\":1," + report +
                            R"(,"chart":{"ChartType":"ctLines","XAxies":"","MultiValue":"remainval"}})");
  dynamic_cast<TDC_CustomReport&>(*lines).editedcontrols = custom.editedcontrols;
  lines->DoReport();
  const bj::object line = Json(*lines);
  EXPECT_EQ(json::GetInt(line, "datatypeid"), 7);
  // No day field: one pair dated day 0, all rows in one category.
  EXPECT_EQ(line.at("DATA").as_array()[0].at("DATA").as_array().size(), 1u);
  EXPECT_EQ(line.at("DATA").as_array()[0].at("DATA").as_array()[0].as_array()[0], "1899-12-30");

  auto totals = Make(33, "{\"reporttype\":2," + report + R"(,"totals":[{"controlname":"nothing"}]})");
  totals->DoReport();
  EXPECT_EQ(bj::parse(totals->AsJson()), bj::parse(R"({"rtdids":[],"datatypeid":2})"));
  auto bad = Make(33, "{\"reporttype\":0," + report + "}");
  dynamic_cast<TDC_CustomReport&>(*bad).editedcontrols = R"({"controls":[{"type":"x"}]})";
  EXPECT_THROW(bad->DoReport(), std::invalid_argument);
}

}  // namespace
}  // namespace quenda
