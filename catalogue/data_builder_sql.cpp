// The SQL template of a catalogue table: field lines with their "v_" aliases, and its JSON form.
#include "catalogue/data_builder_sql.h"

#include <boost/json.hpp>

#include "common/text_util.h"
#include "catalogue/data_builder_tables.h"
#include "catalogue/builder_util_p.h"

namespace quenda {
namespace detail_data_builder_sql {

bool IsWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool WholeWordAt(const std::string& text, size_t at, size_t length) {
  return (at == 0 || !IsWordChar(text[at - 1])) && (at + length >= text.size() || !IsWordChar(text[at + length]));
}

void EraseWholeWords(std::string& text, const std::string& word) {
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at)) {
    if (WholeWordAt(text, at, word.size()))
      text.erase(at, word.size());
    else
      at += word.size();
  }
}

void EraseChar(std::string& text, char c) { std::erase(text, c); }

std::string Trimmed(const std::string& text) { return std::string(TrimView(text)); }

// The cleaning both halves of a field line get: the word "as", commas and quotes go.
std::string CleanedPart(std::string text) {
  EraseWholeWords(text, "as");
  EraseChar(text, ',');
  text = Trimmed(text);
  EraseChar(text, '"');
  text = Trimmed(text);
  EraseChar(text, '\'');
  return Trimmed(text);
}

// The last whole-word occurrence of `word` becomes "v_" + word.
void PrefixLastWholeWord(std::string& line, const std::string& word) {
  size_t at = line.rfind(word);
  while (at != std::string::npos && !WholeWordAt(line, at, word.size())) at = at == 0 ? std::string::npos : line.rfind(word, at - 1);
  if (at != std::string::npos) line.insert(at, "v_");
}

struct AliasedLine {
  std::string alias, origin;
};

// Rewrites the line's alias to its view column and answers the alias and the expression.
AliasedLine RewriteAlias(std::string& line) {
  AliasedLine out;
  const size_t as = line.find(" as ");
  if (as == std::string::npos) return out;
  out.alias = CleanedPart(line.substr(as + 1));
  out.origin = CleanedPart(line.substr(0, as + 1));
  if (!out.alias.empty()) PrefixLastWholeWord(line, out.alias);
  return out;
}

std::string FieldName(const std::string& alias, std::string_view alt) {
  std::string name = alias.empty() ? std::string() : "v_" + alias;
  if (!alt.empty()) name = name.empty() ? std::string(alt) : name + "," + std::string(alt);
  if (name.empty()) throw EMarluxDataBuilder("Field Name is \"empty\"");
  return name;
}

}  // namespace detail_data_builder_sql

namespace dsql = detail_data_builder_sql;
using detail_builder_util::SplitCommaNames;

// ---- field record --------------------------------------------------------------------------

std::string TMarluxDataBuliderSQL::TSQLField::ViewName() const { return SplitCommaNames(Name).front(); }

bool TMarluxDataBuliderSQL::TSQLField::IsSameFieldName(std::string_view AName) const {
  for (const std::string& n : SplitCommaNames(Name))
    if (SameText(n, AName)) return true;
  return false;
}

const std::string& TMarluxDataBuliderSQL::TSQLField::RelativeKeys() {
  if (!FRelativeKeys.empty() || RelativeSearchTagID == 0 || !OwnerTable || !OwnerTable->Parent()) return FRelativeKeys;
  TMarluxDataBuliderTable* target = OwnerTable->Parent()->GetTableByDefSearchTag(RelativeSearchTagID);
  if (target && target->KeyMasterField()) FRelativeKeys = target->KeyMasterField()->ViewName();
  return FRelativeKeys;
}

// ---- lines ---------------------------------------------------------------------------------

TMarluxDataBuliderSQL::TLine& TMarluxDataBuliderSQL::Append(std::string Line, TPartType PartType) {
  auto line = std::make_unique<TLine>();
  line->RawString = std::move(Line);
  line->PartType = PartType;
  line->Field.OwnerTable = owner_table_;
  lines_.push_back(std::move(line));
  if (PartType == ptSelectPart) ++data_fields_count_;
  return *lines_.back();
}

void TMarluxDataBuliderSQL::Add(std::string Line) { Append(std::move(Line), ptStaticLine); }

