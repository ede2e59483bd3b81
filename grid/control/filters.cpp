/*
 * Decides whether a value passes a column's filter and keeps the list of conditions. The list asks
 * its entries in turn, and an entry combines one or two calls of GridEquationTest. An entry is
 * identified by its operation and first filter value, which is how adding, deleting and toggling
 * find the same one. The list owns its entries, so a returned pointer is dead once the entry is
 * removed.
 */
#include "grid/control/filters.h"

#include <algorithm>

#include "common/text_util.h"
#include "grid/control/string_grid.h"

namespace quenda {

namespace {

// Lower-cased for the ASCII letters only and trimmed of blanks and control characters.
std::string FilterText(const Variant& v) {
  std::string s(TrimView(v.IsNull() ? std::string() : v.ToString()));
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

template <typename T>
bool OrderTest(TEquationOperation op, T tested, T filter) {
  switch (op) {
    case eoEqual: return tested == filter;
    case eoNotEqual: return tested != filter;
    case eoGreater: return tested > filter;
    case eoSmaller: return tested < filter;
    case eoGreaterEqual: return tested >= filter;
    case eoSmallerEqual: return tested <= filter;
    // Containment is not defined for numbers: eoLike on an integer fails whatever the filter
    // holds.
    default: return false;
  }
}

}  // namespace

bool GridEquationTest(TEquationOperation Oper, const Variant& Filter, const Variant& Tested) {
  switch (Tested.kind()) {
    case Variant::Kind::Int:
      return OrderTest<int32_t>(Oper, static_cast<int32_t>(Tested.AsInt64()), static_cast<int32_t>(Filter.ToInt64(0)));
    case Variant::Kind::Float: return OrderTest<double>(Oper, Tested.AsFloat(), Filter.ToFloat(0));
    case Variant::Kind::Text: {
      std::string t = FilterText(Tested), f = FilterText(Filter);
      switch (Oper) {
        case eoEqual: return t == f;
        case eoNotEqual: return t != f;
        // An empty filter text is found in any string, so eoLike then passes all texts and
        // eoNotLike none.
        case eoLike: return t.find(f) != std::string::npos;
        case eoNotLike: return t.find(f) == std::string::npos;
        default: return false;
      }
    }
    // A null value ends here and fails, even under eoNotEqual.
    default: return false;
  }
}

// Find recognises entries with this. Integer 5 equals float 5.0 and null equals only null. Texts
// are compared exactly, so "Ab" and "ab" are two entries although GridEquationTest treats them
// alike.
bool GridVariantEquals(const Variant& a, const Variant& b) {
  if (a.IsNumber() && b.IsNumber()) return a.AsFloat() == b.AsFloat();
  if (a.IsNull() || b.IsNull()) return a.IsNull() && b.IsNull();
  return a.ToString() == b.ToString();
}

bool TMarluxGridFilterObj::IsTrue(const Variant& Value) const {
  bool r1 = GridEquationTest(Oper, FilterValue, Value);
  // A quick filter ignores the second condition. Otherwise ">= 10" joined to "< 20" by AND passes
  // 15 and refuses 25, while OR passes both.
  if (quick_ || !ApplySecVal) return r1;
  if (SecIsOr) return r1 || GridEquationTest(SecOper, SecFilterValue, Value);
  return r1 && GridEquationTest(SecOper, SecFilterValue, Value);
}

TMarluxGridFilterList::TMarluxGridFilterList(TMarluxGridCol* ACol) : col_(ACol) {}

int TMarluxGridFilterList::Find(const Variant& FilterValue, TEquationOperation Oper) const {
  for (size_t i = 0; i < list_.size(); ++i)
    if (list_[i]->Oper == Oper && GridVariantEquals(list_[i]->FilterValue, FilterValue)) return static_cast<int>(i);
  return -1;
}

TMarluxGridFilterObj* TMarluxGridFilterList::AddValue(const Variant& FilterValue, TEquationOperation Oper,
                                                      bool IsQuickFilter) {
  // An existing entry is returned as it stands; IsQuickFilter is not applied to it.
  if (int i = Find(FilterValue, Oper); i >= 0) return list_[static_cast<size_t>(i)].get();
  TMarluxGridFilterObj* f = NewValue();
  f->FilterValue = FilterValue;
  f->Oper = Oper;
  f->SetIsQuickFilter(IsQuickFilter);
  return f;
}

TMarluxGridFilterObj* TMarluxGridFilterList::NewValue() {
  // Each entry has its own heap object, so pointers handed out earlier survive the growth of the
  // vector.
  list_.push_back(std::make_unique<TMarluxGridFilterObj>());
  return list_.back().get();
}

void TMarluxGridFilterList::DeleteValue(const Variant& FilterValue, TEquationOperation Oper) {
  if (int i = Find(FilterValue, Oper); i >= 0) list_.erase(list_.begin() + i);
}

void TMarluxGridFilterList::ToggleValue(const Variant& FilterValue, TEquationOperation Oper) {
  if (int i = Find(FilterValue, Oper); i >= 0) {
    list_.erase(list_.begin() + i);
    return;
  }
  AddValue(FilterValue, Oper, false);
}

void TMarluxGridFilterList::Remove(TMarluxGridFilterObj* Obj) {
  auto it = std::find_if(list_.begin(), list_.end(), [&](const auto& f) { return f.get() == Obj; });
  if (it != list_.end()) list_.erase(it);
}

TMarluxGridFilterObj* TMarluxGridFilterList::FilterByName(const std::string& FilterName) const {
  for (const auto& f : list_)
    if (SameText(f->FilterName, FilterName)) return f.get();
  return nullptr;
}

bool TMarluxGridFilterList::IsTrue(const Variant& Value) const {
  // With no entries any_of gives false, so an empty list passes nothing.
  return std::any_of(list_.begin(), list_.end(), [&](const auto& f) { return f->IsTrue(Value); });
}

}  // namespace quenda
