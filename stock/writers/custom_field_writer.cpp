/*
 * Saves a field definition and makes its column exist in the card's table. The session overload
 * forwards to the connection one, which checks the name, bounds the length, prepares copies for
 * sibling cards, changes the tables and only then writes the definitions in one transaction. Table
 * names and column types come from a process-wide catalogue; until one is registered, definitions
 * are stored without any column being made.
 */
#include "stock/writers/custom_field_writer.h"

#include <cctype>
#include <utility>
#include <vector>

#include "core/db/connection.h"
#include "core/db/transaction.h"
#include "core/types/account_exception.h"
#include "session/base/session.h"
#include "stock/writers/journal.h"
#include "core/db/row_statement.h"
#include "stock/writers/sync_ids.h"
#include "stock/writers/document_versions.h"

namespace quenda {

namespace {

// Returning a reference lets SetCustomFieldCards replace the pointer that ApplyColumn reads. The
// catalogue is not owned or deleted here, so it has to outlive every write that uses it.
TCustomFieldCards*& Cards() {
  static TCustomFieldCards* cards = nullptr;
  return cards;
}

// Column and table names act as SQL identifiers, which SqlText quoting does not cover, so the
// characters themselves are restricted. "unit_2" passes; "unit 2" and an empty name fail.
bool PlainIdentifier(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  // Without the cast a negative char would be undefined behaviour in isalnum, as happens with
  // non-ASCII bytes where char is signed.
  for (char ch : name)
    if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '_')) return false;
  return true;
}

// The relation runs one way: a definition for card 7 spreads to 9, 10 and 12, but one for card 9
// stays alone.
std::vector<int> SiblingCards(int64_t card) {
  switch (card) {
    case 7: return {9, 10, 12};
    case 2: return {11};
    case 6: return {13};
    default: return {};
  }
}

// For example 100 becomes 256, 10000 stays as it is and 10001 becomes 9999.
int64_t ClampLength(int64_t length) {
  if (length < 256) return 256;
  return length > 10000 ? 9999 : length;
}

void ApplyColumn(Tconnection& c, const TCustomFieldRow& r, bool type_changed) {
  TCustomFieldCards* cards = Cards();
  if (cards == nullptr) return;
  const std::string table = cards->CardTable(c, static_cast<int>(r.CustomFields_CardID));
  // An unknown card's empty table name ends here too, without an error, so its definition row is
  // still saved.
  if (!PlainIdentifier(table)) return;
  c.AddUpdateTbColumn(r.CustomFields_FieldName, table,
                      cards->ColumnType(static_cast<int>(r.CustomFields_Type), static_cast<int>(r.CustomFields_length)),
                      type_changed, true);
  // Follows the column change, so the table's version triggers are made against its new shape.
  CreateDocumentVersionTriggers(c, table);
}

// The stored type of definition `id` (0: none) differs from the row's.
bool TypeChanged(Tconnection& c, int64_t id, const TCustomFieldRow& r) {
  if (id == 0) return false;
  const Variant stored =
      c.RunSelect("select CustomFields_Type from custom_fields where CustomFields_ID=" + SqlInt(id), Variant());
  // A definition with no stored type counts as unchanged.
  return !stored.IsNull() && stored.AsInt64() != r.CustomFields_Type;
}

// Answers 0 when the sibling card has no field of that name, which makes WriteDefinition insert
// one.
int64_t SiblingId(Tconnection& c, int sibling, const std::string& field) {
  return c.RunSelect("select CustomFields_ID from custom_fields where CustomFields_CardID=" + SqlInt(sibling) +
                         " and CustomFields_FieldName=" + SqlText(field),
                     Variant(0))
      .AsInt64();
}

