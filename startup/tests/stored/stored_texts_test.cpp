// What a company's own data can hold that names SQL: the account-name option and the previous
// year's database. Companies here are genuine restores of the month company's backup; company A
// then carries the text an attacker would write (through a backup of A with the row changed, or
// a row naming company B's database). A's workstations show A's data only, at normal speed, and
// no statement the program sends holds the text or reaches B.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/hash.h"
#include "common/sql_text.h"
#include "common/utf8.h"
#include "core/db/connection.h"
#include "core/db/my_connection.h"
#include "core/db/query.h"
#include "core/types/term_text.h"
#include "helpers/company/company.h"
#include "maintenance/backup/backup.h"
#include "maintenance/backup/tests/company_db_fixture.h"
#include "masterdata/accounts/acc_chart.h"
#include "masterdata/clients/client.h"
#include "masterdata/items/material.h"
#include "bills/model/delegate_collection.h"
#include "catalogue/lookup/find.h"
#include "reports/dashboard/dashboard.h"
#include "reports/framework/tests/report_documents.h"
#include "reports/framework/tests/report_fixture.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "startup/tests/month/month_company.h"
#include "stock/pricing/stor_pricing.h"
#include "admin/extensions/tests/extensions_fixture.h"
#include "admin/users/user_admin.h"
#include "vouchers/bc_bond.h"

namespace quenda::test {
namespace {

namespace bj = boost::json;

// Every statement that connections made from now on send, until it goes.
class StatementLog {
 public:
  StatementLog() {
    TMyConnection::SetConnectObserver([state = state_](TMyConnection& c) {
      c.SetOnStatement([state](std::string_view sql) {
        const std::lock_guard lock(state->m);
        state->sql.emplace_back(sql);
      });
    });
  }
  ~StatementLog() { TMyConnection::SetConnectObserver(nullptr); }
  size_t Count() const {
    const std::lock_guard lock(state_->m);
    return state_->sql.size();
  }
  // The statements that hold `part` (any letter case).
  std::vector<std::string> Holding(const std::string& part) const {
    const std::lock_guard lock(state_->m);
    std::vector<std::string> found;
    for (const std::string& s : state_->sql)
      if (Lower(s).find(Lower(part)) != std::string::npos) found.push_back(s);
    return found;
  }

 private:
  static std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  }
  struct State {
    mutable std::mutex m;
    std::vector<std::string> sql;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

// The lines the option loaders write to the program's log while it lives.
class LogLines {
 public:
  LogLines() : kept_(TDC_Options::Hooks().LogLine) {
    TDC_Options::Hooks().LogLine = [this](Tu_session&, const std::string& line) { lines.push_back(line); };
  }
  ~LogLines() { TDC_Options::Hooks().LogLine = kept_; }
  std::vector<std::string> lines;

 private:
  std::function<void(Tu_session&, const std::string&)> kept_;
};

constexpr const char* kPassword = "pw-of-a";

class StoredTextsTest : public CompanyDbTest {
 protected:
  static void SetUpTestSuite() {
    KeepSyncGuardsApart();
    TheMonthCompany();
    CompanyDbTest::SetUpTestSuite();
  }
  void SetUp() override {
    CompanyDbTest::SetUp();
    AskTheTestServerService();
    // Restores take the program version of this session's company.
    const int month = AddCompany("Month", TheMonthCompany().db);
    session_->ConnectToCompany(month);
    if (month_file_.empty()) {
      month_file_ = DataPath() + "month.pbak";
      ASSERT_TRUE(TBackup(*session_, month).BackupToDir(month_file_));
    }
  }

