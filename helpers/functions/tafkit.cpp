// Amounts in words with the names of a currency row of the company.
#include <memory>
#include <string>

#include "core/db/connection.h"
#include "core/db/field.h"
#include "core/db/query.h"
#include "helpers/functions/functions.h"
#include "helpers/words/arabic_amount.h"

namespace quenda {

// A missing connection and a missing row both end in CurrencyOfRow with empty names and 0
// fractions, so callers need no separate error path.
TCurrency TDc_Functions::TafkitCurrency(int CurId) const {
  if (!Connection()) return CurrencyOfRow("", "", "", "", "", 0);
  // Without a currency the basic one speaks.
  const std::string where = CurId > 0 ? "Cur_id=" + std::to_string(CurId) : "IsBasic='Y' order by Cur_id limit 1";
  std::unique_ptr<TQuery> q = Connection()->CreateQuery();
  // The condition must stay last in the statement, because for the basic currency it also carries
  // the order by and limit.
  q->SQL().SetText("select Cur_Tafkit_Index,CurrInsingle,CurrInPlural,FracInsingle,FracInPlural,FracsInUnit from "
                   "currency where " + where);
  q->Open();
  if (q->IsEmpty()) return CurrencyOfRow("", "", "", "", "", 0);
  return CurrencyOfRow(q->FieldByName("Cur_Tafkit_Index").AsString(), q->FieldByName("CurrInsingle").AsString(),
                       q->FieldByName("CurrInPlural").AsString(), q->FieldByName("FracInsingle").AsString(),
                       q->FieldByName("FracInPlural").AsString(), q->FieldByName("FracsInUnit").AsInteger());
}

std::string TDc_Functions::GetCurTafkit(int CurId, double value, bool AddCurrencyName, bool FracInWords) const {
  // The quenda:: prefix is required: inside the class the member of the same name hides the free
  // function that takes a TCurrency.
  return quenda::GetCurTafkit(TafkitCurrency(CurId), value, AddCurrencyName, FracInWords);
}

void TDc_Functions::GetTafkitForRep(double value, std::string& text, bool AddCurrencyName, bool FracInWords) const {
  // The currency comes from LastTafkitCurid; a value of 0 or less selects the basic one.
  text = GetCurTafkit(LastTafkitCurid, value, AddCurrencyName, FracInWords);
}

}  // namespace quenda
