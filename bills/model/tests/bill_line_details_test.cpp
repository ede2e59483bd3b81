// The details of a bill line: units, fixed VAT and insurance, a batch picked from the store
// list, serial lines, JSON, components of assembled items, modifiers kept in the notes and the modifier templates.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "bills/model/bill_insurance.h"
#include "bills/model/modifiers.h"
#include "bills/model/tests/bill_fixture.h"
#include "core/lang/lang_tables.h"

namespace quenda::test {
namespace {

// Item 6 tracks expiry dates; 7 is assembled from 3 of item 8 and 2 of the sub-assembly 9,
// which is made of 5 of item 10; unit 11 is a box of 12 of item 1; the combo 12 has bread 8 as
// its external component, oil 10 as its internal one and item 1 as a general one.
constexpr const char* kLineRows = R"sql(
INSERT INTO material (Material_id, Material_code, Material_aname, Material_ename, cur_id, Material_Class_ID,
    per_level, mat_isfrez, Material_expired_Date, is_pr, material_hassn, mat_usevatper, mat_usevat, material_uuid) VALUES
  (6,'I6','dated','dated',1,1,0,'N','Y','N','N','Y','N',uuid()),
  (7,'I7','meal','meal',1,1,0,'N','N','Y','N','Y','N',uuid()),
  (8,'I8','bread','bread',1,1,0,'N','Y','N','N','Y','N',uuid()),
  (9,'I9','sauce','sauce',1,1,0,'N','N','Y','N','Y','N',uuid()),
  (10,'I10','oil','oil',1,1,0,'N','N','N','N','Y','N',uuid()),
  (12,'I12','combo','combo',1,1,0,'N','N','Y','N','Y','N',uuid());
INSERT INTO units (Ut_Id, ut_name, Ut_Mat_ID, Ut_Equal, Ut_Sell_Price, Ut_BuyPrice, ut_barcode, ut_uuid) VALUES
  (6,'piece',6,1,10,8,'',uuid()),(7,'piece',7,1,30,20,'',uuid()),(8,'piece',8,1,2,1,'',uuid()),
  (9,'piece',9,1,3,2,'',uuid()),(10,'piece',10,1,1,0.5,'',uuid()),(11,'box',1,12,120,96,'',uuid()),
  (12,'piece',12,1,20,15,'',uuid());
INSERT INTO process_details (Process_ID, Material_Id, Material_Ammount, Material_Unit_ID, prd_type) VALUES
  (7,8,3,8,0),(7,9,2,9,0),(9,10,5,10,0),(12,8,1,8,1),(12,10,1,10,2),(12,1,1,1,0);
)sql";

class BillLineDetailsTest : public BillDbTest {
 protected:
  // A line of the assembled meal (item 7) with its components as the bill gives them.
  static TDc_bill_detail& AssembledMeal(TDc_bill& b, double amount) {
    TDc_bill_detail& meal = AddLine(b, 7, amount, 30);
    meal.Is_Process = true;
    meal.SetDefaultProcessDetails(true, true, true);
    return meal;
  }
  static void SetUpTestSuite() {
    BillDbTest::SetUpTestSuite();
    RawSql(CompanyDb()).Exec(kLineRows);
  }
  void TearDown() override {
    TBC_Options& o = session->Options();
    o.EnableVat = o.SelectInsurancePerFromBill = o.UniqSn = o.BillAudit = o.EnableInsurance = false;
    Exec("delete from bill_detail; delete from bill;");
    BillDbTest::TearDown();
  }
  static std::vector<std::pair<double, double>> PaidAndGift(const TDc_bill& b) {
    std::vector<std::pair<double, double>> out;
    for (int i = 0; i < b.bill_detailsList().Count(); ++i)
      out.emplace_back(b.bill_detailsList().GetItem(i).UnitAmount(), b.bill_detailsList().GetItem(i).UnitGift());
    return out;
  }
};

TEST_F(BillLineDetailsTest, ChangingTheUnitKeepsTheQuantityInUnits) {
  auto b = NewBill(MakeType());
  TDc_bill_detail& l = AddLine(*b, 1, 1, 10);
  l.SetUnit(11, 12, "box");
  l.SetUnitAmount(3);
  EXPECT_DOUBLE_EQ(l.Amount(), 36);
  TBillMatUnit piece;
  piece.Unit_ID = 1;
  piece.Ut_Name = "piece";
  piece.Ut_Equal = 1;
  piece.Ut_Sell_Price = 10;
  EXPECT_TRUE(l.SetUnitItem(&piece));
  EXPECT_DOUBLE_EQ(l.UnitAmount(), 3);
  EXPECT_DOUBLE_EQ(l.Amount(), 3);
  EXPECT_FALSE(l.SetUnitItem(&piece));
  EXPECT_FALSE(l.SetUnitItem(nullptr));
}

TEST_F(BillLineDetailsTest, TheCalculationUnitDerivesTheQuantity) {
  Exec("insert into calcut (CalcUt_id, CalcUt_Name, CalcUt_Equation) values (3,'area',"
       "'1^0^0^0^N^N^Amount@5^0^0^0^N^N^=@1^0^0^0^N^N^m_length@2^0^0^0^N^N^*@1^0^0^0^N^N^m_width')");
  auto b = NewBill(MakeType());
  TDc_bill_detail& l = AddLine(*b, 1, 1, 10);
  EventLog log;
  log.Attach(*b);
  l.SetCalcUt_id(3);
  EXPECT_EQ(l.Ut_Name(), "area");
  l.Setm_length(2);
  l.Setm_width(3);
  EXPECT_DOUBLE_EQ(l.UnitAmount(), 6);
  EXPECT_DOUBLE_EQ(l.TotalPrice(), 60);

  // Without the right to change dimensions the old length stays, and its code is sent again.
  auto c = NewBill(TypeWithoutRights());
  TDc_bill_detail& m = AddLine(*c, 1, 1, 10);
  EventLog refused;
  refused.Attach(*c);
  m.Setm_length(5);
  EXPECT_DOUBLE_EQ(m.m_length(), 0);
  EXPECT_EQ(refused.Count(23), 1);
  Exec("delete from calcut where CalcUt_id=3");
}

TEST_F(BillLineDetailsTest, FixedVatAndInsurance) {
  session->Options().EnableVat = true;
  auto b = NewBill(MakeType([](TDC_bill_type& t) { t.btype_usevat = true; }));
  TDc_bill_detail& fixed = AddLine(*b, 1, 1, 10);
  fixed.Mat_VatUsePercent = false;
  fixed.Setbd_vatval(0.5);
  fixed.SetAmount(4);
  EXPECT_DOUBLE_EQ(fixed.bd_vatval(), 2);
  EXPECT_DOUBLE_EQ(fixed.VatFixedVal(), 0.5);

  session->Options().SelectInsurancePerFromBill = true;
  session->Options().EnableInsurance = true;  // sale types then have insurance
  auto ins = NewBill(MakeType([](TDC_bill_type& t) { t.btype_usevat = true; }));
  TDc_bill_detail& l = AddLine(*ins, 1, 1, 100);
  l.Mat_VatUsePercent = true;
  l.DoSetbd_vatper(15);
  ins->CalcBill();
  ASSERT_DOUBLE_EQ(l.bd_vatval(), 15);
  ins->InsuranceInfo().Setic_ID(1);
  ins->InsuranceInfo().SetIns_Percent(80);  // the bill gives every line its share
  EXPECT_DOUBLE_EQ(l.bd_insurper(), 80);
  EXPECT_DOUBLE_EQ(l.bd_insurval(), 92);
  EXPECT_DOUBLE_EQ(l.InsuredVal(), 115);
  EXPECT_DOUBLE_EQ(l.bd_insurvat(), 13.8);
}

// A batch picked from the host's store list for an outgoing dated line: one that holds the line
// gives its store, date and serial; one too small is refused with a message and, when no batch
// could hold the line, leaves it without a date.
TEST_F(BillLineDetailsTest, ABatchPickedFromTheStoreList) {
  const TDateTime a = TDateTime::FromDate(2025, 1, 31), z = TDateTime::FromDate(2025, 6, 30);
  const struct {
    double second_available;
    int pick;
    int store;
    TDateTime expiry;
    std::string sn;
    int messages;
  } cases[] = {{10, 1, 2, z, "S2", 0}, {1, 0, 0, TDateTime(), "", 1}};  // refused: the bill's store stays
  for (const auto& c : cases) {
    auto b = NewBill(MakeType());
    b->CorrectExpirDate = false;  // the host's list is the only source of batches here
    int messages = 0;
    b->SetClassExternalEvents([&](const std::string&) { ++messages; }, {}, {}, {}, {}, {}, {});
    TDc_bill_detail& l = AddLine(*b, 6, 5, 10);
    l.Material_HasExpiredDate = true;
    l.DoSetExpire_Date(a);
    TBillMatStorList list;
    list.BatchMode = true;
    list.Rows = {{&list, 1, "main", a, "S1", 3}, {&list, 2, "second", z, "S2", c.second_available}};
    l.SetStorItem(&list.Rows[static_cast<size_t>(c.pick)], true);
    EXPECT_EQ(l.Stor_Id(), c.store) << c.pick;
    EXPECT_EQ(l.Expire_Date(), c.expiry) << c.pick;
    EXPECT_EQ(l.m_sn(), c.sn) << c.pick;
    EXPECT_EQ(messages, c.messages) << c.pick;
  }
}

TEST_F(BillLineDetailsTest, OneLinePerSerial) {
  auto b = NewBill(MakeType());
  session->Options().UniqSn = true;
  TDc_bill_detail& l = AddLine(*b, 4, 2, 100);
  l.material_hassn = true;
  l.DoSetUnitGift(1);
  l.LoadSnList({"A", "B", "C"}, {});
  EXPECT_EQ(PaidAndGift(*b), (std::vector<std::pair<double, double>>{{1, 0}, {1, 0}, {0, 1}}));
  EXPECT_EQ(b->bill_detailsList().GetItem(2).m_sn(), "C");
  EXPECT_EQ(b->bill_detailsList().GetItem(0).GetSnList(), "'B','C'");

  session->Options().UniqSn = false;
  auto c = NewBill(MakeType());
  TDc_bill_detail& m = AddLine(*c, 4, 5, 100);
  m.material_hassn = true;
  m.LoadSnList({"A", "B"}, {"2", "3"});
  EXPECT_EQ(PaidAndGift(*c), (std::vector<std::pair<double, double>>{{2, 0}, {3, 0}}));
}

// A size the item does not use, or a sell price on an item without serials, is not kept, but
// the host is still told, so that it shows the value the line holds.
TEST_F(BillLineDetailsTest, ARefusedSizeOrSellPriceStillTellsTheHost) {
  session->Options().ThereISSize = true;  // the company uses sizes; item 1 does not
  auto b = NewBill(MakeType());
  TDc_bill_detail& l = AddLine(*b, 1, 1, 10);
  EventLog log;
  log.Attach(*b);
  l.SetSizeid(5);
  l.Setbd_sellprice(40);
  EXPECT_EQ(l.Sizeid(), 0);
  EXPECT_EQ(l.bd_sellprice(), 0);
  EXPECT_EQ(log.Count(32), 1);
  EXPECT_EQ(log.Count(47), 1);
}

// Only a purchase that is no return takes a typed serial without its blanks.
TEST_F(BillLineDetailsTest, ASerialIsTrimmedOnPurchasesOnly) {
  const struct {
    int io;
    bool is_return;
    std::string stored;
  } cases[] = {{1, false, "SN 1"}, {1, true, " SN 1 "}, {-1, false, " SN 1 "}};
  for (const auto& c : cases) {
    auto b = NewBill(MakeType([&](TDC_bill_type& t) {
      t.BType_iO = c.io;
      t.WorkasResturn = c.is_return;
    }));
    TDc_bill_detail& l = AddLine(*b, 4, 1, 100);
    l.Setm_sn(" SN 1 ");
    EXPECT_EQ(l.m_sn(), c.stored) << c.io << c.is_return;
  }
}

// A typed expiry date stays on an incoming line of a dated item; an item without dates keeps
// none, and the host is told again (39) so that it shows the old value.
TEST_F(BillLineDetailsTest, ATypedExpiryDateStaysOnlyOnADatedItem) {
  auto b = NewBill(MakeType([](TDC_bill_type& t) { t.BType_iO = 1; }));
  const TDateTime day = TDateTime::FromDate(2025, 6, 30);
  TDc_bill_detail& plain = AddLine(*b, 4, 1, 10);
  TDc_bill_detail& dated = AddLine(*b, 6, 1, 10);
  dated.Material_HasExpiredDate = true;  // as the item lookup sets it
  EventLog log;
  log.Attach(*b);
  plain.SetExpire_Date(day);
  dated.SetExpire_Date(day);
  EXPECT_EQ(plain.Expire_Date().Value(), 0);
  EXPECT_EQ(dated.Expire_Date(), day);
  EXPECT_EQ(log.Count(39), 2);
}

TEST_F(BillLineDetailsTest, TheJsonOfALine) {
  auto b = NewBill(MakeType());
  TDc_bill_detail& l = AddLine(*b, 1, 2, 10);
  l.SelectQuestionArr = {5};
  l.ModifiersArr = {{3, 4}};
  const boost::json::object o = l.AsQuendaJson();
  EXPECT_EQ(o.at("exp_day").as_int64(), 30);
  EXPECT_EQ(o.at("exp_month").as_int64(), 12);
  EXPECT_EQ(o.at("exp_year").as_int64(), 1899);
  EXPECT_DOUBLE_EQ(o.at("quantity").as_double(), 2);
  EXPECT_EQ(o.at("itemid").as_int64(), 1);
  EXPECT_EQ(o.at("SelectQuestions").as_array().at(0).as_object().at("id").as_int64(), 5);
  EXPECT_EQ(o.at("Modifiers").as_array().at(0).as_object().at("ModifierQuestion_id").as_int64(), 4);
  EXPECT_EQ(o.at("units").as_array().size(), 2u);  // piece and box
  EXPECT_NE(o.at("objectid").as_int64(), AddLine(*b, 1, 1, 1).AsQuendaJson().at("objectid").as_int64());
}

TEST_F(BillLineDetailsTest, ComponentsOfAnAssembledLine) {
  auto b = NewBill(MakeType());
  TDc_bill_detail& meal = AssembledMeal(*b, 2);
  ASSERT_EQ(meal.ProcessDetails->Count(), 2);
  const TDc_bill_detail& bread = meal.ProcessDetails->GetItem(0);
  const TDc_bill_detail& oil = meal.ProcessDetails->GetItem(1);
  EXPECT_EQ(bread.Material_ID, 8);
  EXPECT_DOUBLE_EQ(bread.UnitAmount(), 6);  // 2 meals x 3
  EXPECT_EQ(bread.Stor_Id(), b->StorId());
  EXPECT_EQ(bread.Expire_Date().DateOnly(), Now().DateOnly());  // no batches: dated today
  EXPECT_EQ(oil.Material_ID, 10);  // the sub-assembly is flattened
  EXPECT_DOUBLE_EQ(oil.UnitAmount(), 2 * 5 * 2);
}

// A component line carries its item's name in the session's language and in the other one: the
// Latin name is the other one in an Arabic session, the Arabic name in an English one.
TEST_F(BillLineDetailsTest, ComponentsNameTheirItemInBothLanguages) {
  Exec("update material set Material_aname='خبز', Material_ename='bread' where Material_id=8");
  test::RawSql(MasterDb()).Exec(std::string(kLanguageTablesSql) +
                                "delete from languages; insert into languages (lang_id, lang_name, lang_Code, "
                                "lang_order) values (0, 'Arabic', 'ar', 0), (1, 'English', 'en', 1)");
  session->ConnectToAccountM();
  ASSERT_NE(session->Languages(), nullptr);
  struct Case {
    const char* language;
    std::string name, other;
  };
  for (const Case& c : {Case{"ar", "خبز", "bread"}, Case{"en", "bread", "خبز"}}) {
    session->Setlang_Code(c.language);
    auto b = NewBill(MakeType());
    TDc_bill_detail& meal = AssembledMeal(*b, 1);
    ASSERT_GE(meal.ProcessDetails->Count(), 1);
    const TDc_bill_detail& bread = meal.ProcessDetails->GetItem(0);
    EXPECT_EQ(bread.Material_AName, c.name) << c.language;
    EXPECT_EQ(bread.Material_EName, c.other) << c.language;
  }
  Exec("update material set Material_aname='bread', Material_ename='bread' where Material_id=8");
  test::RawSql(MasterDb()).Exec("drop table languages; drop table language_terms");
}

// The list's bulk operations reach every line: components by the bill's operation kind, the
// default store, and the JSON of the lines in order.
TEST_F(BillLineDetailsTest, TheLineListSetsComponentsStoresAndJsonOnEveryLine) {
  struct Case {
    int kind;
    std::vector<int> components;
  };
  for (const Case& c : {Case{0, {8, 1}}, Case{1, {10, 1}}, Case{2, {1}}}) {
    auto b = NewBill(MakeType());
    b->SetOperation_Kind(c.kind);
    TDc_bill_detail& combo = AddLine(*b, 12, 1, 20);
    combo.Is_Process = true;
    TDc_bill_detail& plain = AddLine(*b, 1, 1, 10);
    b->bill_detailsList().SetDefaultProcessDetails();
    std::vector<int> items;
    for (int i = 0; i < combo.ProcessDetails->Count(); ++i) items.push_back(combo.ProcessDetails->GetItem(i).Material_ID);
    EXPECT_EQ(items, c.components) << "kind " << c.kind;
    EXPECT_EQ(plain.ProcessDetails->Count(), 0);
  }

  auto b = NewBill(MakeType());
  b->SetStorId(1);
  for (int item : {1, 2}) AddLine(*b, item, 1, 10).SetStor_Id(2);
  b->bill_detailsList().SetMatDefaultStor();
  for (int i = 0; i < 2; ++i) EXPECT_EQ(b->bill_detailsList().GetItem(i).Stor_Id(), 1) << i;

  boost::json::array json{1, 2, 3};
  b->bill_detailsList().AsQuendaJson(json);
  ASSERT_EQ(json.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    const boost::json::object& line = json[static_cast<size_t>(i)].as_object();
    EXPECT_EQ(line.at("itemid").as_int64(), i + 1);
    EXPECT_EQ(line.at("objectid").as_int64(),
              reinterpret_cast<intptr_t>(&b->bill_detailsList().GetItem(i)));
  }
}

TEST_F(BillLineDetailsTest, NotesHoldAnswersAndModifiers) {
  auto b = NewBill(MakeType());
  TDc_bill_detail& l = AddLine(*b, 1, 1, 10);
  l.SetAcc_Notes("cheese,olives\n,A little");
  EXPECT_EQ(l.SelectQuestions(), "cheese,olives");
  EXPECT_EQ(l.GetModifierStr(), "A little");
  l.SetAcc_Notes("no line feed");
  EXPECT_EQ(l.SelectQuestions(), "");
  EXPECT_EQ(l.GetModifierStr(), "no line feed");
  l.SetSelectQuestions("cheese");
  EXPECT_EQ(l.Acc_Notes(), "cheese\n,no line feed");
  EXPECT_FALSE(l.AddSelectQuestion(1));  // not assembled
}

// The answer "extra cheese" (item 13, +4) to a select question on the meal 7: its name holds a
// blank, which must not split it when the line is priced again or its answers are read back.
TEST_F(BillLineDetailsTest, AnAnswerKeepsItsPriceChangeWhenTheLineIsPricedAgain) {
  Exec("INSERT INTO material (Material_id, Material_code, Material_aname, Material_ename, cur_id, Material_Class_ID,"
       " per_level, mat_isfrez, Material_expired_Date, is_pr, material_hassn, mat_usevatper, mat_usevat, material_uuid)"
       " VALUES (13,'I13','extra cheese','extra cheese',1,1,0,'N','N','N','N','Y','N',uuid());"
       "INSERT INTO units (Ut_Id, ut_name, Ut_Mat_ID, Ut_Equal, Ut_Sell_Price, Ut_BuyPrice, ut_barcode, ut_uuid)"
       " VALUES (13,'piece',13,1,1,1,'',uuid());"
       "INSERT INTO select_question (sq_ID, sq_Name, sq_eName) VALUES (1,'extras','extras');"
       "INSERT INTO select_question_det (sqd_id, sq_ID, sqd_mat_ID, sqd_unit_id, sqd_MatQuant, sqd_pricechange)"
       " VALUES (1,1,13,13,1,4);"
       "INSERT INTO select_question_mats (sq_ID, sqm_mat_ID, sqm_mat_type) VALUES (1,7,1);");
  auto b = NewBill(MakeType());
  TDc_bill_detail& l = AddLine(*b, 7, 1, 0);
  l.Is_Process = true;
  l.SetDefaultPrice(false);
  const double plain = l.Price();
  ASSERT_TRUE(l.AddSelectQuestion(1));
  EXPECT_EQ(l.SelectQuestions(), "extra cheese");
  EXPECT_DOUBLE_EQ(l.Price(), plain + 4);
  l.SetDefaultPrice(false);
  EXPECT_DOUBLE_EQ(l.Price(), plain + 4);
  l.LoadSelectQuestionsAndModifiers();
  EXPECT_EQ(l.SelectQuestionArr, IntArray{1});
  Exec("delete from select_question_mats; delete from select_question_det; delete from select_question;"
       "delete from units where Ut_Id=13; delete from material where Material_id=13;");
}

class ModifierTemplateTest : public BillLineDetailsTest {
 protected:
  void SetUp() override {
    BillLineDetailsTest::SetUp();
    Exec("delete from modifierquestion; delete from modifier; delete from modifiergroup; "
         "delete from modifiertemplatequestion; delete from modifiertemplate;");
  }
  // Template "T" in `name`: question "extra"; group "sauces" with A (price 6; extra 9).
  int SaveTemplate(const std::string& name) {
    TDC_ModifierTemplate t(*session);
    t.SetModifierTemplate_Name(name);
    TDC_ModifierTemplateQuestion& extra = t.modifiertemplatequestions.AddRecord(0, "extra", 1);
    TDC_Modifier& a = t.ModifierGroups.AddRecord(0, "sauces", 1).Modifiers.AddRecord(0, "A", 1, 6);
    a.ModifierQuestions.AddRecord(0, &extra, 9);
    EXPECT_TRUE(t.SaveData(true));
    return t.ModifierTemplate_Id();
  }
};

TEST_F(ModifierTemplateTest, PricesFollowTheBillCurrency) {
  const int id = SaveTemplate("T1");
  TDC_ModifierTemplate t(*session);
  t.LoadModifierTemplate(id, 2, 2, 3);
  ASSERT_EQ(t.ModifierGroups.Count(), 1);
  EXPECT_DOUBLE_EQ(t.ModifierGroups[0].Modifiers[0].modifier_price, 6);
  t.LoadModifierTemplate(id, 2, 1, 1);  // stored in currency 2 (rate 3), the bill in currency 1
  const TDC_Modifier& a = t.ModifierGroups[0].Modifiers[0];
  EXPECT_DOUBLE_EQ(a.modifier_price, 18);
  EXPECT_DOUBLE_EQ(a.ModifierQuestions[0].ModifierQuestion_price, 27);
  EXPECT_EQ(a.ModifierQuestions[0].ModifierTemplateQuestion, &t.modifiertemplatequestions[0]);

  TDC_ModifierTemplate same(*session);
  same.SetModifierTemplate_Name("T1");
  EXPECT_EQ(ErrCodeOf([&] { same.CheckData(); }), 1700);
  TDC_ModifierTemplate nameless(*session);
  EXPECT_EQ(ErrCodeOf([&] { nameless.CheckData(); }), 1700);
}

TEST_F(ModifierTemplateTest, DeletingATemplateUnlinksItsItems) {
  const int id = SaveTemplate("T2");
  Exec("update material set material_modifiertemplate_id=" + std::to_string(id) + " where Material_id=1");
  TDC_ModifierTemplate t(*session);
  t.LoadModifierTemplate(id, 1, 1, 1);
  EXPECT_TRUE(t.Delete());
  EXPECT_EQ(Num("select material_modifiertemplate_id from material where Material_id=1"), 0);
  EXPECT_EQ(Num("select count(*) from modifiertemplate where modifiertemplate_id=" + std::to_string(id)), 0);
  EXPECT_EQ(Num("select count(*) from modifier"), 0);
  EXPECT_EQ(Num("select count(*) from modifierquestion"), 0);
}

TEST_F(ModifierTemplateTest, ATemplateIsSavedAndDeletedWholeOrNotAtAll) {
  const int id = SaveTemplate("T4");
  TDC_ModifierTemplate t(*session);
  t.LoadModifierTemplate(id, 1, 1, 1);
  t.ModifierGroups[0].Delete();
  TDC_ModifierGroup& drinks = t.ModifierGroups.AddRecord(0, "drinks", 2);
  drinks.Modifiers.AddRecord(0, "B", 1, 4);
  Exec("DELIMITER $$\ncreate trigger modifier_fail before insert on modifier for each row "
       "begin signal sqlstate '45000' set message_text = 'no modifier'; end $$\nDELIMITER ;");
  EXPECT_ANY_THROW(t.SaveData(true));
  Exec("drop trigger modifier_fail");
  EXPECT_EQ(Text("select group_concat(modifiergroup_name) from modifiergroup"), "sauces");
  EXPECT_EQ(Text("select group_concat(modifier_name) from modifier"), "A");
  EXPECT_EQ(drinks.Modifiergroup_id(), 0);
  ASSERT_TRUE(t.SaveData(true));  // the group marked deleted still goes, the new one comes
  EXPECT_EQ(Text("select group_concat(modifiergroup_name) from modifiergroup"), "drinks");
  EXPECT_EQ(Text("select group_concat(modifier_name) from modifier"), "B");
  EXPECT_EQ(Num("select count(*) from modifierquestion"), 0);

  Exec("DELIMITER $$\ncreate trigger template_keep before delete on modifiertemplate for each row "
       "begin signal sqlstate '45000' set message_text = 'kept'; end $$\nDELIMITER ;");
  EXPECT_ANY_THROW(t.Delete());
  Exec("drop trigger template_keep");
  EXPECT_EQ(Num("select count(*) from modifier"), 1);
  EXPECT_EQ(Num("select count(*) from modifiertemplatequestion"), 1);
  EXPECT_TRUE(t.Delete());
  EXPECT_EQ(Num("select count(*) from modifier") + Num("select count(*) from modifiertemplatequestion"), 0);
}

TEST_F(ModifierTemplateTest, ALineKeepsItsModifiersInItsNotes) {
  const int id = SaveTemplate("T3");
  Exec("update material set material_modifiertemplate_id=" + std::to_string(id) + " where Material_id=1");
  const int a = static_cast<int>(Num("select modifier_id from modifier where modifier_name='A'"));
  const int extra = static_cast<int>(Num("select modifierquestion_id from modifierquestion where modifier_id=" + std::to_string(a)));
  auto b = NewBill(MakeType());
  TDc_bill_detail& l = AddLine(*b, 1, 1, 10);
  l.SetModifiers({{a, extra}}, "hot");
  EXPECT_EQ(l.Acc_Notes(), "\nA extra,hot");
  EXPECT_DOUBLE_EQ(l.Price(), 19);
  l.SetModifiers({{a, 0}}, "");
  EXPECT_EQ(l.GetModifierStr(), "A");
  EXPECT_DOUBLE_EQ(l.Price(), 16);
  l.LoadSelectQuestionsAndModifiers();
  ASSERT_EQ(l.ModifiersArr.size(), 1u);
  EXPECT_EQ(l.ModifiersArr[0].Modifier_id, a);
  EXPECT_EQ(l.ModifiersArr[0].ModifierQuestion_id, 0);
  Exec("update material set material_modifiertemplate_id=0 where Material_id=1");
}

}  // namespace
}  // namespace quenda::test
