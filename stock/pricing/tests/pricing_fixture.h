// A scratch company database for the price and cost tests: the base schema plus the tables and
// columns the lookups read that the base schema does not carry yet, a branch tree, and sessions
// that own the general helper and a branch.
#pragma once

#include "helpers/branch/branch.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/session_binding.h"
#include "session/base/options.h"
#include "session/base/tests/session_fixture.h"
#include "stock/pricing/stor_pricing.h"
#include "stock/service/stor_functions.h"

namespace quenda::test {

// Branch tree: 0 main; 1 under 0; 2 under 1; 3 under 0.
inline constexpr const char* kPricingTables = R"sql(
CREATE TABLE IF NOT EXISTS comp_branchs (br_id int NOT NULL PRIMARY KEY, br_fatherid int NOT NULL DEFAULT 0,
  br_name varchar(60) NOT NULL DEFAULT '', br_code varchar(30) NOT NULL DEFAULT '') ENGINE=InnoDB;
INSERT INTO comp_branchs (br_id, br_fatherid, br_name) VALUES (0,-1,'main'),(1,0,'north'),(2,1,'city'),(3,0,'south');
CREATE TABLE IF NOT EXISTS branch_matprice (brp_ID int NOT NULL AUTO_INCREMENT PRIMARY KEY,
  brp_brid int NOT NULL DEFAULT 0) ENGINE=InnoDB;
ALTER TABLE branch_matprice ADD COLUMN IF NOT EXISTS brp_utid int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS brp_curid int NOT NULL DEFAULT 1, ADD COLUMN IF NOT EXISTS brp_buyprice double NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS brp_sellprice double NOT NULL DEFAULT 0, ADD COLUMN IF NOT EXISTS brp_hgprice double NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS brp_gprice double NOT NULL DEFAULT 0, ADD COLUMN IF NOT EXISTS brp_Exp_Price double NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS brp_Dis_Price double NOT NULL DEFAULT 0;
CREATE TABLE IF NOT EXISTS branch_matvat (brv_ID int NOT NULL AUTO_INCREMENT PRIMARY KEY,
  brv_brid int NOT NULL DEFAULT 0, brv_matid int NOT NULL DEFAULT 0, brv_vatper double NOT NULL DEFAULT 0,
  brv_vatval double NOT NULL DEFAULT 0) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS deliverycompspecialpr (dcsp_id int NOT NULL AUTO_INCREMENT PRIMARY KEY,
  dcsp_utid int NOT NULL DEFAULT 0, dcsp_delcompid int NOT NULL DEFAULT 0, dcsp_price double NOT NULL DEFAULT 0) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS mat_limits (ml_matid int NOT NULL) ENGINE=InnoDB;
ALTER TABLE mat_limits ADD COLUMN IF NOT EXISTS ml_strid int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS ml_minlimit double DEFAULT NULL, ADD COLUMN IF NOT EXISTS ml_maxlimit double DEFAULT NULL;
CREATE TABLE IF NOT EXISTS Res_MatsLimit (rml_matid int NOT NULL, rml_permitamt double NOT NULL DEFAULT 0,
  rml_frmbillid int DEFAULT NULL) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS packing_list_bills (pl_id int NOT NULL, bill_id int NOT NULL) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS pos_bill LIKE bill;
ALTER TABLE clientspecialpr ADD COLUMN IF NOT EXISTS cps_matid int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS cps_utid int NOT NULL DEFAULT 0, ADD COLUMN IF NOT EXISTS cps_clientid int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS cps_groupid int NOT NULL DEFAULT 0;
ALTER TABLE units ADD COLUMN IF NOT EXISTS Ut_Exp_Price double NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Ut_Dis_Price double NOT NULL DEFAULT 0;
ALTER TABLE mat_balancing ADD COLUMN IF NOT EXISTS mat_lastcost double NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mat_col varchar(255) DEFAULT NULL, ADD COLUMN IF NOT EXISTS mat_colorid int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mat_sizeid int NOT NULL DEFAULT 0, ADD COLUMN IF NOT EXISTS mat_Sourceid int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mat_percentid int NOT NULL DEFAULT 0, ADD COLUMN IF NOT EXISTS mat_cc int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mat_brid int NOT NULL DEFAULT 0, ADD COLUMN IF NOT EXISTS matbal_sn varchar(100) NOT NULL DEFAULT '';
ALTER TABLE mat_account ADD COLUMN IF NOT EXISTS mat_id int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS recordtype int NOT NULL DEFAULT 0, ADD COLUMN IF NOT EXISTS mat_bill_type_id int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mat_brid int NOT NULL DEFAULT 0, ADD COLUMN IF NOT EXISTS mat_acc_mat int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mat_acc_disc int NOT NULL DEFAULT 0, ADD COLUMN IF NOT EXISTS mat_acc_disc2 int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mat_acc_add int NOT NULL DEFAULT 0, ADD COLUMN IF NOT EXISTS mat_acc_gift int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mat_acc_add_gift int NOT NULL DEFAULT 0, ADD COLUMN IF NOT EXISTS mat_cc int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mat_acc_sup int NOT NULL DEFAULT 0, ADD COLUMN IF NOT EXISTS mat_acc_vat int NOT NULL DEFAULT 0;
ALTER TABLE bill_detail ADD COLUMN IF NOT EXISTS bd_delvstor int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS bd_delvtostor int NOT NULL DEFAULT 0, ADD COLUMN IF NOT EXISTS bd_ccid int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS bd_colorid int NOT NULL DEFAULT 0, ADD COLUMN IF NOT EXISTS bd_sizeid int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS bd_Sourceid int NOT NULL DEFAULT 0, ADD COLUMN IF NOT EXISTS bd_percentid int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mat_col varchar(255) DEFAULT NULL;
ALTER TABLE bill ADD COLUMN IF NOT EXISTS bill_brid int NOT NULL DEFAULT 0;
CREATE TABLE IF NOT EXISTS currency_bulletin (cb_id int NOT NULL AUTO_INCREMENT PRIMARY KEY,
  cb_curid int NOT NULL DEFAULT 0, cb_Sdate date DEFAULT NULL, cb_Edate date DEFAULT NULL,
  cb_CurEqaul double NOT NULL DEFAULT 1) ENGINE=InnoDB;
)sql";

class PricingDbTest : public SessionDbTest {
 protected:
  static void SetUpTestSuite() {
    SessionDbTest::SetUpTestSuite();
    RegisterBranchSessionPart();
    RegisterFunctionsSessionPart();
    RegisterStorFunctionsSessionPart();
    Exec(kPricingTables);
  }
  static void Exec(const std::string& sql) { RawSql(CompanyDb()).Exec(sql); }
  void SetUp() override {
    session = NewSuiteSession();
    session->OpenCompanyConnection();
  }
  void OnBranch(int id) { ASSERT_TRUE(session->Branch()->SetBranshInfo(id)); }
  TBC_Options& Opt() { return session->Options(); }
  std::string Scalar(const std::string& sql) { return session->Connection().RunSelect(sql, "").ToString(); }

  TDc_StorPricing P() { return TDc_StorPricing(*session); }

  std::unique_ptr<Tu_session> session;
};

}  // namespace quenda::test
