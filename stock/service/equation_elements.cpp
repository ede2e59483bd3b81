// The named elements that a bill line's calculation-unit equation may use.
#include "helpers/numbers/number_text.h"
#include "helpers/equation/marlux_equation.h"
#include "session/base/option_views.h"
#include "session/base/options.h"
#include "stock/service/stor_functions.h"

namespace quenda {

// Rebuilds the list from nothing on each call: the line's fixed values first, then custom fields,
// sections and free variables. The element names are what an equation refers to, so renaming one
// breaks equations already written with it; the captions are display text.
void TDc_StorFunctions::GetCalcEquationElements(std::vector<TMarluxEquationElement>& Elements, const LineValues& v,
                                                const std::vector<CustomFieldValue>& MatCustomFields,
                                                const std::vector<CustomFieldValue>& BillDetCustomFields,
                                                const TMatSecAr& MatSecArr) const {
  Elements.clear();
  auto add = [&](std::string name, std::string caption, double value) {
    TMarluxEquationElement e;
    e.ElementName = std::move(name);
    e.ElementCaption = std::move(caption);
    e.ElementValue = value;
    Elements.push_back(std::move(e));
  };
  // With the option off, discount2 and discount2per are left out entirely instead of being listed
  // with 0.
  const bool second = Options().EnableBillDbDiscount;
  add("Amount", Term(128), v.AmountVal);
  add("m_length", Term(506), v.LengthVal);
  add("m_width", Term(508), v.WidthVal);
  add("m_height", Term(3011), v.HeightVal);
  add("m_count", Term(278), v.CountVal);
  add("mat_gift", Term(3010), v.GiftVal);
  add("price", Term(2782), v.PriceVal);
  add("unitequal", Term(4275), v.UnitEqual);
  add("discount", Term(613), v.MatDiscount1);
  if (second) add("discount2", Term(4503), v.MatDiscount2);
  add("discountper", Term(613) + " %", v.MDiscountPer);
  if (second) add("discount2per", Term(4503) + " %", v.MDiscount2Per);
  add("color", Term(556), v.MColor);
  add("size", Term(557), v.MSize);
  add("source", Term(253), v.MSource);
  add("percent", Term(558), v.MPercent);
  // Item fields come before bill line fields. Names are not checked for duplicates, so equal names
  // give two elements.
  for (const auto* fields : {&MatCustomFields, &BillDetCustomFields})
    for (const CustomFieldValue& f : *fields)
      add(f.QueryFieldCaption, f.FieldCap, MyFloat(NumberOptionsOf(Options()), f.Value, 0));  // as the line reads it back
  // Numeric sections are named by their id, so section 14 becomes the element "14". They and X1 to
  // X10 below are listed with value 0 to make the names known.
  for (const TMatSections& s : MatSecArr)
    if (s.Col_Type == "N") add(std::to_string(s.Col_SecId), s.Col_Caption, 0);
  for (int i = 1; i <= 10; ++i) add("X" + std::to_string(i), "X" + std::to_string(i), 0);
}

}  // namespace quenda
