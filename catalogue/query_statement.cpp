// The SELECT builder's statement text: select list with aggregates and currency conversion,
// joins between the catalogue views, master filters, conditions, grouping, order and limit.
#include <charconv>

#include "common/sql_text.h"
#include "catalogue/builder_util_p.h"
#include "catalogue/data_builder_query.h"
#include "catalogue/data_builder_tables.h"
#include "core/db/sql_lines.h"

namespace quenda {
namespace detail_query_statement {

// Delphi's Format with one "%s": the first occurrence takes the argument.
std::string FormatOne(const std::string& format, const std::string& argument) {
  const size_t at = format.find("%s");
  if (at == std::string::npos) return format;
  return format.substr(0, at) + argument + format.substr(at + 2);
}

std::string Item(TMarluxDataBuliderQuery::TAggregateType type, const std::string& expression, const std::string& alias) {
  static const char* const kOpen[] = {"", "count(", "Sum(", "min(", "max(", "", ""};
  const bool wrapped = kOpen[type][0] != '\0';
  return kOpen[type] + expression + (wrapped ? ")" : "") + " as \"" + alias + "\"";
}

// Adds "\t" + ("," after the first) + item, unless the same line is already there.
class SelectList {
 public:
  explicit SelectList(SqlLines& sql) : sql_(sql) {}
  void Add(const std::string& item) {
    const std::string line = "\t" + std::string(n_++ > 0 ? "," : "") + item;
    for (const std::string& existing : sql_.Lines())
      if (existing == line) return;
    sql_.Add(line);
  }

