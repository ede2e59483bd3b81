// The date check of a document before saving: file period, lock date, later and earlier days.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/types/account_exception.h"
#include "helpers/functions/transaction_date.h"

namespace quenda {
namespace {

TDateTime D(int y, int m, int d) { return TDateTime::FromDate(y, m, d); }

TransactionDateRules Rules() {
  TransactionDateRules r;
  r.Dates.AccFileStartDate = D(2024, 1, 1);
  r.Dates.AccFileEndDate = D(2024, 12, 31);
  r.Dates.AccFileLockDate = D(2024, 3, 31);
  r.ServerDay = D(2024, 6, 15);
  return r;
}

// The error code raised, or nullopt when the check answered; `answered` receives the answer.
std::optional<std::string> Refusal(const TransactionDateRules& r, TDateTime date, bool edit, TDateTime orig,
                                   const TDialogMsg& dialog, bool* answered) {
  try {
    *answered = CheckTransactionDate(r, date, edit, orig, dialog, 1312);
    return std::nullopt;
  } catch (const EAccountException& e) {
    EXPECT_EQ(e.ErrCode(), 1312);
    return e.Message();
  }
}

TEST(CheckTransactionDate, RefusesOutsideTheFileAndOnLockedDaysWithTheirTerms) {
  struct Case { TDateTime date; const char* message; };
  const Case cases[] = {
      {D(2024, 3, 31), "[term 4812] 31/03/2024"},  // on the lock day
      {D(2023, 12, 31), "[term 4812] 31/03/2024"},  // before the lock date wins over the start
      {D(2025, 1, 1), "[term 4811] [term 729] 31/12/2024"},
  };
  for (const Case& c : cases) {
    bool answered = false;
    EXPECT_EQ(Refusal(Rules(), c.date, false, TDateTime(), nullptr, &answered), std::optional<std::string>(c.message));
  }
  TransactionDateRules no_lock = Rules();
  no_lock.Dates.AccFileLockDate = TDateTime();
  bool answered = false;
  EXPECT_EQ(Refusal(no_lock, D(2023, 12, 31), false, TDateTime(), nullptr, &answered),
            std::optional<std::string>("[term 4810] [term 727] 01/01/2024"));
}

TEST(CheckTransactionDate, LaterAndEarlierDaysFollowTheOptionsAndTheQuestion) {
  TransactionDateRules r = Rules();
  bool answered = false;
  std::string asked;
  const TDialogMsg no = [&](const std::string& msg, bool) { asked = msg; return false; };
  EXPECT_EQ(Refusal(r, D(2024, 6, 20), false, TDateTime(), no, &answered), std::nullopt);
  EXPECT_FALSE(answered);
  EXPECT_EQ(asked, "[term 4806]");
  EXPECT_EQ(Refusal(r, D(2024, 6, 20), false, TDateTime(), nullptr, &answered), std::nullopt);
  EXPECT_TRUE(answered);  // no callback answers yes
  EXPECT_EQ(Refusal(r, D(2024, 5, 1), false, TDateTime(), no, &answered), std::nullopt);
  EXPECT_TRUE(answered);  // an earlier day is fine without the option

  r.PreventSaveLater = r.PreventSaveBack = true;
  EXPECT_EQ(Refusal(r, D(2024, 6, 20), false, TDateTime(), no, &answered), std::optional<std::string>("[term 4805]"));
  EXPECT_EQ(Refusal(r, D(2024, 5, 1), false, TDateTime(), no, &answered), std::optional<std::string>("[term 4805]"));
  EXPECT_EQ(Refusal(r, TDateTime::FromDateTime(2024, 6, 15, 23, 0, 0), false, TDateTime(), no, &answered),
            std::nullopt);  // the server's day itself, at any hour
  EXPECT_TRUE(answered);
}

TEST(CheckTransactionDate, EditingKeepsAnUnchangedDayButNeverLeavesALockedOne) {
  TransactionDateRules r = Rules();
  r.PreventSaveBack = true;
  bool answered = false;
  EXPECT_EQ(Refusal(r, D(2024, 5, 1), true, D(2024, 5, 1), nullptr, &answered), std::nullopt);
  EXPECT_TRUE(answered);
  EXPECT_EQ(Refusal(r, D(2024, 5, 1), true, D(2024, 5, 2), nullptr, &answered),
            std::optional<std::string>("[term 4805]"));
  EXPECT_EQ(Refusal(r, D(2024, 6, 15), true, D(2024, 3, 1), nullptr, &answered),
            std::optional<std::string>("[term 4812] 31/03/2024"));
}

}  // namespace
}  // namespace quenda
