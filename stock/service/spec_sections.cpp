// Specification and section conditions, columns and lookups.
#include <array>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "helpers/functions/mat_spec_sql.h"
#include "session/base/options.h"
#include "stock/service/sql_out_p.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace {
using stock_detail::AddTo;
using stock_detail::Trim;
// A row's place in kKinds is its section number, 0 to 7. The line and balance columns are set for
// 0 to 3 and null for 4 to 7, so code that turns them into a std::string has to check the range
// first: a string built from a null pointer is undefined.
struct SpecKind {
  int caption_term;
  const char* item_column;
  const char* line_column;
  const char* balance_column;
};
// The order is part of the contract. Section 2, for example, reads Material_Source, bd_Sourceid
// and mat_Sourceid, and the switch in checkMAtSpecificationUse counts the same way, so a new kind
// belongs at the end.
constexpr std::array<SpecKind, 8> kKinds{{{556, "Material_Color", "bd_colorid", "mat_colorid"},
                                          {557, "Material_Size", "bd_sizeid", "mat_sizeid"},
                                          {253, "Material_Source", "bd_Sourceid", "mat_Sourceid"},
                                          {558, "Material_Percent", "bd_percentid", "mat_percentid"},
                                          {559, "Material_chemical", nullptr, nullptr},
                                          {560, "Material_Wieght", nullptr, nullptr},
                                          {494, "Material_Note", nullptr, nullptr},
                                          {561, "Manufactured_BY", nullptr, nullptr}}};

}  // namespace

// A section outside 0 to 7 leaves both outputs as the caller passed them. That includes section 8,
// which GetMatSepcCondtion accepts but which has no row in the table.
void TDc_StorFunctions::GetSpecType(int SeciotnId, std::string& Fieldcaption, std::string& FieldName) const {
  if (SeciotnId < 0 || SeciotnId > 7) return;
  Fieldcaption = Term(kKinds[SeciotnId].caption_term);
  FieldName = kKinds[SeciotnId].item_column;
}

// Both outputs are reset before anything else, so an empty code and a code without a match both
// end as an empty name and id 0. When several rows match, the first one the server returns is
// taken.
void TDc_StorFunctions::GetSepcByCode(const std::string& Code, int SpecSecId, std::string& SpecName, int& SpecId,
                                      bool CheckName) const {
  SpecName.clear();
  SpecId = 0;
  if (Code.empty()) return;
  auto q = Connection().CreateQuery();
  q->SQL().Add("select msd_id,msd_name from mat_specdef where  msd_sectionid=" + std::to_string(SpecSecId));
  // The brackets keep the OR inside the section. AND binds tighter in SQL, so without them a
  // matching code from another section would also be found.
  q->SQL().Add(" and (");
  if (CheckName) q->SQL().Add(" msd_name=" + SqlQuotedStr(Code, true) + " or");
  q->SQL().Add(" msd_code=" + SqlQuotedStr(Code, true) + ")");
  q->Open();
  if (q->IsEmpty()) return;
  SpecName = q->FieldByName("msd_name").AsString();
  SpecId = q->FieldByName("msd_id").AsInteger();
}

std::string TDc_StorFunctions::GetMatSpecificationName(int msd_id) const {
  if (msd_id == 0) return "";
  return Connection()
      .RunSelect("select " + LangField("msd_name", "msd_ename", "", false, false) +
                     " from mat_specdef where msd_id=" + std::to_string(msd_id),
                 "")
      .ToString();
}

// The limit is 3 and not 7 because the later rows hold a null line_column, which must not reach
// the std::string result.
std::string TDc_StorFunctions::GetBillDetailsSpecificationFieldByType(int msd_sectionid) {
  return msd_sectionid >= 0 && msd_sectionid <= 3 ? kKinds[msd_sectionid].line_column : "";
}

std::string TDc_StorFunctions::GetMat_balancingSpecificationFieldByType(int msd_sectionid) {
  return msd_sectionid >= 0 && msd_sectionid <= 3 ? kKinds[msd_sectionid].balance_column : "";
}

