#include "reports/accounts/account_pieces.h"

#include "reports/framework/report_params.h"

namespace quenda {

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
