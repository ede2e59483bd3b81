// The JSON form of catalogue tables and of the catalogue.
#include <boost/json.hpp>

#include "catalogue/builder_util_p.h"
#include "catalogue/data_builder_tables.h"

namespace quenda {

boost::json::object TMarluxDataBuliderTable::ToJsonObject() const {
  boost::json::array actions, tags;
  for (const auto& a : table_actions_.Items())
    actions.push_back(boost::json::object{{"ActionName", a->ActionName},
                                          {"ActionCaption", a->ActionCaption},
                                          {"Visible", a->Visible},
                                          {"TableName", a->TableName}});
  for (const auto& t : search_tags_)
    tags.push_back(boost::json::object{{"Name", t->Name},
                                       {"Caption", t->Caption()},
                                       {"WhereClause", t->WhereClause},
                                       {"OrderClause", t->OrderClause},
                                       {"IsDef", t->IsDef},
                                       {"StaticSearchTag", t->StaticSearchTag}});
  return boost::json::object{{"Name", name_},
                             {"Caption", caption_},
                             {"ViewName2", view_name2_},
                             {"Description", description_},
                             {"SQL", sql_->ToJsonObject()},
                             {"DefualtForSearch", defualt_for_search_},
                             {"StaticSearchTag", static_search_tag_},
                             {"TableActions", std::move(actions)},
                             {"SearchTags", std::move(tags)}};
}

void TMarluxDataBuliderTable::FromJsonObject(const boost::json::object& Json) {
  using namespace detail_builder_util;
  name_ = JsonText(Json, "Name");
  unique_id_known_ = false;
  caption_ = JsonText(Json, "Caption");
  view_name2_ = JsonText(Json, "ViewName2");
  description_ = JsonText(Json, "Description");
  if (const boost::json::value* sql = Json.if_contains("SQL"); sql && sql->is_object())
    sql_->FromJsonObject(sql->get_object());
  defualt_for_search_ = JsonBool(Json, "DefualtForSearch");
  static_search_tag_ = static_cast<int32_t>(JsonInt(Json, "StaticSearchTag"));
  table_actions_.Clear();
  if (const boost::json::value* actions = Json.if_contains("TableActions"); actions && actions->is_array())
    for (const boost::json::value& item : actions->get_array()) {
      if (!item.is_object()) continue;
      const boost::json::object& o = item.get_object();
      TTableAction& action = table_actions_.AddAction(JsonText(o, "ActionName"), JsonText(o, "ActionCaption"));
      action.Visible = JsonBool(o, "Visible");
      action.TableName = JsonText(o, "TableName");
    }
  search_tags_.clear();
  if (const boost::json::value* tags = Json.if_contains("SearchTags"); tags && tags->is_array())
    for (const boost::json::value& item : tags->get_array()) {
      if (!item.is_object()) continue;
      const boost::json::object& o = item.get_object();
      TSearchTag& tag = AddSearchTag(JsonText(o, "Name"), JsonText(o, "Caption"), JsonText(o, "WhereClause"));
      tag.OrderClause = JsonText(o, "OrderClause");
      tag.IsDef = JsonBool(o, "IsDef");
      tag.StaticSearchTag = static_cast<int32_t>(JsonInt(o, "StaticSearchTag"));
    }
}

std::string TMarluxDataBuliderTable::AsJSON() const { return boost::json::serialize(ToJsonObject()); }

void TMarluxDataBuliderTable::SetAsJSON(const std::string& Text) {
  FromJsonObject(detail_builder_util::ParseJsonObject(Text));
}

std::string TMarluxDataBuliderTables::AsJSON() const {
  boost::json::array tables;
  for (const auto& table : tables_) tables.push_back(table->ToJsonObject());
  return boost::json::serialize(boost::json::object{{"Tables", std::move(tables)}, {"Name", name_}, {"Caption", caption_}});
}

void TMarluxDataBuliderTables::SetAsJSON(const std::string& TablesArray) {
  search_tag_refs_.clear();
  save_last_table_ = nullptr;
  tables_.clear();
  AddTablesFromJSONStr(TablesArray);
}

void TMarluxDataBuliderTables::AddTablesFromJSONStr(const std::string& JSONStr) {
  if (JSONStr.empty()) return;
  const boost::json::value parsed = detail_builder_util::ParseJson(JSONStr);
  if (!parsed.is_array()) return;
  for (const boost::json::value& item : parsed.get_array()) {
    if (!item.is_object()) continue;
    tables_.push_back(std::make_unique<TMarluxDataBuliderTable>(nullptr, "", "", false, 0));
    tables_.back()->FromJsonObject(item.get_object());
  }
}

}  // namespace quenda
