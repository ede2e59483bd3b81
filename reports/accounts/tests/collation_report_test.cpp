// The plan against actual on a small plan: each line's actual side of the posted movement in
// its period, the remainder and percent, the filters and the roll-up to an account level.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>
#include <vector>

#include "masterdata/custom_fields/custom_field.h"
#include "reports/accounts/tests/account_documents.h"
#include "reports/accounts/tests/account_report_suite.h"
#include "vouchers/bc_bond.h"
#include "vouchers/money_moves.h"

namespace quenda {
namespace detail_collation_test {

namespace bj = boost::json;
using test::Controls;

// Accounts 1 Assets (parent of 2 Cash and 3 Bank), 4 Revenue. Posted movement: Cash +100 in
// January and +50, -30 in February; Bank +30 in February; Revenue -100 in January and -50 in
// February. An unposted voucher moves Cash +20 and Revenue -20 in February; the last voucher
// moves Bank +5 and Revenue -5 in February for project P2 (voucher lines and plan lines carry the
// report field "cf_proj"; every other line has no project).
// Plan 1 "Budget" (periods 1 February, 2 January):
//   line  account  period    planned
//   1     Cash     February  debit 100
//   2     Revenue  none      credit 200
//   3     Bank     February  debit 50
//   4     Cash     January   debit 60 (overrun)
// Plan 2 "Projects": line 5, Bank, February, debit 10, project P2.
const char* kPlan = R"(
delete from acc_account; delete from currency;
delete from acc_collation; delete from acc_collation_det; delete from acc_periods; delete from custom_fields;
alter table acc_moneymoves add cf_proj varchar(20) not null default '';
alter table acc_collation_det add cf_proj varchar(20) not null default '';
insert into custom_fields (CustomFields_ID,CustomFields_Name,CustomFields_EName,CustomFields_FieldName,CustomFields_CardID,
 CustomFields_Type,CustomFields_ShowInRep) values (1,'Project','Project','cf_proj',6,1,'Y');
insert into currency (Cur_id,Cur_Name,Cur_Code,Cur_Equal,IsBasic) values (1,'Riyal','SAR',1,'Y');
insert into acc_account (Acc_Id,Acc_Code,Acc_Name,Acc_FatherAcc,acc_domain,Acc_Sons,Acc_Type,Cur_id,per_level,acc_uuid) values
 (1,'1','Assets',0,'1',2,0,1,0,uuid()),(2,'11','Cash',1,'1.2',0,0,1,0,uuid()),
 (3,'12','Bank',1,'1.3',0,0,1,0,uuid()),(4,'4','Revenue',0,'4',0,0,1,0,uuid());
insert into acc_periods (acper_id,acper_name,acper_ename,acper_sdate,acper_esdate) values
 (1,'February','February','2026-02-01','2026-02-28'),(2,'January','January','2026-01-01','2026-01-31');
insert into acc_collation (acol_id,acol_name,acol_ename,per_level) values (1,'Budget','Budget',0),(2,'Projects','Projects',0);
insert into acc_collation_det (acold_id,acold_acolid,acold_accid,acold_ccid,acold_brid,acold_curid,acold_acperid,acold_Mval,
 acold_Dval,acold_note) values
 (1,1,2,0,0,1,1,100,0,'cash in'),(2,1,4,0,0,1,null,0,200,''),(3,1,3,0,0,1,1,50,0,''),(4,1,2,0,0,1,2,60,0,''),
 (5,2,3,0,0,1,1,10,0,'');
update acc_collation_det set cf_proj=if(acold_id=5,'P2','');
)";

// The vouchers of the movement above, in date order.
void SaveVouchers(Tu_session& s) {
  const auto day = [](int month, int d) { return TDateTime::FromDate(2026, month, d); };
  test::SaveVoucher(s, day(1, 10), {{2, 100}, {4, -100}});
  test::SaveVoucher(s, day(2, 5), {{2, 50}, {4, -50}});
  test::SaveVoucher(s, day(2, 10), {{2, -30}, {3, 30}});
  test::SaveVoucher(s, day(2, 12), {{2, 20}, {4, -20}}, false);
  test::SaveVoucher(s, day(2, 14), {{3, 5}, {4, -5}}, true, 0, 0, "", [](TBC_Bond& b) {
    for (int i = 0; i < b.Acc_moneymovesList->Count(); ++i) {
      TCustomFieldsVal& fields = *b.Acc_moneymovesList->GetItem(i)->BnDetailsFieldsVal;
      if (fields.Count() < 1) fields.SetLength(1);
      fields[0].Value = "P2";
    }
  });
}

class CollationReport : public test::AccountReportSuite {
 protected:
  static void SetUpTestSuite() {
    StartAccountSuite(kPlan);
    test::RegisterDocumentSaves();
    SaveVouchers(*test::ReportSession(db_));
  }

