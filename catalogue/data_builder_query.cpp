// The SELECT builder's model: field domains, select tables and fields, conditions.
#include "catalogue/data_builder_query.h"

#include <cctype>

#include "common/text_util.h"
#include "catalogue/data_builder_tables.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"

namespace quenda {
namespace detail_data_builder_query {

[[noreturn]] void RaiseTableNotFound() { throw EMarluxDataBuilder("Table Unknown not found in this tables list"); }

[[noreturn]] void RaiseFieldNotFound(const std::string& field, const std::string& table) {
  throw EMarluxDataBuilder("Field \"" + field + "\" not found in table \"" + table + "\"");
}

// Blank, "!" to "-" and "/": what separates the words of an equation.
bool IsSeparator(char c) { return (c >= 32 && c <= 45) || c == '/'; }

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

std::string WithViewPrefix(const std::string& part) { return part.compare(0, 2, "v_") == 0 ? part : "v_" + part; }

const char* AggregateSuffix(TMarluxDataBuliderQuery::TAggregateType type) {
  static const char* const kSuffixes[] = {"", "Cnt", "Sum", "Min", "Max", "Avg", "GrpCnt"};
  return kSuffixes[type];
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// A filter of the master table holding one value.
template <class Statement, class Value>
void AppendMasterFilter(std::vector<std::unique_ptr<TMarluxDataBuliderQuery::TWhereStatment>>& list,
                        Value Statement::*member, const Value& value) {
  auto statement = std::make_unique<Statement>();
  (*statement).*member = value;
  list.push_back(std::move(statement));
}

}  // namespace detail_data_builder_query

namespace dquery = detail_data_builder_query;

// ---- field domain --------------------------------------------------------------------------

bool TMarluxFieldDomain::IsDomainText(std::string_view Text) {
  return Text.size() >= 5 && Text.find('.') != std::string_view::npos;
}

TMarluxFieldDomain::TMarluxFieldDomain(std::string_view Text) {
  if (Text.empty()) return;
  if (!IsDomainText(Text)) throw EMarluxDataBuilder("Field Name is \"empty\"");
  Domain = std::string(TrimView(Text));
  Reset();
  Count = static_cast<int>(std::count(Domain.begin(), Domain.end(), '.'));
}

void TMarluxFieldDomain::Reset() {
  CurrFieldIndex = 0;
  NextFirstSubDomainChar = 1;
  RestDomain = Domain;
  CurrPartStr.clear();
  FCurrPartTable = FLastPartTable = nullptr;
  CurrPartField = CurrPartTableRelativeField = nullptr;
}

const std::string& TMarluxFieldDomain::Next(const TMarluxDataBuliderTables& OwnerTables) {
  const bool first = CurrFieldIndex == 0;
  const size_t dot = RestDomain.find('.');
  CurrPartStr = RestDomain.substr(0, dot);
  RestDomain = dot == std::string::npos ? std::string() : RestDomain.substr(dot + 1);
  ++CurrFieldIndex;
  if (CurrPartStr.empty()) return CurrPartStr;
  CurrPartTableRelativeField = nullptr;
  if (first) {
    FCurrPartTable = OwnerTables.GetTableByName(CurrPartStr);
  } else if (Eof()) {
    CurrPartField = FCurrPartTable ? FCurrPartTable->GetFieldByName(dquery::WithViewPrefix(CurrPartStr)) : nullptr;
    FCurrPartTable = nullptr;
  } else if (FCurrPartTable) {
    PSQLField field = FCurrPartTable->GetFieldByName(dquery::WithViewPrefix(CurrPartStr));
    if (!field) {
      FCurrPartTable = OwnerTables.GetTableByName(CurrPartStr);
    } else if (field->FieldType == TMarluxDataBuliderSQL::ftKeyForeign) {
      CurrPartTableRelativeField = field;
      FCurrPartTable = OwnerTables.GetForeignTable(*field);
      if (!FCurrPartTable) dquery::RaiseTableNotFound();
    }
  }
  // The table of the field part stays known as the last table reached.
  if (FCurrPartTable) FLastPartTable = FCurrPartTable;
  return CurrPartStr;
}

bool TMarluxFieldDomain::IsEquation() const {
  for (size_t i = 1; i < Domain.size(); ++i)
    if (dquery::IsSeparator(Domain[i])) return true;
  return false;
}

TMarluxFieldDomain TMarluxFieldDomain::ExtractNextSubDomain() {
  size_t from = static_cast<size_t>(std::max(NextFirstSubDomainChar, 1) - 1);
  while (from < Domain.size()) {
    const size_t dot = Domain.find('.', from);
    if (dot == std::string::npos) break;
    const bool number = (dot > 0 && dquery::IsDigit(Domain[dot - 1])) ||
                        (dot + 1 < Domain.size() && dquery::IsDigit(Domain[dot + 1]));
    if (number) {
      from = dot + 1;
      continue;
    }
    size_t begin = dot, end = dot;
    while (begin > 0 && !dquery::IsSeparator(Domain[begin - 1])) --begin;
    while (end < Domain.size() && !dquery::IsSeparator(Domain[end])) ++end;
    from = end;
    NextFirstSubDomainChar = static_cast<int>(end) + 1;
    const std::string_view word = std::string_view(Domain).substr(begin, end - begin);
    if (IsDomainText(word)) return TMarluxFieldDomain(word);
  }
  NextFirstSubDomainChar = static_cast<int>(Domain.size()) + 1;
  return TMarluxFieldDomain();
}

// ---- where values --------------------------------------------------------------------------

TMarluxDataBuliderQuery::TWhereValue TMarluxDataBuliderQuery::TWhereValue::From(const Variant& AValue) {
  TWhereValue v;
  v.Value = AValue;
  if (AValue.IsNumber())
    v.BasicType = wvtNumuric;
  else if (AValue.kind() == Variant::Kind::DateTime)
    v.BasicType = wvtDate;
  return v;
}

// ---- query ---------------------------------------------------------------------------------

TMarluxDataBuliderQuery::TMarluxDataBuliderQuery(Tconnection& AConnection, TMarluxDataBuliderTables& ATables)
    : FOwnerTables(&ATables), DB(&AConnection), FCurrencyJoinList(std::make_unique<TCurrencyJoinList>(*this, "C")) {}

TMarluxDataBuliderQuery::~TMarluxDataBuliderQuery() = default;

TMarluxDataBuliderQuery::TSelectTable* TMarluxDataBuliderQuery::MasterTable() const {
  for (const auto& table : FTables)
    if (table->JoinType == jtMaster) return table.get();
  return nullptr;
}

void TMarluxDataBuliderQuery::SetMasterTable(TMarluxDataBuliderTable* Value) {
  if (!MasterTable() && Value) GetOrAddTable(Value, jtMaster, "", "", nullptr);
}

TMarluxDataBuliderQuery::TSelectTable* TMarluxDataBuliderQuery::GetOrAddTable(TMarluxDataBuliderTable* T,
                                                                              TJoinType J,
                                                                              const std::string& LeftSideJoinField,
                                                                              const std::string& JoinField,
                                                                              TSelectTable* P) {
  TSelectTable* master = MasterTable();
  if ((J == jtDefualt || J == jtMaster) && master && master->Table == T) return master;
  if (J == jtDefualt) J = master ? jtInnerJoin : jtMaster;
  if (J == jtMaster) {
    for (const auto& table : FTables)
      if (table->Table == T) return nullptr;
    // One master per query: every domain starts there.
    if (master) throw EMarluxDataBuilder("Table \"" + T->Name() + "\" is not the master table of the query");
  }
  if (P) {
    for (TSelectTable* joined : P->JoindTables)
      if (joined->Table == T && joined->JoinField == JoinField && joined->LeftSideJoinField == LeftSideJoinField)
        return joined;
  } else if (J != jtMaster) {
    throw EMarluxDataBuilder("Table \"" + T->Name() + "\" is joined to no table of the query");
  }
  auto table = std::make_unique<TSelectTable>();
  table->Query = this;
  table->Table = T;
  table->JoinType = J;
  table->JoinTable = P;
  table->JoinField = JoinField;
  table->LeftSideJoinField = LeftSideJoinField;
  if (P) {
    P->JoindTables.push_back(table.get());
    table->RefNameSQL = P->RefNameSQL + "J" + std::to_string(++P->JoinedTablesCount);
  } else {
    table->RefNameSQL = "M1";
  }
  FTables.push_back(std::move(table));
  return FTables.back().get();
}

TMarluxDataBuliderQuery::TSelectField* TMarluxDataBuliderQuery::NewField(
    TSelectTable* S, const std::string& N, const TMarluxFieldDomain& Domain, TAggregateType AggregateType,
    TMarluxDataBuilderCurrency Currency, TMarluxDataBuliderTable* OriginTable, const std::string& OriginFieldName) {
  auto field = std::make_unique<TSelectField>();
  field->Query = this;
  field->SelectedTable = S;
  field->FieldName = N;
  field->OriginSQLFieldName = S->RefNameSQL + "_" + N + dquery::AggregateSuffix(AggregateType);
  for (TSelectField* shown : FSelectFields)
    if (shown->OriginSQLFieldName == field->OriginSQLFieldName) ++field->RepeatedCount;
  field->SQLFieldName =
      field->OriginSQLFieldName + (field->RepeatedCount > 0 ? std::to_string(field->RepeatedCount) : std::string());
  field->OriginAsSelectSQLFieldName = S->RefNameSQL + "." + N;
  field->FieldCurrency = Currency;
  field->OriginTable = OriginTable;
  field->OriginFieldName = OriginFieldName;
  field->AggregateType = AggregateType;
  if (!Domain.IsEmpty()) field->DomainName = Domain;
  FFields.push_back(std::move(field));
  FFields.back()->FieldIndex = static_cast<int>(FFields.size());
  return FFields.back().get();
}

TMarluxDataBuliderQuery::TSelectField* TMarluxDataBuliderQuery::MakeField(
    TSelectTable* S, const std::string& N, const TMarluxFieldDomain& Domain, TAggregateType AggregateType,
    TMarluxDataBuilderCurrency Currency, TMarluxDataBuliderTable* OriginTable, const std::string& OriginFieldName) {
  PSQLField catalogue_field = S->Table->GetFieldByName(N);
  const auto type = catalogue_field ? catalogue_field->FieldType : TMarluxDataBuliderSQL::ftNone;
  if (type == TMarluxDataBuliderSQL::ftKeyForeign) {
    const std::string& keys = catalogue_field->RelativeKeys();
    TMarluxDataBuliderTable* target = FOwnerTables->GetForeignTable(*catalogue_field);
    if (!keys.empty() || catalogue_field->RelativeSearchTagID != 0)
      (OriginTable ? OriginTable : S->Table)->AssertForginTable(target, keys);
    if (!target || !target->MainStringField()) return nullptr;
    TSelectTable* joined = GetOrAddTable(target, jtOuterJoin, "", catalogue_field->ViewName(), S);
    return NewField(joined, target->MainStringField()->ViewName(), Domain, AggregateType, Currency, OriginTable,
                    OriginFieldName);
  }
  if (type == TMarluxDataBuliderSQL::ftKeyInnerTree) {
    (OriginTable ? OriginTable : S->Table)->AssertRelatedTableTree(N);
    TSelectField* made = NewField(S, "_UnDirectGroup", Domain, AggregateType, Currency, OriginTable, OriginFieldName);
    NewField(S, "_GroupsIDs", Domain, AggregateType, Currency, nullptr, "");
    NewField(S, "_DirectGroup", Domain, AggregateType, Currency, OriginTable, OriginFieldName);
    NewField(S, "_GroupsIDs", Domain, AggregateType, Currency, nullptr, "");
    return made;
  }
  return NewField(S, N, Domain, AggregateType, Currency, OriginTable, OriginFieldName);
}

// A middle part of a domain: a foreign key of the current table, or another table joined back
// to it; a plain field changes nothing.
TMarluxDataBuliderQuery::TSelectTable* TMarluxDataBuliderQuery::JoinForDomainPart(TSelectTable* Current,
                                                                                  const std::string& Part) {
  PSQLField field = Current->Table->GetFieldByName(dquery::WithViewPrefix(Part));
  if (field && field->FieldType == TMarluxDataBuliderSQL::ftKeyForeign) {
    TMarluxDataBuliderTable* target = FOwnerTables->GetForeignTable(*field);
    if (!target) dquery::RaiseTableNotFound();
    const bool inner = field->FieldOptions.Has(TMarluxDataBuliderSQL::foSearchByInnerJoin);
    return GetOrAddTable(target, inner ? jtInnerJoin : jtOuterJoin, "", field->ViewName(), Current);
  }
  if (field) return Current;
  TMarluxDataBuliderTable* other = FOwnerTables->GetTableByName(Part);
  if (!other) dquery::RaiseTableNotFound();
  Current->Table->AssertKeyMasterField();
  const std::string key = Current->Table->KeyMasterField()->ViewName();
  PSQLField back = other->GetFieldByForginName(key);
  if (!back) return GetOrAddTable(other, jtOuterJoin, "", key, Current);
  const bool inner = back->FieldOptions.Has(TMarluxDataBuliderSQL::foSearchByInnerJoin);
  return GetOrAddTable(other, inner ? jtInnerJoin : jtOuterJoin, back->ViewName(), back->RelativeKeys(), Current);
}

TMarluxDataBuliderQuery::TSelectField* TMarluxDataBuliderQuery::WalkDomain(const TMarluxFieldDomain& Domain,
                                                                           bool Shown, TAggregateType AggregateType,
                                                                           const std::string& Caption) {
  TMarluxFieldDomain walk = Domain;
  walk.Reset();
  TSelectTable* current = nullptr;
  TSelectField* result = nullptr;
  while (true) {
    const bool first = walk.Bof();
    const std::string part = walk.Next(*FOwnerTables);
    if (part.empty()) break;
    if (first) {
      if (!walk.FCurrPartTable) dquery::RaiseTableNotFound();
      current = GetOrAddTable(walk.FCurrPartTable, jtMaster, "", "", nullptr);
      if (!current)
        throw EMarluxDataBuilder("Table \"" + walk.FCurrPartTable->Name() + "\" is not the master table of the query");
    } else if (walk.Eof()) {
      const std::string name = part[0] == '_' ? part : dquery::WithViewPrefix(part);
      PSQLField catalogue_field = current->Table->GetFieldByName(name);
      if (!catalogue_field) dquery::RaiseFieldNotFound(name, current->Table->Name());
      result = GetFieldByDomain(Domain);
      if (!result || Shown)
        result = MakeField(current, name, Domain, AggregateType, TMarluxDataBuilderCurrency(0, csMainTable),
                           current->Table, name);
      if (!result) break;
      result->Field = catalogue_field;
      if (!Shown) break;
      result->FieldType = catalogue_field->FieldType;
      result->SetCaption(Caption);
      if (AggregateType == atCount) result->FieldType = TMarluxDataBuliderSQL::ftIntegerField;
      if (AggregateType == atGroupConcat) result->FieldType = TMarluxDataBuliderSQL::ftStringField;
    } else {
      current = JoinForDomainPart(current, part);
    }
  }
  return result;
}

TMarluxDataBuliderQuery::TSelectField* TMarluxDataBuliderQuery::AddEquationField(const TMarluxFieldDomain& Domain,
                                                                                 const std::string& Caption) {
  TMarluxFieldDomain scan = Domain;
  scan.Reset();
  std::string text = Domain.Domain;
  for (TMarluxFieldDomain sub = scan.ExtractNextSubDomain(); !sub.IsEmpty(); sub = scan.ExtractNextSubDomain()) {
    TSelectField* hidden = WalkDomain(sub, false, atNone, Caption);
    if (!hidden) throw EMarluxDataBuilder("Cannot add this field \"" + sub.Domain + "\", Check field select statement");
    dquery::ReplaceAll(text, sub.Domain, hidden->OriginAsSelectSQLFieldName);
  }
  auto field = std::make_unique<TSelectField>();
  field->Query = this;
  field->SQLFieldName = "_Equation" + std::to_string(FEquationFields.size() + 1);
  field->AsSelectSQLFieldName = text;
  field->IsEquation = true;
  field->DomainName = Domain;
  field->SetCaption(Caption);
  FFields.push_back(std::move(field));
  TSelectField* made = FFields.back().get();
  made->FieldIndex = static_cast<int>(FFields.size());
  FEquationFields.push_back(made);
  return made;
}

TMarluxDataBuliderQuery::TSelectField* TMarluxDataBuliderQuery::AddSelectField(const TMarluxFieldDomain& FieldDomain,
                                                                               const std::string& Caption,
                                                                               TAggregateType AggregateType,
                                                                               TMarluxDataBuliderSQL::TFieldType FieldType) {
  TSelectField* field = FieldDomain.IsEquation() ? AddEquationField(FieldDomain, Caption)
                                                 : WalkDomain(FieldDomain, true, AggregateType, Caption);
  if (!field)
    throw EMarluxDataBuilder("Cannot add this field \"" + FieldDomain.Domain + "\", Check field select statement");
  if (FieldType != TMarluxDataBuliderSQL::ftNone) field->FieldType = FieldType;
  field->IsShown = true;
  FSelectFields.push_back(field);
  return field;
}

TMarluxDataBuliderQuery::TSelectTable* TMarluxDataBuliderQuery::AddSelectFields(
    const std::string& TableName, const std::vector<std::string>& FieldsArr, TJoinType JoinType,
    TSelectTable* JoinTable, const std::string& JoinField, TAggregateType AggregateType) {
  TMarluxDataBuliderTable* table = FOwnerTables->GetTableByName(TableName);
  if (!table) dquery::RaiseTableNotFound();
  std::vector<std::string> names = FieldsArr;
  if (names.empty()) {
    table->AssertKeyMasterField();
    names.push_back(table->KeyMasterField()->ViewName());
  }
  return AddSelectFields(table, names, JoinType, JoinTable, JoinField, nullptr, "", AggregateType);
}

TMarluxDataBuliderQuery::TSelectTable* TMarluxDataBuliderQuery::AddSelectFields(
    TMarluxDataBuliderTable* ATable, const std::vector<std::string>& FieldsArr, TJoinType JoinType,
    TSelectTable* JoinTable, const std::string& JoinField, TMarluxDataBuliderTable* OriginTable,
    const std::string& OriginFieldName, TAggregateType AggregateType) {
  TSelectTable* last = nullptr;
  for (const std::string& name : FieldsArr)
    last = AddSelectTableField(ATable, name, JoinType, JoinTable, JoinField, OriginTable, OriginFieldName,
                               AggregateType)
               .SelectTable;
  return last ? last : MasterTable();
}

TMarluxDataBuliderQuery::TSelectTableField TMarluxDataBuliderQuery::AddSelectTableField(
    TMarluxDataBuliderTable* ATable, const std::string& FieldName, TJoinType JoinType, TSelectTable* JoinTable,
    const std::string& JoinField, TMarluxDataBuliderTable* OriginTable, const std::string& OriginFieldName,
    TAggregateType AggregateType, const std::string& FieldDomainNameStr) {
  if (!ATable) dquery::RaiseTableNotFound();
  if (!ATable->IsFieldExistsInSelectPart(FieldName)) dquery::RaiseFieldNotFound(FieldName, ATable->Name());
  TSelectTableField result;
  result.SelectTable = GetOrAddTable(ATable, JoinType, "", JoinField, JoinTable);
  if (!result.SelectTable) return result;
  const TMarluxFieldDomain domain(FieldDomainNameStr);
  result.SelectField = OriginTable ? MakeField(result.SelectTable, FieldName, domain, AggregateType,
                                               TMarluxDataBuilderCurrency(0, csMainTable), OriginTable, OriginFieldName)
                                   : MakeField(result.SelectTable, FieldName, domain, AggregateType,
                                               TMarluxDataBuilderCurrency(0, csMainTable), ATable, FieldName);
  if (result.SelectField) {
    result.SelectField->IsShown = true;
    FSelectFields.push_back(result.SelectField);
  }
  return result;
}

TMarluxDataBuliderQuery::TSelectTable* TMarluxDataBuliderQuery::AddAggregateField(TMarluxDataBuliderTable* ATable,
                                                                                  const std::string& FieldName,
                                                                                  TAggregateType AggregateType) {
  return AddSelectFields(ATable, {FieldName}, jtDefualt, nullptr, "", nullptr, "", AggregateType);
}

TMarluxDataBuliderQuery::TSelectField* TMarluxDataBuliderQuery::GetFieldByDomain(const TMarluxFieldDomain& Domain) const {
  for (const auto& field : FFields)
    if (field->DomainName.Domain == Domain.Domain) return field.get();
  return nullptr;
}

TMarluxDataBuliderQuery::TSelectField* TMarluxDataBuliderQuery::GetFindOrAddFieldByDomain(
    const TMarluxFieldDomain& Domain) {
  if (TSelectField* found = GetFieldByDomain(Domain)) return found;
  TSelectField* field = Domain.IsEquation() ? AddEquationField(Domain, Caption()) : WalkDomain(Domain, false, atNone, Caption());
  if (!field) throw EMarluxDataBuilder("Cannot add this field \"" + Domain.Domain + "\", Check field select statement");
  return field;
}

TMarluxDataBuliderQuery::TSelectField* TMarluxDataBuliderQuery::AddOrderField(const TMarluxFieldDomain& FieldDomain,
                                                                              TOrderType OrderType,
                                                                              TReferanceType ReferanceType) {
  for (TSelectField* field : FOrderFields)
    if (field->DomainName.Domain == FieldDomain.Domain) return field;
  TSelectField* field = GetFindOrAddFieldByDomain(FieldDomain);
  field->OrderType = OrderType;
  field->OrderReferanceType = ReferanceType;
  FOrderFields.push_back(field);
  return field;
}

TMarluxDataBuliderQuery::TSelectField* TMarluxDataBuliderQuery::AddGroupField(const TMarluxFieldDomain& FieldDomain,
                                                                              TReferanceType ReferanceType,
                                                                              const std::string& GroupTextFormat) {
  for (TSelectField* field : FGroupFields)
    if (field->DomainName.Domain == FieldDomain.Domain) return field;
  TSelectField* field = GetFindOrAddFieldByDomain(FieldDomain);
  field->GroupReferanceType = ReferanceType;
  field->GroupTextFormat = GroupTextFormat.empty() ? "%s" : GroupTextFormat;
  FGroupFields.push_back(field);
  return field;
}

TMarluxDataBuliderQuery::TSelectField* TMarluxDataBuliderQuery::AddWhereField(
    const TMarluxFieldDomain& FieldDomain, TReferanceType ReferanceType, TChainType ChainType,
    const std::string& AOperator, const Variant& Value, const std::string& WhereTextFormat,
    TMarluxDataBuliderSQL::TFieldType FieldType) {
  for (const auto& statement : FWhereFields)
    if (statement->WhereField && statement->WhereField->DomainName.Domain == FieldDomain.Domain)
      return statement->WhereField;
  return AddWhereStatement(FieldDomain, ReferanceType, ChainType, AOperator, Value, WhereTextFormat, FieldType);
}

TMarluxDataBuliderQuery::TSelectField* TMarluxDataBuliderQuery::AddFurtherWhereField(
    const TMarluxFieldDomain& FieldDomain, TReferanceType ReferanceType, TChainType ChainType,
    const std::string& AOperator, const Variant& Value) {
  return AddWhereStatement(FieldDomain, ReferanceType, ChainType, AOperator, Value, "%s",
                           TMarluxDataBuliderSQL::ftNone);
}

TMarluxDataBuliderQuery::TSelectField* TMarluxDataBuliderQuery::AddWhereStatement(
    const TMarluxFieldDomain& FieldDomain, TReferanceType ReferanceType, TChainType ChainType,
    const std::string& AOperator, const Variant& Value, const std::string& WhereTextFormat,
    TMarluxDataBuliderSQL::TFieldType FieldType) {
  TSelectField* field = GetFindOrAddFieldByDomain(FieldDomain);
  if (FieldType != TMarluxDataBuliderSQL::ftNone) field->FieldType = FieldType;
  auto statement = std::make_unique<TWhereStatment>();
  statement->WhereField = field;
  statement->WhereChainType = ChainType;
  statement->WhereReferanceType = ReferanceType;
  statement->WhereValue = TWhereValue::From(Value);
  statement->WhereOperator = AOperator;
  statement->WhereTextFormat = WhereTextFormat.empty() ? "%s" : WhereTextFormat;
  if (field->Field && field->Field->FieldType == TMarluxDataBuliderSQL::ftDateField)
    statement->WhereValue.BasicType = TWhereValue::wvtDate;
  FWhereFields.push_back(std::move(statement));
  return field;
}

void TMarluxDataBuliderQuery::AddWhereByKeyField(int32_t KeyValue) {
  dquery::AppendMasterFilter(FWhereStatments, &TWhereStatmentSingleKeyValue::KeyValue, KeyValue);
}

void TMarluxDataBuliderQuery::AddWhereByKeysList(const std::string& KeyValues) {
  dquery::AppendMasterFilter(FWhereStatments, &TWhereStatmentMultiKeyValue::KeyValues, KeyValues);
}

void TMarluxDataBuliderQuery::AddWhereByGUID(const std::string& GUID) {
  dquery::AppendMasterFilter(FWhereStatments, &TWhereStatmentSingleGUID::GUID, GUID);
}

void TMarluxDataBuliderQuery::AddWhereByGUIDList(const std::string& GUIDList) {
  dquery::AppendMasterFilter(FWhereStatments, &TWhereStatmentMultiGUID::GUIDList, GUIDList);
}

void TMarluxDataBuliderQuery::AddLimitClause(int32_t LimitFrom, int32_t LimitCount) {
  FLimitFrom = LimitFrom;
  FLimitCount = LimitCount;
}

void TMarluxDataBuliderQuery::AddMasterTableJoin(const std::string& TableName, const std::string& KeyField,
                                                 const std::string& OrderField) {
  FMasterTableJoin = {TableName, KeyField, OrderField};
}

std::string TMarluxDataBuliderQuery::GetFieldSQLName(const TMarluxDataBuliderTable* ATable,
                                                     const std::string& FieldName) const {
  for (const auto& field : FFields)
    if (field->OriginTable == ATable && SameText(field->OriginFieldName, FieldName)) return field->SQLFieldName;
  return "";
}

std::string TMarluxDataBuliderQuery::GetFieldSQLIDName(const TMarluxDataBuliderTable* ATable,
                                                       const std::string& FieldName) const {
  for (const auto& field : FFields)
    if (field->OriginTable == ATable && SameText(field->OriginFieldName, FieldName) && field->SelectedTable)
      return field->SelectedTable->KeyFieldName;
  return "";
}

bool TMarluxDataBuliderQuery::IsEmpty() {
  TQuery query(DB);
  BuildSQLStrings(&query.SQL());
  query.Open();
  return query.IsEmpty();
}

}  // namespace quenda
