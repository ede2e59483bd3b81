/*
 * Feeds the table catalogue through two callbacks, one listing the custom fields of a card and one
 * listing the user tables. Each builds its own list for the session it is given and copies it into
 * plain records, so the catalogue holds no reference to the loaded objects.
 */
#include "masterdata/custom_forms/catalogue_sources.h"

#include "catalogue/quenda_tables.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "masterdata/custom_forms/custom_forms.h"

namespace quenda {
namespace detail_catalogue_sources {

std::vector<TCatalogueCustomField> CardFields(Tu_session& session, int card) {
  TCustomFields fields;
  fields.GetCustomFieldForCard(session, card);
  std::vector<TCatalogueCustomField> out;
  for (int i = 0; i < fields.Count(); ++i) {
    const TCustomField& f = fields[i];
    // Filled by position: the order must follow the members of TCatalogueCustomField, as two
    // swapped strings would still compile.
    out.push_back({f.QueryFieldName, f.FieldNAme, f.FieldCap, f.CustomFields_SearchTag, f.IsCardField(),
                   f.MarluxFieldType()});
  }
  return out;
}

std::vector<TCatalogueCustomForm> UserForms(Tu_session& session) {
  TDc_CustomForms forms(session, false);
  // The system's own cards are declared by the catalogue itself: only user tables come here.
  forms.load(0, true, true, false);
  std::vector<TCatalogueCustomForm> out;
  for (int i = 0; i < forms.Count(); ++i) {
    const TDc_CustomForm& f = forms[i];
    // The last item is the record condition on the form's own table. It contains the current
    // user's privacy level, so the list fits this session's user.
    out.push_back({f.fm_id, f.fm_tbname, f.Display_Name(), f.fm_iscard, f.field_id(), f.field_name(), f.field_ename(),
                   f.field_OriginId(), f.fm_fathername(), f.field_uuid(), f.AddGeneralCondtions(nullptr)});
  }
  return out;
}

}  // namespace detail_catalogue_sources

void RegisterCatalogueSources() {
  SetQuendaTablesSources({&detail_catalogue_sources::CardFields, &detail_catalogue_sources::UserForms});
}

}  // namespace quenda
