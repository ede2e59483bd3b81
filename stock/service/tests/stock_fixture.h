// A scratch company database for the stock service's tests: the base schema plus the tables
// and columns the service reads that the base schema does not carry yet, and sessions that own
// a stock service.
#pragma once

#include "session/base/options.h"
#include "session/base/tests/session_fixture.h"
#include "stock/service/stor_functions.h"

namespace quenda::test {

inline constexpr const char* kStockTables = R"sql(
CREATE TABLE IF NOT EXISTS mat_specdef (msd_id int NOT NULL AUTO_INCREMENT PRIMARY KEY,
  msd_sectionid int NOT NULL DEFAULT 0, msd_name varchar(255) NOT NULL DEFAULT '',
  msd_code varchar(255) NOT NULL DEFAULT '', msd_color int NOT NULL DEFAULT 536870911,
  msd_uuid varchar(40) NOT NULL DEFAULT '', msd_ename varchar(255) NOT NULL DEFAULT '') ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS mat_group_det (mg_ID int NOT NULL, mat_ID int NOT NULL) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS mat_limits (ml_matid int NOT NULL, ml_strid int NOT NULL, ml_min double DEFAULT 0) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS material_class_relations (Material_id int NOT NULL, class_id int NOT NULL,
  class_index int NOT NULL DEFAULT 0) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS class_sons (class_FId int NOT NULL, class_Id int NOT NULL) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS driver (driver_id int NOT NULL PRIMARY KEY, driver_name varchar(100) DEFAULT '',
  driver_ename varchar(100) DEFAULT '', driver_IsActive char(1) NOT NULL DEFAULT 'Y') ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS pos_bill_post (pbp_endbillid int NOT NULL DEFAULT 0) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS cust_reports (rep_id int NOT NULL PRIMARY KEY, rep_name varchar(100) DEFAULT '',
  rep_ename varchar(100) DEFAULT '', rep_repid int DEFAULT 0, auto_params text) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS bill_references (billref_orginbillid int NOT NULL, billref_subbillid int NOT NULL) ENGINE=InnoDB;
ALTER TABLE bill ADD COLUMN IF NOT EXISTS total double NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Bill_VAtVal double NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS bill_insval double NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS bill_brid int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS bill_uuid varchar(40) NOT NULL DEFAULT '';
ALTER TABLE bill_type ADD COLUMN IF NOT EXISTS BType_EName varchar(100) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS BType_exchange char(1) NOT NULL DEFAULT 'N',
  ADD COLUMN IF NOT EXISTS BType_inbillid int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS btype_refbills varchar(255) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS per_level int NOT NULL DEFAULT 0;
ALTER TABLE bill_detail ADD COLUMN IF NOT EXISTS continuousinv_price double NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mat_col varchar(255) DEFAULT NULL;
ALTER TABLE material ADD COLUMN IF NOT EXISTS material_hassn char(1) NOT NULL DEFAULT 'N',
  ADD COLUMN IF NOT EXISTS Material_SupId int NOT NULL DEFAULT 0;
ALTER TABLE material_class ADD COLUMN IF NOT EXISTS material_classtype int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Material_Class_color int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Material_Class_EName varchar(100) NOT NULL DEFAULT '';
ALTER TABLE mat_sections ADD COLUMN IF NOT EXISTS Sec_EName varchar(100) NOT NULL DEFAULT '',
  MODIFY Sec_Type varchar(10) NOT NULL DEFAULT '';
ALTER TABLE clientspecialpr ADD COLUMN IF NOT EXISTS cps_clientid int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS cps_groupid int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS cps_matid int NOT NULL DEFAULT 0;
ALTER TABLE cust_or ADD COLUMN IF NOT EXISTS Or_tID int NOT NULL DEFAULT 0;
ALTER TABLE or_type ADD COLUMN IF NOT EXISTS Ortype_EName varchar(100) NOT NULL DEFAULT '';
ALTER TABLE garcon ADD COLUMN IF NOT EXISTS garcon_brid int NOT NULL DEFAULT 0;
ALTER TABLE delegate ADD COLUMN IF NOT EXISTS per_level int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS del_EName varchar(100) NOT NULL DEFAULT '';
ALTER TABLE assets ADD COLUMN IF NOT EXISTS ass_brid int NOT NULL DEFAULT 0;
ALTER TABLE client_accs MODIFY client_acc_type varchar(50) NOT NULL DEFAULT '';
ALTER TABLE client ADD COLUMN IF NOT EXISTS Client_EName varchar(100) NOT NULL DEFAULT '';
ALTER TABLE storage ADD COLUMN IF NOT EXISTS Storage_EName varchar(100) NOT NULL DEFAULT '';
CREATE TABLE IF NOT EXISTS clientdiscount (id int NOT NULL AUTO_INCREMENT PRIMARY KEY, ClientId int NOT NULL DEFAULT 0,
  MatId int NOT NULL DEFAULT 0, MatType int NOT NULL DEFAULT 1) ENGINE=InnoDB;
ALTER TABLE bill_detail ADD COLUMN IF NOT EXISTS MatDiscount2 double NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS MatAdd double NOT NULL DEFAULT 0, ADD COLUMN IF NOT EXISTS bd_vatval double NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS bd_colorid int NOT NULL DEFAULT 0, ADD COLUMN IF NOT EXISTS bd_sizeid int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS bd_Sourceid int NOT NULL DEFAULT 0, ADD COLUMN IF NOT EXISTS bd_percentid int NOT NULL DEFAULT 0;
ALTER TABLE units ADD COLUMN IF NOT EXISTS Ut_Exp_Price double NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Ut_Dis_Price double NOT NULL DEFAULT 0;
ALTER TABLE bill_type ADD COLUMN IF NOT EXISTS BType_order int NOT NULL DEFAULT 0;
ALTER TABLE or_type ADD COLUMN IF NOT EXISTS Ortype_IO int NOT NULL DEFAULT 0;
CREATE TABLE IF NOT EXISTS paytype (pt_id int NOT NULL PRIMARY KEY, pt_name varchar(100) DEFAULT '',
  pt_accid int NOT NULL DEFAULT 0, pt_type int NOT NULL DEFAULT 0, pt_isactive char(1) NOT NULL DEFAULT 'Y',
  pt_pic blob) ENGINE=InnoDB;
ALTER TABLE mat_balancing ADD COLUMN IF NOT EXISTS mat_col varchar(255) DEFAULT NULL,
  ADD COLUMN IF NOT EXISTS mat_posamount double NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mat_colorid int NOT NULL DEFAULT 0, ADD COLUMN IF NOT EXISTS mat_sizeid int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mat_Sourceid int NOT NULL DEFAULT 0, ADD COLUMN IF NOT EXISTS mat_percentid int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mat_cc int NOT NULL DEFAULT 0, ADD COLUMN IF NOT EXISTS mat_brid int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS matbal_sn varchar(255) NOT NULL DEFAULT '';
ALTER TABLE bill_detail ADD COLUMN IF NOT EXISTS bd_ccid int NOT NULL DEFAULT 0;
ALTER TABLE bill_type ADD COLUMN IF NOT EXISTS btype_usestockres char(1) NOT NULL DEFAULT 'N',
  ADD COLUMN IF NOT EXISTS btype_stockresfrmstor int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS btype_stockrestostor int NOT NULL DEFAULT 0;
CREATE TABLE IF NOT EXISTS insurance_comp (inscomp_id int NOT NULL PRIMARY KEY, inscomp_name varchar(100) DEFAULT '',
  inscomp_ename varchar(100) DEFAULT '', inscomp_accid int DEFAULT 0, inscomp_discount double DEFAULT 0,
  per_level int DEFAULT 0) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS insurance_class (ic_ID int NOT NULL PRIMARY KEY, ic_Name varchar(100) DEFAULT '',
  ic_eName varchar(100) DEFAULT '', ic_inscomp_id int DEFAULT 0) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS insurance_class_det (mat_id int NOT NULL, mat_type int NOT NULL, ic_ID int NOT NULL,
  icd_per double DEFAULT 0) ENGINE=InnoDB;
ALTER TABLE paytype ADD COLUMN IF NOT EXISTS pt_chargeaccid int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS pt_chargeper double NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS pt_chargelimit double NOT NULL DEFAULT 0;
CREATE TABLE IF NOT EXISTS Res_MatsLimit (rml_matid int NOT NULL, rml_permitamt double NOT NULL DEFAULT 0,
  rml_frmbillid int NOT NULL DEFAULT 0) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS pos_bill LIKE bill;
CREATE TABLE IF NOT EXISTS pos_bill_detail LIKE bill_detail;
)sql";

class StockDbTest : public SessionDbTest {
 protected:
  static void SetUpTestSuite() {
    SessionDbTest::SetUpTestSuite();
    RegisterStorFunctionsSessionPart();
    Exec(kStockTables);
  }
  static void Exec(const std::string& sql) {
    ConnectionSettings s = ServerSettings();
    s.database = CompanyDb();
    Tconnection c(s);
    c.execute_script(sql);
  }
  void SetUp() override {
    session = NewSuiteSession();
    session->OpenCompanyConnection();
    session->ClearCach();
  }
  TBc_StorFunctions& Stor() { return *session->StorFunctions(); }
  TBC_Options& Opt() { return session->Options(); }
  std::string Scalar(const std::string& sql) { return session->Connection().RunSelect(sql, "").ToString(); }

  std::unique_ptr<Tu_session> session;
};

}  // namespace quenda::test
