// The balances across branches report: a cross table of branches against accounts made by the
// company database's cross-table routine, with its totals, filters, axis and level.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/types/term_text.h"
#include "reports/accounts/accs_cross_branches_report.h"
#include "reports/accounts/tests/account_documents.h"
#include "reports/accounts/tests/account_report_suite.h"
#include "vouchers/bc_bond.h"

namespace quenda {
namespace detail_cross_branches_report_test {

namespace bj = boost::json;
using Strings = std::vector<std::string>;

// Accounts: 1 "1" Assets over 2 "11" Cash and 3 "12" Bank; 4 "4" Revenue. Branches 1 Main "01",
// 2 North "02".
const char* kChart = R"(
delete from acc_account; delete from comp_branchs;
insert into comp_branchs (br_id,br_name,br_latinname,br_code) values (1,'Main','Main','01'),(2,'North','North','02');
insert into acc_account (Acc_Id,Acc_Code,Acc_Name,Acc_FatherAcc,acc_domain,Acc_Sons,Acc_Type,Cur_id,per_level,acc_uuid) values
 (1,'1','Assets',0,'1',2,0,1,0,uuid()),(2,'11','Cash',1,'1.2',0,0,1,0,uuid()),(3,'12','Bank',1,'1.3',0,0,1,0,uuid()),
 (4,'4','Revenue',0,'4',0,0,1,0,uuid());
)";

// February vouchers: Main Cash +100 / Revenue; Main Bank +50 / Revenue; North Cash +40 /
// Revenue; North Bank +999 / Revenue, unposted.
void SaveVouchers(Tu_session& s) {
  const auto voucher = [&](int day, int branch, int acc, double val, bool posted = true) {
    test::SaveVoucher(s, TDateTime::FromDate(2026, 2, day), {{acc, val}, {4, -val}}, posted, 0, 0, "",
                      [branch](TBC_Bond& b) { b.bond_brid = branch; });
  };
  voucher(5, 1, 2, 100);
  voucher(6, 1, 3, 50);
  voucher(7, 2, 2, 40);
  voucher(8, 2, 3, 999, false);
}

class CrossBranchesReport : public test::AccountReportSuite {
 protected:
  static void SetUpTestSuite() {
    StartAccountSuite(kChart);
    test::RegisterDocumentSaves();
    SaveVouchers(*test::ReportSession(db_));
  }

  // The cross table's columns (the writer's row-style column left out).
  static Strings Fields(const bj::object& res) {
    Strings out;
    for (const bj::value& col : res.at("columns").as_array())
      if (col.as_object().at("datafield") != "rowstyle") out.push_back(std::string(col.as_object().at("datafield").as_string()));
    return out;
  }
  // Each row as its cells joined by blanks, in column order ("-" for an empty cell).
  static Strings Cells(const bj::object& res) {
    Strings out;
    for (const bj::value& row : res.at("DATA").as_array()) {
      std::string line;
      for (const std::string& field : Fields(res)) {
        const bj::value* v = row.as_object().if_contains(field);
        std::string cell = !v || v->is_null() ? "-"
                           : v->is_string()   ? std::string(v->as_string())
                                              : test::ShortNumber(bj::value_to<double>(*v));
        line += (line.empty() ? "" : " ") + (cell.empty() ? "-" : cell);
      }
      out.push_back(line);
    }
    return out;
  }
  static const bj::object& Column(const bj::object& res, const std::string& field) {
    for (const bj::value& col : res.at("columns").as_array())
      if (col.as_object().at("datafield").as_string() == field) return col.as_object();
    throw std::out_of_range(field);
  }
};

TEST_F(CrossBranchesReport, BranchesAgainstAccountsWithTotals) {
  const std::string total = TermText(3037);
  const bj::object res = Run(*Report(kAccsCrossBranchesReportId, {{"frm_period", 9}}));
  Strings fields = Fields(res);
  ASSERT_EQ(fields.size(), 6u);
  const std::string totalField = fields.back();  // the caption made a field name
  fields.pop_back();
  EXPECT_EQ(fields, (Strings{"br_name", "br_code", "Cash", "Bank", "Revenue"}));
  // The unposted voucher never counts; the last row holds the totals.
  EXPECT_EQ(Cells(res), (Strings{"Main 01 100 50 -150 0", "North 02 40 0 -40 0", total + " - 140 50 -190 0"}));
  EXPECT_EQ(Column(res, "br_name").at("pinned"), bj::value(true));
  EXPECT_EQ(Column(res, totalField).at("cellclassname"), bj::value("FONTRED"));
  EXPECT_EQ(res.at("DATA").as_array().back().as_object().at("rowstyle"), bj::value("color:red"));
}

TEST_F(CrossBranchesReport, ChosenAccountsTheOtherAxisAndAnAccountLevel) {
  const std::string total = TermText(3037);
  // A chosen account sums its sub-tree.
  EXPECT_EQ(Cells(Run(*Report(kAccsCrossBranchesReportId, {{"frm_period", 9}, {"Frame_Acc1", 1}}))),
            (Strings{"Main 01 100 50 150", "North 02 40 0 40", total + " - 140 50 190"}));
  // Accounts down, branches across.
  EXPECT_EQ(Cells(Run(*Report(kAccsCrossBranchesReportId, {{"frm_period", 9}, {"cb_viewMod", 1}}))),
            (Strings{"Cash 11 100 40 140", "Bank 12 50 0 50", "Revenue 4 -150 -40 -190", total + " - 0 0 0"}));
  // Rolled up to the first level: Assets instead of Cash and Bank.
  EXPECT_EQ(Cells(Run(*Report(kAccsCrossBranchesReportId,
                              {{"frm_period", 9}, {"ch_enableAccslevel", true}, {"Edit_AccsLevel", 1}}))),
            (Strings{"Main 01 150 -150 0", "North 02 40 -40 0", total + " - 190 -190 0"}));
}

}  // namespace detail_cross_branches_report_test
}  // namespace quenda
