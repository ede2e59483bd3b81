// Bill types: loading and its defaults, saving with its checks and numbering groups, the
// shared cache; payment conditions.
#include <gtest/gtest.h>

#include "bills/model/bill_type_cache.h"
#include "bills/model/payment_condition.h"
#include "bills/model/tests/bill_fixture.h"

namespace quenda::test {
namespace {

// Runs TDC_bill_type and TDC_PaymentCondition against a real database: rows are planted or altered
// with raw SQL, an object loads or saves, and the outcome is read back from the object or by
// query. The second argument of LoadBillType decides whether the stored type is kept as it is or
// shaped for use in a bill. Saving one type can also rewrite the rows of other types in its
// numbering group, so those rows are checked as well. The cached copy is shared between lookups,
// and the order of lookup, save and ClearBillTypeCache decides what a test sees.
class BillTypeTest : public BillDbTest {};

// A failed load still leaves a usable object filled with defaults, so only the return value and
// BType_ID 0 tell a caller that nothing was found.
TEST_F(BillTypeTest, MissingTypeLoadsTheTableDefaults) {
  TDC_bill_type t(*session);
  EXPECT_FALSE(t.LoadBillType(987654, false));
  EXPECT_EQ(t.BType_ID, 0);
  EXPECT_EQ(t.BType_FCol, -16777211);
  EXPECT_EQ(t.BType_SCol, 65535);
  EXPECT_EQ(t.bill_type_Consumedmatprindex, 1);
  EXPECT_EQ(t.BType_EmailReceivers, "client");
  EXPECT_TRUE(t.BType_Has_Bond);
  EXPECT_EQ(t.bill_accounts().Count(), 0);
}

TEST_F(BillTypeTest, StoredValuesLoadByTheirColumnRules) {
  const int id = MakeType();
  // A text column holding a lower-case letter, as an older database may have it.
  Exec("alter table bill_type modify IsCashBill varchar(1) not null default 'N'");
  // Each value probes one rule: a numeric flag is true for 1 but not for 2, a letter flag for 'Y'
  // but not for 'y', and a colour that is text or empty falls back to its default.
  Exec("update bill_type set BType_Has_Bond=2, BType_Has_Store=1, IsCashBill='y', effect_avg='Y', BType_FCol='red', "
       "BType_SCol='' where BType_ID=" + std::to_string(id));
  TDC_bill_type t(*session);
  t.LoadBillType(id, false);
  EXPECT_FALSE(t.BType_Has_Bond);
  EXPECT_TRUE(t.BType_Has_Store);
  EXPECT_FALSE(t.IsCashBill);
  EXPECT_TRUE(t.effect_avg);
  EXPECT_EQ(t.BType_FCol, -16777211);
  EXPECT_EQ(t.BType_SCol, 65535);
  // MySQL commits a table change at once, so no rollback would undo it and the column has to be
  // put back by hand.
  Exec("alter table bill_type modify IsCashBill set('Y','N') not null default 'N'");
}

TEST_F(BillTypeTest, ExchangeTypeTurnsOutgoingOnlyForABill) {
  const int id = MakeType([](TDC_bill_type& t) {
    t.BType_iO = 0;
    t.btype_usevat = true;
  });
  session->Options().EnableVat = false;
  TDC_bill_type for_bill(*session);
  for_bill.LoadBillType(id, true);
  // The stored 0 becomes -1 in a bill while ISXchange stays true, so BType_iO alone no longer
  // identifies an exchange type after this load. The VAT flag is also masked by the session
  // option.
  EXPECT_EQ(for_bill.BType_iO, -1);
  EXPECT_TRUE(for_bill.ISXchange());
  EXPECT_TRUE(for_bill.IsSell());
  EXPECT_FALSE(for_bill.btype_usevat);
  // Forces the next lookup to read the row. The cached copy keeps the stored 0 and the VAT flag,
  // even with EnableVat off.
  ClearBillTypeCache();
  std::shared_ptr<const TDC_bill_type> cached = GetCachedBillType(*session, id);
  EXPECT_EQ(cached->BType_iO, 0);
  EXPECT_FALSE(cached->IsSell());
  EXPECT_TRUE(cached->ISXchange());
  EXPECT_TRUE(cached->btype_usevat);
}

TEST_F(BillTypeTest, SavingRefusesBeforeWritingAnything) {
  const int before = static_cast<int>(Num("select count(*) from bill_type"));
  struct Case {
    std::function<void(TDC_bill_type&)> shape;
    int code;
  };
  // Blank receivers count as none, an e-mail needs a template, and a type may not name itself as
  // its stock reservation type. The first case sets a template so that only the receivers can
  // fail.
  const Case cases[] = {
      {[](TDC_bill_type& t) { t.BType_SendEmail = true, t.BType_EmailReceivers = "  ", t.BType_EmailTemplateId = 1; },
       12001},
      {[](TDC_bill_type& t) { t.BType_SendEmail = true, t.BType_EmailTemplateId = 0; }, 12002},
      {[](TDC_bill_type& t) { t.BType_ID = 77, t.btype_stockresbtypeid = 77; }, 12003},
  };
  for (const Case& c : cases) {
    TDC_bill_type t(*session);
    t.Clear();
    c.shape(t);
    EXPECT_EQ(ErrCodeOf([&] { t.SaveData(t.BType_ID ? Myedit : MyInsert); }), c.code);
  }
  EXPECT_EQ(Num("select count(*) from bill_type"), before);
}

// Flags that do not fit the type are corrected rather than refused: the save succeeds and stores
// N, and BType_exchange is switched off in the object too.
TEST_F(BillTypeTest, SavingCorrectsFlagsThatCannotApply) {
  TDC_bill_type t(*session);
  t.Clear();
  t.BType_iO = 1;
  t.BType_exchange = true;
  t.BType_RefAutoLink = true;
  ASSERT_TRUE(t.SaveData(MyInsert));
  EXPECT_FALSE(t.BType_exchange);
  const std::string where = " from bill_type where BType_ID=" + std::to_string(t.BType_ID);
  EXPECT_EQ(Text("select BType_exchange" + where), "N");
  EXPECT_EQ(Text("select BType_RefAutoLink" + where), "N");
}

TEST_F(BillTypeTest, NumberingGroupsStayConsistent) {
  // Types 3, 5 and 9 of the example, as 3003, 3005 and 3009.
  Exec("insert into bill_type (BType_ID, BType_Name, btype_billnumberingtype, BType_startbillid) values "
       "(3003,'three','\"3003\",\"3009\"',100),(3005,'five','',500),(3009,'nine','\"3003\",\"3009\"',100)");
  auto group_of = [&](int id) {
    return Text("select btype_billnumberingtype from bill_type where BType_ID=" + std::to_string(id));
  };
  TDC_bill_type five(*session);
  five.LoadBillType(3005, false);
  // Only the partner is named; the save adds the type's own id. 3003 leaves its pair with 3009,
  // and since a group of one is not kept, 3009's list is emptied.
  five.btype_billnumberingtype = "\"3003\"";
  five.SaveData(Myedit);
  EXPECT_EQ(group_of(3009), "");
  EXPECT_EQ(group_of(3003), "\"3003\",\"3005\"");
  EXPECT_EQ(group_of(3005), "\"3003\",\"3005\"");
  // The saved type's start number wins for the group, so 3003 goes from 100 to 500.
  EXPECT_EQ(Num("select BType_startbillid from bill_type where BType_ID=3003"), 500);
  EXPECT_TRUE(five.CheckTypeInNumList(3003));

  // Leaving a pair dissolves it: 3003 would remain alone, so its list is cleared as well.
  five.btype_billnumberingtype.clear();
  five.SaveData(Myedit);
  EXPECT_EQ(group_of(3003), "");
  EXPECT_EQ(group_of(3005), "");

  TDC_bill_type other(*session);
  // Ids are matched whole: 1 must not be found inside 11 or 12.
  other.btype_billnumberingtype = "\"11\",\"12\"";
  EXPECT_FALSE(other.CheckTypeInNumList(1));
}

// The type row, the group it joins and the user's right to it are written whole or not at all.
TEST_F(BillTypeTest, AFailedRightLeavesNoTypeAndTheGroupsAsTheyWere) {
  Exec("insert into bill_type (BType_ID, BType_Name, btype_billnumberingtype, BType_startbillid) values "
       "(3103,'three','\"3103\",\"3109\"',100),(3109,'nine','\"3103\",\"3109\"',100)");
  Exec("DELIMITER $$\ncreate trigger permission_details_fail before insert on permission_details for each row "
       "begin signal sqlstate '45000' set message_text = 'no right'; end $$\nDELIMITER ;");
  const double before = Num("select count(*) from bill_type");
  TDC_bill_type t(*session);
  t.Clear();
  t.BType_Name = "joins three";
  t.btype_billnumberingtype = "\"3103\"";
  EXPECT_ANY_THROW(t.SaveData(MyInsert));
  // The expectation above does not end the test when it fails, so this drop is still reached and
  // the trigger cannot break later saves.
  Exec("drop trigger permission_details_fail");
  EXPECT_EQ(Num("select count(*) from bill_type"), before);
  EXPECT_EQ(Text("select group_concat(btype_billnumberingtype separator '|') from bill_type where BType_ID in "
                 "(3103,3109)"),
            "\"3103\",\"3109\"|\"3103\",\"3109\"");
  // The object goes back to its state before the save. With the id still 0, the retry is a true
  // insert and not an edit of a row that was rolled back.
  EXPECT_EQ(t.BType_ID, 0);
  EXPECT_EQ(t.btype_billnumberingtype, "\"3103\"");
  ASSERT_TRUE(t.SaveData(MyInsert));  // the same object saves once the cause is gone
  EXPECT_EQ(Text("select btype_billnumberingtype from bill_type where BType_ID=3103"),
            "\"3103\",\"" + std::to_string(t.BType_ID) + "\"");
}

TEST_F(BillTypeTest, ASaveEmptiesTheCache) {
  const int id = MakeType();
  // This lookup fills the cache; without it the later one would read the new name from the table
  // even if the save emptied nothing.
  EXPECT_EQ(GetCachedBillType(*session, id)->BType_Name, "type");
  TDC_bill_type t(*session);
  t.LoadBillType(id, false);
  t.BType_Name = "renamed";
  t.SaveData(Myedit);
  EXPECT_EQ(GetCachedBillType(*session, id)->BType_Name, "renamed");
  EXPECT_EQ(GetCachedBillType(*session, 0), nullptr);
}

TEST_F(BillTypeTest, TheTypesAccountsLoadInIdOrder) {
  const int id = MakeType();
  Exec("insert into bill_account (acc_id, bill_type_id, acc_effectcost) values (15," + std::to_string(id) +
       ",'N'),(13," + std::to_string(id) + ",'Y')");
  TDC_bill_type t(*session);
  t.LoadBillType(id, false);
  ASSERT_EQ(t.bill_accounts().Count(), 2);
  // Account 15 was inserted first and comes first, so the order follows the rows' own ids and not
  // acc_id.
  EXPECT_EQ(t.bill_accounts()[0].acc_id, 15);
  EXPECT_FALSE(t.bill_accounts()[0].acc_effectcost);
  EXPECT_TRUE(t.bill_accounts()[1].acc_effectcost);
}

class PaymentConditionTest : public BillDbTest {};

TEST_F(PaymentConditionTest, SettingKeepsTermsOnlyForCountedConditionsOfKindTwo) {
  TDC_PaymentCondition pc(*session);
  pc.Clear();
  pc.MaturityDate = TDateTime(45000);
  pc.SetPaymentConditionVal(2, 30, 0, "10", "5", "0", false, 20);
  EXPECT_EQ(pc.pc_count, 30);
  EXPECT_EQ(pc.pc_disper, "5");
  EXPECT_EQ(pc.MaturityDate, TDateTime(45000));  // until the bill recomputes it
  EXPECT_FALSE(pc.pc_AllowPaperNote);
  EXPECT_EQ(pc.Pc_PaperNoteDayslimit, 20);

  // Kind 1 drops the count, date type, day count and maturity date even though values are passed,
  // but still takes the paper note flag and day limit.
  pc.SetPaymentConditionVal(1, 30, 1, "10", "5", "0", true, 7);
  EXPECT_EQ(pc.pc_type, 1);
  EXPECT_EQ(pc.pc_count, 0);
  EXPECT_EQ(pc.pc_datetype, 0);
  EXPECT_EQ(pc.pc_daycount, "");
  EXPECT_EQ(pc.MaturityDate, TDateTime());
  EXPECT_EQ(pc.Pc_PaperNoteDayslimit, 7);

  TDC_PaymentCondition copy(*session);
  copy.Clear();
  copy.pc_AllowPaperNote = false;
  // The source allows paper notes, yet the copy keeps its own false: the assignment leaves that
  // flag alone.
  copy.Assgin(pc);
  EXPECT_EQ(copy.pc_type, 1);
  EXPECT_FALSE(copy.pc_AllowPaperNote);
}

TEST_F(PaymentConditionTest, LoadingAndRenumbering) {
  Exec("insert into payment_conditions (pc_id, pc_Orgin, pc_Orginid, pc_type, pc_count) values "
       "(7,3,0,2,5),(3,3,0,2,5),(12,3,0,2,5),(20,2,88,2,15)");
  TDC_PaymentCondition pc(*session);
  pc.LoadPaymentCondition(2, 88);
  EXPECT_EQ(pc.pc_count, 15);
  // The object still holds the condition of 88; a missing one must reset it, or the old terms
  // would pass for those of 89.
  pc.LoadPaymentCondition(2, 89);
  EXPECT_EQ(pc.pc_type, 0);
  EXPECT_TRUE(pc.pc_AllowPaperNote);

  // Rows of origin 3 are numbered by pc_id, not by insertion: 3, 7 and 12 get 1, 2 and 3.
  TDC_PaymentCondition::ResortPaymentCondition(*session);
  EXPECT_EQ(Text("select group_concat(pc_Orginid order by pc_id) from payment_conditions where pc_Orgin=3"), "1,2,3");
  EXPECT_EQ(Num("select pc_Orginid from payment_conditions where pc_id=7"), 2);
}

}  // namespace
}  // namespace quenda::test
