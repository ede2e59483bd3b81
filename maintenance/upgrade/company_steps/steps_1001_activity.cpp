// Company upgrade step 1001: the activity journal gets the columns that the record-activity
// lookup reads (who, which window, which kind of activity, date and time apart), as new
// companies have them from the base schema. A journal made with a single date-time column keeps
// its dates and times, split into the two columns.
#include "core/db/connection.h"
#include "maintenance/upgrade/company_steps/company_steps.h"

namespace quenda::company_steps {
namespace detail_steps_1001 {

constexpr const char* kActivity = "activety";

void Step1001(TDC_Account_update& u) {
  RenameColumn(u, kActivity, "activety_id", "ID", "int(11) NOT NULL AUTO_INCREMENT");
  RenameColumn(u, kActivity, "User_ID", "User_Num", "int(11) NOT NULL DEFAULT 0 after ID");
  AddColumn(u, kActivity, "User_Num", "int(11) NOT NULL DEFAULT 0 after ID");
  AddColumn(u, kActivity, "Window_Num", "int(11) NOT NULL DEFAULT 0 after User_Num");
  AddColumn(u, kActivity, "Activety_Type", "int(11) NOT NULL DEFAULT 0 after Window_Num");
  if (u.Connection().GetColumnType("Activety_Date", kActivity).rfind("datetime", 0) == 0) {
    AddColumn(u, kActivity, "Activety_Time", "time DEFAULT NULL after Activety_Date");
    Run(u, "update activety set Activety_Time=time(Activety_Date), Activety_Date=date(Activety_Date)");
    RenameColumn(u, kActivity, "Activety_Date", "Activety_Date", "date DEFAULT NULL after Activety_Type");
  }
  AddColumn(u, kActivity, "Activety_Date", "date DEFAULT NULL after Activety_Type");
  AddColumn(u, kActivity, "Activety_Time", "time DEFAULT NULL after Activety_Date");
}

}  // namespace detail_steps_1001

Steps StepsFrom1001() {
  return {{1001, "Adding who, where and when to the activity journal", "2024-04-20", kAuthor,
           &detail_steps_1001::Step1001}};
}

}  // namespace quenda::company_steps
