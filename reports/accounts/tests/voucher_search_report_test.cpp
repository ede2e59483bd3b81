// The voucher search on vouchers of every kind: the type lists, number, reference, line values
// in the voucher's currency and the note text.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>
#include <vector>

#include "bills/rules/bc_bill.h"
#include "masterdata/custom_fields/custom_field_definition.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "reports/accounts/tests/account_documents.h"
#include "reports/accounts/tests/account_report_suite.h"
#include "vouchers/bc_bond.h"

namespace quenda {
namespace detail_voucher_search_test {

namespace bj = boost::json;
using test::Controls;

// Accounts 2 Cash, 4 Revenue, 6 a client's (client 1); item 1. Bill types 1 Sale and 2
// Purchase, voucher type 1 Receipt.
const char* kVouchers = R"(
delete from acc_account; delete from currency; delete from bill_type; delete from bond_type; delete from client;
delete from client_accs; delete from material; delete from units;
insert into currency (Cur_id,Cur_Name,Cur_Code,Cur_Equal,IsBasic) values (1,'Riyal','SAR',1,'Y'),(2,'Dollar','USD',3.75,'N');
insert into acc_account (Acc_Id,Acc_Code,Acc_Name,Acc_FatherAcc,acc_domain,Acc_Sons,Acc_Type,Cur_id,per_level,acc_uuid) values
 (2,'11','Cash',0,'2',0,0,1,0,uuid()),(4,'4','Revenue',0,'4',0,0,1,0,uuid()),(6,'21','Client',0,'6',0,2,1,0,uuid());
insert into client (Client_ID,Client_Name,Client_Acc_ID,Cur_Id,per_level,client_uuid) values (1,'Client',6,1,0,uuid());
insert into client_accs (Client_accId,acc_id,client_acc_type,client_id,client_accs_uuid) values (1,6,'Main',1,uuid());
insert into bond_type (bn_typeid,bn_name,bn_Ename) values (1,'Receipt','Receipt');
insert into material (Material_id,Material_aname,Material_ename,Material_code,Material_Class_ID,cur_id,per_level,mat_isfrez,
 material_uuid) values (1,'Pen','Pen','P1',1,1,0,'N',uuid());
insert into units (Ut_Id,ut_name,Ut_Mat_ID,Ut_Equal,ut_barcode,ut_uuid) values (1,'pc',1,1,'',uuid());
)";

// Vouchers in February unless said, ids in the order saved:
//   id kind                         lines          note        reference
//   1  manual, general type         +100/-100      rent paid   R-1
//   2  manual, type 1, unposted     +40/-40        salary
//   3  bill of bill type 1          +250/-250
//   4  bill of bill type 2          +60/-60
//   5  of an older kind (a cheque's) +70/-70
//   6  manual, general, March       +5/-5
//   7  manual, type 1, in USD 3.75  +37.5/-37.5 riyal lines (10 dollars)
// Vouchers carry a field "Project"; only voucher 1 is of project P1.
void SaveDocuments(Tu_session& s) {
  TDc_CustomField project(s);
  project.CustomFields_Name = project.CustomFields_EName = "Project";
  project.CustomFields_CardID = 3;
  project.CustomFields_Type = 1;
  ASSERT_TRUE(project.SaveData(MyInsert));
  const auto feb = [](int day) { return TDateTime::FromDate(2026, 2, day); };
  test::SaveVoucher(s, feb(3), {{.acc = 2, .val = 100, .rid = "R-1"}, {4, -100}}, true, 0, 0, "rent paid",
                    [&s](TBC_Bond& b) {
                      b.BondCustomField->SetCustomFieldsVal(s, 0, *b.BondCustomFieldsVal, Variant("P1"));
                    });
  test::SaveVoucher(s, feb(5), {{2, 40}, {4, -40}}, false, 1, 0, "salary");
  const int sale = test::SaveBillType(s, "Sale", -1, 2, 4);
  const int purchase = test::SaveBillType(s, "Purchase", 1, 4, 2);
  ASSERT_TRUE(test::SaveBill(*test::NewBill(s, sale, feb(10), {{1, 1, 250}})));
  ASSERT_TRUE(test::SaveBill(*test::NewBill(s, purchase, feb(11), {{1, 1, 60}})));
  // Every save writes its voucher as Bn_Type 1; a voucher of another kind is a stored shape of
  // older data that no save makes any more.
  s.Connection().execute_script(
      "insert into acc_bonds (Bn_Id,Bn_Type,Bond_Type_ID,Bn_Orgin2,Bn_Origin,Bn_Date,Bn_UserId,cur_id,Cur_Equal,bn_total,"
      "bn_isposted,per_level,bn_uuid) values (5,0,0,57,30,'2026-02-12',1,1,1,70,'Y',0,uuid());"
      "insert into acc_moneymoves (MM_Bn_Id,MM_Acc_Id,MM_Val,cur_id,cur_equal,mm_Date,MM_BD_ID,per_level) values "
      "(5,2,70,1,1,'2026-02-12',1,0),(5,4,-70,1,1,'2026-02-12',1,0);");
  test::SaveVoucher(s, TDateTime::FromDate(2026, 3, 2), {{2, 5}, {4, -5}});
  test::SaveVoucher(s, feb(14), {{2, 37.5}, {4, -37.5}}, true, 1, 0, "", [](TBC_Bond& b) {
    b.Cur_Id = 2;
    b.Cur_Equal = 3.75;
  });
}

class VoucherSearchReport : public test::AccountReportSuite {
 protected:
  static void SetUpTestSuite() {
    StartAccountSuite(std::string(test::kStoreAndClass) + kVouchers);
    test::RegisterDocumentSaves();
    SaveDocuments(*test::ReportSession(db_));
  }