  std::unique_ptr<TBC_Report> Plan(const Controls& extra = {}) {
    auto report = std::make_unique<TBC_Report>(*session_, 534);
    report->get_param_search(false, true, false);
    for (const auto& [k, v] : extra) report->json.SetControlValue(k, v);
    return report;
  }
};

TEST_F(CollationReport, ActualAgainstPlannedPerLine) {
  auto report = Plan();
  bj::object res = Run(*report);
  EXPECT_EQ(Texts(res, "Acc_Name"), (std::vector<std::string>{"Cash", "Revenue", "Bank", "Cash", "Bank"}));
  // The line's side only, posted only, of its project; a line without a period takes every date.
  EXPECT_EQ(Column(res, "val"), (std::vector<double>{100, 200, 50, 60, 10}));
  EXPECT_EQ(Column(res, "acper_Val"), (std::vector<double>{50, 150, 30, 100, 5}));
  EXPECT_EQ(Column(res, "acper_Sub"), (std::vector<double>{50, 50, 20, -40, 5}));
  EXPECT_EQ(Column(res, "acper_Percent"), (std::vector<double>{50, 75, 60, 166.67, 50}));
  EXPECT_EQ(Texts(res, "acold_note")[0], "cash in");
  EXPECT_EQ(Texts(res, "acc_collation_detcf_proj"), (std::vector<std::string>{"", "", "", "", "P2"}));
}

// The account and cost-centre frames start at 0; the plan and period frames name nothing.
TEST_F(CollationReport, TheFormsFramesStartAsTheirDefaults) {
  const auto report = Plan();
  const std::pair<const char*, const char*> cases[] = {
      {"Frame_Acc1", "0"}, {"Frm_Cc", "0"}, {"frm_collation", "none"}, {"frm_Period", "none"}};
  for (const auto& [control, want] : cases) {
    const bj::value c = bj::parse(report->json.GetControlAsJsonString(control, true));
    const bj::value* id = c.as_object().if_contains("IntVal");
    EXPECT_EQ(id ? std::to_string(id->to_number<int64_t>()) : "none", want) << control;
  }
}

TEST_F(CollationReport, FiltersAndAccountLevel) {
  const test::ColumnCase cases[] = {
      {"one period", {{"frm_Period", 1}}, "acper_Val", {50, 30, 5}},
      {"account with its sub-tree", {{"Frame_Acc1", 1}}, "acper_Val", {50, 30, 100, 5}},
      {"one plan", {{"frm_collation", 2}}, "acper_Val", {5}},
      {"unknown plan", {{"frm_collation", 3}}, "acper_Val", {}},
      // Cash and Bank of February roll up into Assets; the percent comes from the sums.
      {"account level", {{"frm_collation", 1}, {"ch_enableacctreelevel", true}, {"Edit_Level", 1}}, "acper_Percent", {53.33, 166.67, 75}},
      {"account level sums", {{"frm_collation", 1}, {"ch_enableacctreelevel", true}, {"Edit_Level", 1}}, "val", {150, 60, 200}},
  };
  for (const test::ColumnCase& c : cases) {
    auto report = Plan(c.controls);
    bj::object res = Run(*report);
    EXPECT_EQ(res.contains("DATA") ? Column(res, c.field) : std::vector<double>{}, c.want) << c.name;
  }
}

// The plan-line custom fields are named without a prefix, so that a caller or a saved template
// naming them so sets the filter: only line 5 is of project P2.
TEST_F(CollationReport, PlanLineCustomFieldFiltersAreNamedWithoutAPrefix) {
  const std::vector<std::string> names = test::CustomFieldControlNames(*session_, 534, "PageCustomFieldsSearch");
  ASSERT_EQ(names.size(), 1u);
  auto report = Plan({{names[0], "P2"}});
  EXPECT_NE(report->json.GetControl("panel_filters_cust0"), nullptr);
  EXPECT_EQ(Column(Run(*report), "acper_Val"), std::vector<double>{5});
}

}  // namespace detail_collation_test
}  // namespace quenda
