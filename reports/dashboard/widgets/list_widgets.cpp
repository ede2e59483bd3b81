// The due instalments and the open orders near their end date: rows left in the query.
#include "common/numbers.h"
#include "common/sql_text.h"
#include "core/db/query.h"
#include "core/lang/languages.h"
#include "core/types/term_text.h"
#include "helpers/functions/functions.h"
#include "reports/dashboard/widgets/widgets_p.h"
#include "reports/framework/report_sql.h"
#include "session/base/options.h"
#include "session/base/session.h"

namespace quenda {


// Lists unpaid instalments that are due today or earlier, with their account and currency. IsRec
// chooses type R or P, and the open rows stay in Tq for the caller.
void TDC_CompSnapShot_RecInstall::DoReport() {
  Tq->close();
  SqlLines& sql = Tq->SQL();
  sql.Clear();
  sql.Add("select installment_details.Ind_Id, installment_details.Ind_Ins_Id, installment_details.Ind_Value,");
  sql.Add(" installment_details.Ind_date, installment_details.Ind_Note,");
  sql.Add("if(installment.Ins_type = 'P'," + SqlQuotedStr(TermText(2950), true) + "," +
          SqlQuotedStr(TermText(2951), true) + ") as f, ");
  sql.Add("installment.Ins_AccId, installment.Ins_type,");
  // Languages() can be null, and then the account's Acc_Name is used without asking for a
  // language-dependent field.
  sql.Add("CONCAT(acc_account.Acc_Code,space(1), " +
          (FSession.Languages() ? FSession.Languages()->GetLangFieldName("acc_account.Acc_Name", "acc_account.Acc_ename",
                                                                          "", false, false)
                                : std::string("acc_account.Acc_Name")) +
          ") as acc, ");
  sql.Add("currency.Cur_Name, currency.Cur_Code, installment.Cur_id, currency.Cur_Equal");
  sql.Add("from installment_details");
  sql.Add("INNER JOIN installment ON (installment_details.Ind_Ins_Id = installment.Ins_id) ");
  sql.Add("INNER JOIN acc_account ON (installment.Ins_AccId = acc_account.Acc_Id) ");
  sql.Add("INNER JOIN currency ON (installment.Cur_Id = currency.Cur_id)");
  // There is no lower bound, so instalments overdue for any length of time stay listed until
  // Ind_Ispaied changes from 'N'.
  sql.Add("where (installment_details.Ind_date <= " + SqlDateStr(Today()) + ") AND ");
  sql.Add("(installment_details.Ind_Ispaied = 'N') ");
  sql.Add(IsRec ? " And  (installment.Ins_type = 'R') " : " And  (installment.Ins_type = 'P') ");
  Tq->Open();
}

namespace {
// The constructor and SetordertypeId must use the same option number, or a stored choice would not
// be found again.
constexpr int kOrderTypeOption = 110;
}

// The order type is remembered per user option. A missing or non-numeric value becomes 0, which
// DoReport treats as no filter.
TDC_CompSnapShot_OrderAlert::TDC_CompSnapShot_OrderAlert(Tu_session& s) : TDC_section(s) {
  FordertypeId = StrToIntSafe(s.Options().ReadUserOption(kOrderTypeOption, "0"), 0);
}

// An unchanged value returns early, which spares a write to the options.
void TDC_CompSnapShot_OrderAlert::SetordertypeId(int value) {
  if (value == FordertypeId) return;
  FordertypeId = value;
  FSession.Options().WriteUserOption(kOrderTypeOption, std::to_string(value));
}

void TDC_CompSnapShot_OrderAlert::DoReport() {
  Tq->close();
  SqlLines& sql = Tq->SQL();
  sql.Clear();
  sql.Add("select  cust_or.Or_ID,");
  sql.Add("  cust_or.Order_Id");
  sql.Add(NameCol(FSession, "Client_Name", "Client_EName", "Client_Name", true));
  sql.Add(NameCol(FSession, "Ortype_Name", "Ortype_EName", "Ortype_Name", true));
  sql.Add(",cust_or.Order_EndDate");
  sql.Add("FROM");
  sql.Add("  cust_or");
  sql.Add("inner join or_type on (or_type.ortype_id=cust_or.Order_Type)");
  sql.Add("  INNER JOIN client_accs ON (cust_or.Client_accid = client_accs.Client_accId)");
  sql.Add("  INNER JOIN client ON (client_accs.Client_Id = client.Client_ID)");
  sql.Add("where");
  sql.Add(" is_get='N'");
  Functions(FSession).AddBranshOrder(&sql, true);
  BranchCondition(FSession, sql, "or_brid");
  sql.Add("And");
  // With OrderAlertDays at 7, a run on the 10th lists orders ending up to the 17th. Orders already
  // past their end date are listed too.
  sql.Add(" Cust_or.order_enddate<=" + SqlDateStr(Today().AddDays(FSession.Options().OrderAlertDays)));
  // Negative values choose a direction and not a type: -1 takes Ortype_IO -1, and -2 takes
  // Ortype_IO 1. Zero adds no condition, and any other value is a single type id.
  if (FordertypeId == -1)
    sql.Add("And or_type.Ortype_IO=-1 ");
  else if (FordertypeId == -2)
    sql.Add("And or_type.Ortype_IO=1 ");
  else if (FordertypeId != 0)
    sql.Add("And or_type.Ortype_Id=" + std::to_string(FordertypeId));
  sql.Add("order by ortype_id,Order_EndDate");
  Tq->Open();
}

}  // namespace quenda