// The definition's row and journal line; its column is made by the caller.
int64_t WriteDefinition(Tconnection& c, Tu_session* session, bool IsUpdate, int64_t id, TCustomFieldRow& r,
                        const TCustomFieldWrite& how) {
  // An update without an id becomes an insert.
  const bool insert = !IsUpdate || id == 0;
  // The uuid is settled before the row is written because the journal line below must carry the
  // same one; an update without a given uuid reads back the stored one.
  if (IsNewUuid(r.CustomFields_uuid)) {
    r.CustomFields_uuid =
        insert ? NewServerUuid(c)
               : c.RunSelect("select CustomFields_uuid from custom_fields where CustomFields_ID = " + SqlInt(id),
                             Variant(""))
                     .AsString();
  }
  TRowStatement st = insert ? TRowStatement::Insert("custom_fields", "CustomFields_ID")
                            : TRowStatement::Update("custom_fields", "CustomFields_ID", id);
  st.SetInt("CustomFields_Index", r.CustomFields_Index);
  if (!how.JustIndex) {
    st.SetText("CustomFields_Name", r.CustomFields_Name)
        .SetText("CustomFields_EName", r.CustomFields_EName)
        .SetText("CustomFields_FieldName", r.CustomFields_FieldName)
        .SetInt("CustomFields_CardID", r.CustomFields_CardID)
        .SetInt("CustomFields_Type", r.CustomFields_Type)
        .SetText("CustomFields_ENumValues", r.CustomFields_ENumValues)
        .SetText("CustomFields_Reciure", r.CustomFields_Reciure)
        .SetText("CustomFields_Unique", r.CustomFields_Unique)
        .SetText("CustomFields_DefVal", r.CustomFields_DefVal)
        .SetYN("CustomFields_ShowInRep", r.CustomFields_ShowInRep)
        .SetInt("CustomFields_SearchTag", r.CustomFields_SearchTag)
        .SetInt("CustomFields_GroupId", r.CustomFields_GroupId)
        .SetInt("CustomFields_DisplayWidth", r.CustomFields_DisplayWidth)
        .SetInt("CustomFields_length", r.CustomFields_length);
  }
  st.SetUuid("CustomFields_uuid", r.CustomFields_uuid);
  id = st.Run(c);
  if (how.AddToPtpLog && session != nullptr)
    WriteJournalEntry(*session, {id, r.CustomFields_uuid, 15, 0, insert ? MyInsert : Myedit, how.TransActionLogUuid});
  return id;
}

}  // namespace

void SetCustomFieldCards(TCustomFieldCards* cards) { Cards() = cards; }

int64_t insup_custom_fields(Tu_session& session, bool IsUpdate, int64_t id, TCustomFieldRow r,
                            const TCustomFieldWrite& how) {
  return insup_custom_fields(session.Connection(), &session, IsUpdate, id, std::move(r), how);
}

int64_t insup_custom_fields(Tconnection& c, Tu_session* session, bool IsUpdate, int64_t id, TCustomFieldRow r,
                            const TCustomFieldWrite& how) {
  // The name becomes a column of a card table.
  if (!how.JustIndex && !PlainIdentifier(r.CustomFields_FieldName))
    throw EAccountException::CreateErrCode("Invalid field name: " + r.CustomFields_FieldName, 1);
  // Runs before the copies are taken, so sibling columns and definitions get the same bounded
  // length.
  if (!how.JustIndex) r.CustomFields_length = ClampLength(r.CustomFields_length);
  std::vector<std::pair<TCustomFieldRow, int64_t>> siblings;
  if (how.ApplyToSiblingCards)
    for (int sibling : SiblingCards(r.CustomFields_CardID)) {
      TCustomFieldRow copy = r;
      copy.CustomFields_CardID = sibling;
      // Each sibling is a row of its own, so it must not inherit the main definition's uuid.
      copy.CustomFields_uuid = std::string(kGetNewUuid);
      siblings.emplace_back(copy, IsUpdate ? SiblingId(c, sibling, r.CustomFields_FieldName) : 0);
    }
  // The columns first: changing a table commits on its own, so it cannot share the
  // definitions' transaction. A column whose definition the server then refuses is no one's;
  // the card's next definition takes its name again, as the next number is read from the
  // definitions.
  if (!how.JustIndex) {
    // The type comparison has to precede WriteDefinition, which overwrites the stored type;
    // afterwards no change would be seen.
    ApplyColumn(c, r, TypeChanged(c, IsUpdate ? id : 0, r));
    for (const auto& [copy, sibling_id] : siblings) ApplyColumn(c, copy, TypeChanged(c, sibling_id, copy));
  }
  // The definition and those of its sibling cards are written together.
  TTransactionScope tx(c);
  id = WriteDefinition(c, session, IsUpdate, id, r, how);
  // Siblings are journaled whenever there is a session, whatever how.AddToPtpLog says. Their ids
  // are not returned; the caller gets the main definition's id.
  for (auto& [copy, sibling_id] : siblings)
    WriteDefinition(c, session, IsUpdate, sibling_id, copy, {false, how.JustIndex, true, "getnewuuid"});
  tx.Commit();
  return id;
}

}  // namespace quenda
