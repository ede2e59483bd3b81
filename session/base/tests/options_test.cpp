/*
 * Follows company, branch, computer and user options from the saved text to the typed fields and
 * to the views built on them. Company and Branch go through SaveOption, which checks certain
 * values; StoreRow writes the row directly, so that the second check, made by LoadCompanyOptions,
 * can be seen as well. Some values are checked a third time when they are used, after a test has
 * set the field by hand. The clock is fixed at 15 June 2024, since dates that are not stored
 * derive from the current year.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "core/db/connection.h"
#include "common/sql_text.h"
#include "session/base/account_name_item.h"
#include "session/base/option_views.h"
#include "session/base/options.h"
#include "session/base/tests/session_fixture.h"

namespace quenda {
using test::ErrCodeOf;
using test::RawSql;
using test::ScratchDatabase;

namespace {

// One company database shared by the option tests; each test writes the options it reads.
class OptionsTest : public test::SessionDbTest {
 protected:
  void SetUp() override {
    // A fixed day in a leap year keeps the derived file dates the same whenever the tests run.
    SetClock([] { return TDateTime::FromDate(2024, 6, 15); });
    session_ = NewSuiteSession();
    Tconnection& c = session_->Connection();
    c.execute_script("delete from a_options; delete from branch_a_options");
  }
  // An empty function takes the fixed clock away, so that it does not reach tests outside this
  // class.
  void TearDown() override { SetClock({}); }

  TBC_Options& options() { return session_->Options(); }
  void Company(const std::string& key, const std::string& value) { options().SaveOption(key, value, "a_options"); }
  void Branch(const std::string& key, const std::string& value) {
    options().SaveOption(key, value, "branch_a_options");
  }

  // The master's link of the suite's company to a previous year, as the option save writes it.
  void ListYearFile(const std::string& db) {
    // With "ignore", a link that is already listed is skipped, so tests may list the same year
    // again.
    RawSql(MasterDb()).Exec("insert ignore into company_year_files values ('" + CompanyDb() + "','" + db + "')");
  }
  // Reads the row itself, not the loaded field, to show what a save stored or left alone; without
  // a row the answer is empty.
  std::string StoredOption(const std::string& key) {
    return RawSql(CompanyDb()).Scalar("select OP_Value from a_options where OP_Var='" + key + "'");
  }
  // Stored as an installation's own row would hold it: past the option save.
  void StoreRow(const std::string& key, const std::string& value) {
    // Only the value is escaped; the key is pasted as it stands and must contain no quote.
    RawSql(CompanyDb()).Exec("insert into a_options (OP_Var,OP_Value) values ('" + key + "'," +
                             SqlQuotedStr(value) + ")");
  }
  // Runs `f` and answers the log lines it wrote.
  template <class F>
  std::vector<std::string> Logged(F f) {
    std::vector<std::string> lines;
    // The hook holds a reference to the local vector, so it is cleared again before this function
    // returns.
    TDC_Options::Hooks().LogLine = [&](Tu_session&, const std::string& line) { lines.push_back(line); };
    f();
    TDC_Options::Hooks().LogLine = nullptr;
    return lines;
  }

  std::unique_ptr<Tu_session> session_;
};

// A text the readers would paste is refused when saved; a row that holds one anyway is left
// unused at load, with a log line.
TEST_F(OptionsTest, TheAccountNameOptionIsAnExpressionOfItsOwnLanguage) {
  const std::string name = "concat(Acc_Code,'-',Acc_Name) as acnc";
  Company("showingAccName", name);
  const std::string crafted = "(SELECT GROUP_CONCAT(User_Name) FROM other.user_permissions) AS acnc";
  EXPECT_EQ(ErrCodeOf([&] { Company("showingAccName", crafted); }), 1460);
  // The second way of saving makes the same check, and a key in other letter case does not get
  // round it.
  EXPECT_EQ(ErrCodeOf([&] { options().AccSaveOption(Variant("SHOWINGACCNAME"), Variant(crafted), false); }), 1460);
  // A refused save leaves the earlier value in its row.
  EXPECT_EQ(StoredOption("showingAccName"), name);
  EXPECT_TRUE(Logged([&] { options().LoadCompanyOptions(false); }).empty());
  EXPECT_EQ(options().showingAccName, name);
  // The item is rebuilt from the parsed expression instead of being pasted: column names get their
  // table and quotes, and the result is cut to 512 characters. The third argument, "x", is the
  // fallback and is not used here.
  EXPECT_EQ(ShowingAccNameItem(options(), AccountNameTables::Account, "x"),
            "LEFT(CONCAT(`acc_account`.`Acc_Code`,'-',`acc_account`.`Acc_Name`),512) as acnc");

  RawSql(CompanyDb()).Exec("delete from a_options");
  StoreRow("showingAccName", "(SELECT SLEEP(5)) AS acnc");
  // The refused row costs one log line and an empty field; the load itself goes on.
  EXPECT_EQ(Logged([&] { options().LoadCompanyOptions(false); }).size(), 1u);
  EXPECT_EQ(options().showingAccName, "");
  options().showingAccName = "(SELECT SLEEP(5)) AS acnc";  // set past the loader
  // The expression is checked again on use, so a field filled by hand falls back to the caller's
  // own name item.
  EXPECT_EQ(ShowingAccNameItem(options(), AccountNameTables::Account, "acc_account.Acc_Name as acnc"),
            "acc_account.Acc_Name as acnc");
  Company("showingAccName", "  ");  // empty: the readers' own name
}

// Only a database the master links to this company can be last year's; the save refuses a
// database that is no other company of the master.
TEST_F(OptionsTest, LastYearIsTheCompanysLinkInTheMaster) {
  const std::string other = ScratchDatabase("othercompany");
  // Three refusals for three reasons: a database that exists but is no company of the master, the
  // company itself, and a text that is no plain database name.
  EXPECT_EQ(ErrCodeOf([&] { Company("LastYearFile", other); }), 1460);
  EXPECT_EQ(ErrCodeOf([&] { Company("LastYearFile", CompanyDb()); }), 1460);
  EXPECT_EQ(ErrCodeOf([&] { Company("LastYearFile", "acc_2023`.x"); }), 1460);
  EXPECT_EQ(StoredOption("LastYearFile"), "");
  // The link must be in the master before the load, which looks the name up there. The spaces
  // around the stored name are dropped first.
  ListYearFile("acc_2023");
  StoreRow("LastYearFile", " acc_2023 ");
  EXPECT_TRUE(Logged([&] { options().LoadCompanyOptions(false); }).empty());
  EXPECT_EQ(options().LastYearDatabase(), "acc_2023");

  RawSql(CompanyDb()).Exec("delete from a_options");
  StoreRow("LastYearFile", other);
  EXPECT_EQ(Logged([&] { options().LoadCompanyOptions(false); }).size(), 1u);
  EXPECT_EQ(options().LastYearFile, "");
  // LastYearDatabase repeats the check at each call: an unlinked database, a name with a table
  // behind it and a text with a semicolon each give an empty answer and one log line.
  for (const std::string& set : {other, std::string("acc_2023.bill"), std::string("x;drop")}) {
    options().LastYearFile = set;  // set past the loader
    EXPECT_EQ(Logged([&] { EXPECT_EQ(options().LastYearDatabase(), ""); }).size(), 1u) << set;
  }
  // SetUp clears only the company's options, so the links in the master are removed here.
  RawSql(MasterDb()).Exec("delete from company_year_files");
}

TEST_F(OptionsTest, CompanyOptionsFillTypedFields) {
  Company("usehijri", "1");
  Company("DateFormat", "yyyy/mm/dd");
  Company("CurId", "3");
  // A fraction is cut off, not rounded: 30.9 becomes 30.
  Company("Pointexpiration", "30.9");
  // Without this link the load would refuse the stored year and leave LastYearFile empty.
  ListYearFile("acc_2023");
  StoreRow("LastYearFile", "  acc_2023  ");
  Company("MatSecAsVariableut", "true");  // only "1" is true
  Company("matchCostwithconinv", "1");
  Company("accSyear", "2024-04-01");
  options().LoadCompanyOptions(false);

  TBC_Options& o = options();
  EXPECT_TRUE(o.UseHijriDate);
  EXPECT_EQ(o.Date_Format, "yyyy/mm/dd");
  EXPECT_EQ(o.CurId, 3);
  EXPECT_EQ(o.PointExpiration, 30);
  EXPECT_EQ(o.LastYearFile, "acc_2023");
  EXPECT_FALSE(o.MatSecAsVariableut);
  EXPECT_TRUE(o.MatchCostwithConinv);
  EXPECT_EQ(o.CashId, 0);  // not stored: null gives 0
  EXPECT_EQ(o.TimeFormat, "");
  EXPECT_EQ(o.AccFileStartDate, TDateTime::FromDate(2024, 4, 1));
  // The end is the start plus 364 days. No 29 February lies in between, so that is the day before
  // the next 1 April.
  EXPECT_EQ(o.AccFileEndDate, TDateTime::FromDate(2025, 3, 31));

  // The view carries the loaded options over to code that needs only the date settings.
  const DateOptions d = DateOptionsOf(o);
  EXPECT_TRUE(d.UseHijriDate);
  EXPECT_EQ(d.DateFormat, "yyyy/mm/dd");
  EXPECT_EQ(d.TimeFormat, DateOptions().TimeFormat);  // empty option keeps the program's format
  EXPECT_EQ(d.AccFileStartDate, o.AccFileStartDate);
}

TEST_F(OptionsTest, MissingDatesFollowTheCurrentYear) {
  options().LoadCompanyOptions(false);
  EXPECT_EQ(options().AccFileStartDate, TDateTime::FromDate(2024, 1, 1));
  // Counted from 1 January, 364 days reach 30 December when the year has 366.
  EXPECT_EQ(options().AccFileEndDate, TDateTime::FromDate(2024, 12, 30));  // 364 days in a leap year
  EXPECT_EQ(options().AccFileLockDate, TDateTime());
  EXPECT_EQ(options().GetLastBackupDate(), TDateTime::FromDate(2024, 1, 1));

  // The lock date is the end of the locked period: q1 is marked Y and ends on 31 March, while the
  // later q2 is marked N and does not count.
  session_->Connection().execute_script(
      "delete from acc_periods;"
      "insert into acc_periods (acper_name, acper_sdate, acper_esdate, acc_locked) values"
      " ('q1', '2024-01-01', '2024-03-31', 'Y'), ('q2', '2024-04-01', '2024-06-30', 'N')");
  // Reads the dates again by itself, without a full load of the options.
  options().GetFileDatesOption();
  EXPECT_EQ(options().AccFileLockDate, TDateTime::FromDate(2024, 3, 31));
  // SetUp does not empty this table, and a period left behind would give other tests a lock date.
  session_->Connection().execute_script("delete from acc_periods");
}

TEST_F(OptionsTest, NumberFormatsFromBranchOptions) {
  struct Case {
    const char *count, *price, *zeros, *thousands;
    int round_limit;
    const char *price_format, *count_format, *no_round;
  };
  // Decimals that may be dropped are written as #, and the zeros option turns them into 0. The
  // unrounded format goes to eight places, so two fixed zeros leave six #: 0.00######. With no
  // decimals at all it has no decimal part either. RoundLimit is 4 for three count decimals and 3
  // in the other cases.
  const Case cases[] = {
      {"3", "2", "0", "0", 4, "0.##", "0.###", "0.########"},
      {"0", "0", "0", "0", 3, "0", "0", "0"},
      {"0", "0", "0", "1", 3, "#,###,##0", "#,###,##0", "#,###,##0"},
      {"2", "2", "1", "1", 3, "#,###,##0.00", "#,###,##0.00", "#,###,##0.00######"},
      {"x", "", "0", "0", 3, "0.##", "0.##", "0.########"},  // not integers: 2
  };
  for (const Case& c : cases) {
    Branch("comma_count", c.count);
    Branch("comma_price", c.price);
    Branch("showroundzero", c.zeros);
    Branch("thousand_comma", c.thousands);
    // The formats come from the branch options and are rebuilt by this call, with no company load
    // before it.
    options().Update_Global_option();
    SCOPED_TRACE(std::string(c.count) + "/" + c.price + "/" + c.zeros + "/" + c.thousands);
    EXPECT_EQ(options().RoundLimit, c.round_limit);
    EXPECT_EQ(options().Format_price_thousand, c.price_format);
    EXPECT_EQ(options().Format_count_thousand, c.count_format);
    EXPECT_EQ(options().Format_NoRound_thousand, c.no_round);
  }
  // The last case of the loop is still in force: texts that are no integers, read as 2 decimals.
  const NumberOptions n = NumberOptionsOf(options());
  EXPECT_EQ(n.COUNT_AFTER_COMMA_PRICE, 2);
  EXPECT_EQ(n.Format_price_thousand, "0.##");
}

TEST_F(OptionsTest, ExistenceFlagsFollowTheTables) {
  Company("EnabelMultiItemSpecification", "1");
  Company("ShowItemSpecInItemSearch", "1");
  Tconnection& c = session_->Connection();
  // A definition in section 1 raises the size flag only; the colour flag stays off.
  c.execute_script("delete from mat_specdef; insert into mat_specdef (msd_id, msd_sectionid) values (5, 1)");
  options().LoadCompanyOptions(false);
  EXPECT_FALSE(options().ThereISColor);
  EXPECT_TRUE(options().ThereISSize);
  EXPECT_TRUE(options().ShowItemSpecInItemSearch);
  EXPECT_FALSE(options().UseStorLimit);  // a database without the table counts as empty

  // The main switch overrides both: the definition row and the stored search option are still
  // there, but the flags read false.
  Company("EnabelMultiItemSpecification", "0");
  options().LoadCompanyOptions(false);
  EXPECT_FALSE(options().ThereISSize);
  EXPECT_FALSE(options().ShowItemSpecInItemSearch);
}

TEST_F(OptionsTest, AsJsonCarriesTheFieldsButNoPassword) {
  Company("usehijri", "1");
  Company("CurId", "3");
  Company("DateFormat", "yyyy/mm/dd");
  Company("tbmat", "15ab,22cd");
  Company("MailPass", "mail-secret");
  options().LoadCompanyOptions(false);
  // Both passwords contain the word "secret", so the one search further down covers the stored
  // option and the field set by hand.
  options().Pocket_GpsPwd = "gps-secret";
  options().Cur_BranchSonsArr = {4, 9};

  const boost::json::object o = options().AsJson();
  EXPECT_EQ(o.at("UseHijriDate"), true);
  EXPECT_EQ(o.at("CurId"), 3);
  EXPECT_EQ(o.at("Date_Format"), "yyyy/mm/dd");
  EXPECT_EQ(o.at("ReportsRoundResults"), true);
  // Dates are written as the number behind TDateTime, not as text.
  EXPECT_EQ(o.at("AccFileStartDate").as_double(), TDateTime::FromDate(2024, 1, 1).Value());
  EXPECT_EQ(o.at("tbmatarr_").as_array().size(), 2u);
  EXPECT_EQ(o.at("Cur_BranchSonsArr"), boost::json::parse("[4,9]"));
  EXPECT_TRUE(o.contains("ShortCust_Key_Post"));
  const std::string text = boost::json::serialize(o);
  EXPECT_EQ(text.find("secret"), std::string::npos);
  EXPECT_FALSE(o.contains("MailPass"));
}

TEST_F(OptionsTest, CountryWithLockedTransactions) {
  // No option is stored; the country alone sets the lock, and it must be known before the load.
  session_->SetSessionCountryId(82);
  options().LoadCompanyOptions(false);
  EXPECT_TRUE(options().LockTransAction);
}

TEST_F(OptionsTest, OptionStoreQuotesAndChecksNames) {
  Tconnection& c = session_->Connection();
  TDC_Options::SaveOption_account(c, " it's ", " a'b ", "a_options");
  EXPECT_EQ(options().GetOption("it's", "none"), "a'b");  // keys and values are trimmed
  EXPECT_EQ(TDC_Options::GetOption_Account("it's", "none", c, "a_options", CompanyDb()), "a'b");
  // Database and table names cannot be escaped like values, so a name that is not plain is refused
  // before use.
  EXPECT_THROW(TDC_Options::GetOption_Account("it's", "none", c, "a_options", "x`; drop"), std::invalid_argument);

  // Deleting answers false for a bad table name where reading throws; the row is still there
  // afterwards.
  EXPECT_FALSE(TDC_Options::DeleteOption_Account("it's", c, "a_options where 1=1 or OP_Var"));
  EXPECT_EQ(options().GetOption("it's", "none"), "a'b");
  EXPECT_TRUE(TDC_Options::DeleteOption_Account("it's", c, "a_options"));
  EXPECT_EQ(options().GetOption("it's", "none"), "none");

  // The flag chooses between two stores: a value saved with true is found with true and not with
  // false. The number is kept as the text "7".
  options().AccSaveOption(Variant("k"), Variant(int64_t{7}), true);
  EXPECT_EQ(options().AccGetOption("k", "", true), "7");
  EXPECT_EQ(options().AccGetOption("k", "none", false), "none");
}

TEST_F(OptionsTest, ComputerAndUserSettings) {
  Tconnection& c = session_->Connection();
  // SetUp leaves these three tables alone, and the row counts below need them empty.
  c.execute_script(
      "delete from controls_options;"
      "delete from User_options;"
      "delete from tbl_pocket_options");
  TBC_Options& o = options();

  o.WriteComputerOption(nullptr, 19, "", "PC-A");  // nothing to update and an empty value: no row
  EXPECT_EQ(c.RunSelect("select count(*) from controls_options").ToInt64(), 0);
  o.WriteComputerOption(nullptr, 19, "printer a", "PC-A");
  o.WriteComputerOption(nullptr, 19, "printer b", "PC-B");
  // A second write for the same computer and number replaces the value; PC-B keeps its own.
  o.WriteComputerOption(nullptr, 19, "printer a2", "PC-A");
  EXPECT_EQ(o.ReadComputerOption(nullptr, 19, "none", "PC-A"), "printer a2");
  EXPECT_EQ(o.ReadComputerOption(nullptr, 19, "none", "PC-B"), "printer b");
  EXPECT_EQ(o.ReadComputerOption(nullptr, 20, "none", "PC-A"), "none");
  // A stored value equal to the not-found marker counts as no row.
  o.WriteComputerOption(nullptr, 21, "-987654321", "PC-A");
  o.WriteComputerOption(nullptr, 21, "x", "PC-A");
  EXPECT_EQ(c.RunSelect("select count(*) from controls_options where CONTROL_ID=21").ToInt64(), 2);

  o.WriteUserOption(4030, "", 7);  // a new user setting is written even when empty
  EXPECT_EQ(o.ReadUserOption(4030, "none", 7), "");
  o.WriteUserOption(4030, "it's 2", 7);
  EXPECT_EQ(o.ReadUserOption(4030, "none", 7), "it's 2");
  EXPECT_EQ(o.ReadUserOption(4030, "none", 8), "none");
  // The second write updated the row of user 7, and reading for user 8 created none.
  EXPECT_EQ(c.RunSelect("select count(*) from User_options").ToInt64(), 1);
  EXPECT_THROW(o.WriteUserOption(1, "v", 7, "User_options where 1=1"), std::invalid_argument);

  // The table keys options by number: a second save of a code updates its row.
  TDC_Options::SavePocketOption(c, Variant("42"), Variant("u1"));
  TDC_Options::SavePocketOption(c, Variant("42"), Variant("u2"));
  TDC_Options::SavePocketOption(c, Variant("15"), Variant(int64_t{3}));
  // Ordering by option_id shows that 42 kept its first row when it was saved again, and that two
  // rows exist for three saves.
  EXPECT_EQ(c.RunSelect("select group_concat(option_code order by option_id) from tbl_pocket_options").ToString(),
            "42,15");
  EXPECT_EQ(o.get_pocketoptions(42, "d"), "u2");
  EXPECT_EQ(o.get_pocketoptions(15, "d"), "3");
  EXPECT_EQ(o.get_pocketoptions(16, "d"), "d");
}

}  // namespace
}  // namespace quenda