TMarluxDataBuliderSQL::TLine& TMarluxDataBuliderSQL::AddFieldLine(std::string Line, TFieldType FieldType,
                                                                  std::string FieldCaption,
                                                                  std::string_view AltFieldNames) {
  const dsql::AliasedLine aliased = dsql::RewriteAlias(Line);
  std::string name = dsql::FieldName(aliased.alias, AltFieldNames);
  TLine& line = Append(std::move(Line), ptSelectPart);
  TSQLField& f = line.Field;
  f.Caption = std::move(FieldCaption);
  f.OriginName = aliased.origin.empty() ? name : aliased.origin;
  f.Name = std::move(name);
  f.FieldType = FieldType;
  f.IsCurrency = false;
  if (FieldType == ftStringMainField) f.FieldOptions.Include(foDefOnSearch);
  return line;
}

TMarluxDataBuliderSQL::TSQLField& TMarluxDataBuliderSQL::Add(std::string Line, TFieldType FieldType,
                                                             std::string FieldCaption, std::string_view AltFieldNames) {
  TLine& line = AddFieldLine(std::move(Line), FieldType, std::move(FieldCaption), AltFieldNames);
  if (FieldType == ftKeyInnerTree && owner_table_) owner_table_->DeclareTreeCompanion(line.Field);
  return line.Field;
}

TMarluxDataBuliderSQL::TSQLField* TMarluxDataBuliderSQL::Add(std::string Line, TFieldType FieldType,
                                                             std::string FieldCaption, TFieldOptions FieldOptions) {
  if (Line.empty()) return nullptr;
  TSQLField& f = Add(std::move(Line), FieldType, std::move(FieldCaption));
  f.FieldOptions = FieldOptions;
  return &f;
}

void TMarluxDataBuliderSQL::Add(std::string Line, TWhereType WhereType, std::string WhereCaption,
                                std::string WhereName) {
  if (Line.empty()) return;
  TLine& line = Append(std::move(Line), ptWherePart);
  line.WhereType = WhereType;
  line.WhereCaption = std::move(WhereCaption);
  line.WhereName = std::move(WhereName);
}

TMarluxDataBuliderSQL::TSQLField* TMarluxDataBuliderSQL::AddCurrencyField(std::string Line, std::string FieldCaption,
                                                                          std::string RelatedCurrIDField,
                                                                          std::string RelatedEqualField,
                                                                          std::string RelatedCurrDateField,
                                                                          std::string_view AltFieldNames) {
  if (Line.empty()) return nullptr;
  TSQLField& f = AddFieldLine(std::move(Line), ftFloatField, std::move(FieldCaption), AltFieldNames).Field;
  f.IsCurrency = true;
  f.RelatedCurrIDField = std::move(RelatedCurrIDField);
  f.RelatedEqualField = std::move(RelatedEqualField);
  f.RelatedCurrDateField = std::move(RelatedCurrDateField);
  return &f;
}

TMarluxDataBuliderSQL::TSQLField& TMarluxDataBuliderSQL::AddForeignKey(std::string Line, std::string FieldCaption,
                                                                       std::string_view RelativeFields,
                                                                       std::string_view FieldName,
                                                                       TFieldOptions FieldOptions) {
  const dsql::AliasedLine aliased = dsql::RewriteAlias(Line);
  std::string name = dsql::FieldName(aliased.alias, FieldName);
  TSQLField& f = Append(std::move(Line), ptSelectPart).Field;
  f.Name = std::move(name);
  f.Caption = std::move(FieldCaption);
  if (!RelativeFields.empty())
    for (const std::string& key : SplitCommaNames(RelativeFields)) f.FRelativeKeys = AddCommaItem(f.FRelativeKeys, "v_" + key);
  f.FieldType = ftKeyForeign;
  f.FieldOptions = FieldOptions;
  return f;
}

TMarluxDataBuliderSQL::TSQLField& TMarluxDataBuliderSQL::AddForeignKey(std::string Line, std::string FieldCaption,
                                                                       int32_t SearchTagID, std::string_view FieldName,
                                                                       TFieldOptions FieldOptions) {
  TSQLField& f = AddForeignKey(std::move(Line), std::move(FieldCaption), std::string_view(), FieldName, FieldOptions);
  f.RelativeSearchTagID = SearchTagID;
  return f;
}

