// Voucher pieces: the name of a voucher's origin and the note of a voucher line.
#include "common/sql_text.h"
#include "core/db/sql_lines.h"
#include "core/types/term_text.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/sql_pieces.h"

namespace quenda {

// Builds a CASE on the voucher's origin. Origin 65 shows the bill type's name, found through
// bn_extref1. Other vouchers go by Bond_Type_ID: 0 gives GeneralBnName or, when that is empty,
// term 99; -10 gives term 1926; the rest are looked up in bond_type.
std::string TDc_Functions::GetBnOrginName(SqlLines* sql, bool AddComma, const std::string& AsNAme,
                                          const std::string& GeneralBnName, bool AddPN,
                                          const std::string& ABondTb) const {
  const SessionFilters& f = Filters();
  const std::string& t = ABondTb;
  const bool english = f.LanguageId != 0;
  std::string text = AddComma ? "," : "";
  text += "(CASE " + t + ".Bn_Orgin2 WHEN 65 THEN (select " + (english ? "BType_EName" : "BType_Name") +
          " from bill_type where bill_type.BType_ID=" + t + ".bn_extref1)";
  // This branch reads paper_notetype directly, not through a subselect, so a caller that passes
  // AddPN must have that table in its own FROM.
  if (AddPN) text += std::string(" WHEN 57 THEN paper_notetype.") + (english ? "pnt_ename" : "pnt_name");
  text += " ELSE (CASE " + t + ".Bond_Type_ID WHEN 0 THEN " +
          SqlQuotedStr(GeneralBnName.empty() ? TermText(99) : GeneralBnName) + " WHEN -10 THEN " +
          SqlQuotedStr(TermText(1926)) + " ELSE (select " + (english ? "bn_Ename" : "bn_name") +
          " from bond_type where bond_type.bn_typeid=" + t + ".Bond_Type_ID) END) END) as " + AsNAme;
  return EmitCondition(sql, text);
}

std::string TDc_Functions::GetBondNoteSQl(bool GetBillNote, const std::string& ABondTb, const std::string& ALineTb) {
  const std::string note = ALineTb + ".MM_Note";
  if (!GetBillNote) return "left(" + note + ",512)";
  // An empty line note on a voucher of origin 65 is replaced by the last bracketed part of
  // Bn_Note: "Sale (12) (cash)" is cut to "cash)" and then to "cash".
  return "left(if((" + ABondTb + ".Bn_Orgin2=65) and (ifnull(" + note + ",'')=''),substring_index(substring_index(" +
         ABondTb + ".Bn_Note,'(',-1),')',1)," + note + "),512)";
}

}  // namespace quenda
