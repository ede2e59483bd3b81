/*
 * Checks the data that printed reports draw on, from the session's variables and the providers'
 * element lists to the SQL for an element and the value it finally yields. The suite builds one
 * company database from kRows and then saves vouchers and bills on top, since those refer to the
 * accounts and stores in the rows. Each test opens its own session on that database and changes
 * only the session's fields, so the expected figures hold in whatever order the tests run.
 */
#include "reports/printing/report_data.h"

#include <gtest/gtest.h>

#include "core/json/data_providers.h"
#include "core/json/rep_variables.h"
#include "core/types/term_text.h"
#include "helpers/functions/functions.h"
#include "reports/framework/tests/report_documents.h"
#include "reports/printing/tests/printing_fixture.h"
#include "session/base/options.h"

namespace quenda {
namespace {

// The rows form one chain that the lookups follow: client 5 has account 2, whose father is account
// 1 and whose final account is 8. The tables are emptied first so that rows of a new company
// cannot clash with these ids. The doubled quote in the client's name is SQL for a single one.
const char kRows[] = R"(
delete from acc_account;
insert into acc_account (Acc_Id,Acc_Code,Acc_Name,Acc_ename,Acc_FatherAcc,Acc_FinalAcc,acc_domain,Acc_Sons,Acc_Type,Cur_id,per_level,acc_uuid) values
 (1,'1','Assets','Assets E',0,0,'1',1,0,1,0,uuid()),
 (2,'11','Cash','',1,8,'1.2',0,0,1,0,uuid()),
 (3,'2','Capital','',0,8,'3',0,0,1,0,uuid()),
 (8,'9','Final','Final E',0,0,'8',0,1,1,0,uuid());
delete from client; delete from cust_group;
insert into cust_group (ID,Group_Name) values (4,'Retail');
insert into client (Client_ID,Client_Name,Client_Acc_ID,ID_GROUP,Client_Mobile,client_uuid) values
 (5,'O''Neil',2,4,'0555',uuid());
delete from material; delete from units; delete from storage; delete from material_class;
insert into material_class (Material_Class_ID,Material_Class_Name,per_level,material_class_uuid) values
 (1,'goods',0,uuid());
insert into storage (Storage_ID,Storage_Name,Storage_father_ID,per_level,storage_uuid) values
 (1,'Main',0,0,uuid()), (2,'Shelf',0,0,uuid());
)";

// Rice "R1" in kg (sold at 3, bought at 2) and bags of 10 kg (30 and 20). Cash takes 150 from
// the capital and gives 50 back; 40 kg of rice come into Main and 6 bags (60 kg) into Shelf.
void SaveDocuments(Tu_session& s) {
  const int rice = test::SaveItem(s, "R1", "Rice", 1,
                                  {{.name = "kg", .sell = 3, .buy = 2, .def = 1},
                                   {.name = "bag", .equal = 10, .sell = 30, .buy = 20, .def = 2}});
  test::ReportDocuments docs(s);
  // The lines of a voucher add up to zero. For account 2 the two vouchers give 150 - 50 = 100, the
  // balance expected further down.
  docs.Voucher(TDateTime::FromDate(2026, 1, 5), {{.acc = 2, .val = 150}, {.acc = 3, .val = -150}});
  docs.Voucher(TDateTime::FromDate(2026, 1, 6), {{.acc = 2, .val = -50}, {.acc = 3, .val = 50}});
  const int purchase = test::StockBillType(docs, "Purchase", 1);
  const TDateTime day = TDateTime::FromDate(2026, 1, 7);
  // The last argument is the store. 40 kg in store 1 and 6 bags of 10 kg in store 2 make 100 kg,
  // or 10 bags.
  test::ReportDocuments::Save(*docs.Bill(purchase, day, {{rice, test::UnitOf(s, rice, 1), 40, 2}}, 1));
  test::ReportDocuments::Save(*docs.Bill(purchase, day, {{rice, test::UnitOf(s, rice, 2), 6, 20}}, 2));
}

class ReportDataTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The parts are registered before the first session opens, which happens in this same function
    // to save the documents.
    test::RegisterPrintingSessionParts();
    test::RegisterDocumentParts();
    db_ = test::CreateCompanyDbWith(kRows);
    SaveDocuments(*test::ReportSession(db_));
  }
  // A new session per test keeps a permission or a name set in one test out of the next.
  void SetUp() override { session_ = test::ReportSession(db_); }

  // The element's value as the data handler answers it.
  std::string Data(const char* provider, const std::string& element, const std::vector<std::string>& values) {
    // The providers are created on the first call and kept, so later calls in the same test use
    // the same ones even after the session's options change.
    if (!providers_) providers_ = CreateProviders(*session_);
    Variant v = providers_->FAccDataProviders->ByName(provider)->GetElementData(element, values);
    return v.ToString();
  }

  static inline std::string db_;
  std::unique_ptr<Tu_session> session_;
  // Declared after session_ and therefore destroyed before the session it was created from.
  std::unique_ptr<TReportDataProviders> providers_;
};

