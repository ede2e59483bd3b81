/*
 * Resolves what the pricing methods need from the session on each call, holding only the session
 * pointer. The general helper and the stock service may be absent, and asking for either then
 * throws std::logic_error.
 */
#include "stock/pricing/stor_pricing.h"

#include <stdexcept>

#include "helpers/branch/branch.h"
#include "helpers/functions/functions.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/service/stor_functions.h"

namespace quenda {

Tconnection& TDc_StorPricing::Connection() const { return session_->Connection(); }

TBC_Options& TDc_StorPricing::Options() const { return session_->Options(); }

TBc_Functions& TDc_StorPricing::Functions() const {
  if (!session_->Functions()) throw std::logic_error("the session has no general helper");
  return *session_->Functions();
}

TBc_StorFunctions& TDc_StorPricing::Stor() const {
  if (!session_->StorFunctions()) throw std::logic_error("the session has no stock service");
  return *session_->StorFunctions();
}

bool TDc_StorPricing::CheckMatSection() const { return Stor().CheckMatSection(false); }

// The session branch's stored list is returned unchanged, while a computed list gets its
// parentheses here. Without a session branch, the list is just the id itself: 5 gives "(5)".
std::string TDc_StorPricing::BranchFatherList(int Brid) const {
  TBC_branch* branch = session_->Branch();
  if (!branch) return "(" + std::to_string(Brid) + ")";
  if (Brid == branch->br_id) return branch->br_Fatherbr;
  return "(" + branch->GetBranchFatherList(Brid) + ")";
}

}  // namespace quenda
