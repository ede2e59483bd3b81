// Point-of-sale bills saved by their script: what a line's notes keep of its answers and
// modifiers through saves and reloads, the client points the script writes, and the paper
// notes a point-of-sale bill is paid with.
#include <gtest/gtest.h>

#include "bills/model/bill_detail.h"
#include "bills/model/bill_details_list.h"
#include "bills/model/modifiers.h"
#include "bills/rules/tests/rules_fixture.h"
#include "session/base/options.h"

namespace quenda::test {
namespace {

// The assembled burger 30 asks whether to add mild cheese 31 (2 more; a name with a blank); its
// unit is 30, cheese's 31.
constexpr const char* kPosRows = R"sql(
INSERT INTO material (Material_id, Material_code, Material_aname, Material_ename, cur_id, Material_Class_ID,
    per_level, mat_isfrez, Material_expired_Date, is_pr, material_hassn, mat_usevatper, mat_usevat, material_uuid) VALUES
  (30,'I30','burger','burger',1,1,0,'N','N','Y','N','Y','N',uuid()),
  (31,'I31','mild cheese','mild cheese',1,1,0,'N','N','N','N','Y','N',uuid());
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
  // A credit sale to client 1 of item 1 (3 at 10, 2 points each) and item 2 (2 at 5 with one
  // more free, 1 point per free piece), in the point-of-sale tables or not.
  std::unique_ptr<TBC_bill> PointsSale(int type, bool pos) {
    auto b = Sale(type, {{1, 3, 10}, {2, 2, 5}}, pos);
    b->Setpay_type(false);
    b->SetClient(1, 1, false, true);
    b->bill_detailsList().GetItem(0).Material_Point = 2;
    TDc_bill_detail& gift = b->bill_detailsList().GetItem(1);
    gift.Material_pointG = 1;
    gift.SetMat_Gift(1);
    return b;
  }
  double Points(int bill, int origin) {
    return Num("select ifnull(sum(Point_Num),0) from client_points where cp_origin_id=" + std::to_string(bill) +
               " and cp_origin=" + std::to_string(origin));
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
  ASSERT_EQ(burger.Acc_Notes(), "mild cheese\n,A extra,hot");
  ASSERT_TRUE(SaveChecked(*b));

  auto whole = [&](TBC_bill& loaded) {
    ASSERT_GE(loaded.bill_detailsList().Count(), 1);
    const TDc_bill_detail& l = loaded.bill_detailsList().GetItem(0);
    EXPECT_EQ(l.Acc_Notes(), "mild cheese\n,A extra,hot");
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

// A stored point-of-sale bill saved again has its lines written anew; the bill in memory is
// read back, so its lines carry the ids the database gave them.
TEST_F(PosScriptTest, AStoredBillSavedAgainCarriesTheIdsOfItsNewLines) {
  const int type = SaleType();
  auto b = Sale(type, {{1, 3, 10}}, true);
  ASSERT_TRUE(SaveChecked(*b));
  auto edited = Reloaded(type, b->bill_id);
  edited->bill_detailsList().GetItem(0).SetAmount(4);
  ASSERT_TRUE(SaveChecked(*edited));
  ASSERT_EQ(edited->bill_detailsList().Count(), 1);
  const TDc_bill_detail& line = edited->bill_detailsList().GetItem(0);
  EXPECT_EQ(line.Bill_Detail_ID, Num("select Bill_Detail_ID from pos_bill_detail where Bill_ID=" +
                                     std::to_string(edited->bill_id)));
  EXPECT_DOUBLE_EQ(line.Amount(), 4);
  ASSERT_TRUE(SaveChecked(*edited));
  EXPECT_EQ(Num("select count(*) from pos_bill_detail where Bill_ID=" + std::to_string(edited->bill_id)), 1);
}

// The same lines earn the same points whether the bill is saved by the point-of-sale script or
// by the ordinary save: 3 x 2 points for item 1, less 1 for the free piece of item 2 (5); with
// points spent by bill value instead, the free piece's 5 at 0.5 points each is taken off the 6.
TEST_F(PosScriptTest, APointOfSaleBillEarnsThePointsOfAnOrdinarySave) {
  const int type = SaleType();
  TBC_Options& o = session->Options();
  const struct {
    bool spend_by_bill;
    double points;
  } cases[] = {{false, 5}, {true, 3.5}};
  for (const auto& c : cases) {
    o.SpendPointasPerOfBill = c.spend_by_bill;
    o.pointperofbill = c.spend_by_bill ? 1 : 0;
    o.PointPerOfGift = c.spend_by_bill ? 0.5 : 0;
    o.AutoPostPosBills = true;  // the ordinary save writes points only then
    auto ordinary = PointsSale(type, false);
    ASSERT_TRUE(SaveChecked(*ordinary));
    o.AutoPostPosBills = false;
    auto pos = PointsSale(type, true);
    ASSERT_TRUE(pos->SaveData(true, false, false, true, true, true, true, true, false, false));
    EXPECT_DOUBLE_EQ(Points(ordinary->bill_id, 0), c.points) << c.spend_by_bill;
    EXPECT_DOUBLE_EQ(Points(pos->bill_id, 3), c.points) << c.spend_by_bill;
  }
}

// A cheque paying a point-of-sale bill becomes a paper-note operation of that bill and never a
// payment row; the card beside it does.
TEST_F(PosScriptTest, APaperNotePayingAPointOfSaleBillIsBookedAsANoteOnly) {
  int note = 0;
  const std::string number = ReceivedCheque(60, note);
  auto b = Sale(SaleType(), {{1, 10, 10}}, true);
  b->Setpay_type(false);
  b->SetClient(1, 1, false, true);
  b->banklpayinfo().AddRecord(4, 1, "card", 23, "", 0, 0, 0, 1, 1, "DL", TDateTime(), "", 40, false, false);
  b->banklpayinfo().AddRecord(5, -1, "cheque", 15, number, 0, 0, 0, 1, 1, "DL", TDateTime(), "", 60, false, false);
  ASSERT_TRUE(SaveUnchecked(*b));
  const std::string id = std::to_string(b->bill_id);
  EXPECT_EQ(Count("select count(*) from pos_bill_paymentsdet where bp_bill_id=" + id), 1);
  EXPECT_DOUBLE_EQ(Num("select sum(bp_val) from pos_bill_paymentsdet where bp_bill_id=" + id), 40);
  EXPECT_DOUBLE_EQ(Num("select pn_remainVal from paper_note where pn_id=" + std::to_string(note)), 0);
  EXPECT_EQ(Count("select count(*) from acc_bonds where Bn_Orgin2=75 and Bn_OrginId=" + std::to_string(note) +
                  " and bn_extref2=" + id),
            1);
}

}  // namespace
}  // namespace quenda::test