  // February, the general and the first voucher type and both bill types.
  std::unique_ptr<TBC_Report> Vouchers(const Controls& extra = {}) {
    return Report(302, {{"frm_period", 9}, {"Frm_bn", "0,1"}, {"Frm_Bills", "1,2"}}, extra);
  }
};

TEST_F(VoucherSearchReport, RowsPerVoucherInNumberOrder) {
  auto report = Vouchers();
  bj::object res = Run(*report);
  // The general voucher shows its series (1), the receipts their type's numbers (1 and 2), the
  // bills' vouchers their own numbers (3 and 4, taken from the voucher ids).
  EXPECT_EQ(Column(res, "Bn_ID"), (std::vector<double>{1, 2, 7, 3, 4}));
  EXPECT_EQ(Column(res, "Bn_Origin"), (std::vector<double>{1, 1, 2, 3, 4}));
  EXPECT_EQ(Texts(res, "bn_orginname")[3], "Sale");
  EXPECT_EQ(Texts(res, "bn_orginname")[1], "Receipt");
  EXPECT_EQ(Texts(res, "Cur_Code")[2], "USD");
  EXPECT_FALSE(res.contains("totals") && !res.at("totals").as_array().empty());
  // The form's own type lists reach general vouchers too.
  auto byForm = Report(302, {{"frm_period", 9}});
  EXPECT_EQ(Column(Run(*byForm), "Bn_ID"), (std::vector<double>{1, 2, 7, 3, 4}));
}

TEST_F(VoucherSearchReport, Filters) {
  const test::ColumnCase cases[] = {
      {"bill types only", {{"Frm_bn", ""}, {"Frm_Bills", "1"}}, "Bn_ID", {3}},
      {"voucher types only", {{"Frm_bn", "1"}, {"Frm_Bills", ""}}, "Bn_ID", {2, 7}},
      {"neither list: the other kinds", {{"Frm_bn", ""}, {"Frm_Bills", ""}}, "Bn_ID", {5}},
      {"a bill voucher of an unlisted bill type", {{"Frm_Bills", "2"}}, "Bn_ID", {1, 2, 7, 4}},
      {"number: series of general vouchers, else the origin number", {{"edt_bntid", 1}}, "Bn_ID", {1, 2}},
      {"reference", {{"edt_bnRid", "R-1"}}, "Bn_ID", {1}},
      {"reference 0 is no filter", {{"edt_bnRid", "0"}}, "Bn_ID", {1, 2, 7, 3, 4}},
      {"reference is data", {{"edt_bnRid", "R-1' or '1'='1"}}, "Bn_ID", {}},
      {"a debit line from 50", {{"edt_frmVal", 50}}, "Bn_ID", {1, 3, 4}},
      {"a credit line up to -50", {{"edt_toval", -50}}, "Bn_ID", {1, 3, 4}},
      {"values in the voucher's currency", {{"edt_frmVal", 9}, {"edt_toval", 11}}, "Bn_ID", {7}},
      {"note contains", {{"ENote", "rent"}}, "Bn_ID", {1}},
      {"note lacks", {{"ENote", "rent"}, {"cb_notestate", 1}}, "Bn_ID", {2, 7, 3, 4}},
      {"no text, no note condition", {{"cb_notestate", 1}}, "Bn_ID", {1, 2, 7, 3, 4}},
      {"March", {{"DFrom", TDateTime::FromDate(2026, 3, 1)}, {"DTo", TDateTime::FromDate(2026, 3, 31)}}, "Bn_ID", {6}},
      {"the user who made them", {{"frm_users", 1}}, "Bn_ID", {1, 2, 7, 3, 4}},
      {"another user's", {{"frm_users", 2}}, "Bn_ID", {}},
  };
  for (const test::ColumnCase& c : cases) {
    auto report = Vouchers(c.controls);
    EXPECT_EQ(Column(Run(*report), c.field), c.want) << c.name;
  }
}

// The voucher custom fields are named with the "Bond" prefix, so that a caller or a saved
// template naming them so sets the filter.
TEST_F(VoucherSearchReport, VoucherCustomFieldFiltersAreNamedWithTheirPrefix) {
  EXPECT_NE(Vouchers()->json.GetControl("Bondpanel_filters_cust0"), nullptr);
  const std::vector<std::string> names = test::CustomFieldControlNames(*session_, 302, "PageCustomFieldsSearch");
  ASSERT_EQ(names.size(), 1u);
  const std::string& name = names[0];
  EXPECT_EQ(name.rfind("Bond", 0), 0u) << name;
  const test::ColumnCase cases[] = {
      {"project P1", {{name, "P1"}}, "Bn_ID", {1}},
      // The receipts (2, 7) hold no project at all: their type offers none of the fields.
      {"not project P1", {{name, "P1"}, {name + "combo", 1}}, "Bn_ID", {3, 4}},
      {"a quote in the value is data", {{name, "P1' or '1'='1"}}, "Bn_ID", {}},
  };
  for (const test::ColumnCase& c : cases) {
    auto report = Vouchers(c.controls);
    EXPECT_EQ(Column(Run(*report), c.field), c.want) << c.name;
  }
}

// Clients list vouchers through the report: general vouchers from the file's start to today,
// the client's controls on top, every row whatever the paging asks.
TEST_F(VoucherSearchReport, VoucherListOfClients) {
  auto ids = [](const std::string& text) {
    const bj::object list = bj::parse(text).as_object();
    std::vector<double> out;
    for (const auto& row : list.at("DATA").as_array()) out.push_back(json::ToFloat(json::FindKey(row.as_object(), "Bn_ID")));
    EXPECT_EQ(json::ToFloat(json::FindKey(list.at("reportinfo").as_object(), "foundrowcount")), double(out.size()));
    return out;
  };
  Tu_session& s = *session_;
  EXPECT_EQ(ids(TDC_Bond::GetList(s, "")), (std::vector<double>{1, 6}));
  EXPECT_EQ(ids(TDC_Bond::GetList(s, R"({"paging":{"pagenumber":2,"rowcountinpage":1},"controls":{"edt_bnRid":"R-1"}})")),
            (std::vector<double>{1}));
  const std::string cols = TDC_Bond::GetListCols(s);
  EXPECT_NE(cols.find("\"Bn_Origin\""), std::string::npos) << cols;
  EXPECT_NE(cols.find("\"bntotal\""), std::string::npos) << cols;
}

}  // namespace detail_voucher_search_test
}  // namespace quenda
