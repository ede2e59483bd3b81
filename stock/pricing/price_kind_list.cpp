// The lists of price kinds that price combos and captions offer.
#include <algorithm>
#include <initializer_list>

#include "core/types/term_text.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/pricing/stor_pricing.h"

namespace quenda {
namespace {

bool In(int value, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), value) != set.end(); }

bool Listed(const IntArray& list, int kind) { return std::find(list.begin(), list.end(), kind) != list.end(); }

// Two kinds are put together from several terms and the rest come from the table. A kind in
// neither gets an empty caption, so a new kind needs an entry here before it is offered.
std::string Caption(int kind) {
  switch (kind) {
    case 14: return TermText(405) + " " + TermText(226) + " " + TermText(134);
    case 21: return TermText(3832) + "-" + TermText(2781);
    default: break;
  }
  static const std::pair<int, int> kTerms[] = {{0, 402},  {1, 395},   {2, 410},   {3, 2648},  {4, 3832},  {5, 3833},
                                               {6, 403},  {7, 396},   {8, 407},   {9, 406},   {10, 399},  {11, 398},
                                               {12, 4804}, {13, 2502}, {15, 3835}, {16, 404}, {17, 2102}, {18, 2103},
                                               {22, 4335}, {-10, 23}};
  for (const auto& [k, term] : kTerms)
    if (k == kind) return TermText(term);
  return "";
}

}  // namespace

// Entries appear in the order of the calls below. A kind gets in when PrType or PriceList offers
// it and the user holds its privilege; some depend on a flag instead.
void TDc_StorPricing::FillListWithPrice(TPriceKindList& lst, int PrType, bool WithActualMedBuyPrice, bool,
                                        bool addclientsprice, bool ExceptCostPrice, bool AddAllPrices,
                                        bool AddNoPrice, const std::string& NoPriceCap, const IntArray& PriceList,
                                        bool ACheckPermisions) const {
  lst.clear();
  const TBC_user& user = session_->user();
  // Privilege 0 marks a kind open to everyone.
  auto add = [&](int kind, bool offered, int privilege) {
    if (offered && (privilege == 0 || !ACheckPermisions || user.Check_privileges(privilege)))
      lst.emplace_back(Caption(kind), kind);
  };
  // The sets overlap. PrType 1, for instance, is on the buy side only, so by type alone it offers
  // kinds 0, 4, 21 and 6.
  const bool buy_side = In(PrType, {0, 1, 3, 4, 5}), sell_side = In(PrType, {0, 2, 3, 4, 5});
  const bool standard = In(PrType, {0, 2, 3, 4, 5, 6}), extremes = In(PrType, {3, 4, 5});
  // This entry has the value -1 and needs no privilege.
  if (AddNoPrice) lst.emplace_back(NoPriceCap.empty() ? TermText(1709) : NoPriceCap, -1);
  add(0, In(PrType, {0, 1, 3, 4, 5, 6}) || Listed(PriceList, 0), 435);
  add(1, standard || Listed(PriceList, 1), 436);
  add(2, standard || Listed(PriceList, 2), 437);
  add(3, standard || Listed(PriceList, 3), 438);
  add(17, standard || Listed(PriceList, 17), 589);
  add(18, standard || Listed(PriceList, 18), 590);
  // Kinds 4 and 21 come as a pair under one privilege, and in PriceList it is 21 that brings them.
  const bool last_buy = buy_side || Listed(PriceList, 21);
  add(4, last_buy, 439);
  add(21, last_buy, 439);
  add(5, sell_side || Listed(PriceList, 5), 440);
  // These three follow the flag alone; neither PrType nor PriceList brings them in.
  for (int kind : {14, 22, 15}) add(kind, addclientsprice, 440);
  add(6, buy_side || Listed(PriceList, 6), 441);
  if (WithActualMedBuyPrice || PrType == 5 || PrType == 7) ActualMBToList(lst, ACheckPermisions);
  add(7, sell_side || Listed(PriceList, 7), 443);
  // Privileges run parallel to the kinds, from 444 for kind 8 to 447 for kind 11.
  for (int kind : {8, 9, 10, 11}) add(kind, extremes || Listed(PriceList, kind), 444 + (kind - 8));
  // ExceptCostPrice wins even over a PriceList that names kind 13.
  add(13, !ExceptCostPrice && (extremes || Listed(PriceList, 13)), 448);
  if (In(PrType, {4, 5, 7}) || Listed(PriceList, -10)) AddFiFoToList(lst);
  add(-10, AddAllPrices, 0);
}

void TDc_StorPricing::ActualMBToList(TPriceKindList& lst, bool ACheckPermisions) const {
  if (!ACheckPermisions || session_->user().Check_privileges(442)) lst.emplace_back(Caption(16), 16);
}

// Checks its privilege on every call, also when FillListWithPrice was told to skip permissions.
void TDc_StorPricing::AddFiFoToList(TPriceKindList& lst) const {
  if (session_->user().Check_privileges(449)) lst.emplace_back(Caption(12), 12);
}

// Looks the caption up in a list built for type 4 with every optional entry on. Permissions are
// checked, so a kind the user may not see gives an empty text just as an unknown one does, and -1
// gives the no-price caption passed here.
std::string TDc_StorPricing::PriceIndexToPriceName(int PrIndex) const {
  TPriceKindList lst;
  FillListWithPrice(lst, 4, true, false, true, false, true, true, TermText(7937), {}, true);
  for (const auto& [caption, kind] : lst)
    if (kind == PrIndex) return caption;
  return "";
}

}  // namespace quenda
