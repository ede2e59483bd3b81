// SessionFilters: what the SQL helpers read from the session: the session branch with its
// lists, the user's level and permission lists, and the options the helpers depend on. Helpers
// bound to a session rebuild it from the session at each call (session_binding.h); tests fill
// one by hand. The helpers only read it.
//
// Not read from the session yet (no source there): UseCurrencyBulletin, SyncEnabled and SyncId
// keep their defaults. AllowPcToAddCard comes from the check the start-up registers
// (SetCardAdditionCheck).
//
// Permission lists come in two kinds. A card list (accounts, cost centres, classes, stores,
// branches) limits only when it is not empty. A document-type list (bills, vouchers, orders,
// paper notes, points of sale) is std::nullopt for a user without such limits; an empty list
// then means that no type is allowed.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/types/arrays.h"
#include "session/base/number_options.h"

namespace quenda {

struct SessionFilters {
  // The session branch (0 = the main branch) and the ids of it and its sub-branches; whether the
  // company has branches besides the main one.
  int BranchId = 0;
  bool HasBranches = false;
  IntArray BranchSeries;
  // What the session branch allows; empty = none of that kind.
  IntArray BranchBills, BranchRefBills, BranchBonds, BranchOrders, BranchPaperNotes, BranchPos;
  IntArray BranchItems, BranchClasses;
  // The stores of a branch with their sub-stores (the session branch for 0); none when unset.
  std::function<IntArray(int branch_id)> StoresOfBranch;

  int UserLevel = 0;  // privacy level (per_level)
  IntArray UserAccs, UserCCs, UserClasses, UserStores, UserBranchCards;
  std::optional<IntArray> UserBills, UserBonds, UserOrders, UserPaperNotes, UserPos;
  // The user's privileges by number; none when unset.
  std::function<bool(int privilege)> HasPrivilege;

  // Options.
  int CurPos = 0;                    // the point of sale of this computer
  bool Cur_Use_PosProperty = false;  // the point of sale's own payment types and stores apply
  IntArray PosPayTypes, PosStores;
  int PointExpiration = 0;  // days a client point stays valid; 0 = forever
  int ClientPointpaytype = 0;  // the payment type of client points; 0 = none
  int Cur_PosDel = 0;       // the representative bound to this point of sale
  int LanguageId = 0;       // 0 = Arabic names, else the English ones
  bool UseCurrencyBulletin = false;
  bool EnabelMultiItemSpecification = false;
  bool IsClosedFile = false;      // the financial file is closed for changes
  bool AlternateServer = false;   // the session works on an alternate server
  bool ReadOnlyCompany = false;   // a replication or report database
  std::function<bool(int table_id)> AllowPcToAddCard;
  bool SyncEnabled = false;
  int SyncId = 0;
  int CurId = 1;            // the currency option
  int BranchCurrency = 0;   // the session branch's currency (the main branch's too); 0 = none
  NumberOptions Numbers;
};

}  // namespace quenda
