// Point-of-sale bills saved by their script: what a line's notes keep of its answers and
// modifiers through saves and reloads.
#include <gtest/gtest.h>

#include "bills/model/bill_detail.h"
#include "bills/model/bill_details_list.h"
#include "bills/model/modifiers.h"
#include "bills/rules/tests/rules_fixture.h"

namespace quenda::test {
namespace {

// The assembled burger 30 asks whether to add cheese 31 (2 more); its unit is 30, cheese's 31.
constexpr const char* kPosRows = R"sql(
INSERT INTO material (Material_id, Material_code, Material_aname, Material_ename, cur_id, Material_Class_ID,
    per_level, mat_isfrez, Material_expired_Date, is_pr, material_hassn, mat_usevatper, mat_usevat, material_uuid) VALUES
  (30,'I30','burger','burger',1,1,0,'N','N','Y','N','Y','N',uuid()),
  (31,'I31','cheese','cheese',1,1,0,'N','N','N','N','Y','N',uuid());
INSERT INTO units (Ut_Id, ut_name, Ut_Mat_ID, Ut_Equal, Ut_Sell_Price, Ut_BuyPrice, ut_barcode, ut_uuid) VALUES
  (30,'piece',30,1,20,12,'',uuid()),(31,'piece',31,1,2,1,'',uuid());
INSERT INTO select_question (sq_ID, sq_Name, sq_eName) VALUES (1,'cheese?','cheese?');
INSERT INTO select_question_mats (sq_ID, sqm_mat_ID, sqm_mat_type) VALUES (1,30,1);
INSERT INTO select_question_det (sqd_id, sq_ID, sqd_mat_ID, sqd_unit_id, sqd_MatQuant, sqd_pricechange)
  VALUES (1,1,31,31,1,2);
)sql";

class PosScriptTest : public RulesDbTest {
 protected:
  static void SetUpTestSuite() {
    RulesDbTest::SetUpTestSuite();
    RawSql(CompanyDb()).Exec(kPosRows);
  }
  std::unique_ptr<TBC_bill> Reloaded(int type, int bill) {
    auto b = NewRulesBill(type, true);
    b->LoadModifiersAndSelectQuestions = true;
    EXPECT_TRUE(b->LoadBill(bill, false, false, true, false, true, true, false, false));
    return b;
  }
};

TEST_F(PosScriptTest, AnswersAndModifiersOfALineLastThroughSavesAndReloads) {
  TDC_ModifierTemplate tpl(*session);
  tpl.SetModifierTemplate_Name("burger");
  TDC_ModifierTemplateQuestion& extra = tpl.modifiertemplatequestions.AddRecord(0, "extra", 1);
  tpl.ModifierGroups.AddRecord(0, "sauces", 1).Modifiers.AddRecord(0, "A", 1, 6).ModifierQuestions.AddRecord(0, &extra, 9);
  ASSERT_TRUE(tpl.SaveData(true));
  Exec("update material set material_modifiertemplate_id=" + std::to_string(tpl.ModifierTemplate_Id()) +
       " where Material_id=30");
  const int a = static_cast<int>(Num("select modifier_id from modifier where modifier_name='A'"));
  const int question =
      static_cast<int>(Num("select modifierquestion_id from modifierquestion where modifier_id=" + std::to_string(a)));

  const int type = SaleType();
  auto b = Sale(type, {{30, 1, 20}}, true);
  TDc_bill_detail& burger = b->bill_detailsList().GetItem(0);
  burger.Is_Process = true;
  ASSERT_TRUE(burger.AddSelectQuestion(1));
  burger.SetModifiers({{a, question}}, "hot");
  ASSERT_EQ(burger.Acc_Notes(), "cheese\n,A extra,hot");
  ASSERT_TRUE(SaveChecked(*b));

  auto whole = [&](TBC_bill& loaded) {
    ASSERT_GE(loaded.bill_detailsList().Count(), 1);
    const TDc_bill_detail& l = loaded.bill_detailsList().GetItem(0);
    EXPECT_EQ(l.Acc_Notes(), "cheese\n,A extra,hot");
    EXPECT_EQ(l.SelectQuestionArr, IntArray{1});
    ASSERT_EQ(l.ModifiersArr.size(), 1u);
    EXPECT_EQ(l.ModifiersArr[0].Modifier_id, a);
    EXPECT_EQ(l.ModifiersArr[0].ModifierQuestion_id, question);
    EXPECT_EQ(l.ModifiersNote, "hot");
  };
  auto first = Reloaded(type, b->bill_id);
  whole(*first);
  ASSERT_TRUE(SaveChecked(*first));
  auto second = Reloaded(type, b->bill_id);
  whole(*second);
  Exec("update material set material_modifiertemplate_id=0 where Material_id=30");
}

}  // namespace
}  // namespace quenda::test
