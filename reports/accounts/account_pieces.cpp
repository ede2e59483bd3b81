#include "reports/accounts/account_pieces.h"

#include "helpers/accounts/acc_functions.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_sql.h"
#include "stock/forms/form_helpers.h"

namespace quenda {

void CurrencyFrame(TReportForm& f, int level) {
  TBc_AccFunctions& acc = AccFunctions(f.Session());
  const int basic = acc.GetBasicCurrencyId();
  f.Frame({.name = "Frm_Currency", .caption = 135, .level = level, .tag = 21, .defaultId = basic,
           .defaultText = acc.GetCurrencyCode(basic)});
}

void TypeListCombos(TReportForm& f) {
  f.MultiCombo({.name = "Frm_Bills", .caption = 41, .items = FillDocTypeCheckList(f.Session(), dtkBill),
                .withFilter = true, .style = 1});
  f.MultiCombo({.name = "Frm_bn", .caption = 142, .items = FillDocTypeCheckList(f.Session(), dtkBond),
                .withFilter = true, .style = 1});
}

std::optional<IntArray> TypeListParam(const TReportParams& p, const char* name) {
  IntArray ids = p.Ids(name);
  if (ids.empty()) return std::nullopt;
  return ids;
}

std::string KeyList(const char* head, const std::vector<std::string>& keys) {
  std::string out;
  for (const std::string& k : keys) out += (out.empty() ? std::string(head) + " " : ",") + k;
  return out;
}

}  // namespace quenda
