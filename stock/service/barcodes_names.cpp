// Barcode columns and conditions, serial-number checks and name lookups.
#include <array>
#include <map>
#include <stdexcept>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/json/rep_records.h"
#include "helpers/branch/branch.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/service/mat_spec.h"
#include "stock/service/sql_out_p.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace {
using stock_detail::AddTo;
using stock_detail::Trim;
// The shown barcode of a field: its first blank-separated word, at most 40 characters.
std::string FirstBarcode(const std::string& f) {
  // The added blank makes LOCATE find an end even for a single code: "123 456" is cut to "123 "
  // and then trimmed, and "123" takes the same path. The argument is pasted in several times as
  // SQL text, so it must be a column name or expression, not a user's value.
  return "cast(SUBSTRING((trim(SUBSTRING(concat(trim(" + f + "),space(1)),1, LOCATE(space(1), concat(trim(" + f +
         "),space(1) )  )))),1,40) as char(40))";
}

// Describes one lookup statement in one of two shapes. With first null, before is a complete
// select up to the id; otherwise it starts at the from clause and LookupName puts the
// language-dependent column in front.
struct NameLookup {
  const char* before;    // the statement up to the id
  const char* after;     // appended after the id
  // When false, id 0 is queried like any other id.
  bool guarded;          // id 0 gives an empty text without a query
  const char* first;     // two-language lookups: the two columns and the alias
  const char* second;
  const char* alias;
};

// Maps a lookup name to its statement. The map is built once, on the first call. Keys are matched
// exactly, including letter case, so their odd spellings are part of the contract with callers.
// Entries that list three values leave the column pointers null, which marks them as
// single-language.
const std::map<std::string, NameLookup>& Lookups() {
  static const std::map<std::string, NameLookup> m{
      {"GetModifierTemplateName", {"select modifiertemplate_name from modifiertemplate where modifiertemplate_id=", "", false}},
      {"GetClientGroupName", {"select CONCAT(Group_Code,' - ',Group_Name) from cust_group where ID=", "", true}},
      {"GetMatServiceName", {"select Matserv_name from mat_service where Matserv_id=", "", true}},
      {"GetTbCode", {"select TB_Code from tb where TB_ID=", "", true}},
      {"GetTbSectionName", {"select Sec_Name from section where Sec_ID=", "", true}},
      {"GetUserName", {"select Name from user_permissions where User_Permissions_ID=", "", false}},
      {"GetMatGroupName", {"select mg_name from mat_group where mg_id=", "", false}},
      {"GetPocketName", {"select pocket_name from tbl_pockets where ID=", "", false}},
      {"GetEmailReportName", {"select auto_name from auto_reporting where auto_id=", "", false}},
      {"GetBankGroupName", {"select Group_Name from bank_group where ID=", "", false}},
      {"GetCustomFieldsFieldName", {"select CustomFields_FieldName from custom_fields where CustomFields_ID=", "", false}},
      {"GetTaskSchedulername", {"select sch_Name from ScheduleTask_tbl where sch_id=", " ", true}},
      {"GetReplicationServername", {"select repserv_name from replication_servers where repserv_id=", " ", true}},
      {"GetDelWayename", {"select delway_name from tbl_delways where id=", " ", true}},
      {"GetDelTargetname", {"select del_target_name from del_target where ID=", " ", true}},
      {"GetDriverTargetname", {"select driver_target_name from driver_target where ID=", " ", true}},
      {"GetClientTargetname", {"select Client_target_name from Client_target where ID=", " ", true}},
      {"GetMatRepricename", {"select reprice_name from mat_reprice where id=", " ", true}},
      {"GetSyncname", {"select sync_name from sync where sync_id=", " ", true}},
      {"GetPosOfferName", {"select poffer_name from pos_offers where poffer_id=", " ", true}},
      {"GetIndustryCardName", {" from industry_cards where ID=", "", false, "CARD_Name", "CARD_eName", "CARD_Name"}},
      {"GetBtypeName", {" from bill_type where btype_id=", "", false, "BType_Name", "BType_EName", "BType_Name"}},
      {"UserPerTempName", {" from user_pertemplate where template_ID=", "", true, "templateName", "templateeName", "templateName"}},
      {"GetPosName", {" from pos where id=", "", true, "POS_Name", "POS_EName", "POS_Name"}},
      {"GetAssetClassName", {" from assets_class where AC_Id=", "", true, "AC_Name", "AC_EName", "AC_Name"}},
      {"GetAssetName", {" from assets where Ass_Id=", "", true, "Ass_Name", "Ass_Name2", "Ass_Name"}},
      {"GetGarsonName", {" from garcon where garcon_ID=", " ", true, "garcon_Name", "garcon_EName", "garcon_Name"}},
      {"GetSectionName", {" from mat_sections where Mat_SecId=", "", false, "Sec_Name", "Sec_EName", "Sec_Name"}},
      {"GetCustReportName", {" from cust_reports where rep_id=", "", false, "rep_name", "rep_ename", "rep_name"}},
      {"GetSelectQuestionName", {" from select_question where sq_ID=", "", false, "sq_Name", "sq_eName", "sq_Name"}},
      {"GetCustomPaymentName", {" from tbl_custom_payments where cp_id=", "", false, "cp_arname", "cp_enname", "cp_name"}},
      {"GetCustomFieldsGroupName",
       {" from custom_fields_groups where CustomFieldsGroups_ID=", "", false, "CustomFieldsGroups_Name",
        "CustomFieldsGroups_EName", "CustomFieldsGroups_Name"}},
      {"GetCustomFieldsName",
       {" from custom_fields where CustomFields_ID=", "", false, "CustomFields_Name", "CustomFields_EName", "CustomFields_Name"}},
      {"GetStoragename", {" from storage where  Storage_ID=", "", true, "Storage_Name", "Storage_EName", "Storage_Name"}},
      {"GetDriverName", {" from driver where driver_id=", " ", true, "driver_name", "driver_ename", "driver_name"}},
      {"GetDelComp", {" from delivery_comp where delcomp_id=", " ", true, "delcomp_name", "delcomp_ename", "delcomp_name"}},
      {"GetPeriodname", {" from acc_periods where acper_id=", " ", true, "acper_name", "acper_ename", "acper_name"}},
      {"Getcollationname", {" from acc_collation where acol_id=", " ", true, "acol_name", "acol_ename", "acol_name"}},
      {"GetOrdername", {" from or_type where Ortype_Id=", " ", true, "Ortype_Name", "Ortype_EName", "Ortype_Name"}},
  };
  return m;
}
}  // namespace

