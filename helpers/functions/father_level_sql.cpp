// Select items that show each record of a tree table as its ancestor at a given level.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/field.h"
#include "core/db/identifier_p.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "helpers/functions/functions.h"

namespace quenda {
namespace {

// One row of the tree table as read by the query below: its father's id, 0 at the top, and its
// display name in the session language.
struct Node {
  int64_t father = 0;
  std::string name;
};

// The ancestor of `id` at `level` (1 = top), or the record itself when it lies above that level.
int64_t AncestorAt(const std::map<int64_t, Node>& nodes, int64_t id, int level) {
  // The chain runs from the record to its root, so its length is the record's own level. The size
  // limit ends the walk when the fathers form a cycle.
  std::vector<int64_t> chain;  // the record up to its root
  for (int64_t cur = id; cur != 0 && chain.size() < nodes.size() + 1;) {
    chain.push_back(cur);
    auto it = nodes.find(cur);
    cur = it == nodes.end() ? 0 : it->second.father;
  }
  const int own = static_cast<int>(chain.size());
  // For the chain 7, 3, 1 the record 7 is at level 3: level 1 gives chain[2] = 1, level 2 gives
  // chain[1] = 3, and level 3 or more gives 7 itself.
  return own <= level ? id : chain[own - level];
}

}  // namespace

void TDc_Functions::GetSpecificLevelOfFatherSQL(SqlLines& Sql, int ALevel, const std::string& IdField,
                                                const std::string& FatherField, const std::string& NameField,
                                                const std::string& ENameField, const std::string& TbName) const {
  // The names are spliced into the statement unquoted, so all five are checked before any text is
  // built.
  for (const std::string* name : {&IdField, &FatherField, &NameField, &ENameField, &TbName}) RequireIdentifier(*name);
  const std::string id = TbName + "." + IdField;
  // In a language other than 0 the English name is shown, with NameField in its place where the
  // English name is an empty string.
  const std::string name = Filters().LanguageId == 0
                               ? TbName + "." + NameField
                               : "if(" + TbName + "." + ENameField + "=''," + TbName + "." + NameField + "," + TbName +
                                     "." + ENameField + ")";
  // Without a level or a connection there is nothing to map, so the plain columns are added under
  // the same aliases and the caller's statement keeps its shape.
  if (ALevel <= 0 || !Connection()) {
    Sql.Add("," + id + " as " + IdField);
    Sql.Add("," + name + " as " + NameField);
    return;
  }
  std::unique_ptr<TQuery> q = Connection()->CreateQuery();
  q->SQL().SetText("select " + IdField + " as i," + FatherField + " as f," + name + " as n from " + TbName);
  q->Open();
  std::map<int64_t, Node> nodes;
  for (; !q->Eof(); q->Next())
    nodes[q->FieldByName("i").AsLargeInt()] = {q->FieldByName("f").AsLargeInt(), q->FieldByName("n").AsString()};
  std::string ids, names;
  for (const auto& [node, _] : nodes) {
    const int64_t top = AncestorAt(nodes, node, ALevel);
    // Records that stay themselves get no WHEN; the ELSE of the CASE returns their own column,
    // which keeps the text short.
    if (top == node) continue;
    ids += " when " + std::to_string(node) + " then " + std::to_string(top);
    names += " when " + std::to_string(node) + " then " + SqlQuotedStr(nodes[top].name);
  }
  const auto mapped = [&](const std::string& whens, const std::string& self) {
    // A CASE without any WHEN is not valid SQL, so the bare column is used when no record moves.
    // Otherwise the result reads like "case t.id when 7 then 1 else t.id end".
    return whens.empty() ? self : "case " + id + whens + " else " + self + " end";
  };
  Sql.Add("," + mapped(ids, id) + " as " + IdField);
  Sql.Add("," + mapped(names, name) + " as " + NameField);
}

}  // namespace quenda
