// The bill header: what a new bill starts with, the disable stacks, events and their gates,
// checked setters and permissions, the accounts a store brings.
#include <gtest/gtest.h>

#include <stdexcept>

#include "bills/model/other_accounts.h"
#include "masterdata/custom_fields/custom_field_definition.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "bills/model/tests/bill_fixture.h"

namespace quenda::test {
namespace {

class BillHeaderTest : public BillDbTest {};

TEST_F(BillHeaderTest, ANewBillWithoutTypeDefaults) {
  const int type = MakeType([](TDC_bill_type& t) {
    t.IsCashBill = false;
    t.BType_Def_Store = 2;
    t.Bill_Del_Acc = 0;
    t.DefBillPerlevel = 2;
  });
  auto plain = NewBill(type, false);
  EXPECT_FALSE(plain->bill_uuid.empty());
  EXPECT_NE(plain->bill_cdatetime.Value(), 0);
  EXPECT_EQ(plain->User_ID, 1);
  EXPECT_EQ(plain->cur_id(), 1);
  EXPECT_DOUBLE_EQ(plain->Cur_Equal(), 1);
  EXPECT_EQ(plain->bill_tid(), 0);
  EXPECT_EQ(plain->BillMode(), MyInsert);
  // The type's defaults are those of SetBillDefaults, which every clear runs.
  EXPECT_FALSE(plain->pay_type());
  EXPECT_EQ(plain->StorId(), 2);
  EXPECT_EQ(plain->per_level(), 2);
  auto other = NewBill(type, false);
  EXPECT_NE(plain->bill_uuid, other->bill_uuid);
  // With extra defaults the bill draws its number.
  auto numbered = NewBill(type, true);
  EXPECT_EQ(numbered->bill_tid(), 1);
}

TEST_F(BillHeaderTest, DisableStacksNest) {
  auto b = NewBill(MakeType());
  b->EnableCalcBill();
  b->EnableCalcBill();
  EXPECT_FALSE(b->CalcBillDisabled());
  b->DisAbleCalcBill();
  b->DisAbleCalcBill();
  b->EnableCalcBill();
  AddLine(*b, 1, 1, 10);
  EXPECT_DOUBLE_EQ(b->BillTotal(), 0);
  b->EnableCalcBill();
  b->CalcBill();
  EXPECT_DOUBLE_EQ(b->BillTotal(), 10);
  b->EnableBillEvents(true);
  EXPECT_TRUE(b->BillEventsEnabled());
  b->EnableBillEvents(false);
  EXPECT_FALSE(b->BillEventsEnabled());
}

TEST_F(BillHeaderTest, PrivilegeLevelNeedsItsRightExceptForTheExcludedLevel) {
  auto b = NewBill(TypeWithoutRights());
  EventLog log;
  log.Attach(*b);
  b->Setper_level(5);
  EXPECT_EQ(b->per_level(), 0);
  EXPECT_EQ(log.Count(74), 1);
  b->Setper_level(1000);
  EXPECT_EQ(b->per_level(), 1000);
  EXPECT_FALSE(b->Permission_AllowPriceEdit());
  b->CheckPermissions = false;
  EXPECT_TRUE(b->Permission_AllowPriceEdit());
  EXPECT_TRUE(b->Permission_AllowDelegateChange());
}

TEST_F(BillHeaderTest, LineEventsPassOnlyWithBothSwitchesOn) {
  auto b = NewBill(MakeType());
  EventLog log;
  log.Attach(*b);
  TDc_bill_detail& l = AddLine(*b, 1, 1, 10);
  log.events.clear();
  l.SetAmount(2);
  EXPECT_EQ(log.Count(19), 1);
  l.SetEnabelEvent(false);
  l.SetAmount(3);
  EXPECT_EQ(log.Count(19), 1);
  l.SetEnabelEvent(true);
  b->bill_detailsList().SetEnabelEvent(false);
  l.SetAmount(4);
  EXPECT_EQ(log.Count(19), 1);
  EXPECT_GT(log.Count(78), 0);  // the header's total still reports
}

TEST_F(BillHeaderTest, ChangingTheTypeOfAStoredBillResetsItsAccounts) {
  const int first = MakeType();
  const int second = MakeType([](TDC_bill_type& t) {
    t.BType_Madeen_Acc = 13;
    t.BType_Daen_Acc = 14;
  });
  auto fresh = NewBill(first, true);
  fresh->SetBill_Type_ID(second);
  EXPECT_EQ(fresh->Bill_Dean_Acc, 11);
  auto stored = NewBill(first, true);
  stored->bill_id = 99;
  stored->SetBill_Type_ID(second);
  EXPECT_EQ(stored->Bill_Dean_Acc, 14);
}

// A bill whose type changes keeps the value of each field the new type offers too on that field,
// in its header and in its lines.
TEST_F(BillHeaderTest, ChangingTheTypeKeepsEachFieldsValue) {
  const auto field = [&](int card, const char* name) {
    TDc_CustomField f(*session);
    f.CustomFields_Name = name;
    f.CustomFields_CardID = card;
    f.CustomFields_Type = 1;
    EXPECT_TRUE(f.SaveData(MyInsert));
    return static_cast<int>(f.CustomFields_ID);
  };
  const int region = field(2, "region"), project = field(2, "project");
  const int shelf = field(7, "shelf"), batch = field(7, "batch");
  const auto list = [](int first, int second) { return std::to_string(first) + "," + std::to_string(second); };
  const int narrow = MakeType([&](TDC_bill_type& t) {
    t.BType_customfields = std::to_string(project);
    t.BType_bdcustomfields = std::to_string(batch);
  });
  const int wide = MakeType([&](TDC_bill_type& t) {
    t.BType_customfields = list(region, project);
    t.BType_bdcustomfields = list(shelf, batch);
  });
  auto b = NewBill(narrow);
  TDc_bill_detail& l = AddLine(*b, 1, 1, 10);
  b->BillCustomFieldsVal()[0].Value = "north";
  (*l.BdDetailsFieldsVal)[0].Value = "B-7";
  b->SetBill_Type_ID(wide);
  const auto value = [](const TCustomFields& fields, const TCustomFieldsVal& values, int id) {
    return values[fields.GetFieldIndexById(id)].Value;
  };
  EXPECT_EQ(value(b->BillCustomField(), b->BillCustomFieldsVal(), project), "north");
  EXPECT_EQ(value(b->BillCustomField(), b->BillCustomFieldsVal(), region), "");
  EXPECT_EQ(value(b->BillDetCustomField(), *l.BdDetailsFieldsVal, batch), "B-7");
  EXPECT_EQ(value(b->BillDetCustomField(), *l.BdDetailsFieldsVal, shelf), "");
}

// A store with accounts of its own brings its goods and discount accounts to the bill, and the
// brief discount entry moves to the store's discount account; leaving the store gives the type's
// accounts back.
TEST_F(BillHeaderTest, AStoreBringsItsGoodsAndDiscountAccounts) {
  const int type = MakeType([](TDC_bill_type& t) {
    t.BType_briefbill = true;
    t.Bill_DisAcc_Acc = 13;
  });
  Exec("insert into mat_account (mat_id, recordtype, mat_bill_type_id, mat_brid, mat_acc_mat, mat_acc_disc) values "
       "(2,2," + std::to_string(type) + ",0,15,14)");
  auto b = NewBill(type);
  b->SetStorId(1);
  AddLine(*b, 1, 2, 10);
  b->SetBillDiscount(5);
  const auto discount_entry = [&]() -> int {
    const TDC_OtherAccountsList& list = b->OtherAccountsList();
    return list.Count() == 1 ? list.GetItem(0).AccId() : -list.Count();
  };
  ASSERT_EQ(discount_entry(), 13);
  b->SetStorId(2);
  EXPECT_EQ(b->PackageAcc(), 15);
  EXPECT_EQ(b->Bill_DisAcc_Acc(), 14);
  EXPECT_EQ(discount_entry(), 14);
  EXPECT_DOUBLE_EQ(b->BillDiscount(), 5);
  b->SetStorId(1);
  EXPECT_EQ(b->PackageAcc(), 11);
  EXPECT_EQ(b->Bill_DisAcc_Acc(), 13);
  EXPECT_EQ(discount_entry(), 13);
  Exec("delete from mat_account");
}

// A bill that collects its own points recalculates once its client is read; a failure of that
// calculation (here the host's handler of the new total) reaches the caller.
TEST_F(BillHeaderTest, AFailedRecalculationAfterReadingTheClientReachesTheCaller) {
  auto b = NewBill(MakeType());
  b->GetClientPoints = true;
  b->DisAbleCalcBill();
  AddLine(*b, 1, 1, 10);
  b->EnableCalcBill();
  b->SetClassExternalEvents({}, {},
                            [](const TBillEventSource*, int id) {
                              if (id == 78) throw std::runtime_error("host refused the total");
                            },
                            {}, {}, {}, {});
  EXPECT_THROW(b->SetClient(1, 1, false, false), std::runtime_error);
  EXPECT_EQ(b->Client().clientId, 1);
  EXPECT_FALSE(b->CalcBillDisabled());
}

TEST_F(BillHeaderTest, AMissingErrorCallbackRaisesCodeOne) {
  auto b = NewBill(MakeType());
  EXPECT_EQ(ErrCodeOf([&] { b->DoErrorMsg("no"); }), 1);
  b->SetEnavelExceptions(false);
  EXPECT_EQ(ErrCodeOf([&] { b->DoErrorMsg("no"); }), 0);
  EXPECT_TRUE(b->DoDialogMsg("sure?", true));
  std::string answer = "old";
  b->DoInputDialog("name", "x", answer);
  EXPECT_EQ(answer, "");
}

}  // namespace
}  // namespace quenda::test