std::vector<std::string> Names(const TMarluxRepVariable& group) {
  std::vector<std::string> names;
  // Takes the direct children only, in their order; variables inside a nested group do not appear.
  for (const auto& v : group.Vars) names.push_back(v->Name);
  return names;
}

TEST_F(ReportDataTest, VariablesHoldTheSessionGroupsAndTheBranchOnlyWithBranches) {
  session_->company()->Comp_Name = "Acme";
  session_->user().Name = "Sara";
  for (int branches : {0, 2}) {
    SCOPED_TRACE(branches);
    session_->Branch()->br_count = branches;
    session_->Branch()->br_name = "North";
    TMarluxRepVariables v;
    BuildRepVariables(*session_, v);
    std::vector<std::string> groups{"File", "Pc", "FirmaINfo", "UserINfo"};
    // Position 3 puts the branch between FirmaINfo and UserINfo, so the user's group stays last
    // and remains the current parent in both rounds.
    if (branches) groups.insert(groups.begin() + 3, "Branch");
    EXPECT_EQ(Names(v.Root()), groups);
    ASSERT_NE(v.CurrentParent(), nullptr);
    EXPECT_EQ(v.CurrentParent()->Name, "UserINfo");
    EXPECT_EQ(Names(*v.CurrentParent()),
              (std::vector<std::string>{"UserName", "UserType", "UserPhone", "UserMobile", "UserAddress"}));
    EXPECT_EQ(v.Find("FirmaName")->Val.ToString(), "Acme");
    EXPECT_EQ(v.Find("FirmaName")->Caption, TermText(629));
    EXPECT_EQ(v.Find("FirmaINfo")->Vars.size(), 14u);
    EXPECT_EQ(v.Find("UserName")->Val.ToString(), "Sara");
    // The dash stands for a variable that does not exist, which an empty name could not be told
    // from.
    EXPECT_EQ(v.Find("BranchName") ? v.Find("BranchName")->Val.ToString() : "-", branches ? "North" : "-");
  }
}

TEST_F(ReportDataTest, ProvidersListTheirElementsWithUnitSuffixesAndKeyTitles) {
  auto p = CreateProviders(*session_);
  const TMarluxDataProviders& list = *p->FAccDataProviders;
  // The order matters as well as the names, because the checks below fetch providers by index.
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list.Get(0)->Name(), "acc_account");
  EXPECT_EQ(list.Get(1)->Name(), "material");
  EXPECT_EQ(list.Get(2)->Name(), "client");
  EXPECT_EQ(list.Get(3)->Name(), "delegate");
  EXPECT_EQ(list.Get(0)->ElementByName("Acc_FatherCode")->Title, TermText(4274) + " " + TermText(74));
  const TMarluxDataProvider& mat = *list.Get(1);
  // The first unit's elements have no suffix, their captions end in a blank.
  ASSERT_NE(mat.ElementByName("Ut_Sell_Price"), nullptr);
  EXPECT_EQ(mat.ElementByName("Ut_Sell_Price")->Title, TermText(3260) + " ");
  EXPECT_EQ(mat.ElementByName("Ut_Sell_Price2")->Title, TermText(3260) + " 2");
  EXPECT_EQ(mat.ElementByName("Ut_Sell_Price3"), nullptr);
  // The titles match the positions of the key values: item and unit for most unit elements, with
  // the store as a third for the balance.
  EXPECT_EQ(mat.ElementByName("Ut_Name2")->ValuesTitles, (std::vector<std::string>{TermText(592), TermText(501)}));
  EXPECT_EQ(mat.ElementByName("Ut_Balance")->ValuesTitles.size(), 3u);
  EXPECT_EQ(mat.Elements().back().Name, "Ut_Balance");
}

