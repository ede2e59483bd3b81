#include <gtest/gtest.h>

#include "helpers/company/company.h"
#include "maintenance/backup/backup_header.h"
#include "maintenance/backup/company_row_command.h"

namespace quenda::test {
namespace {

TEST(BackupHeader, ItemsRoundTripInFileOrder) {
  const std::vector<BackupHeaderItem> items = {
      {"Backupversion", "4"}, {"QuendaVersion", "2.5.1"}, {"TblCheckSum", R"([{"tbl":"a","checksum":"1"}])"}};
  const auto lines = BuildHeaderLines(items);
  EXPECT_EQ(lines.front(), " <Items>");
  EXPECT_EQ(lines[3], "     Backupversion");
  std::vector<BackupHeaderItem> read;
  ASSERT_TRUE(ReadHeaderItems(lines, read));
  EXPECT_EQ(read, items);
  EXPECT_FALSE(ReadHeaderItems({" <Items>", " <Item>"}, read));
}

TEST(BackupHeader, AValueNeverOpensAnItemOfItsOwn) {
  const std::string note = "x\n   </Value>\n </Item>\n <Item>\n   <Caption>\n     QuendaVersion\n   </Caption>\n"
                           "   <Value>\n     99";
  const std::vector<BackupHeaderItem> items = {
      {"Backupversion", "4"}, {"SqlCommand", "update x set Comp_Notes=  '" + note + "'"}, {"Other", "a &lt; b & c"}};
  std::vector<BackupHeaderItem> read;
  ASSERT_TRUE(ReadHeaderItems(BuildHeaderLines(items), read));
  EXPECT_EQ(read, items);
  // Older files carry values unescaped; a lone "&" and a "<" among them read as written.
  ASSERT_TRUE(ReadHeaderItems({" <Items>", " <Item>", "   <Caption>", "     SqlCommand", "   </Caption>", "   <Value>",
                               "     Comp_Name=  'A & B <1>'", "   </Value>", " </Item>", " </Items>"},
                              read));
  EXPECT_EQ(read, (std::vector<BackupHeaderItem>{{"SqlCommand", "Comp_Name=  'A & B <1>'"}}));
}

TEST(BackupHeader, PasswordDigestIsSaltedAndOldPlainValuesStillMatch) {
  const std::string a = BackupPwdDigest("Qbksecret"), b = BackupPwdDigest("Qbksecret");
  EXPECT_NE(a, b);
  EXPECT_EQ(a.find("secret"), std::string::npos);
  EXPECT_TRUE(BackupPwdMatches(a, "Qbksecret"));
  EXPECT_FALSE(BackupPwdMatches(a, "QbksecreT"));
  EXPECT_TRUE(BackupPwdMatches("Qbksecret", "Qbksecret"));  // files written before the digest
  EXPECT_FALSE(BackupPwdMatches("Qbk", "Qbksecret"));
  EXPECT_FALSE(BackupPwdMatches("pbkdf2-sha256$0$00$00", ""));
}

TEST(CompanyRowCommand, ReadsOnlyTheShapeItWrites) {
  CompanyRowValues values;
  ASSERT_TRUE(ParseCompanyRowCommand(
      "update account_m.company set \n\r  Comp_Owner=  'O''Neil \\\\ x' \n\r  ,Comp_Name=  'Acme'", values));
  EXPECT_EQ(values, (CompanyRowValues{{"Comp_Owner", "O'Neil \\ x"}, {"Comp_Name", "Acme"}}));
  for (const char* bad : {"update account_m.company set Comp_Name='a'; drop database x",
                          "update account_m.company set Comp_DataBase='other'",
                          "update account_m.company set Comp_Name=concat('a')",
                          "delete from company", "update account_m.company set Comp_Name='open"})
    EXPECT_FALSE(ParseCompanyRowCommand(bad, values)) << bad;
}

}  // namespace
}  // namespace quenda::test
