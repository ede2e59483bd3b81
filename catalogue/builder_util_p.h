// Small helpers the data builder's sources share: comma lists of names, the member names of
// its enumerations and reading JSON members with defaults.
#pragma once

#include <boost/json.hpp>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/comma_text.h"

namespace quenda::detail_builder_util {

// The parts of a comma list; never empty (an empty text gives one empty part).
inline std::vector<std::string> SplitCommaNames(std::string_view text) {
  std::vector<std::string> parts;
  SplitToStrArray(text, ",", parts, true, false);
  if (parts.empty()) parts.emplace_back();
  return parts;
}

inline constexpr std::array<const char*, 6> kPartTypeNames{"ptStaticLine", "ptSelectPart", "ptFromPart",
                                                           "ptJoinPart",   "ptWherePart",  "ptOrderPart"};
inline constexpr std::array<const char*, 16> kFieldTypeNames{
    "ftNone",         "ftPrimaryKey",   "ftKeyForeign",    "ftKeyInnerTree",   "ftStringMainField", "ftStringField",
    "ftIntegerField", "ftFloatField",   "ftBooleanField",  "ftDateField",      "ftTimeField",       "ftDateTimeField",
    "ftOneSelection", "ftAllGroupsNames", "ftAllGroupsIDs", "ftGUIDField"};
inline constexpr std::array<const char*, 5> kFieldOptionNames{"foDefOnSearch", "foSearchByInnerJoin",
                                                              "foDefOnSearchHidden", "foDenyFilter", "foDefMainString"};
inline constexpr std::array<const char*, 6> kWhereTypeNames{"wtMasterKey",    "wtKeyList",      "wtTwoDates",
                                                            "wtDate",         "wtSearchString", "wtSearchID"};

template <size_t N>
std::string EnumName(const std::array<const char*, N>& names, int value) {
  return value >= 0 && static_cast<size_t>(value) < N ? names[static_cast<size_t>(value)] : names[0];
}

// The member of that name; Def (the first member unless told) for an unknown name.
template <size_t N>
int EnumValue(const std::array<const char*, N>& names, std::string_view name, int Def = 0) {
  for (size_t i = 0; i < N; ++i)
    if (name == names[i]) return static_cast<int>(i);
  return Def;
}

// The names of the options set in `bits`, in member order, joined by ",".
inline std::string FieldOptionsText(unsigned bits) {
  std::string text;
  for (size_t i = 0; i < kFieldOptionNames.size(); ++i)
    if ((bits >> i) & 1u) text += (text.empty() ? "" : ",") + std::string(kFieldOptionNames[i]);
  return text;
}

inline std::string JsonText(const boost::json::object& o, std::string_view key) {
  const boost::json::value* v = o.if_contains(key);
  return v && v->is_string() ? std::string(v->get_string()) : std::string();
}

inline int64_t JsonInt(const boost::json::object& o, std::string_view key) {
  const boost::json::value* v = o.if_contains(key);
  if (!v) return 0;
  if (v->is_int64()) return v->get_int64();
  if (v->is_uint64()) return static_cast<int64_t>(v->get_uint64());
  if (v->is_double()) return static_cast<int64_t>(v->get_double());
  return 0;
}

inline bool JsonBool(const boost::json::object& o, std::string_view key) {
  const boost::json::value* v = o.if_contains(key);
  return v && v->is_bool() && v->get_bool();
}

// The parsed text; an empty object for text that is no JSON object.
inline boost::json::value ParseJson(const std::string& text) {
  boost::system::error_code ec;
  boost::json::value v = boost::json::parse(text, ec);
  return ec ? boost::json::value() : v;
}

inline boost::json::object ParseJsonObject(const std::string& text) {
  boost::json::value v = ParseJson(text);
  return v.is_object() ? v.get_object() : boost::json::object();
}

}  // namespace quenda::detail_builder_util
