/*
 * Checks AccountNameExpression from both sides with two tables of cases. Accepted texts must come
 * back as exactly the expected SQL, and refused ones must report where reading stopped. Limits on
 * nesting and length are tried separately at the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "session/base/account_name_item.h"

namespace quenda {
namespace {

using T = AccountNameTables;

// The expression leaves out the LEFT(...,512) wrapper, which the loop adds to each expected text.
struct Built {
  const char* text;
  T tables;
  const char* expression;
};

TEST(AccountNameItem, TheSmallLanguageIsRebuiltWithNamesQuotedAndLiteralsEscaped) {
  // Names match in any letter case but come back in one fixed spelling, and the alias "acnc" is
  // dropped, with or without "as".
  const Built cases[] = {
      {"concat(acc_account.Acc_Code,'-',acc_account.Acc_Name) as acnc", T::AccountAndLine,
       "CONCAT(`acc_account`.`Acc_Code`,'-',`acc_account`.`Acc_Name`)"},
      {"  Acc_ename  ", T::Account, "`acc_account`.`Acc_ename`"},
      {"`ACC_ACCOUNT`.`acc_name` ACNC", T::Account, "`acc_account`.`Acc_Name`"},
      {"Concat_WS(\" / \", acc_code, IFNULL(acc_ename, acc_name)) As acnc", T::Account,
       "CONCAT_WS(' / ',`acc_account`.`Acc_Code`,IFNULL(`acc_account`.`Acc_ename`,`acc_account`.`Acc_Name`))"},
      // quotes and backslashes of a literal never end the built one early
      {"concat('it''s \\\\ \\' ', Acc_Name)", T::Account, "CONCAT('it''s \\\\ '' ',`acc_account`.`Acc_Name`)"},
      {"concat(acc_account.Acc_Name,' ',acc_moneymoves.MM_Note)", T::AccountAndLine,
       "CONCAT(`acc_account`.`Acc_Name`,' ',`acc_moneymoves`.`MM_Note`)"},
      // a reader without the voucher line gets an empty text for the line's columns
      {"concat(acc_account.Acc_Name,' ',mm_r_id)", T::Account, "CONCAT(`acc_account`.`Acc_Name`,' ','')"},
  };
  for (const Built& c : cases) {
    std::string error;
    const auto built = AccountNameExpression(c.text, c.tables, &error);
    // ASSERT, not EXPECT, because the comparison below dereferences the result.
    ASSERT_TRUE(built) << c.text << " stops at: " << error;
    // cut to the width every reader's staging table holds
    EXPECT_EQ(*built, "LEFT(" + std::string(c.expression) + ",512)") << c.text;
  }
}

TEST(AccountNameItem, AnythingElseIsRefusedWithThePlaceItStops) {
  // The second text is the unread rest of the input, cut to 40 characters as the first row shows.
  // It is empty when the input ran out, as in "concat(Acc_Name". A wrong argument count for ifnull
  // or concat_ws points back at the function name, whereas "concat()" stops at its bracket.
  const std::pair<std::string, std::string> cases[] = {
      {"(SELECT GROUP_CONCAT(User_Name) FROM other.user_permissions) AS acnc",
       "(SELECT GROUP_CONCAT(User_Name) FROM oth"},
      {"(SELECT SLEEP(5)) AS acnc", "(SELECT SLEEP(5)) AS acnc"},
      {"concat(Acc_Name, sleep(5))", "sleep(5))"},
      {"user_permissions.User_Name", "user_permissions.User_Name"},
      {"other.acc_account.Acc_Name", "other.acc_account.Acc_Name"},
      {"Acc_Name as name", "as name"},
      {"Acc_Name acnc, Acc_Code", ", Acc_Code"},
      {"Acc_Name; drop table acc_account", "; drop table acc_account"},
      {"concat(Acc_Name", ""},
      {"'open", "'open"},
      {"'a\\n'", "\\n'"},
      {"ifnull(Acc_Name)", "ifnull(Acc_Name)"},
      {"concat_ws(Acc_Name)", "concat_ws(Acc_Name)"},
      {"concat()", ")"},
      {"Acc_Name -- x", "-- x"},
      {"`Acc_Name` (", "("},
      {"", ""},
  };
  for (const auto& [text, rest] : cases) {
    // Starting from "unset" proves that a refusal writes the error even where the expected rest is
    // empty.
    std::string error = "unset";
    EXPECT_FALSE(AccountNameExpression(text, T::AccountAndLine, &error)) << text;
    EXPECT_EQ(error, rest) << text;
  }
  std::string deep = "Acc_Name";
  // Each round wraps the text in a well-formed two-argument ifnull, so only the depth of 40 can be
  // the reason for refusal.
  for (int i = 0; i < 40; ++i) deep = "ifnull(" + deep + ",'')";
  EXPECT_FALSE(AccountNameExpression(deep, T::Account));
  // Spaces are otherwise allowed, so here the length of over 3000 characters is what refuses the
  // text.
  EXPECT_FALSE(AccountNameExpression("concat(" + std::string(3000, ' ') + "Acc_Name)", T::Account));
}

}  // namespace
}  // namespace quenda