TMarluxDataBuliderSQL::TSQLField& TMarluxDataBuliderSQL::AddForeignTree(std::string Line, std::string FieldCaption,
                                                                        std::string RelativeFields,
                                                                        std::string_view FieldName) {
  TLine& line = AddFieldLine(std::move(Line), ftKeyInnerTree, std::move(FieldCaption), FieldName);
  line.RelativeKeys = std::move(RelativeFields);
  return line.Field;
}

TMarluxDataBuliderSQL::PSQLField TMarluxDataBuliderSQL::GetDataField(int Index) const {
  if (Index < 0) return nullptr;
  for (const auto& line : lines_) {
    if (line->PartType != ptSelectPart) continue;
    if (Index-- == 0) return &line->Field;
  }
  return nullptr;
}

// ---- JSON ----------------------------------------------------------------------------------

boost::json::object TMarluxDataBuliderSQL::ToJsonObject() const {
  using namespace detail_builder_util;
  boost::json::array lines;
  for (const auto& line : lines_) {
    TSQLField& f = line->Field;
    boost::json::object field{{"Name", f.Name},
                              {"OriginName", f.OriginName},
                              {"Caption", f.Caption},
                              {"RelativeKeys", f.RelativeKeys()},
                              {"RelativeSearchTagID", f.RelativeSearchTagID},
                              {"FieldType", EnumName(kFieldTypeNames, f.FieldType)},
                              {"FieldOptions", FieldOptionsText(f.FieldOptions.Bits())}};
    lines.push_back(boost::json::object{{"RawString", line->RawString},
                                        {"PartType", EnumName(kPartTypeNames, line->PartType)},
                                        {"WhereType", EnumName(kWhereTypeNames, line->WhereType)},
                                        {"WhereCaption", line->WhereCaption},
                                        {"WhereName", line->WhereName},
                                        {"KeyName", line->KeyName},
                                        {"RelativeKeys", line->RelativeKeys},
                                        {"KeyCaption", line->KeyCaption},
                                        {"Field", std::move(field)}});
  }
  return boost::json::object{{"Lines", std::move(lines)}};
}

void TMarluxDataBuliderSQL::FromJsonObject(const boost::json::object& Json) {
  using namespace detail_builder_util;
  lines_.clear();
  data_fields_count_ = 0;
  const boost::json::value* items = Json.if_contains("Lines");
  if (!items || !items->is_array()) return;
  for (const boost::json::value& item : items->get_array()) {
    if (!item.is_object()) continue;
    const boost::json::object& o = item.get_object();
    TLine& line = Append(JsonText(o, "RawString"), static_cast<TPartType>(EnumValue(kPartTypeNames, JsonText(o, "PartType"))));
    line.WhereType = static_cast<TWhereType>(EnumValue(kWhereTypeNames, JsonText(o, "WhereType")));
    line.WhereCaption = JsonText(o, "WhereCaption");
    line.WhereName = JsonText(o, "WhereName");
    line.KeyName = JsonText(o, "KeyName");
    line.RelativeKeys = JsonText(o, "RelativeKeys");
    line.KeyCaption = JsonText(o, "KeyCaption");
    const boost::json::value* field = o.if_contains("Field");
    if (!field || !field->is_object()) continue;
    const boost::json::object& fo = field->get_object();
    TSQLField& f = line.Field;
    f.Name = JsonText(fo, "Name");
    f.OriginName = JsonText(fo, "OriginName");
    f.Caption = JsonText(fo, "Caption");
    f.FRelativeKeys = JsonText(fo, "RelativeKeys");
    f.RelativeSearchTagID = static_cast<int32_t>(JsonInt(fo, "RelativeSearchTagID"));
    f.FieldType = static_cast<TFieldType>(EnumValue(kFieldTypeNames, JsonText(fo, "FieldType")));
    f.FieldOptions = TFieldOptions();
    for (const std::string& name : SplitCommaNames(JsonText(fo, "FieldOptions")))
      if (int o2 = EnumValue(kFieldOptionNames, name, -1); o2 >= 0) f.FieldOptions.Include(static_cast<TFieldOption>(o2));
  }
}

std::string TMarluxDataBuliderSQL::AsJSON() const { return boost::json::serialize(ToJsonObject()); }

void TMarluxDataBuliderSQL::SetAsJSON(const std::string& Text) {
  FromJsonObject(detail_builder_util::ParseJsonObject(Text));
}

}  // namespace quenda