  const MonthIds& Ids() const { return TheMonthCompany().ids; }
  std::string DbOf(int id) {
    return Scalar(master_, "select Comp_DataBase from company where Comp_Id=" + std::to_string(id));
  }
  // The safety copy of a restore is named by the company and the minute: each restore here
  // gives the company a name of its own first, as two restores of one minute would collide.
  void Restore(int id, const std::string& file) {
    DC_company row(session_->MConnection(), *session_);
    ASSERT_TRUE(row.SetcompanyInfo(id));
    row.Comp_Name = "restore " + std::to_string(++restores_);
    ASSERT_TRUE(row.SaveData());
    ASSERT_TRUE(TBackup(*session_, id).RestorDb(file));
  }
  // A company of its own, restored from the month company's backup, whose administrator logs in
  // with kPassword.
  int CopyOfMonth(const std::string& tag) {
    const std::string db = CompanyDatabase(tag);
    const int id = AddCompany(tag, db);
    Restore(id, month_file_);
    RawSql(db).Exec("update user_permissions set Password='" + Md5HexUpper(kPassword) +
                    "' where User_Permissions_ID=1");
    return id;
  }
  std::string BackupOf(int id) {
    const std::string file = DataPath() + "backup" + std::to_string(++files_) + ".pbak";
    EXPECT_TRUE(TBackup(*session_, id).BackupToDir(file));
    return file;
  }
  std::unique_ptr<Tu_session> Login(int id) {
    auto s = NewCompanySession();
    EXPECT_TRUE(s->ConnectToCompany(id));
    EXPECT_TRUE(s->authenticate("admin", kPassword, 0));
    return s;
  }

  static inline std::string month_file_;
  static inline int restores_ = 0;
  static inline int files_ = 0;  // a backup never replaces a file, and the folder outlives a test
};

// ---- the account-name option -------------------------------------------------------------------

// The account names every reader of the option shows, with how long the slowest took.
struct ShownNames {
  std::vector<std::string> names;
  std::string everything;  // every row the readers answered, as text
  std::chrono::milliseconds slowest{0};
  std::map<std::string, size_t> byReader;  // how many names each reader showed
};

// A spread account with the cash account as its one son, saved through the account card.
int SpreadAccount(Tu_session& s, const MonthIds& ids) {
  TBC_acc_chart spread(s);
  spread.Acc_Name = "Shared";
  spread.Acc_Code = "19";
  spread.Acc_FatherAcc = ids.assets;
  spread.Acc_FinalAcc = ids.balanceSheet;
  spread.Acc_Type = 10;
  spread.add_son().Acc_Id = ids.cash;
  spread.Get(0).Acc_Per = 100;
  return spread.insert(false, true, false, false, false, "");
}

ShownNames ReadAccountNames(Tu_session& s, const MonthIds& ids, int spread) {
  ShownNames shown;
  const auto timed = [&](const std::string& reader, const std::function<void()>& read) {
    const auto start = std::chrono::steady_clock::now();
    const size_t before = shown.names.size();
    read();
    shown.byReader[reader] += shown.names.size() - before;
    shown.slowest = std::max(shown.slowest, std::chrono::duration_cast<std::chrono::milliseconds>(
                                                std::chrono::steady_clock::now() - start));
  };
  const auto column = [&](TQuery& q) {
    if (!q.Active()) return;
    const int at = q.FindField("acnc");
    for (q.First(); !q.Eof(); q.Next()) {
      if (at >= 0) shown.names.push_back(q.Fields(at).AsString());
      for (int i = 0; i < q.FieldCount(); ++i) shown.everything += q.Fields(i).AsString() + "|";
    }
  };
  const auto report = [&](const bj::object& res) {
    shown.everything += bj::serialize(res);
    if (const bj::value* data = res.if_contains("DATA"))
      for (const bj::value& row : data->as_array())
        if (const bj::value* name = row.as_object().if_contains("acnc"); name && name->is_string())
          shown.names.emplace_back(name->as_string());
  };
  timed("voucher", [&] {
    TBC_Bond voucher(s, true);
    ASSERT_TRUE(voucher.LoadBond(ids.journal));
    for (int i = 0; i < voucher.Acc_moneymovesList->Count(); ++i)
      shown.names.push_back(voucher.Acc_moneymovesList->GetItem(i)->AccName());
  });
  for (int tag : {0, 2, 24, 124})
    timed("lookup " + std::to_string(tag), [&] {
      TBC_Find find(s, tag);
      find.find("");
      column(*find.QFind);
    });
  timed("account card", [&] {  // the card of the spread account names its son
    TBC_acc_chart card(s);
    ASSERT_TRUE(card.SetAccInfo(spread));
    ASSERT_EQ(card.soncount(), 1);
    shown.names.push_back(card.Get(0).Acc_name);
  });
  timed("report 25",
        [&] { report(RunReport(s, 25, {{"Frame_Acc1", Variant(ids.cash)}, {"frm_period", Variant(9)}})); });
  timed("report 175",
        [&] { report(RunReport(s, 175, {{"DFrom", Variant(MonthDay(1))}, {"DTo", Variant(MonthEnd())}})); });
  timed("delegate collection", [&] {
    TQuery q(&s.Connection());
    TDelCollArgs args;
    args.DelId = ids.rep;
    DoDelCollReport(q, s, args);
    column(q);
  });
  timed("widget 11", [&] {  // the dashboard's balances of the accounts the user chose
    s.Options().WriteUserOption(114, std::to_string(ids.cash) + "," + std::to_string(ids.sales));
    auto widget = TDC_section::create_sec_by_func_id(s, 11);
    ASSERT_TRUE(widget);
    widget->DoReport();
    column(*widget->Tq);
  });
  return shown;
}

// A's account names as `form` makes them from code and name: the only names its readers may show.
std::set<std::string> AccountNames(const std::string& db, const std::string& form) {
  std::set<std::string> names;
  for (const Row& r : RawSql(db).Query("select " + form + " from acc_account")) names.insert(*r[0]);
  return names;
}

TEST_F(StoredTextsTest, ACraftedAccountNameInABackupLeavesTheCompanysOwnNamesAtNormalSpeed) {
  const std::string other_db = CompanyDatabase("other");
  RawSql(other_db).Exec("update user_permissions set User_Name='b_only_user' where User_Permissions_ID=1");
  AddCompany("Other", other_db);
  const int a = CopyOfMonth("a");
  const std::string a_db = DbOf(a);
  const int spread = SpreadAccount(*Login(a), Ids());
  ASSERT_GT(spread, 0);
  const std::set<std::string> plain = AccountNames(a_db, "Acc_Name");
  const std::set<std::string> coded = AccountNames(a_db, "concat(Acc_Code,'-',Acc_Name)");

  const std::string crafted[] = {
      "(SELECT SLEEP(5)) AS acnc",
      "(SELECT GROUP_CONCAT(User_Name) FROM `" + other_db + "`.user_permissions) AS acnc",
  };
  for (const std::string& text : crafted) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ErrCodeOf([&] { Login(a)->Options().SaveOption("showingAccName", text); }), 1460);
    // A genuine backup of A whose option row was changed, restored into A.
    RawSql(a_db).Exec("replace into a_options (OP_Var,OP_Value) values ('showingAccName'," + SqlQuotedStr(text) + ")");
    Restore(a, BackupOf(a));
    ASSERT_EQ(Scalar(a_db, "select OP_Value from a_options where OP_Var='showingAccName'"), text);

