/*
 * Moves one currency between its table row and this object. Reading is a plain select on the given
 * connection, while saving and deleting run a short script that calls a stored procedure and
 * selects the variable it answered in. That number goes back to the caller unjudged; TBC_currency
 * adds the errors, the transaction and the emptying of the cache.
 */
#include "masterdata/currency/dc_currency.h"

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/dataset.h"
#include "core/db/sql_lines.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/sql_pieces.h"
#include "masterdata/card/card_text.h"
#include "session/base/row_read.h"
#include "session/base/session.h"

namespace quenda {

TDC_currency::TDC_currency(Tconnection& Mconnection, Tu_session* Session)
    : FConnection(&Mconnection), FParentSession(Session) {}

// The cleared state is the default for a new currency: 100 fractions to the unit and active. A
// freshly constructed object differs, with FracsInUnit 0 and cur_IsActive false.
void TDC_currency::Clear() {
  Cur_id = 0;
  Cur_Code.clear(), Cur_Name.clear(), IsBasic.clear(), Cur_Tafkit_Index.clear();
  FracInPlural.clear(), FracInsingle.clear(), CurrInPlural.clear(), CurrInsingle.clear();
  eFracInsingle.clear(), eCurrInsingle.clear(), Cur_Parts.clear();
  cur_origin.clear(), cur_eorigin.clear(), cur_uuid.clear();
  Cur_Equal = cur_defroundval = cur_minlimit = cur_maxlimit = 0;
  FracsInUnit = 100;
  per_level = 0;
  cur_IsActive = true;
}

void TDC_currency::SetCurInfo(int Id) {
  TClientDataSet row;
  Connection().execute_query("select * from currency where Cur_id=" + std::to_string(Id), row);
  // Clearing after the query keeps the old values if the query throws; clearing before the row
  // test leaves Cur_id 0 for an unknown id.
  Clear();
  if (!row.Active() || row.IsEmpty()) return;
  row.First();
  const auto number = [&row](const char* column) { return row.FieldByName(column).AsFloat(); };
  Cur_id = RowInt(row, "Cur_id");
  Cur_Code = RowText(row, "Cur_Code");
  Cur_Name = RowText(row, "Cur_Name");
  Cur_Equal = number("Cur_Equal");
  IsBasic = RowText(row, "IsBasic");
  Cur_Tafkit_Index = RowText(row, "Cur_Tafkit_Index");
  FracInPlural = RowText(row, "FracInPlural");
  FracInsingle = RowText(row, "FracInsingle");
  CurrInPlural = RowText(row, "CurrInPlural");
  CurrInsingle = RowText(row, "CurrInsingle");
  eFracInsingle = RowText(row, "eFracInsingle");
  eCurrInsingle = RowText(row, "eCurrInsingle");
  Cur_Parts = RowText(row, "Cur_Parts");
  cur_origin = RowText(row, "cur_origin");
  cur_eorigin = RowText(row, "cur_eorigin");
  cur_defroundval = number("cur_defroundval");
  cur_minlimit = number("cur_minlimit");
  cur_maxlimit = number("cur_maxlimit");
  cur_uuid = RowText(row, "cur_uuid");
  FracsInUnit = RowInt(row, "FracsInUnit");
  per_level = RowInt(row, "per_level");
  cur_IsActive = RowYes(row, "cur_IsActive");
}

SqlLines TDC_currency::SaveScript() const {
  SqlLines sql;
  const auto text = [&sql](const std::string& value) { sql.Add("," + SqlQuotedStr(value)); };
  const auto number = [&sql](double value) { sql.Add("," + SqlFloatStr(value)); };
  const auto integer = [&sql](int value) { sql.Add("," + std::to_string(value)); };
  // User variables outlive a statement on the same connection, so the reset keeps an earlier
  // answer from being read as this one.
  sql.Add("set @myres=null ;");
  // The first argument tells insert from update: Cur_id 0 sends 1 and then 0, Cur_id 7 sends 0 and
  // then 7. Arguments are positional, so the lines below must keep the order of the procedure's
  // parameters.
  sql.Add(std::string("call acc_insup_currency(") + (Cur_id > 0 ? "0" : "1"));
  integer(Cur_id);
  text(Cur_Code);
  text(Cur_Name);
  number(Cur_Equal);
  text(IsBasic);
  text(Cur_Tafkit_Index);
  for (const std::string* words : {&FracInPlural, &FracInsingle, &CurrInPlural, &CurrInsingle, &eFracInsingle,
                                   &eCurrInsingle, &Cur_Parts, &cur_origin, &cur_eorigin})
    text(*words);
  number(cur_defroundval);
  text(cur_uuid);
  integer(FracsInUnit);
  integer(per_level);
  number(cur_minlimit);
  number(cur_maxlimit);
  text(cur_IsActive ? "Y" : "N");
  sql.Add(",@myres);");
  sql.Add("select @myres;");
  return sql;
}

int TDC_currency::SaveData() { return RunScriptInt(Connection(), SaveScript()); }

// Cur_id is not tested here; TBC_currency::Delete refuses 0 or less beforehand. The object's
// fields stay filled afterwards.
int TDC_currency::Delete_currency() {
  return RunScriptInt(Connection(), SqlLines{"set @lvres=null;",
                                         "call acc_delete_currency(" + std::to_string(Cur_id) + ",@lvres);",
                                         "select @lvres;"});
}

void TDC_currency::get_all_currency(TClientDataSet& dt, Tu_session& Session) {
  // The constant condition keeps the statement valid when no further condition is appended.
  SqlLines sql{"select * from currency where 1 "};
  Session.Functions()->AddGeneralCurrencyCondtions(&sql);
  Session.Connection().execute_query(sql, dt);
}

}  // namespace quenda
