// Choosing modifiers for a line in a template built in memory: toggling, replacing a question in
// place, the text form and the notes, and the checks of the tree.
#include "bills/model/modifiers.h"
#include "bills/model/tests/pure/pure_fixture.h"

namespace quenda::test {
namespace {

// Template questions "little" and "extra"; group "sauces" with A (price 1; little 0.5, extra
// 2) and B (price 3); group "sides" with C (price 4).
class ModifierChoiceTest : public PureSessionTest {
 protected:
  void SetUp() override {
    PureSessionTest::SetUp();
    t = std::make_unique<TDC_ModifierTemplate>(*session);
    little = &t->modifiertemplatequestions.AddRecord(0, "little", 1);
    extra = &t->modifiertemplatequestions.AddRecord(0, "extra", 2);
    TDC_ModifierGroup& sauces = t->ModifierGroups.AddRecord(0, "sauces", 1);
    A = &sauces.Modifiers.AddRecord(0, "A", 1, 1);
    A_little = &A->ModifierQuestions.AddRecord(0, little, 0.5);
    A_extra = &A->ModifierQuestions.AddRecord(0, extra, 2);
    B = &sauces.Modifiers.AddRecord(0, "B", 2, 3);
    C = &t->ModifierGroups.AddRecord(0, "sides", 2).Modifiers.AddRecord(0, "C", 1, 4);
    chosen = std::make_unique<TDC_BillDetailModifiers>(*session, *t);
  }
  std::unique_ptr<TDC_ModifierTemplate> t;
  std::unique_ptr<TDC_BillDetailModifiers> chosen;
  TDC_ModifierTemplateQuestion *little = nullptr, *extra = nullptr;
  TDC_Modifier *A = nullptr, *B = nullptr, *C = nullptr;
  TDC_ModifierQuestion *A_little = nullptr, *A_extra = nullptr;
};

TEST_F(ModifierChoiceTest, ChoosingAPairTwiceUndoesIt) {
  chosen->ReverIemSelection(A, A_little);
  EXPECT_DOUBLE_EQ(chosen->Price(), 0.5);
  chosen->ReverIemSelection(A, A_little);
  EXPECT_EQ(chosen->Count(), 0);
  EXPECT_DOUBLE_EQ(chosen->Price(), 0);
}

TEST_F(ModifierChoiceTest, AnotherQuestionReplacesTheModifierInPlace) {
  chosen->ReverIemSelection(B, nullptr);
  chosen->ReverIemSelection(A, A_little);
  chosen->ReverIemSelection(C, nullptr);
  chosen->ReverIemSelection(A, A_extra);
  ASSERT_EQ(chosen->Count(), 3);
  EXPECT_EQ(chosen->ModifierIndex(A), 1);
  EXPECT_EQ((*chosen)[1].MOdifierQuestion, A_extra);
  EXPECT_DOUBLE_EQ(chosen->Price(), 3 + 2 + 4);
  EXPECT_FALSE(chosen->moveItemUp(&(*chosen)[0]));
  EXPECT_FALSE(chosen->moveItemDown(&(*chosen)[2]));
  EXPECT_TRUE(chosen->moveItemUp(&(*chosen)[1]));
  EXPECT_EQ(chosen->ModifierIndex(A), 0);
}

TEST_F(ModifierChoiceTest, TheTextFormRoundTrips) {
  chosen->ReverIemSelection(A, nullptr);
  chosen->ReverIemSelection(B, nullptr);
  chosen->SetNotes("hot");
  EXPECT_EQ(chosen->AsString(), "A,B,hot");
  TDC_BillDetailModifiers back(*session, *t);
  back.SetAsString("A,B,hot");
  ASSERT_EQ(back.Count(), 2);
  EXPECT_EQ(back[0].Modifier, A);
  EXPECT_EQ(back[1].Modifier, B);
  EXPECT_EQ(back.Notes(), "hot");
  EXPECT_DOUBLE_EQ(back.Price(), 4);
  back.SetAsString("A,B,A");  // the second A toggles it off again
  ASSERT_EQ(back.Count(), 1);
  EXPECT_EQ(back[0].Modifier, B);
}

TEST_F(ModifierChoiceTest, CaptionsAndNotes) {
  EXPECT_EQ(A->GetModifierCaption(A_little), "A little");
  session->Options().Res_ShowMOdifierAdterQuestion = true;
  EXPECT_EQ(A->GetModifierCaption(A_little), "little A");
  session->Options().Res_ShowMOdifierAdterQuestion = false;
  chosen->ReverIemSelection(A, A_little);
  chosen->SetNotes(" A little , no salt\nC ");  // a chosen caption stays, a new one is chosen
  EXPECT_EQ(chosen->Count(), 2);
  EXPECT_EQ(chosen->Notes(), " no salt");
  EXPECT_EQ(chosen->AsString(), "A little,C, no salt");
}

TEST_F(ModifierChoiceTest, ChecksOfTheTree) {
  TDC_ModifierGroup& nameless = t->ModifierGroups.AddRecord(0, "", 3);
  nameless.Modifiers.AddRecord(0, "D", 1, 0);
  auto code = [](auto check) {
    try {
      check();
    } catch (const EModifierException& e) {
      return e.ErrCode();
    }
    return 0;
  };
  EXPECT_EQ(code([&] { t->ModifierGroups.CheckData(); }), 1701);
  nameless.Modifiers[0].Delete();
  EXPECT_EQ(code([&] { t->ModifierGroups.CheckData(); }), 0);
  EXPECT_TRUE(nameless.Deleted());  // a group without counting modifiers is dropped, not refused

  t->modifiertemplatequestions.AddRecord(0, "extra", 3);
  EXPECT_EQ(code([&] { t->modifiertemplatequestions.CheckData(); }), 1702);
  A->ModifierGroup()->Modifiers.AddRecord(0, "B", 3, 0);
  try {
    A->ModifierGroup()->Modifiers.CheckData();
    ADD_FAILURE() << "a duplicate modifier passed";
  } catch (const EModifierException& e) {
    EXPECT_EQ(e.ErrCode(), 1703);
    EXPECT_EQ(e.Sender, &A->ModifierGroup()->Modifiers[2]);  // the later of the two
  }
  EXPECT_EQ(code([] {}), 0);
}

}  // namespace
}  // namespace quenda::test
