// Tax definitions: the branch filter, repeated loads, the stored rounding switch, and the
// list the session options load at login.
#include <boost/json.hpp>

#include "helpers/branch/branch.h"
#include "masterdata/taxes/taxes.h"
#include "masterdata/tests/custom_fields_fixture.h"
#include "session/base/options.h"
#include "admin/users/operation_catalogue.h"

namespace quenda::test {
namespace {

class TaxesTest : public CustomFieldsDbTest {
 protected:
  // This static method hides the base one of the same name, so the base setup has to be called
  // explicitly.
  static void SetUpTestSuite() {
    CustomFieldsDbTest::SetUpTestSuite();
    RegisterTaxesSessionPart();
  }
  void SetUp() override {
    CustomFieldsDbTest::SetUp();
    Exec("delete from taxes");
    // Branch 0 counts for every branch, 2 and 3 for one only. The rounding switch is stored as
    // 'Y', 'N', empty and null, of which only 'Y' reads as true.
    Exec("insert into taxes (tax_id, tax_name, tax_accid, tax_percent, tax_round, tax_roundtype, tax_roundto, tax_brid) values "
         "(1, 'vat', 40, 15, 'Y', 2, 0.05, 0), (2, 'city', 41, 2.5, 'N', 0, 0, 2),"
         "(3, 'other branch', 42, 1, '', 0, 0, 3), (4, 'no round', 43, 1, null, 0, 0, 0)");
    session->Branch()->br_id = 2;
    session->Branch()->br_subbr = "(2)";
  }
  std::string Names(const TTaxes& t) {
    std::string s;
    for (int i = 0; i < t.Count(); ++i) s += (s.empty() ? "" : ",") + t[i].tax_name;
    return s;
  }
};

TEST_F(TaxesTest, LoadsTheTaxesOfTheBranchAndOfEveryBranchOnce) {
  TTaxes taxes(*session);
  taxes.Load();
  // The second load must replace the list and not add to it; otherwise six names would come back
  // instead of three.
  taxes.Load();
  EXPECT_EQ(Names(taxes), "vat,city,no round");
  const TTax& vat = taxes[0];
  EXPECT_EQ(vat.tax_id, 1);
  EXPECT_EQ(vat.tax_accid, 40);
  EXPECT_EQ(vat.tax_percent, 15);
  EXPECT_TRUE(vat.tax_round);
  EXPECT_EQ(vat.tax_roundtype, 2);
  EXPECT_EQ(vat.tax_roundto, 0.05);
  EXPECT_FALSE(taxes[1].tax_round);
  EXPECT_FALSE(taxes[2].tax_round);  // null

  const boost::json::object j = vat.ToJson();
  // Doubles are serialized in exponent form, so 15 appears as 1.5E1 and 0.05 as 5E-2, while the
  // integer fields stay plain.
  EXPECT_EQ(boost::json::serialize(j),
            R"({"tax_id":1,"tax_name":"vat","tax_accid":40,"tax_percent":1.5E1,"tax_round":true,)"
            R"("tax_roundtype":2,"tax_roundto":5E-2})");
  TTax copy = vat;
  copy.clear();
  EXPECT_EQ(copy.tax_name, "");
  EXPECT_EQ(copy.tax_percent, 0);

  // The branch id and its list in SQL form change together. Tax 3 comes in, tax 2 goes, and the
  // two of branch 0 stay.
  session->Branch()->br_id = 3;
  session->Branch()->br_subbr = "(3)";
  taxes.Load();
  EXPECT_EQ(Names(taxes), "vat,other branch,no round");
  EXPECT_FALSE(taxes[1].tax_round);  // empty
}

TEST_F(TaxesTest, TheSessionOptionsLoadTheListAtLogin) {
  // A session of its own, so that the branch 2 which SetUp puts into the fixture's session does
  // not filter this load.
  auto s = NewSuiteSession();
  ASSERT_TRUE(s->OpenCompanyConnection());
  ASSERT_NE(s->Options().Taxes(), nullptr);
  EXPECT_EQ(s->Options().Taxes()->Count(), 0);
  s->Options().LoadTaxes();
  EXPECT_EQ(s->Options().Taxes()->Count(), 4);  // no branch chosen: no branch condition
}

}  // namespace
}  // namespace quenda::test