void TDc_StorFunctions::AddMatSpecificationConditionSql(SqlLines& Sql, int ColorId, int SizeID, int SourceId,
                                                        int PercentId, const std::string& ColorFieldname,
                                                        const std::string& SizeFieldname,
                                                        const std::string& SourceFieldname,
                                                        const std::string& PercnetFieldname) const {
  // The helper takes the names and ids in another order than this method: percent, source, size
  // and colour names first, then the ids. Neighbouring arguments share a type, so a swapped pair
  // would still compile and filter the wrong column.
  AddMatSpecIdConditionsToSql(Options().EnabelMultiItemSpecification, Sql, ColorId, PercnetFieldname, SourceFieldname,
                              SizeFieldname, ColorFieldname, PercentId, SourceId, SizeID);
}

void TDc_StorFunctions::AddItemSpecificationGroupToSQl(SqlLines& sql, const std::string& ColorCol,
                                                       const std::string& SizeCol, const std::string& SourceCol,
                                                       const std::string& PercentCol, bool AddComma) const {
  // Here too the argument order differs from this method's: AddComma sits between the colour and
  // percent columns, and size comes last.
  AddMatSpecGroupFieldsToSql(Options().EnabelMultiItemSpecification, sql, ColorCol, AddComma, PercentCol, SourceCol,
                             SizeCol);
}

// The general option gates the four separate ones. Kinds above 3 answer false, which makes
// GetMatSepcCondtion compare them by text.
bool TDc_StorFunctions::checkMAtSpecificationUse(int SectionId) const {
  const TBC_Options& o = Options();
  if (!o.EnabelMultiItemSpecification) return false;
  switch (SectionId) {
    case 0: return o.ThereISColor;
    case 1: return o.ThereISSize;
    case 2: return o.ThereISSource;
    case 3: return o.ThereISPercent;
    default: return false;
  }
}

// Builds one condition in one of two forms. For bill lines it compares an id: section 1 with id 5
// gives "and  bill_detail.bd_sizeid = 5" when sizes are in use. For items it compares text:
// section 4 with " abc " gives "and  trim(Material_chemical) = 'abc'". An empty result means that
// nothing is to be filtered.
std::string TDc_StorFunctions::GetMatSepcCondtion(bool BillTable, int SectionId, const std::string& Mattb_SepcFieldname,
                                                  const std::string& SepcTb_Fieldname, const std::string& FieldValue,
                                                  const std::string& BillDetTablesName, int FieldId,
                                                  bool CheckUseMatSpec) const {
  const bool U = CheckUseMatSpec && checkMAtSpecificationUse(SectionId);
  const std::string value = Trim(FieldValue);
  const std::string F = "trim(" + Mattb_SepcFieldname + ")";
  if (BillTable) {
    // Bill lines can be filtered by sections 0 to 3 alone, and id 0 stands for no choice. Other
    // sections fall through to the empty text instead of naming a column.
    if (SectionId >= 0 && SectionId <= 3 && U && FieldId != 0)
      return "and  " + BillDetTablesName + "." + SepcTb_Fieldname + " = " + std::to_string(FieldId);
    return "";
  }
  if (SectionId >= 0 && SectionId <= 7) {
    // Sections 0 to 3 are compared by text just while their ids are not in use; sections 4 to 7
    // ignore U. The value was trimmed above and the column is trimmed in SQL, so outer blanks
    // don't matter and a text of blanks counts as no filter.
    if ((SectionId > 3 || !U) && !value.empty()) return "and  " + F + " = " + SqlQuotedStr(value);
    return "";
  }
  if (SectionId != 8 || FieldId == 0) return "";
  const std::string id = std::to_string(FieldId);
  // One lookup decides how section 8 is matched. If at least one item carries this id in
  // Material_SupId, that column is the filter; if none does, the items are found through the lines
  // of bills whose client_id is this id.
  if (Connection().RunSelect("SELECT material_id FROM material WHERE Material_SupId=" + id + " LIMIT 1", 0).ToInt64() != 0)
    return "and  " + F + " = " + id;
  return "AND  (material_id IN (SELECT process_material_id FROM bill_detail INNER JOIN bill ON "
         "bill.bill_id=bill_detail.bill_id AND client_id=" +
         id + "))";
}

// Tells whether sections are read as plain text columns. While they serve as variable units the
// answer is false, unless the caller asks to ignore that option.
bool TDc_StorFunctions::CheckMatSection(bool ignorchecksecut) const {
  if (!Options().MatSecAsVariableut || ignorchecksecut) return Options().IsThereMatSeciotns;
  return false;
}

