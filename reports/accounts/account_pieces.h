// Small pieces the account report units share: the currency lookup and the type-list combos of
// their forms, reading a voucher- or bill-type list, and the key lists of GROUP BY and ORDER BY.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/types/arrays.h"

namespace quenda {

class TReportForm;
class TReportParams;

// The report currency lookup "Frm_Currency" with the basic currency as default.
void CurrencyFrame(TReportForm& f, int level);
// The bill-type and voucher-type lists "Frm_Bills" and "Frm_bn", every type checked.
void TypeListCombos(TReportForm& f);

// The ids of a type list control; nullopt (every type) when none is chosen.
std::optional<IntArray> TypeListParam(const TReportParams& p, const char* name);
// "<head> k1,k2,..." for the keys given; "" for none.
std::string KeyList(const char* head, const std::vector<std::string>& keys);

}  // namespace quenda
