// The vocabulary the data builder's classes share: a named object with a free property bag
// (the base of catalogue tables, search tags, actions and the query builder's objects), the
// builder's one exception, and the currency an amount column of a query is shown in.
//
// What callers may rely on:
// - Bag keys are trimmed and lower-cased before every read and write, so "Caption",
//   " caption " and "CAPTION" are one key.
// - Reading a missing entry stores the default under that key and answers it; it never fails.
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/variant.h"

namespace quenda {

// Misuse of the data builder (a field without a name, an unknown table or field ...).
class EMarluxDataBuilder : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TMarluxDataBuliderObject {
 public:
  using TPropetiesList = std::map<std::string, Variant>;

  TMarluxDataBuliderObject() = default;
  virtual ~TMarluxDataBuliderObject() = default;
  TMarluxDataBuliderObject(const TMarluxDataBuliderObject&) = default;
  TMarluxDataBuliderObject& operator=(const TMarluxDataBuliderObject&) = default;

  Variant GetPropByName(std::string_view PropName, const Variant& Def);
  void SetPropByName(std::string_view PropName, const Variant& Value);
  std::string GetPropS(std::string_view PropName) { return GetPropByName(PropName, Variant("")).ToString(); }
  int64_t GetPropI(std::string_view PropName) { return GetPropByName(PropName, Variant(0)).ToInt64(); }
  double GetPropF(std::string_view PropName) { return GetPropByName(PropName, Variant(0.0)).ToFloat(); }
  void SetPropS(std::string_view PropName, std::string Value) { SetPropByName(PropName, Variant(std::move(Value))); }
  void SetPropI(std::string_view PropName, int64_t Value) { SetPropByName(PropName, Variant(Value)); }
  void SetPropF(std::string_view PropName, double Value) { SetPropByName(PropName, Variant(Value)); }
  const TPropetiesList& Propeties() const { return FPropetiesList; }

  // Bag-backed; subclasses that keep these as plain fields hide them.
  std::string Caption() { return GetPropS("Caption"); }
  void SetCaption(std::string Value) { SetPropS("Caption", std::move(Value)); }
  std::string Name() { return GetPropS("Name"); }
  void SetName(std::string Value) { SetPropS("Name", std::move(Value)); }
  int Tag() { return static_cast<int>(GetPropI("Tag")); }
  void SetTag(int Value) { SetPropI("Tag", Value); }

 private:
  TPropetiesList FPropetiesList;
};

// Where the amounts of a currency column are shown: in their own currency, in the query's,
// in the base currency or in one given currency.
enum TMarluxDataBuilderCurrencySource : uint8_t { csSource, csMainTable, csDefualtCurrency, csCustom };

struct TMarluxDataBuilderCurrency {
  int32_t CurrID = 0;
  TMarluxDataBuilderCurrencySource Source = csSource;

  constexpr TMarluxDataBuilderCurrency() = default;
  // A currency id means "convert to that currency".
  constexpr TMarluxDataBuilderCurrency(int32_t AId) : CurrID(AId), Source(csCustom) {}
  constexpr TMarluxDataBuilderCurrency(TMarluxDataBuilderCurrencySource ASource) : Source(ASource) {}
  constexpr TMarluxDataBuilderCurrency(int32_t AId, TMarluxDataBuilderCurrencySource ASource)
      : CurrID(AId), Source(ASource) {}

  constexpr explicit operator int32_t() const { return CurrID; }
  constexpr operator TMarluxDataBuilderCurrencySource() const { return Source; }
  // Compared with a source, only the source counts.
  constexpr bool operator==(TMarluxDataBuilderCurrencySource ASource) const { return Source == ASource; }
};

}  // namespace quenda