std::string TDc_StorFunctions::GetBarcodeField(const std::string& fieldname, const std::string& AsFieldNAme, bool AddAs,
                                               bool AddComma) const {
  // The comma goes in front, so the result can be appended to a select list that already has a
  // column.
  std::string r = AddComma ? "," : "";
  r += Options().PosEnableMultiItemBarcode ? FirstBarcode(fieldname) : fieldname;
  // An empty alias falls back to the plain field name, which keeps the column readable by that
  // name even when the expression around it is long. With comma and alias on and the multi-code
  // option off, ut_barcode gives ",ut_barcode as ut_barcode".
  if (AddAs) r += " as " + (AsFieldNAme.empty() ? fieldname : AsFieldNAme);
  return r;
}

// Prefers the barcode of the unit and takes the material's own one when that is an empty string.
// Both parts are requested without alias or comma because they are nested inside if(). The alias
// is used as given, so a caller that sets AddAs must pass a name.
std::string TDc_StorFunctions::GetMatBarcodeField(const std::string& AsFieldNAme, bool AddAs, bool AddComma) const {
  const std::string unit = GetBarcodeField("ut_barcode", "", false, false);
  return std::string(AddComma ? "," : "") + "if(" + unit + "=''," + GetBarcodeField("Material_BarCode", "", false, false) +
         "," + unit + ") " + (AddAs ? " as " + AsFieldNAme : "");
}

std::string TDc_StorFunctions::GetMatBarocdeCondition(const std::string& searchtxt, bool UseLikeStat,
                                                      const std::string& fieldname) const {
  const std::string S = Trim(searchtxt);
  const std::string O = UseLikeStat ? "like" : "=";
  // With one code per field the whole column is compared, in lower case on both sides.
  if (!Options().PosEnableMultiItemBarcode) return "lower(" + fieldname + ") " + O + " lower(" + SqlQuotedStr(S) + " )";
  // Blanks around the searched code make it match whole words only: 45 is not found inside "123
  // 456".
  const std::string Q = SqlQuotedStr(" " + S + " ");
  const std::string& F = fieldname;
  // Cuts the matching word out of the padded field and compares that. For the field "123 456" and
  // the search 456, LOCATE gives 5, five characters are taken from there and trimming leaves 456.
  // Without a match LOCATE gives 0, for which SUBSTRING returns an empty text, so an ordinary code
  // does not compare equal.
  return "trim(lower(SUBSTRING(concat(space(1)," + F + ",space(1)),LOCATE(" + Q + ",concat(space(1)," + F +
         ",space(1)) ) ,CHAR_LENGTH(" + Q + ")))) " + O + " lower(" + SqlQuotedStr(S) + " )";
}

