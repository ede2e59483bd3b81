// Renumbering vouchers over a date range: the numbers of typed vouchers per type, and the
// company-wide serial (with the numbers of general vouchers). Vouchers up to the lock date
// keep their numbers.
#include <cmath>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "helpers/functions/sql_pieces.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "vouchers/bond.h"
#include "vouchers/journal_tags.h"
#include "vouchers/script_batch_p.h"

namespace quenda {
namespace {

constexpr size_t kSerialBatchLines = 1500;

using vouchers_detail::N;

// The first day that may be renumbered: the day after the lock date when the range starts on
// or before it.
TDateTime AfterLockDate(Tu_session& s, TDateTime Frmdate) {
  const double lock = std::floor(s.Options().AccFileLockDate.Value());
  if (lock != 0 && lock >= std::floor(Frmdate.Value())) return TDateTime(lock + 1);
  return Frmdate;
}

void AddDateBounds(SqlLines& sql, TDateTime Frmdate, TDateTime Todate) {
  if (Frmdate.Value() != 0) sql.Add("AND(Bn_Date >= " + SqlDateStr(Frmdate) + ")");
  if (Todate.Value() != 0) sql.Add("AND(Bn_Date <= " + SqlDateStr(Todate) + ")");
}

}  // namespace

void TDC_Bond::ReserialBonds(Tu_session& Session, const std::string& bn_list, TDateTime Frmdate, TDateTime Todate) {
  if (bn_list.empty()) return;
  Frmdate = AfterLockDate(Session, Frmdate);
  Tconnection& c = Session.Connection();
  SqlLines types_sql;
  types_sql.Add("select distinct(Bond_Type_ID) as bntype");
  types_sql.Add(" from acc_bonds");
  types_sql.Add(" where Bn_Type=" + N(kBnTypeGeneral));
  types_sql.Add(" and Bond_Type_ID!=0");
  if (bn_list != "-100") {
    // The list arrives as text, "(3,4)" or "3,4"; only its integers reach the statement.
    std::string digits = bn_list;
    for (char& ch : digits)
      if (ch == '(' || ch == ')') ch = ' ';
    const IntArray ids = ParseIdList(digits);
    if (ids.empty()) return;
    types_sql.Add("and (Bond_Type_ID in " + IdListInParens(ids) + ") ");
  }
  // One transaction: the numbers are cleared before they are given again, and a refusal half way
  // would leave vouchers without one.
  TTransactionScope tx(c);
  auto types = c.CreateQuery();
  types->SQL().Add(types_sql.Text());
  types->Open();
  std::vector<int> type_ids;
  for (; !types->Eof(); types->Next()) type_ids.push_back(types->Fields(0).AsInteger());
  for (int type : type_ids) {
    SqlLines sql;
    sql.Add("drop temporary table   IF  EXISTS  bn_TEMP  ;");
    sql.Add("CREATE Temporary TABLE  IF NOT EXISTS bn_TEMP  ENGINE = MEMORY  AS (");
    sql.Add("select bn_id,per_level,bond_brid,Bn_Date,Bond_Type_ID from acc_bonds ");
    sql.Add("where Bond_Type_ID=" + N(type));
    sql.Add(" and Bn_Type=" + N(kBnTypeGeneral));
    AddDateBounds(sql, Frmdate, Todate);
    sql.Add(");");
    sql.Add("update  acc_bonds inner join bn_TEMP on acc_bonds.bn_id=bn_TEMP.bn_id set acc_bonds.Bn_Origin=0;");
    sql.Add("select * from bn_TEMP order by Bn_Date,bn_id");
    auto rows = c.CreateQuery();
    rows->SQL().Add(sql.Text());
    rows->Open();
    for (; !rows->Eof(); rows->Next()) {
      if (rows->FieldByName("per_level").AsInteger() == kBnUnnumberedLevel) continue;
      const int id = rows->FieldByName("bn_id").AsInteger();
      const int number = GetNewBondId(Session, true, type, rows->FieldByName("bond_brid").AsInteger(),
                                      rows->FieldByName("Bn_Date").AsDateTime(), 0);
      c.execute_script("update acc_bonds set Bn_Origin =" + N(number) + " where Bn_Id=" + N(id) + ";");
    }
    c.execute_script("drop temporary table   IF  EXISTS  bn_TEMP  ;");
  }
  tx.Commit();
}

void TDC_Bond::ReserialGeneranlBond(Tu_session& Session, TDateTime Frmdate, TDateTime Todate) {
  Frmdate = AfterLockDate(Session, Frmdate);
  Tconnection& c = Session.Connection();
  // The serial of the whole range is given in one transaction (a batch the server refuses would
  // otherwise leave the serial half given).
  TTransactionScope tx(c);
  SqlLines sql;
  sql.Add("select bn_id,Bn_Type,Bond_Type_ID,per_level from acc_bonds where  bn_id>0");
  AddDateBounds(sql, Frmdate, Todate);
  sql.Add("order by Bn_Date,bn_id");
  auto rows = c.CreateQuery();
  rows->SQL().Add(sql.Text());
  rows->Open();
  const int64_t start =
      Frmdate.Value() != 0
          ? c.RunSelect("select max(bn_series) from acc_bonds   where Bn_Date<" + SqlDateStr(Frmdate), Variant(0))
                .ToInt64(0)
          : 0;
  TScriptBatch batch(kSerialBatchLines, [&c](const std::vector<std::string>& lines) { c.RunCommand(lines); });
  int64_t counted = 0;
  for (; !rows->Eof(); rows->Next()) {
    const int id = rows->FieldByName("bn_id").AsInteger();
    const int64_t serial =
        rows->FieldByName("per_level").AsInteger() != kBnUnnumberedLevel ? start + ++counted : 0;
    batch.Add("update acc_bonds set bn_series =" + N(serial) + " where Bn_Id=" + N(id) + ";");
    if (rows->FieldByName("Bn_Type").AsInteger() == kBnTypeGeneral && rows->FieldByName("Bond_Type_ID").AsInteger() == 0)
      batch.Add("update acc_bonds set Bn_Origin =" + N(serial) + " where Bn_Id=" + N(id) + ";");
  }
  batch.Flush();
  tx.Commit();
}

}  // namespace quenda
