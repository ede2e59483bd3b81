// Voucher-creation tasks: the template voucher a task holds, its checks before the task is
// saved, and its loading back as a voucher ready to be saved anew.
#include "common/sql_text.h"
#include "admin/extensions/schedule_task.h"
#include "vouchers/scheduled_bond.h"
#include "vouchers/tests/vouchers_fixture.h"

namespace quenda::test {
namespace {

class ScheduledBondTest : public VouchersDbTest {
 protected:
  // The base set-up goes first because it prepares the session parts and voucher side. The
  // templates are registered once for the whole suite, and Task depends on that when it
  // dereferences ScheduledVoucherOf.
  static void SetUpTestSuite() {
    VouchersDbTest::SetUpTestSuite();
    RegisterScheduledVoucherTemplates();
  }
  // The factory is static state that outlives this suite, so it is reset before the base is torn
  // down.
  static void TearDownTestSuite() {
    TDC_ScheduleTask::SetVoucherTemplateFactory(nullptr);
    VouchersDbTest::TearDownTestSuite();
  }
  // The base set-up empties only the tables in kVoucherTables, and ScheduleTask_tbl is not among
  // them. Rows left by another test would upset the counts by name.
  void SetUp() override {
    VouchersDbTest::SetUp();
    Exec("delete from ScheduleTask_tbl");
  }
  // A voucher task named `name` whose template has these lines (account, value).
  using Lines = std::vector<std::pair<int, double>>;
  // The type is set on the task and again on the template voucher, and the lines go in last, with
  // the currency the voucher has at that moment.
  TDC_ScheduleTask Task(const std::string& name, const Lines& lines, int type = 0) {
    TDC_ScheduleTask t(*session, nullptr, "ScheduleTask_tbl");
    t.sch_TypeId = 6;
    t.sch_Name = name;
    t.CreateBondTypeId = type;
    TBC_Bond& bond = *ScheduledVoucherOf(t);
    bond.SetBond_Type_ID(type);
    for (const auto& [acc, val] : lines) AddLine(bond, acc, val);
    return t;
  }
};

TEST_F(ScheduledBondTest, TemplatesThatCannotMakeAVoucherAreRefused) {
  const int must_balance = BondType("Balanced");
  // BondType turns WorkAsGeneralBn on before it runs this lambda, so the lambda has the last word.
  // That flag alone separates the accepted 100 / -90 template from the refused one.
  const int may_differ = BondType("Open", "", 1, [](TDC_bond_type& t) { t.WorkAsGeneralBn = false; });
  // A code of 0 means the task must be saved. The "cents" row guards against an exact comparison:
  // 0.1 + 0.2 - 0.3 is not quite zero in doubles, yet the template has to count as balanced.
  struct Case {
    const char* name;
    Lines lines;
    int type, currency, code;
  } cases[] = {
      {"no currency", {{10, 100}, {30, -100}}, 0, 0, 1181},
      {"no lines", {}, 0, 1, 1182},
      {"lines that round to nothing", {{10, 0.004}, {30, -0.004}}, 0, 1, 1182},
      {"more debit", {{10, 100}, {30, -90}}, 0, 1, 1183},
      {"more credit", {{10, 90}, {30, -100}}, 0, 1, 1183},
      {"typed", {{10, 100}, {30, -90}}, must_balance, 1, 1183},
      {"type without a row", {{10, 100}, {30, -90}}, 4242, 1, 1183},
      {"type that need not balance", {{10, 100}, {30, -90}}, may_differ, 1, 0},
      {"cents", {{10, 0.1}, {10, 0.2}, {30, -0.3}}, 0, 1, 0},
  };
  for (const Case& k : cases) {
    TDC_ScheduleTask t = Task(k.name, k.lines, k.type);
    // Task has already added the lines, so this changes the currency of the voucher's header only.
    ScheduledVoucherOf(t)->Cur_Id = k.currency;
    EXPECT_EQ(ErrCodeOf([&] { t.insupd_ScheduleTask(1); }), k.code) << k.name;
    // The bool compares as 0 or 1: a refused task must leave no row, an accepted one exactly one.
    EXPECT_EQ(Int("select count(*) from ScheduleTask_tbl where sch_Name=" + SqlQuotedStr(k.name)), k.code == 0)
        << k.name;
  }
  TDC_ScheduleTask t = Task("message", {{10, 1}});
  ScheduledVoucherOf(t)->Cur_Id = 0;
  try {
    t.insupd_ScheduleTask(1);
    ADD_FAILURE() << "saved without a currency";
  } catch (const EAccountException& e) {
    EXPECT_EQ(e.Message(), "T2880 T135");
  }
}

TEST_F(ScheduledBondTest, ASavedTemplateLoadsAsANewVoucher) {
  const int type = BondType("Rent");
  auto source = Voucher({{10, 250}, {30, -250}}, type);
  source->Bn_Note = "monthly rent";
  const int source_id = Save(*source);

  TDC_ScheduleTask t = Task("rent", {}, type);
  TBC_Bond stored(*session, true);
  ASSERT_TRUE(stored.LoadBond(source_id));
  // The template is filled from the stored voucher's text form, which is why Task was given no
  // lines.
  ScheduledVoucherOf(t)->SetAsString(stored.GetAsString());
  ASSERT_TRUE(t.insupd_ScheduleTask(1));
  // rfind from position 0 is a starts-with test: for type 7 the parameter must begin with "7$$${".
  EXPECT_EQ(t.sch_param.rfind(std::to_string(type) + "$$${", 0), 0u) << t.sch_param;

  TDC_ScheduleTask loaded(*session, nullptr, "ScheduleTask_tbl");
  loaded.LoadRecord(t.sch_id);
  EXPECT_EQ(loaded.CreateBondTypeId, type);
  TBC_Bond& bond = *ScheduledVoucherOf(loaded);
  EXPECT_EQ(bond.Bn_Id, 0);  // ready for a new insert
  // The source is dated 2025-03-10, so today's date shows that loading dates the template afresh.
  EXPECT_EQ(bond.Bn_Date.DateOnly(), db().NowServer().DateOnly());
  EXPECT_NE(bond.bn_uuid, stored.bn_uuid);
  EXPECT_EQ(bond.Bond_Type_ID(), type);
  EXPECT_EQ(bond.Bn_Note, "monthly rent");
  ASSERT_EQ(bond.Acc_moneymovesList->Count(), 2);
  EXPECT_EQ(bond.Acc_moneymovesList->GetItem(0)->AccName(), "Cash");

  const int made = Save(bond);
  ASSERT_GT(made, 0);
  EXPECT_NE(made, source_id);
  EXPECT_EQ(StoredLines(made), "10:250 30:-250");
  // Two vouchers, the source and the one just made: saving and loading the task booked none.
  EXPECT_EQ(Int("select count(*) from acc_bonds"), 2);
}

}  // namespace
}  // namespace quenda::test
