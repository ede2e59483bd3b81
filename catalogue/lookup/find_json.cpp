// The rows of a search as JSON: a plain array of row objects, or the grid object of a report
// result, with the four role columns under the names the caller asks for.
#include <boost/json.hpp>
#include <map>

#include "catalogue/lookup/find.h"
#include "core/db/query.h"
#include "core/json/json_helper.h"
#include "core/json/query_dataset.h"
#include "core/json/rep_json_env.h"

namespace quenda {
namespace detail_find_json {

// Column name -> output name: a role column goes by the caller's name for that role (its own
// when that is empty), every other column by its own name.
TAliasDictionary NameMap(const TDataSet& data, const std::string* const (&roles)[4],
                         const std::string* const (&outputs)[4]) {
  TAliasDictionary names;
  for (const TFieldDef& column : data.FieldDefs()) {
    std::string out = column.name;
    for (int r = 0; r < 4; ++r) {
      if (!roles[r]->empty() && *roles[r] == column.name) {
        if (!outputs[r]->empty()) out = *outputs[r];
        break;
      }
    }
    names.emplace(column.name, out);
  }
  return names;
}

}  // namespace detail_find_json

TAliasDictionary TBC_Find::RoleNames(const std::string& idfields, const std::string& valuefields,
                                     const std::string& extrafields, const std::string& totalfields) const {
  return detail_find_json::NameMap(*QFind, {&IDFieldname, &Valuefieldname, &Extrafieldname, &Totalfieldname},
                                   {&idfields, &valuefields, &extrafields, &totalfields});
}

boost::json::value TBC_Find::getjson(const std::string& idfields, const std::string& valuefields,
                                     const std::string& extrafields, const std::string& totalfields) const {
  if (!QFind->Active()) return boost::json::object();
  TQuery& data = *QFind;
  const TAliasDictionary names = RoleNames(idfields, valuefields, extrafields, totalfields);
  boost::json::array rows;
  int64_t position = 0;
  for (data.First(); !data.Eof(); data.Next()) {
    boost::json::object row;
    for (int i = 0; i < data.FieldCount(); ++i) {
      const TField field = data.Fields(i);
      const TFieldDef& def = data.FieldDefs()[static_cast<size_t>(i)];
      const std::string& out = names.at(def.name);
      // Only 32-bit integers and doubles are numbers; wider values keep their exact text.
      if (def.type == TFieldType::Integer && !def.wide) row[out] = field.AsLargeInt();
      else if (def.type == TFieldType::Float && !def.wide) row[out] = field.AsFloat();
      else row[out] = field.DisplayText();
    }
    if (IDFieldname.empty()) row["id"] = ++position;  // no key column: the row's place
    rows.push_back(std::move(row));
  }
  return rows;
}

boost::json::value TBC_Find::getjsonv2(const std::string& idfields, const std::string& valuefields,
                                       const std::string& extrafields, const std::string& totalfields) const {
  if (!QFind->Active()) return boost::json::object();
  TQuery& data = *QFind;
  const TAliasDictionary names = RoleNames(idfields, valuefields, extrafields, totalfields);
  boost::json::object result;
  for (const TFieldDef& column : data.FieldDefs()) {
    if (column.visible) {
      const std::string& caption = column.display_label.empty() ? column.name : column.display_label;
      TJsonHelper::AddColumn(result, caption, column.name, 1, "center", "center", true, 0, 5, "0", true, "textbox", "",
                             "style_func", false, "", false, "", ftNormal);
    } else {
      TJsonHelper::AddRefColumn(result, column.name);
    }
  }
  TQueryRepDataSet rows(data);
  TJsonHelper::QryRepToJsonByCol(TRepJsonEnv(), rows, result, nullptr, false, nullptr, nullptr, nullptr, false, nullptr,
                                 nullptr, true, &names);
  if (auto* columns = result.if_contains("columns"); columns && columns->is_array()) {
    for (boost::json::value& column : columns->as_array()) {
      if (!column.is_object()) continue;
      boost::json::value* datafield = column.as_object().if_contains("datafield");
      if (!datafield || !datafield->is_string()) continue;
      auto it = names.find(std::string(datafield->as_string()));
      if (it != names.end()) *datafield = it->second;
    }
  }
  return result;
}

}  // namespace quenda