TEST_F(ReportDataTest, ElementSqlFollowsTheKeyColumnAndCastsWhereTheValueMeetsAColumn) {
  Tu_session& s = *session_;
  struct Case {
    std::string sql, expected;
  };
  // The condition that picks the second unit comes from the shared helper, so the expected text
  // follows it if its wording changes.
  const std::string unit2 = TDc_Functions::Get_SQl_SpecialUnitOrder(nullptr, 2, "units");
  // Accounts and materials are looked up by code, clients and delegates by name. A key in square
  // brackets stands as it is, while other keys are wrapped in a cast. These functions put a key
  // into the text without quoting it, which is why 11 appears bare; the data handlers do the
  // quoting. A quoted empty unit counts as no unit, so the suffix 2 decides. CustomField_2 keeps
  // its number, as that is part of the column's name.
  for (const Case& c : {
           Case{AccountElementSQL(s, "acc_account", "Acc_Name", {"11"}),
                "select Acc_Name from acc_account where Acc_Code=cast(11 as char) limit 1"},
           Case{AccountElementSQL(s, "acc_account", "Acc_FatherCode", {"11"}),
                "select acc1.acc_code from acc_account inner join acc_account acc1 on "
                "(acc1.acc_id=acc_account.Acc_FatherAcc) where acc_account.Acc_Code=cast(11 as char) limit 1"},
           Case{ClientElementSQL(s, "client", "Client_Mobile", {"[Name]"}),
                "select Client_Mobile from client where Client_Name=[Name] limit 1"},
           Case{ClientElementSQL(s, "client", "Group_Name", {"x"}),
                "select Group_Name from cust_group  inner join client on client.ID_GROUP=cust_group.ID where "
                "Client_Name=cast(x as char) limit 1"},
           Case{DelegateElementSQL(s, "delegate", "Group_Name", {"x"}),
                "select Group_Name from del_group  inner join delegate on delegate.del_group_id=del_group.ID where "
                "del_Name=cast(x as char) limit 1"},
           Case{MaterialElementSQL(s, "material", "Ut_Name2", {"k", "''"}),
                "select Ut_Name from units   inner join material on material.Material_id=units.Ut_Mat_ID where " +
                    unit2 + " and Material_code=cast(k as char) limit 1"},
           Case{MaterialElementSQL(s, "material", "CustomField_2", {"k"}),
                "select CustomField_2 from material where Material_code=cast(k as char) limit 1"},
           // Nothing to look up, or an element name that is no plain name.
           Case{AccountElementSQL(s, "acc_account", "Acc_Name", {}), ""},
           Case{AccountElementSQL(s, "acc_account", "Acc_Name", {"  "}), ""},
           Case{ClientElementSQL(s, "client", "Client_Mobile from client; drop table x; --", {"a"}), ""},
           // Balances while the user may not see them.
           Case{AccountElementSQL(s, "acc_account", "Acc_Balance", {"11"}), ""},
           Case{AccountElementSQL(s, "acc_account", "acc_daenBal", {"11"}), ""},
           Case{ClientElementSQL(s, "client", "Client_AccBalance", {"a"}), ""},
       }) {
    EXPECT_EQ(c.sql, c.expected);
  }
  // A third value limits the balance to one store and brings in the join on storage.
  const std::string store = MaterialElementSQL(s, "material", "Ut_Balance", {"k", "", "Main"});
  EXPECT_NE(store.find("left outer join storage on mat_balancing.storage_id=storage.Storage_ID"), std::string::npos);
  EXPECT_NE(store.find("and Storage_Name= cast(Main as char) limit 1"), std::string::npos);
  // With two values the join must be absent, so the balance covers the stores together.
  EXPECT_EQ(MaterialElementSQL(s, "material", "Ut_Balance", {"k", ""}).find("storage.Storage_ID"), std::string::npos);
}

