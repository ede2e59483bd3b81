// The unit choices of parameter forms and data providers.
#include "common/comma_text.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "session/base/options.h"
#include "stock/service/stor_functions.h"

namespace quenda {
namespace {

constexpr int kAllUnits = 60000;
constexpr int kFirstUnit = 1;
constexpr int kSellUnit = 50000;
constexpr int kBuyUnit = 55000;
constexpr int kVariableUnitBase = 1000000;
constexpr int kDefaultFirstUnitTerm = 3677;

}  // namespace

void TDc_StorFunctions::GetUnitsList(TStringList& list, bool VariableUnits, bool AddFirstUnit, int DefaultCaption,
                                     bool AddSellUnit, bool AddBuyUnit, bool ShowAllUnits) const {
  list.Clear();
  const int highest = static_cast<int>(Connection().RunSelect("select max(UT_order) from units", 0).ToInt64());
  if (ShowAllUnits) list.Add(Term(2069), kAllUnits);
  list.Add(Term(DefaultCaption == 0 ? kDefaultFirstUnitTerm : DefaultCaption), kFirstUnit);
  if (AddSellUnit) list.Add(Term(4802), kSellUnit);
  if (AddBuyUnit) list.Add(Term(4803), kBuyUnit);
  for (int n = AddFirstUnit ? 1 : 2; n <= highest; ++n) list.Add(Term(501) + " " + std::to_string(n), n);
  if (!VariableUnits || !Options().MatSecAsVariableut) return;
  auto q = Connection().CreateQuery();
  q->SQL().Add("select sec_name from mat_sections order by Mat_SecId");
  q->Open();
  int row = 0;
  for (; !q->Eof(); q->Next()) list.Add(q->Fields(0).AsString(), kVariableUnitBase + ++row);
}

}  // namespace quenda
