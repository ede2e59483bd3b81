// TQuendaRtti: objects to JSON and back by their declared properties.
//
// A class declares its properties once with BOOST_DESCRIBE_STRUCT or BOOST_DESCRIBE_CLASS;
// serialize writes each declared member under its own name (numbers, Booleans, texts,
// TDateTime as its day number, Variant by kind, declared enums by name, vectors as arrays,
// declared classes as nested objects) and DeSerialize reads them back, keys compared without
// regard to case, members missing from the JSON left as they are. A class that has its own
// AsQuendaJson(boost::json::object&) or FromQuendaJson(const boost::json::object&) is written or
// read by that method instead, unless the caller asks to ignore it.
//
// The visibility mask selects members by access: the default takes the public ones; the bits
// of boost::describe's mod_public / mod_protected / mod_private add others.
#pragma once

#include <boost/describe.hpp>
#include <boost/json.hpp>
#include <boost/mp11/algorithm.hpp>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/datetime.h"
#include "common/variant.h"
#include "core/json/json_keys.h"
#include "core/db/dataset.h"
#include "core/json/rep_dataset.h"

namespace quenda {

class Tu_session;

template <class T>
concept HasAsQuendaJson = requires(const T& t, boost::json::object& o) { t.AsQuendaJson(o); };
template <class T>
concept HasFromQuendaJson = requires(T& t, const boost::json::object& o) { t.FromQuendaJson(o); };
template <class T>
concept Described = boost::describe::has_describe_members<T>::value;

class TQuendaRtti {
 public:
  // A Variant as a JSON value (dates as their day count) and back.
  static boost::json::value VariantToJson(const Variant& v);
  static Variant VariantFromJson(const boost::json::value& v);

  explicit TQuendaRtti(Tu_session* session = nullptr, unsigned VisibilityMask = 0, TQuendaRtti* parentrtti = nullptr)
      : session_(session), mask_(VisibilityMask ? VisibilityMask : static_cast<unsigned>(boost::describe::mod_public)), parent_(parentrtti) {}

  Tu_session* Session() const { return session_; }
  TQuendaRtti* Parent() const { return parent_; }

  template <class T>
    requires(!std::is_base_of_v<TRepDataSet, T> && !std::is_base_of_v<TDataSet, T>)
  boost::json::object serialize(const T& obj, bool AconsiderquendaFunction = true) const {
    boost::json::object o;
    if constexpr (HasAsQuendaJson<T>) {
      if (AconsiderquendaFunction) {
        obj.AsQuendaJson(o);
        return o;
      }
    }
    if constexpr (Described<T>) WriteMembers(obj, o);
    return o;
  }

  template <class T>
  void DeSerialize(const boost::json::object& json, T& obj, bool AconsiderquendaFunction = true) const {
    if constexpr (HasFromQuendaJson<T>) {
      if (AconsiderquendaFunction) {
        obj.FromQuendaJson(json);
        return;
      }
    }
    if constexpr (Described<T>) ReadMembers(json, obj);
  }

  // The rows of a result set from its first row, one object per row keyed by field name.
  boost::json::array serialize(TRepDataSet& qry) const;
  boost::json::array serialize(TDataSet& qry) const;

 private:
  static constexpr unsigned kAll = boost::describe::mod_any_access | boost::describe::mod_inherited;

  template <class T>
  void WriteMembers(const T& obj, boost::json::object& o) const {
    boost::mp11::mp_for_each<boost::describe::describe_members<T, kAll>>([&](auto D) {
      if (D.modifiers & mask_) o[D.name] = ToJson(obj.*D.pointer);
    });
  }

  template <class T>
  void ReadMembers(const boost::json::object& o, T& obj) const {
    boost::mp11::mp_for_each<boost::describe::describe_members<T, kAll>>([&](auto D) {
      if (!(D.modifiers & mask_)) return;
      if (const boost::json::value* v = json::FindKey(o, D.name)) FromJson(*v, obj.*D.pointer);
    });
  }