// Refills the caller's query, which is closed before its SQL is replaced. Sec_Index counts from 0
// whatever the ids are: ids 3, 7 and 9 get 0, 1 and 2.
void TDc_StorFunctions::GetMatSection(TQuery& Tq) const {
  Tq.close();
  Tq.SQL().Clear();
  Tq.SQL().Add("select");
  Tq.SQL().Add(LangField("Sec_Name", "Sec_EName", "Sec_Name"));
  // Numbered by id on every server: a counting user variable follows the order the server
  // happens to read the rows in, which the ORDER BY does not fix.
  Tq.SQL().Add(",row_number() over (order by Mat_SecId)-1 as Sec_Index");
  Tq.SQL().Add("FROM");
  Tq.SQL().Add("  mat_sections");
  Tq.SQL().Add("order by Mat_SecId");
  Tq.Open();
}

// The array is emptied before the option is tested, so an early return hands back no sections
// instead of the caller's old ones.
void TDc_StorFunctions::GetAddMatSec(TMatSecAr& MatSecArr, bool ignorcheckut) const {
  MatSecArr.clear();
  const bool variable = Options().MatSecAsVariableut;
  if (variable && !ignorcheckut) return;
  auto q = Connection().CreateQuery();
  q->SQL() = SqlLines{"SELECT ", "  mat_sections.Mat_SecId", LangField("Sec_Name", "Sec_EName", "Sec_Name", true),
                      "  ,mat_sections.Sec_Type", "FROM", "  mat_sections"};
  q->Open();
  for (; !q->Eof(); q->Next()) {
    TMatSections s;
    s.Col_Caption = q->FieldByName("Sec_Name").AsString();
    s.Col_SecId = q->FieldByName("Mat_SecId").AsInteger();
    // The name comes from the position and not from the id. It is built before the push, hence the
    // + 1: the first row becomes Mat_Col1.
    s.Col_Name = "Mat_Col" + std::to_string(MatSecArr.size() + 1);
    // Sections used as variable units hold quantities, so their type is "N" whatever Sec_Type
    // says.
    s.Col_Type = variable ? "N" : q->FieldByName("Sec_Type").AsString();
    MatSecArr.push_back(std::move(s));
  }
}

// Cuts one part out of mat_col, which holds the values joined by '~'. For 'a~b~c' and index 2 the
// inner call gives 'a~b' and the outer one 'b'. An index past the last part would repeat that last
// part, so the stored text needs all its separators. DefVal is spliced in as SQL and replaces
// null, not an empty part.
std::string TDc_StorFunctions::Get_Sql_MatSecAmt(int MAtSecIndex, const std::string& DefVal) {
  if (MAtSecIndex == 1) return "ifnull(SUBSTRING_INDEX(mat_col ,'~', 1)," + DefVal + ")";
  return "ifnull(SUBSTRING_INDEX(SUBSTRING_INDEX(mat_col  ,'~', " + std::to_string(MAtSecIndex) + ") ,'~',-1)," +
         DefVal + ")";
}

void TDc_StorFunctions::addmatcolres(SqlLines& sql, bool justgetcol, bool ignorchecksecuck, bool JustAddColumns,
                                     const std::string& ABillDetails) const {
  Get_SQl_MAtAddCol(sql, CheckMatSection(ignorchecksecuck), Options().MatSecAsVariableut, justgetcol,
                    JustAddColumns, ABillDetails);
}

// Each of the three forms yields the same six columns, Mat_Col1 to Mat_Col6, so the select list
// keeps its shape whatever the options say: blanks, the stored text, or a signed sum of
// quantities.
void TDc_StorFunctions::Get_SQl_MAtAddCol(SqlLines& sql, bool UseMAtSec, bool MatSecAsVariableut, bool justgetcol,
                                          bool JustAddColumns, const std::string&) {
  const bool V = !justgetcol && MatSecAsVariableut;
  for (int k = 1; k <= 6; ++k) {
    const std::string n = std::to_string(k);
    // JustAddColumns wins over everything else. V is tested beside UseMAtSec because
    // CheckMatSection normally answers false for variable units, and the sums are still wanted
    // then.
    if (JustAddColumns || (!UseMAtSec && !V)) {
      sql.Add(",'' as Mat_Col" + n);
    } else if (!V) {
      sql.Add("," + Get_Sql_MatSecAmt(k, "''") + " as Mat_Col" + n);
    } else {
      // A quantity leaving a store counts negative, one entering it positive.
      const std::string part = Get_Sql_MatSecAmt(k, "0");
      // The enclosing statement has to supply Storage and Bill_detail, grouped so that one store's
      // lines are summed together. With 10 entering and 4 leaving, the sum is 6. A line that
      // touches the store on neither side gives null, which sum skips.
      sql.Add("    ,  round(sum(Case Storage.Storage_ID");
      sql.Add("               WHEN (Bill_detail.Store_From_ID) then round(" + part + "*(-1),3)");
      sql.Add("               WHEN (Bill_detail.Store_TO_ID) then round(" + part + ",3)");
      sql.Add("           end),2) As Mat_Col" + n);
    }
  }
}

