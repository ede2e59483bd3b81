/*
 * Holds a record's custom-field values as display text and converts them on demand to typed
 * values, SQL literals and query results. The value array runs parallel to the field definitions:
 * position i in one belongs to position i in the other, and a short or null array reads as empty
 * values. A record is usually filled by SetCustomFieldsDefaluts or FillCustomFieldsArrayFrmQry,
 * edited through the setters, then checked and written. SaveRecord runs no checks itself, so
 * CheckCustomFieldsData has to come first.
 */
#include "common/numbers.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/dataset.h"
#include "core/types/term_text.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "masterdata/custom_fields/search_tags_p.h"
#include "masterdata/custom_fields/value_forms_p.h"
#include "session/base/session.h"
#include "session/base/sql_names.h"

namespace quenda {

// Covers a null array and one shorter than the definitions, both giving empty text. Just the upper
// bound is tested, so Index must not be negative.
std::string TCustomFields::ValueText(const TCustomFieldsVal* arr, int Index) const {
  return arr != nullptr && Index < arr->Count() ? (*arr)[Index].Value : std::string();
}

Variant TCustomFields::GetCustomFieldsVal(Tu_session& session, int Index, const TCustomFieldsVal* arr) const {
  return CustomValueOfText(session, (*this)[Index].FieldType, ValueText(arr, Index));
}

std::string TCustomFields::GetCustomFieldsSQlVal(Tu_session& session, int Index, const TCustomFieldsVal* arr) const {
  return CustomValueSql(session, (*this)[Index].FieldType, ValueText(arr, Index));
}

std::string TCustomFields::GetCustomFieldsStirngVal(Tu_session& session, const Variant& Val, int Index) const {
  return CustomValueText(session, (*this)[Index].FieldType, Val);
}

// Keys the values by field id instead of position, so that SetValuesById can put them back into an
// array whose definitions are ordered differently. Positions beyond the shorter of the two lists
// are left out.
std::map<int, TCustomFieldVal> TCustomFields::ValuesById(const TCustomFieldsVal& arr) const {
  std::map<int, TCustomFieldVal> values;
  for (int i = 0; i < Count() && i < arr.Count(); ++i) values[(*this)[i].FieldId] = arr[i];
  return values;
}

void TCustomFields::SetValuesById(const std::map<int, TCustomFieldVal>& values, TCustomFieldsVal& arr) const {
  // Emptying before growing gives a field whose id is not in the map a fresh entry instead of its
  // previous value.
  arr.SetLength(0);
  arr.SetLength(Count());
  for (int i = 0; i < Count(); ++i) {
    const auto found = values.find((*this)[i].FieldId);
    if (found != values.end()) arr[i] = found->second;
  }
}

void TCustomFields::SetCustomFieldsVal(Tu_session& session, int Index, TCustomFieldsVal& arr,
                                       const Variant& AVal) const {
  // Grows to the full number of definitions, not just to Index + 1, so the array stays parallel to
  // them. Index itself must be below Count().
  if (arr.Count() <= Index) arr.SetLength(Count());
  arr[Index].Value = GetCustomFieldsStirngVal(session, AVal, Index);
}

void TCustomFields::SetFieldVal(int AIndex, const std::string& AValue, const std::string& ACaption,
                                TCustomFieldsVal& arr) const {
  if (arr.Count() <= AIndex) arr.SetLength(Count());
  // A caption is kept for card fields alone, where the value is an id that says little to a
  // reader; for other fields the text given is dropped.
  arr[AIndex].SetValues(AValue, (*this)[AIndex].IsCardField() ? ACaption : std::string());
}

// With SetForSearch the ordinary defaults stay blank; what is still filled in is the no-date text
// of a required date and the proposed id of a type-8 field. Without custom fields the array is
// left untouched.
void TCustomFields::SetCustomFieldsDefaluts(Tu_session& Session, TCustomFieldsVal& arr, bool SetForSearch) const {
  if (!HasCustomFields()) return;
  arr.SetLength(0);
  arr.SetLength(Count());
  for (int i = 0; i < Count(); ++i) {
    const TCustomField& f = (*this)[i];
    // Read once for the types that need a number; a default that is no integer counts as 0.
    const int def_int = StrToIntSafe(f.DefVal, 0);
    std::string& value = arr[i].Value;
    switch (f.FieldType) {
      case 0:
        if (def_int >= 1 && !SetForSearch) value = std::to_string(def_int);
        break;
      case 1:
      case 5:
      case 6:
        if (!SetForSearch) value = f.DefVal;
        break;
      case 2:
        // A required date starts at the no-date text, which IsEmptyValue treats as empty, so
        // CheckOneField refuses the record until a real date is entered.
        if (f.IsRequired)
          value = CustomNoDateText(Session);
        else if (!SetForSearch)
          value = CustomValueText(Session, 2, Session.Connection().NowServer().AddDays(def_int));
        break;
      case 3:
        if (def_int >= 1 && !SetForSearch)
          value = CustomValueText(Session, 3, Session.Connection().NowServer().AddDays(def_int / 1440.0));
        break;
      case 7: {
        const double d = CustomValueOfText(Session, 7, f.DefVal).AsFloat();
        if (d > 0 && !SetForSearch) value = CustomValueText(Session, 7, d);
        break;
      }
      case 8:
        // With an unknown tag the value stays empty, since SearchTagNewId would otherwise hand
        // back the bare default as if it were a proposed id.
        if (SearchTagKnown(Session, f.CustomFields_SearchTag))
          value = std::to_string(SearchTagNewId(Session, f.CustomFields_SearchTag, def_int));
        break;
      default: break;
    }
  }
}

// Emptiness depends on the field type. Zero counts as empty for types 0, 7 and 8, so a required
// number cannot be 0, and the no-date text counts as empty for type 2. For the rest, a time of
// midnight included, only missing text is empty.
bool TCustomFields::IsEmptyValue(Tu_session& session, int Index, const TCustomFieldsVal* arr) const {
  const TCustomField& f = (*this)[Index];
  const std::string text = ValueText(arr, Index);
  switch (f.FieldType) {
    case 0:
    case 8: return StrToIntSafe(text, 0) == 0;
    case 7: return text.empty() || CustomValueOfText(session, 7, text).AsFloat() == 0;
    case 2: return text.empty() || text == CustomNoDateText(session);
    default: return text.empty();
  }
}

// Tests in the order required, unique, allowed id, and throws at the first failure. The uniqueness
// query is built from the key name, which CheckCustomFieldsData has validated before calling.
void TCustomFields::CheckOneField(Tu_session& session, int Index, int64_t Id, const TCustomFieldsVal* arr,
                                  const std::string& key) const {
  const TCustomField& f = (*this)[Index];
  const bool empty = IsEmptyValue(session, Index, arr);
  if (f.IsRequired && empty)
    throw EAccountException::CreateErrCode(TermText(4415) + " \"" + f.FieldCap + "\"", 1410);
  // Empty values are exempt, so several records may leave a unique field blank.
  if (f.IsUniqe && !empty) {
    // Leaves out the record itself, so saving it again unchanged does not collide with its own
    // row. For Id 5 and the integer value 12 the condition reads field=12 and key!=5; the default
    // of 0 means no other record was found.
    const std::string sql = "select " + key + " from " + Tbname_ + " where " + f.FieldNAme + "=" +
                            GetCustomFieldsSQlVal(session, Index, arr) + " and " + key + "!=" + std::to_string(Id) +
                            " limit 1";
    if (session.Connection().RunSelect(sql, Variant(0)).ToInt64() != 0)
      throw EAccountException::CreateTerm(2899, 1411);
  }
  if (f.IsCardField() && SearchTagKnown(session, f.CustomFields_SearchTag)) {
    try {
      // An empty value is checked as id 0, so the catalogue also decides whether leaving the
      // reference blank is allowed.
      SearchTagCheckId(session, f.CustomFields_SearchTag, StrToIntSafe(ValueText(arr, Index), 0));
    } catch (const EAccountException& e) {
      throw EAccountException::CreateErrCode(e.Message(), e.ErrCode());
    }
  }
}

// Answers true or throws at the first bad field, so later fields are not looked at.
// AltenatKeyField, when given, replaces the usual key column in the uniqueness query.
bool TCustomFields::CheckCustomFieldsData(Tu_session& session, int64_t Id, const TCustomFieldsVal* arr,
                                          const std::string& AltenatKeyField, const void* SubObject) const {
  if (!HasCustomFields()) return true;
  const std::string key = AltenatKeyField.empty() ? KeyField_ : AltenatKeyField;
  // The key names a column of generated SQL.
  if (!IsPlainName(key)) throw std::invalid_argument("invalid key column: " + key);
  for (int i = 0; i < Count(); ++i) {
    try {
      CheckOneField(session, i, Id, arr, key);
    } catch (const EAccountException& e) {
      // Adds the column name and SubObject to the error, so the catcher can tell which field of
      // which record failed.
      throw ECustomFieldException(e, (*this)[i].FieldNAme, SubObject);
    }
  }
  return true;
}

// Gives name=value pairs for an update, or bare values when AddFieldName is false. Integer fields
// a and b holding 5 and 7, with a comma as separator, give the pieces a=5 and ,b=7.
std::string TCustomFields::GetColsSaveSqlString(Tu_session& session, const TCustomFieldsVal* arr, bool AddComma,
                                                bool AddFieldName, bool AddTbName, const std::string& ASperator,
                                                bool AUserQuesyName) const {
  std::string text;
  for (int i = 0; i < Count(); ++i) {
    const TCustomField& f = (*this)[i];
    // The separator leads its piece instead of ending it. AddComma puts one before the first piece
    // too, so the text can follow columns the caller has already written.
    std::string line = i > 0 || AddComma ? ASperator : std::string();
    if (AddFieldName) {
      if (AddTbName) line += Tbname_ + ".";
      line += (AUserQuesyName ? f.QueryFieldCaption : f.FieldNAme) + "=";
    }
    line += GetCustomFieldsSQlVal(session, i, arr);
    AddMsgLine(line, text);
  }
  return text;
}

void TCustomFields::SaveRecord(Tu_session& session, int64_t Id, const TCustomFieldsVal* arr) const {
  // Without custom fields the set clause would be empty and the statement invalid.
  if (!HasCustomFields()) return;
  session.Connection().RunCommand(std::vector<std::string>{
      "update " + Tbname_ + " set ", GetColsSaveSqlString(session, arr, false, true, false, ",", false),
      "where " + KeyField_ + "=" + std::to_string(Id)});
}

void TCustomFields::FillCustomFieldsArrayFrmQry(Tu_session& session, TCustomFieldsVal& arr, const TDataSet& Qry,
                                                bool UserFieldQryName, bool ALoadCardCaption) const {
  arr.SetLength(Count());
  for (int i = 0; i < Count(); ++i) {
    const TCustomField& f = (*this)[i];
    arr[i].Clear();
    const int col = Qry.FindField(UserFieldQryName ? f.QueryFieldCaption : f.FieldNAme);
    // A query may select just some of the fields; those it lacks keep the cleared value.
    if (col < 0) continue;
    const TField field = Qry.Fields(col);
    // An empty column remains an empty value and does not go through the typed conversion below.
    if (field.AsString().empty()) continue;
    Variant typed;
    switch (f.FieldType) {
      case 2:
      case 3: typed = field.AsDateTime(); break;
      case 0:
      case 8: typed = field.AsLargeInt(); break;
      case 7: typed = field.AsFloat(); break;
      default: typed = field.AsString();
    }
    // The detour through a typed value turns the column into text in the session's format, the
    // form that the checks and the SQL conversion later parse back.
    arr[i].Value = GetCustomFieldsStirngVal(session, typed, i);
    if (!f.IsCardField()) continue;
    // A caption already in the query is preferred. The fallback looks up a name for the field on
    // each call, so it runs only when ALoadCardCaption asks for it; otherwise the caption stays
    // empty.
    const int caption_col = f.QueryCardFieldCaption.empty() ? -1 : Qry.FindField(f.QueryCardFieldCaption);
    if (caption_col >= 0)
      arr[i].Caption = Qry.Fields(caption_col).AsString();
    else if (ALoadCardCaption)
      arr[i].Caption = SearchIdName(session, static_cast<int>(typed.AsInt64()), f.CustomFields_SearchTag);
  }
}

}  // namespace quenda