  template <class M>
  boost::json::value ToJson(const M& m) const {
    if constexpr (std::is_same_v<M, bool> || std::is_arithmetic_v<M>) {
      return boost::json::value(m);
    } else if constexpr (std::is_same_v<M, std::string>) {
      return boost::json::value(m);
    } else if constexpr (std::is_same_v<M, TDateTime>) {
      return m.Value();
    } else if constexpr (std::is_same_v<M, Variant>) {
      return VariantToJson(m);
    } else if constexpr (std::is_enum_v<M>) {
      if constexpr (boost::describe::has_describe_enumerators<M>::value) {
        return boost::json::value(boost::describe::enum_to_string(m, ""));
      } else {
        return static_cast<int64_t>(m);
      }
    } else if constexpr (requires { m.begin(); m.end(); typename M::value_type; }) {
      boost::json::array a;
      for (const auto& e : m) a.push_back(ToJson(e));
      return a;
    } else if constexpr (requires { *m; m.get(); }) {
      return m ? ToJson(*m) : boost::json::value(nullptr);
    } else {
      return serialize(m);
    }
  }

  template <class M>
  void FromJson(const boost::json::value& v, M& m) const {
    if constexpr (std::is_same_v<M, bool>) {
      m = json::ToBool(&v, m);
    } else if constexpr (std::is_integral_v<M>) {
      m = static_cast<M>(json::ToInt(&v, m));
    } else if constexpr (std::is_floating_point_v<M>) {
      m = static_cast<M>(json::ToFloat(&v, m));
    } else if constexpr (std::is_same_v<M, std::string>) {
      m = json::ToText(&v, m);
    } else if constexpr (std::is_same_v<M, TDateTime>) {
      m = TDateTime(json::ToFloat(&v, m.Value()));
    } else if constexpr (std::is_same_v<M, Variant>) {
      m = VariantFromJson(v);
    } else if constexpr (std::is_enum_v<M>) {
      ReadEnum(v, m);
    } else if constexpr (requires { m.push_back(std::declval<typename M::value_type>()); m.clear(); }) {
      m.clear();
      if (!v.is_array()) return;
      for (const auto& e : v.get_array()) {
        typename M::value_type item{};
        FromJson(e, item);
        m.push_back(std::move(item));
      }
    } else if constexpr (requires { m.reset(); *m; typename M::element_type; }) {
      if (v.is_null()) {
        m.reset();
        return;
      }
      if (!m) m = std::make_unique<typename M::element_type>();
      FromJson(v, *m);
    } else {
      if (v.is_object()) DeSerialize(v.get_object(), m);
    }
  }

  // An enum takes a name or a number only when it is one of its own: any other value would lie
  // outside the enum's range. Anything else leaves the member as it is, as a missing key does.
  template <class E>
  static void ReadEnum(const boost::json::value& v, E& m) {
    using U = std::underlying_type_t<E>;
    constexpr bool kDescribed = boost::describe::has_describe_enumerators<E>::value;
    constexpr bool kScoped = !std::is_convertible_v<E, U>;  // every value of U is one of its own
    static_assert(kDescribed || kScoped, "describe an unscoped enum that JSON sets, so that its values can be checked");
    if constexpr (kDescribed) {
      if (v.is_string()) {
        boost::describe::enum_from_string(std::string(v.get_string()).c_str(), m);
        return;
      }
    }
    const int64_t n = json::ToInt(&v, static_cast<int64_t>(m));
    if constexpr (kDescribed) {
      boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto D) {
        if (static_cast<int64_t>(D.value) == n) m = D.value;
      });
    } else if (std::in_range<U>(n)) {
      m = static_cast<E>(n);
    }
  }

  Tu_session* session_;
  unsigned mask_;
  TQuendaRtti* parent_;
};

}  // namespace quenda
