#include <boost/json.hpp>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/dataset.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "masterdata/custom_fields/value_forms_p.h"
#include "session/base/session.h"

namespace quenda {

namespace {

std::string JsonText(const boost::json::object& json, const std::string& key) {
  const auto* v = json.if_contains(key);
  if (v == nullptr || v->is_null()) return {};
  if (v->is_string()) return std::string(v->get_string());
  return boost::json::serialize(*v);
}

}  // namespace

void TCustomFields::FillJsonCustomFieldsFrmArray(Tu_session& session, boost::json::object& AJson,
                                                 const TCustomFieldsVal& arr, bool ADateInSQlFormat) const {
  for (int i = 0; i < Count() && i < arr.Count(); ++i) {
    const TCustomField& f = (*this)[i];
    std::string text = arr[i].Value;
    if (ADateInSQlFormat && (f.FieldType == 2 || f.FieldType == 3)) {
      const TDateTime v = GetCustomFieldsVal(session, i, &arr).AsDateTime();
      text = f.FieldType == 2 ? SqlDateStr(v, false) : SqlTimeStr(v, false);
    }
    AJson[f.QueryFieldCaption] = text;
    if (f.IsCardField() && !f.QueryCardFieldCaption.empty()) AJson[f.QueryCardFieldCaption] = arr[i].Caption;
  }
}

void TCustomFields::FillJsonCustomFieldsFrmQry(Tu_session& session, boost::json::object& AJson,
                                               const TDataSet& Qry) const {
  TCustomFieldsVal arr(this);
  FillCustomFieldsArrayFrmQry(session, arr, Qry, true, false);
  FillJsonCustomFieldsFrmArray(session, AJson, arr, false);
}

void TCustomFields::FillCustomFieldsArrayFrmJson(Tu_session& session, const boost::json::object& AJson,
                                                 TCustomFieldsVal& arr, bool ADateInSQlFormat) const {
  arr.SetLength(Count());
  arr.ClearValues();
  for (int i = 0; i < Count(); ++i) {
    const TCustomField& f = (*this)[i];
    std::string text = JsonText(AJson, f.QueryFieldCaption);
    if (ADateInSQlFormat && !text.empty() && f.FieldType == 2)
      text = CustomValueText(session, 2, SqlStrToDate(text, TDateTime()));
    else if (ADateInSQlFormat && !text.empty() && f.FieldType == 3)
      text = CustomValueText(session, 3, SqlStrToTime(text, TDateTime()));
    arr[i].Value = text;
    if (f.IsCardField() && !f.QueryCardFieldCaption.empty())
      arr[i].Caption = JsonText(AJson, f.QueryCardFieldCaption);
  }
}

void TCustomFields::AssignFieldsVal(Tu_session&, const TCustomFields& AFromCustomField,
                                    const TCustomFieldsVal& AFromArr, TCustomFieldsVal& AToFieldsVal) const {
  if (AToFieldsVal.Count() < Count()) AToFieldsVal.SetLength(Count());
  for (int i = 0; i < Count(); ++i) {
    for (int j = 0; j < AFromCustomField.Count(); ++j) {
      const TCustomField& from = AFromCustomField[j];
      if (from.FieldCap != (*this)[i].FieldCap || from.FieldType != (*this)[i].FieldType) continue;
      if (j < AFromArr.Count()) AToFieldsVal[i].Assign(AFromArr[j]);
      break;
    }
  }
}

namespace {

int SiblingFieldId(Tu_session& session, const std::string& column, int card) {
  return static_cast<int>(session.Connection()
                              .RunSelect("select CustomFields_ID from custom_fields where CustomFields_FieldName=" +
                                             SqlQuotedStr(column) + " and CustomFields_CardID=" + std::to_string(card),
                                         Variant(0))
                              .ToInt64());
}

}  // namespace

void TCustomFields::GetOtherDetCustFieldId(Tu_session& session, int CardINdex, int, const std::string& name,
                                           int& AInduBDId, int& AInduMakBDId, int& APosBillDetailsId) {
  const bool lines = CardINdex == 7;
  AInduBDId = lines ? SiblingFieldId(session, name, 9) : 0;
  AInduMakBDId = lines ? SiblingFieldId(session, name, 10) : 0;
  APosBillDetailsId = lines ? SiblingFieldId(session, name, 12) : 0;
}

void TCustomFields::GetOtherBillCustFieldId(Tu_session& session, int CardINdex, int, const std::string& name,
                                            int& APosBillId) {
  APosBillId = CardINdex == 2 ? SiblingFieldId(session, name, 11) : 0;
}

void TCustomFields::GetOtherBondCustFieldId(Tu_session& session, int CardINdex, int, const std::string& name,
                                            int& ACollDetId) {
  ACollDetId = CardINdex == 6 ? SiblingFieldId(session, name, 13) : 0;
}

}  // namespace quenda