std::string TDc_StorFunctions::GetBarcodeFieldName(int Id) const {
  // Position decides the caption: Id 1 reads the first entry. Inserting a number in the middle
  // would shift the captions of all later ids.
  static constexpr std::array<int, 23> kTerms{275, 560, 127, 105, 248, 354, 4800, 3776, 3777, 3778, 556, 557,
                                              253, 558, 3773, 3774, 566, 506, 508, 509, 3037, 4801, 2784};
  return Id >= 1 && Id <= 23 ? Term(kTerms[Id - 1]) : "";
}

// Returns the material ids of the bill lines with this serial number, separated by commas, and
// fills the specification, dimensions and expiry date from the first line. When the option is off,
// the number is empty or nothing is found, the result is empty and the output parameters keep what
// the caller put in them.
std::string TDc_StorFunctions::GetMatBySn(const std::string& Sn, TMatSpec& MatSpec, TMatDiminstion& MatDiminstion,
                                          TDateTime& MatExpDate, int MatId, TDateTime aTryExpDate) const {
  if (!Options().UseSnForMatSearch || Sn.empty()) return "";
  const TBC_branch* branch = ParentSession().Branch();
  // A missing branch or branch id 0 means that lines of all branches are searched.
  const bool B = branch && branch->br_id != 0;
  auto q = Connection().CreateQuery();
  // The material id has to stay the first column because the loop at the end reads it by position.
  q->SQL() = SqlLines{"select", "Process_Material_ID", ",bd_colorid", ",bd_sizeid", ",bd_Sourceid", ",bd_percentid",
                      ",Expire_Date", ",m_length", ",m_width", ",m_height", "from bill_detail"};
  // The bill is joined only to reach its branch column, so the join and the bill_brid condition
  // must go together.
  if (B) q->SQL().Add("inner join bill on bill.bill_id= bill_detail.bill_id");
  q->SQL().Add("where m_sn=" + SqlQuotedStr(Sn, true));
  if (MatId != 0) q->SQL().Add("and  Process_Material_ID=" + std::to_string(MatId));
  // br_subbr is pasted directly after "in", so it has to hold a complete list with its brackets.
  if (B) q->SQL().Add(" and bill_brid in " + branch->br_subbr);
  if (aTryExpDate.Value() != 0)
    q->SQL().Add("order by Expire_Date=" + SqlDateStr(aTryExpDate) + " desc,bill_detail.bill_id ");
  q->Open();
  if (q->IsEmpty()) return "";
  MatExpDate = q->FieldByName("Expire_Date").AsDateTime();
  MatSpec.ColorId = q->FieldByName("bd_colorid").AsInteger();
  MatSpec.SizeId = q->FieldByName("bd_sizeid").AsInteger();
  MatSpec.SourceId = q->FieldByName("bd_Sourceid").AsInteger();
  MatSpec.PercentId = q->FieldByName("bd_percentid").AsInteger();
  MatDiminstion.Length = q->FieldByName("m_length").AsFloat();
  MatDiminstion.Width = q->FieldByName("m_width").AsFloat();
  MatDiminstion.Height = q->FieldByName("m_height").AsFloat();
  // The query delivers only ids; this call gets the filled-in ids to complete the specification.
  TDc_MatSpec::GetSpecifcationsByIds(ParentSession(), MatSpec);
  std::string r;
  // Goes on from the first row, which has been read but not passed, so its id is included. Ids are
  // not made unique: lines for 7, 7 and 9 give "7,7,9".
  for (; !q->Eof(); q->Next()) r += (r.empty() ? "" : ",") + std::to_string(q->Fields(0).AsInteger());
  return r;
}

bool TDc_StorFunctions::CheckIfThereSn() const {
  // One row is enough to answer the question, hence the limit; with no row the default 0 makes the
  // result false.
  return Connection().RunSelect("select Material_id from material where material_hassn='Y' limit 1", 0).ToInt64() != 0;
}

