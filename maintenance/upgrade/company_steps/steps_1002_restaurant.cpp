// Company upgrade step 1002: what the restaurant tables and the dashboard read that companies
// made before them lack, in the shape new companies get from the base schema: the waiters' hours
// and password and the tables each serves, reservations, the open-table price periods, a hall's
// tax switch, a table's notes and chair count; and instalment kinds as the letters the
// instalment rows carry ('P' payable, 'R' receivable), which a number column turned into 0.
#include "core/db/connection.h"
#include "maintenance/upgrade/company_steps/company_steps.h"

namespace quenda::company_steps {
namespace detail_steps_1002 {

void Step1002(TDC_Account_update& u) {
  AddColumn(u, "garcon", "start_Time", "time DEFAULT NULL after garcon_EName");
  AddColumn(u, "garcon", "end_Time", "time DEFAULT NULL after start_Time");
  AddColumn(u, "garcon", "garcon_pwd", "varchar(100) NOT NULL DEFAULT '' after end_Time");
  AddColumn(u, "section", "havetax", "set('Y','N') NOT NULL DEFAULT 'Y' after User_id");
  AddColumn(u, "tb", "TB_Notes", "text after tb_status");
  AddColumn(u, "tb", "TB_ChNum", std::string(kInt0) + " after TB_Notes");
  Run(u,
      "CREATE TABLE IF NOT EXISTS `garcontbs` (`Garcon_Id` int(11) NOT NULL DEFAULT 0, `TB_Id` int(11) NOT NULL "
      "DEFAULT 0, PRIMARY KEY (`Garcon_Id`,`TB_Id`), KEY `TB_Id` (`TB_Id`)) ENGINE=InnoDB");
  Run(u,
      "CREATE TABLE IF NOT EXISTS `reserve` (`reserve_ID` int(11) NOT NULL AUTO_INCREMENT, `TB_SEC_ID` int(11) NOT "
      "NULL DEFAULT 0, `Is_Section` int(11) NOT NULL DEFAULT 0, `Reserve_Date` date DEFAULT NULL, `Reserve_Time` "
      "time DEFAULT NULL, PRIMARY KEY (`reserve_ID`), KEY `TB_SEC_ID` (`TB_SEC_ID`)) ENGINE=InnoDB");
  Run(u,
      "CREATE TABLE IF NOT EXISTS `opentable` (`OT_Id` int(11) NOT NULL AUTO_INCREMENT, `OT_FromDate` date DEFAULT "
      "NULL, `OT_ToDate` date DEFAULT NULL, PRIMARY KEY (`OT_Id`)) ENGINE=InnoDB");
  Run(u,
      "CREATE TABLE IF NOT EXISTS `ot_detail` (`OTD_Id` int(11) NOT NULL AUTO_INCREMENT, `OT_Id` int(11) NOT NULL "
      "DEFAULT 0, `OTD_FromTime` time DEFAULT NULL, `OTD_ToTime` time DEFAULT NULL, `OTD_Value` double NOT NULL "
      "DEFAULT 0, PRIMARY KEY (`OTD_Id`), KEY `OT_Id` (`OT_Id`)) ENGINE=InnoDB");
  if (u.Connection().GetColumnType("Ins_type", "installment").rfind("int", 0) == 0)
    ModifyColumn(u, "installment", "Ins_type", "varchar(1) NOT NULL DEFAULT ''");
}

}  // namespace detail_steps_1002

Steps StepsFrom1002() {
  return {{1002, "Adding the restaurant's waiters, reservations and table details", "2026-12-18", kAuthor,
           &detail_steps_1002::Step1002}};
}

}  // namespace quenda::company_steps