TEST_F(ReportDataTest, DataHandlersQuoteTheKeysAndAnswerTheFirstValue) {
  struct Case {
    const char* provider;
    std::string element;
    std::vector<std::string> values;
    std::string expected;
  };
  for (const Case& c : {
           // Acc_FatherAcc and Acc_FinalAcc answer with the other account's name, not its id:
           // account 11 gives "Assets" and not 1. For a material, a unit given by name wins over
           // the suffix, so Ut_Sell_Price2 with "kg" is 3 and not 30. The balance of 100 kg
           // becomes 10 when asked in bags and 60 for Shelf alone, and an empty item code gives an
           // empty text even with a store named. A key with quotes in it is matched as plain text
           // and finds no account.
           Case{kAccountProvider, "Acc_Name", {"11"}, "Cash"},
           Case{kAccountProvider, "Acc_FatherAcc", {"11"}, "Assets"},
           Case{kAccountProvider, "Acc_FatherCode", {"11"}, "1"},
           Case{kAccountProvider, "Acc_FinalAcc", {"11"}, "Final"},
           Case{kAccountProvider, "Acc_Name", {"nothing"}, ""},
           Case{kAccountProvider, "Acc_Name", {"' or '1'='1"}, ""},
           Case{kClientProvider, "Client_Mobile", {"O'Neil"}, "0555"},
           Case{kClientProvider, "Group_Name", {"O'Neil"}, "Retail"},
           Case{kClientProvider, "Client_AccCode", {"O'Neil"}, "11"},
           Case{kMaterialProvider, "Material_aname", {"R1"}, "Rice"},
           Case{kMaterialProvider, "Ut_Sell_Price", {"R1"}, "3"},
           Case{kMaterialProvider, "Ut_Sell_Price2", {"R1"}, "30"},
           Case{kMaterialProvider, "Ut_Sell_Price2", {"R1", "kg"}, "3"},
           Case{kMaterialProvider, "Ut_Name2", {"R1"}, "bag"},
           Case{kMaterialProvider, "Ut_Balance", {"R1"}, "100"},
           Case{kMaterialProvider, "Ut_Balance", {"R1", "bag"}, "10"},
           Case{kMaterialProvider, "Ut_Balance", {"R1", "", "Shelf"}, "60"},
           Case{kMaterialProvider, "Ut_Balance", {"", "", "Shelf"}, ""},
       }) {
    SCOPED_TRACE(c.element + " " + (c.values.empty() ? "" : c.values[0]));
    EXPECT_EQ(Data(c.provider, c.element, c.values), c.expected);
  }
}

TEST_F(ReportDataTest, BalancesShowOnlyWhileTheUserMaySeeThem) {
  // A new session has the permission off, and the answer is then an empty text, not a zero.
  EXPECT_EQ(Data(kAccountProvider, "Acc_Balance", {"11"}), "");
  EXPECT_EQ(Data(kClientProvider, "Client_AccBalance", {"O'Neil"}), "");
  // The providers already exist at this point, so the permission must be looked at for each
  // request and not once when they are created.
  session_->Options().Permission_ShowAccBalance = true;
  EXPECT_EQ(Data(kAccountProvider, "Acc_Balance", {"11"}), "100");
  // Only the incoming 150 counts here, without the 50 that went out.
  EXPECT_EQ(Data(kAccountProvider, "acc_madeanBal", {"11"}), "150");
  // The client's account is the cash account, so its balance is the same 100.
  EXPECT_EQ(Data(kClientProvider, "Client_AccBalance", {"O'Neil"}), "100");
}

}  // namespace
}  // namespace quenda