void TDc_StorFunctions::addmatcolcondition(SqlLines& sql, const StrArray& mat_sec, const std::string& BillDetailstbname,
                                           bool IsFieldNAmeVal, bool AddIFNull) const {
  // Copying into a fixed array of six lets the caller pass fewer values, which leaves the rest
  // empty, or more, which are ignored, without reading past the end.
  std::array<std::string, 6> sections;
  for (size_t k = 0; k < sections.size() && k < mat_sec.size(); ++k) sections[k] = mat_sec[k];
  AddMatColConditionsToSql(sql, Options().MatSecAsVariableut, sections, AddIFNull, IsFieldNAmeVal, BillDetailstbname);
}

// Rebuilds the joined key as the balance rows store it, so the whole text can be compared at once.
// The values 2, empty and 5 become '2~~5~~~': five separators even when later values are missing.
std::string TDc_StorFunctions::addmatbalancecond(const StrArray& fld_mat_col) const {
  if (Options().MatSecAsVariableut) return "";
  std::string joined;
  bool all_empty = true;
  for (int k = 0; k < 6; ++k) {
    std::string v = k < static_cast<int>(fld_mat_col.size()) ? fld_mat_col[k] : "";
    if (!v.empty()) all_empty = false;
    // A '~' inside a value would add a part and shift the ones after it, so it is removed before
    // joining.
    std::erase(v, '~');
    joined += (k ? "~" : "") + v;
  }
  // A key without sections is matched as null. The joined text would be '~~~~~', which does not
  // equal null in SQL.
  if (all_empty) return "and  (mat_col is null)";
  return " and mat_col=" + SqlQuotedStr(joined);
}

}  // namespace quenda

namespace quenda {

// Runs each filter of the frame through GetMatSepcCondtion. Given a line list, the conditions go
// there and the returned text stays empty; without one they are returned joined, each followed by
// " \r".
std::string TDc_StorFunctions::AddMatSpecificationConditionByFram(bool BillTable, SqlLines* sql, const SpecFrame& f,
                                                                  const std::string& BillDetTablesName) const {
  // The value pointer refers to a string in the frame or to the local `none`, so rows must not
  // outlive this call.
  struct Row {
    int kind, id;
    const std::string* value;
    std::string item_field, line_field;
  };
  // The supplier row is matched by its id and has no text, yet the loop dereferences value for
  // each row, so it needs a real empty string to point at.
  const std::string none;
  // The weight is never filtered.
  const std::vector<Row> rows{{0, f.ColorId, &f.ColorTxt, f.MColor, f.MColorId},
                              {1, f.SizeId, &f.SizeTxt, f.MSize, f.MSizeId},
                              {2, f.SourceId, &f.SourceTxt, f.MSource, f.MSourceId},
                              {3, f.PercentId, &f.PercentTxt, f.MPercent, f.MpercentId},
                              {4, f.ChecmicalId, &f.ChecmicalTxt, "Material_chemical", "Material_chemical"},
                              {6, f.NoteId, &f.NoteTxt, "Material_Note", "Material_Note"},
                              {8, f.MatSupid, &none, "Material_SupId", "Material_SupId"},
                              {7, f.ManuCompId, &f.ManuCompTxt, "Manufactured_BY", "Manufactured_BY"}};
  std::string r;
  for (const Row& row : rows) {
    // With BillTable set, just kinds 0 to 3 can give a condition here; the chemical, note,
    // supplier and maker rows come back empty and are skipped.
    const std::string c =
        GetMatSepcCondtion(BillTable, row.kind, row.item_field, row.line_field, *row.value, BillDetTablesName, row.id, true);
    if (c.empty()) continue;
    if (sql)
      sql->Add(c);
    else
      r += c + " \r";
  }
  return r;
}

}  // namespace quenda