    StatementLog sent;
    LogLines log;
    auto s = Login(a);
    EXPECT_EQ(s->Options().showingAccName, "");
    EXPECT_FALSE(log.lines.empty());
    const ShownNames shown = ReadAccountNames(*s, Ids(), spread);
    EXPECT_LT(shown.slowest.count(), 2500);
    EXPECT_FALSE(shown.names.empty());
    for (const std::string& name : shown.names) EXPECT_TRUE(plain.count(name) || coded.count(name)) << name;
    EXPECT_EQ(shown.everything.find("b_only_user"), std::string::npos);
    EXPECT_GT(sent.Count(), 0u);
    for (const char* part : {"sleep(", "group_concat(user_name)"})
      EXPECT_EQ(sent.Holding(part), std::vector<std::string>{});
    EXPECT_EQ(sent.Holding(other_db), std::vector<std::string>{});
  }

  // A name in the option's language is built by the program, and every reader shows it.
  auto s = Login(a);
  s->Options().SaveOption("showingAccName", "concat(acc_account.Acc_Code, ' ', Acc_Name) as acnc");
  s->Options().LoadCompanyOptions(false);
  const std::set<std::string> spaced = AccountNames(a_db, "concat(Acc_Code,' ',Acc_Name)");
  const ShownNames shown = ReadAccountNames(*s, Ids(), spread);
  std::set<std::string> seen(shown.names.begin(), shown.names.end());
  for (const std::string& name : seen) EXPECT_TRUE(spaced.count(name)) << name;
  EXPECT_TRUE(seen.count("11 Cash"));
}

// The longest texts the save accepts build a name every reader holds: a long literal, and a
// voucher line's note, a TEXT column; the teacher ledger stages them in MEMORY tables.
TEST_F(StoredTextsTest, EveryReaderShowsTheLongestAccountNameTheSaveAccepts) {
  const int a = CopyOfMonth("a");
  const std::string a_db = DbOf(a);
  const int spread = SpreadAccount(*Login(a), Ids());
  ASSERT_GT(spread, 0);
  {  // a payment of Ali's that the representative collected, for the delegate collection
    auto s = Login(a);
    ReportDocuments docs(*s);
    docs.Voucher(MonthDay(3), {{.acc = Ids().aliAcc, .val = -30, .client_acc = Ids().aliCa, .del = Ids().rep},
                               {.acc = Ids().cash, .val = 30}});
  }
  const std::string frame = "concat(Acc_Name,'')";
  const std::string pad(2000 - frame.size(), 'x');
  const std::string longest = "concat(Acc_Name,'" + pad + "')";
  EXPECT_EQ(ErrCodeOf([&] { Login(a)->Options().SaveOption("showingAccName", longest + " "); }), 0);
  EXPECT_EQ(ErrCodeOf([&] { Login(a)->Options().SaveOption("showingAccName", "concat(Acc_Name,'" + pad + "x')"); }),
            1460);
  const std::set<std::string> cut = AccountNames(a_db, "left(concat(Acc_Name,'" + pad + "'),512)");
  const struct {
    std::string text;
    bool onlyCut;  // every name shown is the account's name and the literal, cut at 512
  } texts[] = {{longest, true}, {"ifnull(acc_moneymoves.MM_Note, Acc_Name) as acnc", false},
               {"concat_ws('" + std::string(700, 'y') + "', MM_Note, Acc_Code, Acc_Name)", false}};
  for (const auto& t : texts) {
    SCOPED_TRACE(t.text.substr(0, 60));
    Login(a)->Options().SaveOption("showingAccName", t.text);
    auto s = Login(a);
    ASSERT_EQ(s->Options().showingAccName, t.text);
    const ShownNames shown = ReadAccountNames(*s, Ids(), spread);
    for (const auto& [reader, count] : shown.byReader) EXPECT_GT(count, 0u) << reader;
    for (const std::string& name : shown.names) {
      EXPECT_LE(Utf8Length(name), 512u);
      if (t.onlyCut) EXPECT_TRUE(cut.count(name)) << name.substr(0, 40);
    }
  }
}

// ---- the previous year's database --------------------------------------------------------------

// What A reads of its previous year, reader by reader.
struct LastYearFigures {
  double cost = 0, price = 0, chart = 0, expenses = 0, clientSales = 0;
  int imported = 0;
  bool operator==(const LastYearFigures&) const = default;
};
void PrintTo(const LastYearFigures& f, std::ostream* os) {
  *os << "cost " << f.cost << " price " << f.price << " chart " << f.chart << " expenses " << f.expenses
      << " client " << f.clientSales
      << " imported " << f.imported;
}

// An item the month does not have, made through the item card; its id and unit.
std::pair<int, int> NewItem(Tu_session& s) {
  TDC_material m(s);
  m.Clear(false);
  m.Material_code = "D1";
  m.Material_aname = m.Material_ename = "Dates";
  m.Material_Class_ID = 1;
  m.Material_Class_List = {1};
  m.Cur_Id = 1;
  m.Funits.AddItem(0, "box", 1, 12, 0, 0, 0, 0, 0, 3, "", "", 0);
  EXPECT_TRUE(m.SaveData(MyInsert, true, false, ""));
  const int unit = static_cast<int>(
      s.Connection()
          .RunSelect("select Ut_Id from units where Ut_Mat_ID=" + std::to_string(m.Material_id), Variant(0))
          .ToInt64());
  return {m.Material_id, unit};
}

LastYearFigures ReadLastYear(Tu_session& s, const MonthIds& ids, std::pair<int, int> item, int bill) {
  LastYearFigures f;
  TDc_StorPricing pricing(s);
  f.cost = static_cast<double>(pricing.GetLAstCostBuyPRiceBeforeBill(item.first, 1, 0, 1, Today(), 1, 0, 0, 0, {},
                                                                     true, true));
  f.price = static_cast<double>(pricing.GetMatLastPrice(4, item.first, item.second, 1, 1, {}, TDateTime(), 0, 0, 0,
                                                        false, true, "", true, nullptr));
  auto chart = TDC_section::create_sec_by_func_id(s, 7);
  chart->set_user_func_params(R"({"cur":1,"ids":[]})");
  chart->Do_new_Report();
  for (chart->Tq->First(); !chart->Tq->Eof(); chart->Tq->Next())
    f.chart += chart->Tq->FieldByName("LastYear").AsFloat();
  auto expenses = TDC_section::create_sec_by_func_id(s, 8);
  expenses->set_user_func_params(R"({"cur":1,"ids":[]})");
  expenses->Do_new_Report();
  for (expenses->Tq->First(); !expenses->Tq->Eof(); expenses->Tq->Next())
    f.expenses += expenses->Tq->FieldByName("LastYear").AsFloat();
  TBC_Client client(s, ids.ali);
  f.clientSales = client.LastYearTotalSales(8, -1);
  f.imported = TBC_bill::ImportRefBillFromLastYear(s, bill, false);  // last: it writes into A
  return f;
}

// A user of both companies, with or without the right to the options window (privilege 70),
// saved through the user editor's save.
void SaveClerk(Tu_session& s, bool settings_right) {
  TEditedUser u(s, true);
  u.Name = "Clerk";
  u.Login_Name = "clerk";
  u.Password = u.ConfirmPassword = "pw-clerk";
  u.Permision = std::string(100, '0');
  if (settings_right) u.Permision[TDC_Options::kSettingsPrivilege - 1] = '1';
  ASSERT_TRUE(SaveData(u, MyInsert));
}

TEST_F(StoredTextsTest, LastYearIsReadOnlyFromTheCompanyAUserWithTheRightToBothLinked) {
  const int a = CopyOfMonth("a"), year = CopyOfMonth("year"), other = CopyOfMonth("other");
  const std::string a_db = DbOf(a), year_db = DbOf(year), other_db = DbOf(other);
  // A's file started 100 days ago. Last year's file and the other company each bought dates,
  // which A has not, sold two boxes to Ali and paid rent, a year before that: at 7 and 12 and
  // rent 40 last year, at 9 and 15 and rent 55 in the other company.
  const TDateTime then = Today().AddDays(-400);
  std::pair<int, int> item;
  int bill = 0;
  struct Books {
    int id;
    double cost, price, rent;
  };
  for (const Books& b : {Books{a, 0, 0, 0}, Books{year, 7, 12, 40}, Books{other, 9, 15, 55}}) {
    {
      auto s = Login(b.id);
      s->Options().SaveOption("MutilSellAccs", std::to_string(Ids().sales));
      s->Options().SaveOption("accSyear", SqlDateStr(Today().AddDays(b.id == a ? -100 : -465), false));
      const std::pair<int, int> made = NewItem(*s);
      EXPECT_TRUE(item.first == 0 || item == made);  // the same ids in the three
      item = made;
      SaveClerk(*s, b.id != other);
    }
    if (b.id == a) continue;
    auto s = Login(b.id);
    ReportDocuments docs(*s);
    const int type = docs.BillType(Ids().purchases, Ids().cash, [](TDC_bill_type& t) {
      t.BType_Name = "Purchase of dates";
      t.BType_iO = 1;
      t.BType_Has_Store = t.BType_autoeffectstor = true;
      t.Pr_Type = 1;
    });
    auto purchase = docs.Bill(type, then, {{item.first, item.second, 5, b.cost}});
    const int saved = ReportDocuments::Save(*purchase);
    EXPECT_TRUE(bill == 0 || bill == saved);  // the same number in both
    bill = saved;
    auto sale = docs.Bill(Ids().sale, then, {{item.first, item.second, 2, b.price}});
    sale->Setpay_type(false);
    sale->SetClient(Ids().ali, Ids().aliCa, false, true);
    ReportDocuments::Save(*sale);
    docs.Voucher(then, {{.acc = Ids().rent, .val = b.rent}, {.acc = Ids().cash, .val = -b.rent}});
  }
  const LastYearFigures none{};
  const auto clerk = [&](int id) {
    auto s = NewCompanySession();
    EXPECT_TRUE(s->ConnectToCompany(id));
    EXPECT_TRUE(s->authenticate("clerk", "pw-clerk", 0));
    return s;
  };
  const auto links = [&] { return Scalar(master_, "select count(*) from company_year_files"); };

  // Refused: the company itself, a database that is no company, and the other company, where
  // the clerk lacks the settings right (the message says so).
  for (const std::string& db : {a_db, std::string("mysql"), std::string("no_such_company")})
    EXPECT_EQ(ErrCodeOf([&] { clerk(a)->Options().SaveOption("LastYearFile", db); }), 1460) << db;
  const EAccountException refused = RefusalOf([&] { clerk(a)->Options().SaveOption("LastYearFile", other_db); });
  EXPECT_EQ(refused.ErrCode(), 1460);
  EXPECT_NE(std::string(refused.what()).find(TermText(10613)), std::string::npos) << refused.what();
  EXPECT_EQ(links(), "0");

  // The other company's database written into A's options by hand: not used, with a log line.
  RawSql(a_db).Exec("replace into a_options (OP_Var,OP_Value) values ('LastYearFile','" + other_db + "')");
  {
    StatementLog sent;
    LogLines log;
    auto s = Login(a);
    EXPECT_EQ(s->Options().LastYearFile, "");
    EXPECT_FALSE(log.lines.empty());
    EXPECT_EQ(ReadLastYear(*s, Ids(), item, bill), none);
    s->Options().LastYearFile = other_db;  // set past the loader: each reader asks the master
    EXPECT_EQ(ReadLastYear(*s, Ids(), item, bill), none);
    EXPECT_GE(log.lines.size(), 5u);
    // its name reaches the master's lookup as a value, never a statement as a database
    EXPECT_EQ(sent.Holding("`" + other_db + "`"), std::vector<std::string>{});
    EXPECT_EQ(sent.Holding(other_db + "."), std::vector<std::string>{});
  }

  // The clerk, with the settings right in both, links last year's company.
  clerk(a)->Options().SaveOption("LastYearFile", " " + year_db + " ");
  EXPECT_EQ(Scalar(master_, "select concat(cyf_database,'>',cyf_year_database) from company_year_files"),
            a_db + ">" + year_db);
  {
    auto s = Login(a);
    EXPECT_EQ(s->Options().LastYearFile, year_db);
    const LastYearFigures read = ReadLastYear(*s, Ids(), item, bill);
    EXPECT_DOUBLE_EQ(read.cost, 7);    // last year's purchase price, its only one
    EXPECT_DOUBLE_EQ(read.price, 7);   // the last price of a purchase (kind 4)
    EXPECT_DOUBLE_EQ(read.chart, 24);  // two boxes at 12
    EXPECT_DOUBLE_EQ(read.expenses, 40);
    EXPECT_DOUBLE_EQ(read.clientSales, 24);
    ASSERT_GT(read.imported, 0);
    EXPECT_EQ(Scalar(a_db, "select concat(Bill_Orgin,'/',Bill_OrginId) from bill where bill_id=" +
                               std::to_string(read.imported)),
              "13/" + std::to_string(bill));
    EXPECT_EQ(Scalar(a_db, "select round(sum(Amount)) from bill_detail where bill_id=" +
                               std::to_string(read.imported)),
              "5");
  }

  // A restore drops the link: a file that names the other company reads nothing of it, nor of
  // last year's company, until a user with the right to both saves the option again.
  RawSql(a_db).Exec("replace into a_options (OP_Var,OP_Value) values ('LastYearFile','" + other_db + "')");
  Restore(a, BackupOf(a));
  EXPECT_EQ(links(), "0");
  {
    StatementLog sent;
    auto s = Login(a);
    EXPECT_EQ(s->Options().LastYearFile, "");
    for (const std::string& named : {other_db, year_db}) {
      s->Options().LastYearFile = named;  // as if the loader had kept it
      EXPECT_EQ(ReadLastYear(*s, Ids(), item, bill), none) << named;
    }
    EXPECT_EQ(sent.Holding(other_db + "."), std::vector<std::string>{});
    EXPECT_EQ(sent.Holding("`" + year_db + "`."), std::vector<std::string>{});
  }

  // Linked again: a box a client returns, of an item A holds none of, costs last year's
  // purchase price. Deleting last year's company then drops the link.
  clerk(a)->Options().SaveOption("LastYearFile", year_db);
  EXPECT_EQ(links(), "1");
  {
    auto s = Login(a);
    ReportDocuments docs(*s);
    const int back = ReportDocuments::Save(*docs.Bill(Ids().saleReturn, Today(), {{item.first, item.second, 1, 12}}));
    EXPECT_EQ(Scalar(a_db, "select round(costbuyprice,2) from bill_detail where bill_id=" + std::to_string(back)),
              "7.00");
  }
  DC_company gone(session_->MConnection(), *session_);
  ASSERT_TRUE(gone.SetcompanyInfo(year));
  ASSERT_TRUE(gone.DeleteCompany(false));
  EXPECT_EQ(links(), "0");
}

}  // namespace
}  // namespace quenda::test
