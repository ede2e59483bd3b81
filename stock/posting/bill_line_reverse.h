// Taking the stock effect of stored bill lines back out of the balances, and deleting a bill's
// lines after that. The reversal reads every movement first and then runs all balance
// statements as one script, so a read error changes nothing.
//
// What callers may rely on:
// - Each stored line gives one movement per store it touches (a transfer gives two); each
//   movement subtracts exactly what posting the line added to its quantities and, for types
//   that change the average, its cumulative in/out quantities, values and statistics quantity.
// - A movement whose balance row is gone inserts a row carrying the reversing quantities.
// - Errors of the connection layer pass to the caller.
#pragma once

#include <functional>
#include <string>

namespace quenda {

class Tu_session;

struct TProgressEvents {
  std::function<void(const std::string& caption, int max)> ShowProgress;
  std::function<void(int step)> IncProgress;
  std::function<void()> CloseProgress;
};

// Lines by bill, or by a parenthesised id list such as "(12,13)" when ByLines.
void ReverseBillLineBalances(Tu_session& session, int bill_id, bool WorkAsReturn, bool EffectAvg,
                             const std::string& line_ids, bool ByLines, bool WithProgress = false,
                             const TProgressEvents& progress = {});

// Reverses the bill's lines with its type's flags, then deletes them.
void DeleteBillDetails(Tu_session& session, int bill_id, bool WithProgress = false,
                       const TProgressEvents& progress = {});

}  // namespace quenda
