/*
 * Loads client accounts and special prices from a few known rows and compares the resulting lists
 * with the expected ids. SetUp empties and refills both tables before each test, so the ids in the
 * checks hold only for those rows. The Ids helpers turn a list into text such as "11,13,", so one
 * comparison covers members, order and count. Both lists append on Load, so a caller who wants a
 * fresh list has to call Clear first or use a new one. The last test needs no rows and checks new
 * records and their JSON text.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>

#include "core/json/quenda_rtti.h"
#include "masterdata/client_accounts/client_accounts.h"
#include "masterdata/client_accounts/client_special_prices.h"
#include "masterdata/tests/currency_fixture.h"

namespace quenda::test {
namespace {

class ClientAccountsTest : public MasterDataDbTest {
 protected:
  void SetUp() override {
    MasterDataDbTest::SetUp();
    Exec("delete from client_accs;"
         "insert into client_accs (Client_accId, Client_Id, Acc_Id, Client_acc_Type, IsSuplier, client_accs_uuid) "
         "values (11, 1, 101, 'customer', 'N', 'u-11'), (12, 2, 102, 'supplier', 'Y', 'u-12'), "
         "(13, 1, 103, 'supplier', 'Y', 'u-13');"
         "delete from clientspecialpr;"
         "insert into clientspecialpr (cps_id, cps_matid, cps_utid, cps_clientid, cps_groupid, cps_price) values "
         "(1, 50, 5, 7, 0, 12.3456), (2, 50, 5, 0, 3, 11), (3, 51, 6, 7, 3, 9.5), (4, 52, 7, 8, 3, 8);");
  }
};

std::string Ids(const TDC_Manipulate_List& list) {
  std::string ids;
  for (const auto& m : list) ids += std::to_string(m->id) + ",";
  return ids;
}

std::string Ids(const TDC_ClientSpecialPrice_List& list) {
  std::string ids;
  for (const auto& p : list) ids += std::to_string(p->id) + ",";
  return ids;
}

TEST_F(ClientAccountsTest, AccountsOfOneClientOrOfAllAppendToTheList) {
  TDC_Manipulate_List list(*session);
  list.Load(1);
  // Client 1 has a customer account, 11, and a supplier account, 13; row 12 belongs to client 2.
  ASSERT_EQ(Ids(list), "11,13,");
  const TDC_Manipulate& supplier = list[1];
  EXPECT_EQ(supplier.client_id, 1);
  EXPECT_EQ(supplier.acc_id, 103);
  EXPECT_EQ(supplier.Manipulate_Name, "supplier");
  EXPECT_TRUE(supplier.IsSuplier);
  EXPECT_FALSE(list[0].IsSuplier);
  EXPECT_EQ(supplier.client_accs_uuid, "u-13");

  list.Load(0);  // every client, after what was there
  EXPECT_EQ(Ids(list), "11,13,11,12,13,");
  list.Clear();
  EXPECT_EQ(list.Count(), 0u);
}

TEST_F(ClientAccountsTest, SpecialPricesByClientGroupOrBoth) {
  const struct {
    int client, group;
    const char* ids;
  } cases[] = {{7, 0, "1,3,"}, {0, 3, "2,3,4,"}, {7, 3, "3,"}, {0, 0, "1,2,3,4,"}, {9, 0, ""}};
  for (const auto& k : cases) {
    TDC_ClientSpecialPrice_List list(*session);
    list.Load(k.client, k.group);
    EXPECT_EQ(Ids(list), k.ids) << k.client << "/" << k.group;
  }
  TDC_ClientSpecialPrice_List list(*session);
  list.Load(7, 0);
  list.Load(7, 0);
  ASSERT_EQ(Ids(list), "1,3,1,3,");
  const TDC_ClientSpecialPrice& p = list[0];
  EXPECT_EQ(p.mat_id, 50);
  EXPECT_EQ(p.unit_id, 5);
  EXPECT_EQ(p.client_id, 7);
  EXPECT_EQ(p.group_id, 0);
  // All four decimals of the stored price must survive the load.
  EXPECT_DOUBLE_EQ(p.price, 12.3456);
}

TEST_F(ClientAccountsTest, NewRecordsAndTheirJson) {
  TDC_Manipulate a(*session), b(*session);
  EXPECT_FALSE(a.client_accs_uuid.empty());
  // The uuid is drawn when the record is constructed, before any save, and each record gets its
  // own.
  EXPECT_NE(a.client_accs_uuid, b.client_accs_uuid);
  a.id = 5, a.acc_id = 9, a.Manipulate_Name = "x", a.IsSuplier = true;

  const TQuendaRtti ctx(session.get());
  // Compared as text, so the order of the members is checked as well as their values.
  EXPECT_EQ(boost::json::serialize(a.ToJson(ctx)),
            R"({"id":5,"client_id":0,"acc_id":9,"Manipulate_Name":"x","IsSuplier":true,"client_accs_uuid":")" +
                a.client_accs_uuid + R"("})");
  TDC_ClientSpecialPrice p(*session);
  p.price = 2.5;
  // Boost.JSON writes a double in exponent form, so 2.5 comes out as 2.5E0.
  EXPECT_EQ(boost::json::serialize(p.ToJson(ctx)),
            R"({"id":0,"mat_id":0,"unit_id":0,"client_id":0,"group_id":0,"price":2.5E0})");
}

}  // namespace
}  // namespace quenda::test
