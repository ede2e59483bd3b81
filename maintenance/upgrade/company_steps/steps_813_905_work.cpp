// Work of company steps 813 to 905 that other steps run again: the custom-field upgrade, the
// point-of-sale bill tables, the custom-form catalogue, and the copy of voucher-line fields to
// collation lines that needs the upgrade's session.
#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/lang/languages_list.h"
#include "core/types/term_text.h"
#include "common/text_util.h"
#include "maintenance/upgrade/company_steps/steps_813_905_p.h"
#include "session/base/session.h"
#include "stock/writers/custom_field_writer.h"
#include "core/db/row_statement.h"

namespace quenda::company_steps {

namespace {

// A rebuild of a large bill table is costly, so only a table on another engine is converted.
void MakeInnoDB(TDC_Account_update& u, const std::string& table) {
  try {
    const std::string engine =
        u.Connection()
            .RunSelect("select engine from information_schema.tables where table_schema=database() and table_name=" +
                           SqlQuotedStr(table),
                       Variant(std::string()))
            .AsString();
    if (!engine.empty() && !SameText(engine, "InnoDB")) Run(u, "ALTER TABLE " + table + " ENGINE = InnoDB ");
  } catch (const std::exception&) {
  }
}

}  // namespace

void PosBillPayments(TDC_Account_update& u) { Run(u, tables::kPosBillPayments); }

void PosBillTables(TDC_Account_update& u) {
  Run(u, tables::kPosBill);
  Run(u, tables::kPosBillDetail);
  Run(u, tables::kPosBillReferences);
  for (const char* table : {"pos_bill", "pos_bill_detail", "pos_bill_paymentsdet", "pos_bill_references"})
    MakeInnoDB(u, table);
  AddColumn(u, "pos_bill_detail", "bd_Ref_uuid", "varchar(50) NOT NULL default ''");
}

void UpgradeCustomFields(TDC_Account_update& u) {
  Change(u, "custom_fields", "CustomFields_ENumValues",
         "ALTER TABLE custom_fields CHANGE  CustomFields_ENumValues CustomFields_ENumValues text DEFAULT NULL");
  if (AddColumn(u, "custom_fields", "CustomFields_uuid", "varchar(50) NOT NULL default ''"))
    Run(u, "update custom_fields set CustomFields_uuid=CustomFields_ID where CustomFields_uuid=''");
  AddColumn(u, "custom_fields", "CustomFields_length", "int(11) NOT NULL default '256'");
  AddColumn(u, "custom_fields", "CustomFields_SearchTag", "INT (11) NOT NULL DEFAULT 0");
  AddColumn(u, "custom_fields", "CustomFields_ShowInRep", "set('Y','N') default 'Y'");
  if (u.Connection().CheckColumnIfExists("CustomFields_DisplayLineNo", "custom_fields")) {
    Run(u, "update custom_fields set CustomFields_DisplayWidth=100 where CustomFields_DisplayLineNo=1000");
    DropColumn(u, "custom_fields", "CustomFields_DisplayLineNo");
  }
  PosBillPayments(u);
  PosBillTables(u);
}

namespace {

constexpr int kVoucherLinesCard = 6;
constexpr int kCollationLinesCard = 13;

TCustomFieldRow CollationField(const TQuery& q) {
  TCustomFieldRow r;
  r.CustomFields_Index = q.FieldByName("CustomFields_Index").AsLargeInt();
  r.CustomFields_Name = q.FieldByName("CustomFields_Name").AsString();
  r.CustomFields_EName = q.FieldByName("CustomFields_EName").AsString();
  r.CustomFields_FieldName = q.FieldByName("CustomFields_FieldName").AsString();
  r.CustomFields_CardID = kCollationLinesCard;
  r.CustomFields_Type = q.FieldByName("CustomFields_Type").AsLargeInt();
  r.CustomFields_ENumValues = q.FieldByName("CustomFields_ENumValues").AsString();
  r.CustomFields_Reciure = q.FieldByName("CustomFields_Reciure").AsString();
  r.CustomFields_Unique = q.FieldByName("CustomFields_Unique").AsString();
  r.CustomFields_DefVal = q.FieldByName("CustomFields_DefVal").AsString();
  r.CustomFields_GroupId = q.FieldByName("CustomFields_GroupId").AsLargeInt();
  r.CustomFields_DisplayWidth = q.FieldByName("CustomFields_DisplayWidth").AsLargeInt();
  r.CustomFields_SearchTag = 0;
  r.CustomFields_ShowInRep = true;
  r.CustomFields_length = 256;
  r.CustomFields_uuid = std::string(kGetNewUuid);
  return r;
}

}  // namespace

void CopyVoucherFieldsToCollation(TDC_Account_update& u) {
  Tconnection& c = u.Connection();
  if (c.RunSelect("select CustomFields_ID from custom_fields where CustomFields_CardID=" +
                      std::to_string(kCollationLinesCard),
                  Variant(0))
          .AsInt64() != 0)
    return;
  UpgradeCustomFields(u);
  auto q = c.CreateQuery();
  q->SQL().Add("select * from custom_fields where CustomFields_CardID=" + std::to_string(kVoucherLinesCard) +
               " order by CustomFields_ID");
  q->Open();
  UpgradeCustomFields(u);
  if (q->IsEmpty()) return;
  Tu_session* session = UpgradeSession(u);
  // The writer journals the new fields for branch synchronisation, which needs the session.
  if (session == nullptr) throw std::runtime_error("copying custom fields needs the session of the company");
  for (q->First(); !q->Eof(); q->Next())
    insup_custom_fields(*session, false, 0, CollationField(*q), {false, false, true, std::string(kGetNewUuid)});
}

namespace {

struct BuiltInForm {
  int64_t id;
  int64_t order;
  bool canshow, iscard;
  const char* table;
  int term;
  const char* uuid;
};

// The item form comes first and without an id; it takes the id 0 right after its insert.
constexpr BuiltInForm kBuiltInForms[] = {
    {0, 1, true, true, "material", 55, "e10da7c2-4f44-11eb-a972-0a002700000b"},
    {8, 2, true, true, "material_class", 56, "e3a6e52c-4f45-11eb-a972-0a002700000b"},
    {1, 3, true, true, "client", 10, "b7a60fbd-4f45-11eb-a972-0a002700000b"},
    {2, 4, true, false, "bill", 41, "26ad216a-4f46-11eb-a972-0a002700000b"},
    {7, 5, true, false, "bill_detail", 449, "51b162d7-4f46-11eb-a972-0a002700000b"},
    {9, 6, false, false, "industry_details", 449, "1ca6d3fd-4f73-11eb-a972-0a002700000b"},
    {10, 7, false, false, "industry_details_making", 449, "3ef1129f-4f73-11eb-a972-0a002700000b"},
    {11, 8, false, false, "pos_bill", 41, "97d94251-4f73-11eb-a972-0a002700000b"},
    {12, 9, false, false, "pos_bill_detail", 449, "d272b6fd-4f73-11eb-a972-0a002700000b"},
    {3, 10, true, false, "acc_bonds", 142, "8692d6f9-4f46-11eb-a972-0a002700000b"},
    {6, 11, true, false, "acc_moneymoves", 4910, "ae2862d6-4f46-11eb-a972-0a002700000b"},
    {13, 12, false, false, "acc_collation_det", 4910, "03a07230-4f74-11eb-a972-0a002700000b"},
    {14, 13, true, false, "paper_note", 377, "e5a6586f-4f46-11eb-a972-0a002700000b"},
};

// Written with the columns the catalogue has at this level (no package id yet).
void InsertForm(TDC_Account_update& u, const BuiltInForm& f) {
  TRowStatement::Insert("custom_forms", "fm_id", f.id)
      .SetInt("fm_langid", f.term)
      .SetText("fm_name", UpgradeTerm(u, f.term, TermLanguage::kArabic))
      .SetText("fm_ename", UpgradeTerm(u, f.term, TermLanguage::kEnglish))
      .SetText("fm_tbname", f.table)
      .SetYN("fm_iscard", f.iscard)
      .SetYN("fm_canshow", f.canshow)
      .SetInt("fm_orderid", f.order)
      .SetText("fm_menuname", "")
      .SetText("fm_menuename", "")
      .SetInt("fm_fatherid", 0)
      .SetUuid("fm_uuid", f.uuid)
      .Run(u.Connection());
}

}  // namespace

void CustomForms(TDC_Account_update& u) {
  Tconnection& c = u.Connection();
  if (c.CheckTableIfExists("custom_forms")) return;
  Run(u, tables::kCustomForms);
  for (const BuiltInForm& form : kBuiltInForms) {
    InsertForm(u, form);
    if (&form == &kBuiltInForms[0]) Run(u, "update custom_forms set fm_id=0 where fm_tbname=" + SqlQuotedStr("material"));
  }
  UpgradeCustomFields(u);
}

}  // namespace quenda::company_steps
