/*
 * Stores consumed batches as records owned by the list, resolves every index through one checked
 * lookup, and writes the records as JSON.
 */
#include "stock/pricing/fifo_list.h"

#include <boost/json.hpp>
#include <stdexcept>

namespace quenda {

std::string TFiFoRec::ToJson() const {
  return boost::json::serialize(boost::json::object{{"Amount", static_cast<double>(FAmount)},
                                                    {"Value", static_cast<double>(FValue)}});
}

void TFiFoList::Add(long double Amount, long double Value) {
  List.push_back(std::make_unique<TFiFoRec>(Amount, Value));
}

// With two records, index 1 gives the second and index 2 gives null, which both getters turn into
// 0. The sign is tested first because a negative index would pass the `count()` test.
const TFiFoRec* TFiFoList::At(int index) const {
  if (index < 0) throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
  return index < count() ? List[static_cast<size_t>(index)].get() : nullptr;
}

long double TFiFoList::GetAmount(int index) const {
  const TFiFoRec* r = At(index);
  return r ? r->Amount() : 0;
}

long double TFiFoList::GetValue(int index) const {
  const TFiFoRec* r = At(index);
  return r ? r->Value() : 0;
}

std::string TFiFoList::ToJson() const {
  boost::json::array list;
  // Parsing each record's text back nests it as an object; added directly, it would become a
  // quoted string.
  for (const auto& r : List) list.push_back(boost::json::parse(r->ToJson()));
  return boost::json::serialize(boost::json::object{{"List", std::move(list)}});
}

std::string TDiscountRec::ToJson() const {
  return boost::json::serialize(boost::json::object{{"DiscountPer", static_cast<double>(DiscountPer)},
                                                    {"DiscountPer2", static_cast<double>(DiscountPer2)}});
}

}  // namespace quenda
