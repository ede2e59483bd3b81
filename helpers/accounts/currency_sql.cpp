// Currency rates and the SQL that converts amounts between currencies.
#include "common/sql_text.h"
#include "common/text_util.h"
#include "common/variant.h"
#include "core/db/connection.h"
#include "core/db/sql_lines.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/sql_pieces.h"

namespace quenda {
namespace {

// The alias of a table text "table alias" (its last word), or the table itself.
std::string AliasOf(const std::string& table) {
  // Trimmed first, so that a trailing blank is not taken for the separator: "currency_bulletin b "
  // gives "b", and "currency_bulletin" gives itself.
  const std::string t(TrimView(table));
  const size_t blank = t.find_last_of(' ');
  return blank == std::string::npos ? t : t.substr(blank + 1);
}

// "(" value "*" rate " / if(" currency "=" target "," rate "," target rate "))"
std::string Converted(const std::string& val, const std::string& cur, const std::string& rate,
                      const std::string& target, const std::string& target_rate) {
  // 100 at rate 2 into a currency of rate 4 gives 100*2/4 = 50. When the row is already in the
  // target currency it is divided by its own rate, 100*2/2 = 100, so the amount stays the same
  // even if the target rate passed in differs from the one on the row.
  return "(" + val + "*" + rate + " / if(" + cur + "=" + target + "," + rate + "," + target_rate + "))";
}

// The bulletin's rate where the joined row has one, else `rate`. With `use` set, the statement
// must also hold the join that AddCurrBulletinjoin writes, under the same table text, or the
// column is unknown.
std::string BulletinRate(const std::string& rate, bool use, const std::string& table) {
  if (!use) return rate;
  return "ifnull(" + (table.empty() ? "" : AliasOf(table) + ".") + "cb_CurEqaul," + rate + ")";
}

// The money-move value, or 0 where `zero_when` holds; only for the column MM_Val.
std::string FixedValue(const std::string& val, const std::string& zero_when) {
  // The table prefix is cut off before comparing, so "acc_moneymoves.MM_Val" and "MM_Val" both
  // qualify, while any other column or a longer expression is returned unchanged.
  const size_t dot = val.find_last_of('.');
  const std::string column = dot == std::string::npos ? val : val.substr(dot + 1);
  if (zero_when.empty() || !SameText(column, "MM_Val")) return val;
  return "if(" + zero_when + ",0," + val + ")";
}

}  // namespace

// The rate on a day: from the bulletin when the session uses it, else the currency's stored rate.
// A zero date means the server's current day.
double TDc_AccFunctions::GetCurEqual(int CurId, TDateTime CurDate) const {
  if (CurId <= 1) return 1;  // the basic currency, and no currency
  const std::string id = std::to_string(CurId);
  std::string rate = "Cur_Equal";
  if (Filters().UseCurrencyBulletin) {
    const std::string d = CurDate.Value() == 0 ? "CurDate()" : SqlDateStr(CurDate);
    // A missing start or end is replaced by the day itself, so that side of the period always
    // holds. Of several matching periods the latest start wins; MySQL sorts null starts last in
    // descending order, so a dated period goes before an open one.
    rate = "ifnull((select cb_CurEqaul from currency_bulletin where cb_curid=" + id + " and ifnull(cb_Sdate," + d +
           ")<=" + d + " and ifnull(cb_Edate," + d + ")>=" + d + " order by cb_Sdate desc limit 1),Cur_Equal)";
  }
  // A currency id without a row answers 1, so amounts are then left unscaled.
  return Connection()->RunSelect("select " + rate + " from currency where Cur_id=" + id, Variant(1.0)).ToFloat(1);
}

// Unlike in GetCurEqual, a zero date here means the stored rate, without looking at the bulletin.
// Only a real date goes on to GetCurEqual.
double TDc_AccFunctions::GetCurrencyEqual(int CurId, TDateTime CurDate) const {
  if (CurId == 1) return 1;
  if (CurDate.Value() != 0) return GetCurEqual(CurId, CurDate);
  return Connection()
      ->RunSelect("select Cur_Equal from currency where Cur_id=" + std::to_string(CurId), Variant(1.0))
      .ToFloat(1);
}

// The same conversion as Converted, done on numbers: 100 at rate 2 into rate 4 gives 50. Equal
// currencies return the amount untouched whatever the rates say; otherwise AWantedCurEqual must
// not be 0.
double TDc_AccFunctions::CalcCurVal(double AVal, int AValCurId, double AValCurEqual, int AWantedCurId,
                                    double AWantedCurEqual) {
  if (AValCurId == AWantedCurId) return AVal;
  return AVal * AValCurEqual / AWantedCurEqual;
}

// The column carries no table name, so the statement may join only one table that has it.
std::string TDc_AccFunctions::GetCurrBulletinEqual(const std::string& Cur_Equal) {
  return "ifnull(cb_CurEqaul," + Cur_Equal + ")";
}

// A missing start counts as the day before the date and a missing end as the day after, so open
// periods match. The outer join keeps lines for which no period matches; their bulletin rate is
// null, and BulletinRate then falls back to the other rate.
std::string TDc_AccFunctions::AddCurrBulletinjoin(SqlLines* sql, const std::string& Date_Field,
                                                  const std::string& Fld_CurId,
                                                  const std::string& Currency_BulletinTbl) {
  const std::string a = AliasOf(Currency_BulletinTbl), &d = Date_Field;
  return EmitCondition(sql, "left outer join " + Currency_BulletinTbl + " on ((" + Fld_CurId + "=" + a +
                                ".cb_curid) and (ifnull(" + a + ".cb_Sdate,ADDdate(" + d + ",-1))<=" + d +
                                " and ifnull(" + a + ".cb_Edate,ADDdate(" + d + ",+1))>= " + d + "))");
}

std::string TDc_AccFunctions::AddCurrBulletinjoin(SqlLines* sql, TDateTime Date, const std::string& Fld_CurId,
                                                  const std::string& Currency_BulletinTbl) {
  return AddCurrBulletinjoin(sql, Date.Value() == 0 ? std::string("CurDate()") : SqlDateStr(Date), Fld_CurId,
                             Currency_BulletinTbl);
}

std::string TDc_AccFunctions::CorrectFieldCurEqual(const std::string& CurEqualRefFld, bool CheckCurrencyBulletin,
                                                   const std::string& CurBullTbl) {
  return BulletinRate(CurEqualRefFld, CheckCurrencyBulletin, CurBullTbl);
}

// For one target currency known now. With the bulletin on, the joined rate takes precedence over
// CurEqual, so the join has to be made for the target currency, not for the currency of the row.
std::string TDc_AccFunctions::CorrectFieldCurrency(const std::string& ValFld, const std::string& CurIdFld,
                                                   const std::string& CurEqualFld, int CurIdVal, double CurEqual,
                                                   bool CheckCurrencyBulletin, const std::string& CurBullTbl) {
  return Converted(ValFld, CurIdFld, CurEqualFld, std::to_string(CurIdVal),
                   BulletinRate(SqlFloatStr(CurEqual), CheckCurrencyBulletin, CurBullTbl));
}

// For a target that is itself a column, so each row can be converted into a different currency.
std::string TDc_AccFunctions::CorrectFieldCurrency(const std::string& ValFld, const std::string& CurIdFld,
                                                   const std::string& CurEqualFld, const std::string& CurIdRefFld,
                                                   const std::string& CurEqualRefFld, bool CheckCurrencyBulletin,
                                                   const std::string& CurBullTbl) {
  return Converted(ValFld, CurIdFld, CurEqualFld, CurIdRefFld,
                   BulletinRate(CurEqualRefFld, CheckCurrencyBulletin, CurBullTbl));
}

// With CheckCurFixBn, lines of vouchers of origin 56 count as 0 in every currency but 1. The
// target is known here, so the currency test is settled now and only the origin test goes into the
// SQL, which then needs acc_bonds in the statement.
std::string TDc_AccFunctions::CorrectMMValForCurrency(int CurId, double CurEqual, const std::string& MM_ValFld,
                                                      bool CheckCurrencyBulletin, const std::string& CurBullTbl,
                                                      bool CheckCurFixBn, const std::string& MM_Cur_Eqaul,
                                                      const std::string& MM_Cur_id) {
  const bool fix = CheckCurFixBn && CurId != 1;
  const std::string val = FixedValue(MM_ValFld, fix ? "acc_bonds.Bn_Orgin2=56" : "");
  return CorrectFieldCurrency(val, MM_Cur_id, MM_Cur_Eqaul, CurId, CurEqual, CheckCurrencyBulletin, CurBullTbl);
}

// Here the target is a column, so the test against currency 1 has to run per row, inside the SQL:
// an origin 56 line keeps its value where CurFld is 1 and becomes 0 elsewhere.
std::string TDc_AccFunctions::CorrectMMValForCurrency(const std::string& CurFld, const std::string& CurEqualFld,
                                                      const std::string& MM_ValFld, bool CheckCurrencyBulletin,
                                                      const std::string& CurBullTbl, bool CheckCurFixBn,
                                                      const std::string& MM_Cur_Eqaul, const std::string& MM_Cur_id) {
  const std::string val =
      FixedValue(MM_ValFld, CheckCurFixBn ? "(acc_bonds.Bn_Orgin2=56) and (" + CurFld + "<>1)" : "");
  return CorrectFieldCurrency(val, MM_Cur_id, MM_Cur_Eqaul, CurFld, CurEqualFld, CheckCurrencyBulletin, CurBullTbl);
}

// Leaves out the rows that CorrectMMValForCurrency would count as 0. For currency 1 nothing is
// added and the answer is empty.
std::string TDc_AccFunctions::CorrectCurrency(int CurId, SqlLines* sql, const std::string& ABondTb) {
  if (CurId == 1) return "";
  return EmitCondition(sql, " and (" + ABondTb + ".Bn_Orgin2<>56)");
}

// The branch's currency comes first, then the session's, and 1 when neither is set, so the answer
// is always above 0.
int TBc_AccFunctions::GetBasicCurrencyId() const {
  const SessionFilters& f = Filters();
  // The main branch (0) of a company with branches is a branch like the others.
  if (f.HasBranches && f.BranchCurrency > 0) return f.BranchCurrency;
  return f.CurId > 0 ? f.CurId : 1;
}

}  // namespace quenda
