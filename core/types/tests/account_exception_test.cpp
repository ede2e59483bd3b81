/*
 * Checks the code and message of the business error, the term texts behind it and the names of the
 * number kinds.
 */
#include "core/types/account_exception.h"

#include <gtest/gtest.h>

#include "core/types/float_type.h"
#include "core/types/term_text.h"

namespace quenda {
namespace {

TEST(EAccountException, CarriesCodeAndMessage) {
  try {
    throw EAccountException::CreateErrCode("no right", 1403);
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "no right");
    // Caught as std::exception, so the cast shows that the full type and its code survive the
    // throw.
    auto* account = dynamic_cast<const EAccountException*>(&e);
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->ErrCode(), 1403);
  }
}

TEST(EAccountException, TermMessagesGoThroughTheTranslator) {
  // The translator is global to the process, so the test clears it first and again at the end.
  SetTermTranslator(nullptr);
  EXPECT_EQ(EAccountException::CreateTerm(1403, 1403).Message(), "[term 1403]");
  SetTermTranslator([](int id) { return id == 1403 ? std::string("ليس لديك صلاحية") : std::string(); });
  EXPECT_EQ(EAccountException::CreateTerm(1403, 7).Message(), "ليس لديك صلاحية");
  EXPECT_EQ(EAccountException::CreateTerm(600, 600).Message(), "[term 600]");  // unknown to the translator
  SetTermTranslator(nullptr);
  EXPECT_EQ(TermText(1403), "[term 1403]");
}

TEST(Floattype, NamesTheKinds) {
  EXPECT_EQ(FloattypeName(ftNormal), "ftNormal");
  EXPECT_EQ(FloattypeName(ftExtendRound), "ftExtendRound");
  EXPECT_EQ(FloattypeName(static_cast<Floattype>(9)), "");
}

}  // namespace
}  // namespace quenda