 private:
  SqlLines& sql_;
  int n_ = 0;
};

// The entries of a comma list; a list with an empty entry is refused.
std::vector<std::string> ListEntries(const std::string& list, const char* what) {
  std::vector<std::string> entries;
  for (const std::string& entry : detail_builder_util::SplitCommaNames(list)) {
    std::string trimmed(TrimView(entry));
    if (trimmed.empty()) throw EMarluxDataBuilder(std::string("Empty entry in the ") + what + " list \"" + list + "\"");
    entries.push_back(std::move(trimmed));
  }
  return entries;
}

std::string IdList(const std::string& list) {
  std::string text;
  for (const std::string& entry : ListEntries(list, "key")) {
    long long id = 0;
    const auto [end, ec] = std::from_chars(entry.data(), entry.data() + entry.size(), id);
    if (ec != std::errc() || end != entry.data() + entry.size())
      throw EMarluxDataBuilder("Key \"" + entry + "\" is not an integer");
    text += (text.empty() ? "" : ",") + std::to_string(id);
  }
  return text;
}

std::string GuidList(const std::string& list) {
  std::string text;
  for (const std::string& entry : ListEntries(list, "GUID")) text += (text.empty() ? "" : ",") + SqlQuotedStr(entry);
  return text;
}

}  // namespace detail_query_statement

namespace dstatement = detail_query_statement;

std::string TMarluxDataBuliderQuery::TWhereValue::SqlText() const {
  switch (BasicType) {
    case wvtNumuric:
      return Value.kind() == Variant::Kind::Int ? std::to_string(Value.AsInt64()) : FloatToStr(Value.AsFloat());
    case wvtDate:
    case wvtDateTime:
      // A date held as text goes to the server as a quoted literal.
      return Value.kind() == Variant::Kind::DateTime ? SqlDateStr(Value.AsDateTime(), true)
                                                      : SqlQuotedStr(Value.ToString());
    case wvtTime:
      return "";
    case wvtString:
      break;
  }
  return SqlQuotedStr(Value.ToString());
}

// ---- currency joins ------------------------------------------------------------------------

TMarluxDataBuliderQuery::TCurrencyJoinList::TCurrencyJoinList(TMarluxDataBuliderQuery& Query, std::string TablesPrefix)
    : FQuery(Query), FTablesPrefix(std::move(TablesPrefix)) {}

std::string TMarluxDataBuliderQuery::TCurrencyJoinList::GetEqualField(int CurID) { return FindOrAdd(CurID, false, "", ""); }

std::string TMarluxDataBuliderQuery::TCurrencyJoinList::GetEqualField(const std::string& JoinFieldID) {
  return FindOrAdd(0, false, "", JoinFieldID);
}

std::string TMarluxDataBuliderQuery::TCurrencyJoinList::GetEqualField(int CurID, const std::string& JoinFieldID,
                                                                      const std::string& JoinFieldDate) {
  return FindOrAdd(CurID, true, JoinFieldDate, JoinFieldID);
}

std::string TMarluxDataBuliderQuery::TCurrencyJoinList::FindOrAdd(int CurID, bool Dated, const std::string& Dt,
                                                                  const std::string& JoinFieldID) {
  const TMarluxDataBuliderTables::TMainCurrencyTable& main = FQuery.OwnerTables().MainCurrencyTable();
  const TMarluxDataBuliderTables::TBulletinCurrencyTable& bulletin = FQuery.OwnerTables().BulletinCurrencyTable();
  const std::string Y = CurID > 0 ? std::to_string(CurID) : JoinFieldID;
  // "%0:s" stands for the alias of the joined table.
  auto with_alias = [](std::string text, const std::string& alias) {
    for (size_t at = text.find("%0:s"); at != std::string::npos; at = text.find("%0:s", at + alias.size()))
      text.replace(at, 4, alias);
    return text;
  };
  const std::string M = "%0:s.v_" + main.IDField + " = " + Y;
  const std::string K = !Dated ? M
                               : "((%0:s." + bulletin.IDField + "=" + Y + ") and" + " (ifnull(%0:s." +
                                     bulletin.FromDateField + ",ADDdate(" + Dt + ",-1))" + " <=" + Dt +
                                     " and ifnull(%0:s." + bulletin.ToDateField + "," + " ADDdate(" + Dt +
                                     ",+1))>= " + Dt + "))";
  for (const auto& join : items_)
    if (join->OrginJoinStr == K) return join->EqualFieldCastName;
  auto join = std::make_unique<TCurrencyJoin>();
  join->OrginJoinStr = K;
  const std::string N = std::to_string(items_.size() + 1);
  const std::string MV = main.Table ? main.Table->DBViewName() : std::string();
  if (!Dated) {
    join->TableCastName = FTablesPrefix + N;
    join->EqualFieldCastName = join->TableCastName + ".v_" + main.EqualField;
    join->JoinStr = "\tleft outer join " + MV + " " + join->TableCastName + " on " + "\r\t\t" +
                    with_alias(K, join->TableCastName);
  } else {
    join->TableCastName = FTablesPrefix + "B" + N;
    const std::string BC = FTablesPrefix + "BC" + N;
    join->JoinStr = "\tleft outer join " + MV + " " + BC + " on " + "\r\t\t" + with_alias(M, BC) + "\r\tleft outer join " +
                    bulletin.Table + " " + join->TableCastName + " on " + "\r\t\t" + with_alias(K, join->TableCastName);
    join->EqualFieldCastName =
        "ifnull(" + join->TableCastName + "." + bulletin.EqualField + "," + BC + ".v_" + main.EqualField + ")";
  }
  items_.push_back(std::move(join));
  return items_.back()->EqualFieldCastName;
}

// ---- expressions ---------------------------------------------------------------------------

// A related text of a currency field in the context of select table S: a column of S, or a
// domain reached through a foreign key of S.
std::string TMarluxDataBuliderQuery::ExpandRelated(TSelectTable& S, const std::string& Text) {
  if (Text.empty()) return "";
  if (!TMarluxFieldDomain::IsDomainText(Text)) return S.RefNameSQL + ".v_" + Text;
  TMarluxFieldDomain domain(Text);
  domain.Reset();
  while (!domain.Next(*FOwnerTables).empty()) {
  }
  TMarluxDataBuliderTable* D = domain.FLastPartTable;
  if (!D || !domain.CurrPartField) throw EMarluxDataBuilder("Cannot add this field \"" + Text + "\", Check field select statement");
  D->AssertKeyMasterField();
  PSQLField key = S.Table->GetFieldByForginName(D->KeyMasterField()->ViewName());
  S.Table->AssertForginTable(key ? D : nullptr, Text);
  TSelectTable* joined = GetOrAddTable(D, jtOuterJoin, "", key->ViewName(), &S);
  return joined->RefNameSQL + "." + domain.CurrPartField->ViewName();
}

std::string TMarluxDataBuliderQuery::FinalExpression(TSelectField& Field) {
  std::string expression = Field.OriginAsSelectSQLFieldName;
  const TMarluxDataBuliderTables::TMainCurrencyTable& main = FOwnerTables->MainCurrencyTable();
  if (!Field.Field || !Field.Field->IsCurrency || !main.Table || !Field.SelectedTable) return expression;
  const TMarluxDataBuilderCurrency spec = Field.FieldCurrency == csMainTable ? QueryCurrency : Field.FieldCurrency;
  if (spec == csSource) return expression;
  TSelectTable& S = *Field.SelectedTable;
  std::string R = ExpandRelated(S, Field.Field->RelatedEqualField);
  const std::string I = ExpandRelated(S, Field.Field->RelatedCurrIDField);
  const std::string Dt = ExpandRelated(S, Field.Field->RelatedCurrDateField);
  if (R.empty()) R = FCurrencyJoinList->GetEqualField(I);
  expression = "(" + Field.OriginAsSelectSQLFieldName + " * " + R + ")";
  if (spec == csDefualtCurrency) return expression;
  const std::string X =
      Dt.empty() ? FCurrencyJoinList->GetEqualField(spec.CurrID) : FCurrencyJoinList->GetEqualField(spec.CurrID, I, Dt);
  return expression + " / " + "if(" + I + "=" + std::to_string(spec.CurrID) + "," + R + "," + X + ")";
}

std::string TMarluxDataBuliderQuery::ReferenceColumn(const TSelectField& Field, TReferanceType Type) const {
  if (Type == rtBySelf) return Field.AsSelectSQLFieldName;
  return Field.SelectedTable ? Field.SelectedTable->AsSelectKeyFieldName : std::string();
}

// ---- statement -----------------------------------------------------------------------------

void TMarluxDataBuliderQuery::BuildSQLStrings(SqlLines* SQL) {
  if (!SQL) throw EMarluxDataBuilder("SQLStrings parameter is \"null\"");
  if (!MasterTable()) throw EMarluxDataBuilder("No Master Table");
  SQL->Clear();
  SQL->Add(std::string("SELECT ") + (FGetFoundRows ? "  SQL_CALC_FOUND_ROWS" : ""));
  WriteSelectList(*SQL);
  WriteFrom(*SQL);
  WriteMasterFilters(*SQL);
  WriteFieldConditions(*SQL);
  WriteGroupOrderLimit(*SQL);
}

void TMarluxDataBuliderQuery::WriteSelectList(SqlLines& SQL) {
  dstatement::SelectList items(SQL);
  if (!FMasterTableJoin.TableName.empty()) items.Add(FMasterTableJoin.TableName + ".*");
  const bool only_count = FFields.size() == 1 && FFields.front()->AggregateType == atCount;
  if (!only_count) {
    for (const auto& table : FTables) {
      table->Table->AssertKeyMasterField();
      const std::string key = table->Table->KeyMasterField()->ViewName();
      const std::string column = table->RefNameSQL + "." + key;
      const std::string alias = table->JoinType == jtMaster ? key : table->RefNameSQL + "_" + key;
      if (table->KeyFieldName.empty()) {
        table->KeyFieldName = alias;
        table->AsSelectKeyFieldName = column;
      }
      items.Add(dstatement::Item(atNone, column, alias));
    }
  }
  for (size_t i = 0; i < FFields.size(); ++i) {
    TSelectField& field = *FFields[i];
    if (field.IsEquation) {
      items.Add(dstatement::Item(atNone, field.AsSelectSQLFieldName, field.SQLFieldName));
      continue;
    }
    field.AsSelectSQLFieldName = FinalExpression(field);
    if (field.IsShown) items.Add(dstatement::Item(field.AggregateType, field.AsSelectSQLFieldName, field.SQLFieldName));
  }
}

void TMarluxDataBuliderQuery::WriteFrom(SqlLines& SQL) {
  SQL.Add("FROM");
  const bool master_join = !FMasterTableJoin.TableName.empty();
  if (master_join) SQL.Add("\t" + FMasterTableJoin.TableName);
  for (const auto& table : FTables) {
    table->Table->AssertKeyMasterField();
    const std::string L =
        table->LeftSideJoinField.empty() ? table->Table->KeyMasterField()->ViewName() : table->LeftSideJoinField;
    const std::string& V = table->Table->DBViewName();
    const std::string& A = table->RefNameSQL;
    switch (table->JoinType) {
      case jtMaster:
        if (!master_join) {
          SQL.Add("\t" + V + " " + A);
          break;
        }
        SQL.Add("\tinner join " + V + " " + A + " on ");
        SQL.Add("\t\t" + A + "." + L + " = " + FMasterTableJoin.TableName + "." + FMasterTableJoin.KeyName);
        break;
      case jtOuterJoin:
      case jtInnerJoin:
        SQL.Add(std::string(table->JoinType == jtOuterJoin ? "\tLeft outer join " : "\tinner join ") + V + " " + A + " on ");
        SQL.Add("\t\t" + A + "." + L + " = " + table->JoinTable->RefNameSQL + "." + table->JoinField);
        break;
      case jtDefualt:
        break;
    }
  }
  for (const auto& join : FCurrencyJoinList->Items()) SQL.Add(join->JoinStr);
}

void TMarluxDataBuliderQuery::WriteMasterFilters(SqlLines& SQL) {
  SQL.Add("Where (1");
  TSelectTable& M = *MasterTable();
  for (const auto& statement : FWhereStatments) {
    if (auto* key = dynamic_cast<TWhereStatmentSingleKeyValue*>(statement.get())) {
      M.Table->AssertKeyMasterField();
      SQL.Add("\tand (" + M.RefNameSQL + "." + M.Table->KeyMasterField()->ViewName() + " = " +
              std::to_string(key->KeyValue) + ")");
    } else if (auto* keys = dynamic_cast<TWhereStatmentMultiKeyValue*>(statement.get())) {
      M.Table->AssertKeyMasterField();
      SQL.Add("\tand (" + M.RefNameSQL + "." + M.Table->KeyMasterField()->ViewName() + " in (" +
              dstatement::IdList(keys->KeyValues) + "))");
    } else if (auto* guid = dynamic_cast<TWhereStatmentSingleGUID*>(statement.get())) {
      M.Table->AssertGUIDField();
      SQL.Add("\tand (" + M.RefNameSQL + "." + M.Table->GUIDField()->ViewName() + " = " + SqlQuotedStr(guid->GUID) + ")");
    } else if (auto* guids = dynamic_cast<TWhereStatmentMultiGUID*>(statement.get())) {
      M.Table->AssertGUIDField();
      SQL.Add("\tand (" + M.RefNameSQL + "." + M.Table->GUIDField()->ViewName() + " in (" +
              dstatement::GuidList(guids->GUIDList) + "))");
    }
  }
  SQL[SQL.Count() - 1] += ")";
}

void TMarluxDataBuliderQuery::WriteFieldConditions(SqlLines& SQL) {
  std::vector<std::string> pending;
  auto flush = [&SQL, &pending] {
    for (std::string& line : pending) SQL.Add(std::move(line));
    pending.clear();
  };
  for (const auto& statement : FWhereFields) {
    bool closing = false;
    if (!pending.empty() && statement->WhereChainType == ctOrLastGroup) {
      // The group joins what came before by "and"; inside it the first condition keeps its
      // own connective, made neutral by a leading 1 (and) or 0 (or).
      const bool first_is_and = pending.front().compare(0, 6, "\t and ") == 0;
      SQL.Add(std::string("\tand (") + (first_is_and ? "1" : "0"));
      flush();
      closing = true;
    }
    const std::string C = ReferenceColumn(*statement->WhereField, statement->WhereReferanceType);
    pending.push_back("\t" + std::string(statement->WhereChainType == ctAnd ? " and " : " or ") + "(" +
                      dstatement::FormatOne(statement->WhereTextFormat, C) + ")" + " " + statement->WhereOperator + " " +
                      statement->WhereValue.SqlText());
    if (closing) {
      flush();
      SQL.Add("\t)");
    }
  }
  flush();
}

void TMarluxDataBuliderQuery::WriteGroupOrderLimit(SqlLines& SQL) {
  if (!FGroupFields.empty()) SQL.Add("group by null");
  for (TSelectField* field : FGroupFields)
    SQL.Add("\t, " + dstatement::FormatOne(field->GroupTextFormat, ReferenceColumn(*field, field->GroupReferanceType)));
  std::vector<std::string> order;
  // A master join without an order field adds no line: a bare "\t, " would be no SQL.
  if (!FMasterTableJoin.TableName.empty() && !FMasterTableJoin.OrderField.empty())
    order.push_back("\t, " + FMasterTableJoin.OrderField);
  for (TSelectField* field : FOrderFields)
    order.push_back("\t, " + ReferenceColumn(*field, field->OrderReferanceType) +
                    (field->OrderType == otDescending ? " desc" : ""));
  if (!order.empty()) SQL.Add("order by null");
  for (std::string& line : order) SQL.Add(std::move(line));
  if (FLimitFrom + FLimitCount > 0)
    SQL.Add(FLimitFrom != 0 ? "limit " + std::to_string(FLimitFrom) + "," + std::to_string(FLimitCount)
                            : "limit " + std::to_string(FLimitCount));
}

}  // namespace quenda
