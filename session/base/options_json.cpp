// The options object as JSON, member by member under the field names (options_list.def), for
// plug-ins that ask the host for the options of the login. Passwords stay out: plug-ins get no
// secret.
#include <boost/json.hpp>

#include <type_traits>

#include "session/base/options_columns_p.h"

namespace quenda {
namespace {

namespace bj = boost::json;

bj::value Json(bool v) { return v; }
bj::value Json(int v) { return v; }
bj::value Json(TShortCut v) { return v; }
bj::value Json(double v) { return v; }
bj::value Json(const std::string& v) { return bj::string(v); }
bj::value Json(TDateTime v) { return v.Value(); }  // the day number, as the other objects write dates

// The fields of the option row go by type (Booleans, integers, texts, numbers), in list order
// within each type, as plug-ins have always received them; then the fields no column fills.
template <class T>
void AddRowFields(const TDC_Options& s, bj::object& o) {
#define QUENDA_OPTION(type, name, column, conversion) \
  if constexpr (std::is_same_v<type, T> && OptionConversion::conversion != OptionConversion::Secret) \
    o[#name] = Json(s.name);
#include "session/base/options_list.def"
}

// Every field of the row has one of the four types that AddRowFields writes.
#define QUENDA_OPTION(type, name, column, conversion)                                                       \
  static_assert(std::is_same_v<type, bool> || std::is_same_v<type, int> || std::is_same_v<type, std::string> || \
                    std::is_same_v<type, double>,                                                             \
                #name);
#include "session/base/options_list.def"

}  // namespace

boost::json::object TDC_Options::AsJson() const {
  bj::object o;
  AddRowFields<bool>(*this, o);
  AddRowFields<int>(*this, o);
  AddRowFields<std::string>(*this, o);
  AddRowFields<double>(*this, o);
#define QUENDA_FIELD(type, name, initial, conversion) \
  if constexpr (OptionConversion::conversion != OptionConversion::Secret) o[#name] = Json(name);
#include "session/base/options_list.def"
  bj::object res;
#define QUENDA_RES_OPTION(type, name, column, conversion) res[#name] = Json(ResOptions.name);
#include "session/base/options_list.def"
  o["ResOptions"] = std::move(res);
  bj::array items;
  for (const Restbmat_& m : tbmatarr_) items.push_back(bj::object{{"m_id", m.m_id}});
  o["tbmatarr_"] = std::move(items);
  bj::array menus;
  for (const TMenusShortCuts& s : MenusShortCuts)
    menus.push_back(bj::object{{"ShortCut", s.ShortCut}, {"ShortCutText", s.ShortCutText}, {"ShortCutType", s.ShortCutType},
                                {"MenuName", s.MenuName}, {"Descrip", s.Descrip}, {"Param1", s.Param1}, {"Param4", s.Param4},
                                {"Param2", s.Param2}, {"Param3", s.Param3}});
  o["MenusShortCuts"] = std::move(menus);
  bj::array payments;
  for (const TPaymentShortCust& p : PaymentsShortCusts)
    payments.push_back(bj::object{{"ShortCut", p.ShortCut}, {"PtId", p.PtId}});
  o["PaymentsShortCusts"] = std::move(payments);
  o["Cur_BranchSonsArr"] = bj::value_from(Cur_BranchSonsArr);
  return o;
}

}  // namespace quenda