// Runs the statement registered under the given name and returns its single text, or an empty text
// when no row has that id.
std::string TDc_StorFunctions::LookupName(const std::string& method, int id) const {
  auto it = Lookups().find(method);
  // A misspelt name raises an exception, so it cannot be mistaken for a record without a name.
  if (it == Lookups().end()) throw std::invalid_argument("unknown name lookup " + method);
  const NameLookup& l = it->second;
  if (l.guarded && id == 0) return "";
  // For GetPosName and id 4 this joins the chosen POS_Name or POS_EName column with " from pos
  // where id=" and then the id. The blank at the start of before separates the two parts and must
  // stay.
  std::string sql = l.first ? "select " + LangField(l.first, l.second, l.alias) + l.before : std::string(l.before);
  sql += std::to_string(id) + l.after;
  return Connection().RunSelect(sql, "").ToString();
}

std::string TDc_StorFunctions::GetBNtypeName(int id) const {
  // Ids -10 and 0 have fixed captions and are answered without reading bond_type.
  if (id == -10) return Term(1926);
  if (id == 0) return Term(99);
  return Connection()
      .RunSelect("select " + LangField("bn_name", "bn_Ename", "", false, false) +
                     " from bond_type where  bn_typeid=" + std::to_string(id) + " ",
                 "")
      .ToString();
}

// Sets ispro only when the material is found. For id 0 or an unknown id it keeps its earlier
// value, so the caller should initialise it.
std::string TDc_StorFunctions::GetMatname(int Matid, bool WithCode, int& ispro) const {
  if (Matid == 0) return "";
  // With the code, the alias is added after concat, around the bare column expression; otherwise
  // LangField receives the alias itself. The text is read by position below, so both forms must
  // remain the first column.
  const std::string item =
      WithCode ? "concat(Material_code,\" \"," + LangField("Material_aname", "Material_ename", "", false, false) +
                     ") as Material_aname"
               : LangField("Material_aname", "Material_ename", "Material_aname");
  auto q = Connection().CreateQuery();
  q->SQL().Add("select " + item + " ,if(is_pr='Y',01,00) as ISPRo" + " from material where Material_id=" +
               std::to_string(Matid) + " ");
  q->Open();
  if (q->IsEmpty()) return "";
  // The select turns the Y flag into 1 and everything else, null included, into 0.
  ispro = q->FieldByName("ISPRo").AsInteger() == 1 ? 1 : 0;
  return q->Fields(0).AsString();
}

std::string TDc_StorFunctions::GetClassname(int Classid, bool WithCode) const {
  if (Classid == 0) return "";
  const std::string name = LangField("Material_Class_Name", "Material_Class_EName", "", false, false);
  // Code and name are joined by a hyphen without blanks, unlike GetMatname, which puts a blank
  // between them.
  const std::string item = WithCode ? "concat(Material_Class_Code,\"-\"," + name + ")" : name;
  return Connection()
      .RunSelect("select " + item + " from material_class where Material_Class_ID=" + std::to_string(Classid) + " ", "")
      .ToString();
}

std::string TDc_StorFunctions::GetUnitDefCap(int ADefINdex) const {
  switch (ADefINdex) {
    case 1: return Term(394);
    case 2: return Term(401);
    case 3: return Term(3273);
    default: return "";
  }
}

void TDc_StorFunctions::GetVatStatCap(int AVatStat, std::string& result) const {
  static constexpr std::array<int, 4> kTerms{3754, 3755, 3756, 431};
  // A status outside 0 to 3 leaves the caller's text as it was, so result should hold a sensible
  // value beforehand. The bounds must follow the size of kTerms.
  if (AVatStat >= 0 && AVatStat <= 3) result = Term(kTerms[AVatStat]);
}

// Builds a case expression that turns the stored kind into its caption inside the query. There is
// no else branch, so a kind other than 0 to 3 gives null, and no alias is added: a caller that
// needs a column name has to append it.
std::string TDc_StorFunctions::Get_Sql_OperationKindName() const {
  std::string r;
  AddMsgLine("(case Operation_Kind", r);
  AddMsgLine("when  0 then " + SqlQuotedStr(Term(3038)), r);
  AddMsgLine("when  1 then " + SqlQuotedStr(Term(3039)), r);
  AddMsgLine("when  2 then " + SqlQuotedStr(Term(2138)), r);
  AddMsgLine("when  3 then " + SqlQuotedStr(Term(2134)), r);
  AddMsgLine("end  ) ", r);
  return r;
}

}  // namespace quenda
