// Who last did an activity on a record, from the activity journal.
#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "helpers/dates/date_text.h"
#include "session/base/option_views.h"
#include "session/base/options.h"
#include "stock/service/stor_functions.h"

namespace quenda {

int TDc_StorFunctions::GetTransactionActivity(std::string& AUser, std::string& ADateTime, int ATran_uuid,
                                              int AWindowsId, int AType) const {
  AUser.clear();
  ADateTime.clear();
  // The user table has activity columns of its own: every name is qualified.
  auto q = Connection().CreateQuery();
  q->SQL() = SqlLines{"select activety.ID,user_permissions.Name,activety.Activety_Date,activety.Activety_Time",
                      "from user_permissions inner join activety on "
                      "user_permissions.User_Permissions_ID=activety.User_Num",
                      "where activety.Window_Num=" + std::to_string(AWindowsId) +
                          " and activety.Activety_Type=" + std::to_string(AType) +
                          " and activety.activety_Tran_uuid=" + SqlQuotedStr(std::to_string(ATran_uuid)),
                      "order by activety.ID desc limit 1"};
  q->Open();
  if (q->IsEmpty()) return 0;
  const DateOptions dates = DateOptionsOf(Options());
  AUser = q->Fields(1).AsString();
  ADateTime = Date2Str(dates, q->Fields(2).AsDateTime()) + " " + Time2Str(dates, q->Fields(3).AsDateTime());
  return q->Fields(0).AsInteger();
}

}  // namespace quenda
