// The voucher business object: template text, reversing, deleting; JSON, forms and the list;
// renumbering.
#include <boost/json.hpp>

#include "masterdata/custom_fields/custom_fields.h"
#include "vouchers/bond_hooks.h"
#include "vouchers/script_batch_p.h"
#include "vouchers/tests/vouchers_fixture.h"

namespace quenda::test {
namespace {

// Sign-off and list report of the layers above, as a test sees them.
class RecordingHooks : public TBondDocumentHooks, public TBondListReport {
 public:
  // Only the voucher named in `audited` counts as signed off.
  bool checkSignExist(Tu_session&, int, int, int origin_id, bool) override { return origin_id == audited; }
  void DeleteDocSignIn(Tu_session&, int, int, int origin_id, int) override { deleted_signoff = origin_id; }
  // Keeps the controls it receives and answers with two fixed rows, so a test can check both what
  // GetList passes down and how it wraps the result.
  int ListSearch(Tu_session&, const boost::json::object& controls, boost::json::object& result) override {
    seen = controls;
    result["DATA"] = boost::json::array{boost::json::object{{"bn_id", 1}}, boost::json::object{{"bn_id", 2}}};
    return 2;
  }
  // No saved voucher has the id -1, so nothing is signed off until a test names a voucher.
  int audited = -1;
  int deleted_signoff = 0;
  boost::json::object seen;
};

class BcBondTest : public VouchersDbTest {
 protected:
  void SetUp() override {
    VouchersDbTest::SetUp();
    SetBondDocumentHooks(&hooks_);
    SetBondListReport(&hooks_);
  }
  // The registered pointers lead to a member of this fixture, which is destroyed after each test;
  // left in place, they would dangle.
  void TearDown() override {
    SetBondDocumentHooks(nullptr);
    SetBondListReport(nullptr);
    VouchersDbTest::TearDown();
  }
  RecordingHooks hooks_;
};

TEST_F(BcBondTest, TemplateTextRoundTrips) {
  const int type = BondType("Rent");
  auto b = Voucher({{10, 100}, {30, -100}}, type);
  b->Bn_Note = "rent";
  b->bond_r_id = "R-7";
  b->per_level = 2;
  b->Bn_CTime = TDateTime(46373.5);  // the clock's sub-millisecond part does not travel in the text
  b->Acc_moneymovesList->Add(40, 0, 3, "vat", -53, 1, 1, 0, "Y", 2, TDateTime::FromDate(2025, 3, 11), "x", 30, 1, 4,
                             false, 15, 9);
  // The first line gets a dated detail over its whole 100; the total read from the copy below
  // shows that details travel in the text.
  b->Acc_moneymovesList->GetItem(0)->AddMmDet(100, TDateTime::FromDate(2025, 4, 1));
  const std::string text = b->GetAsString();
  TBC_Bond copy(*session, true);
  copy.SetAsString(text);
  // Comparing the two texts covers every field the text carries at once. A field that the text
  // leaves out would not show here, hence the separate checks on single values.
  EXPECT_EQ(copy.GetAsString(), text);
  EXPECT_EQ(copy.Bond_Type_ID(), type);
  EXPECT_EQ(copy.bond_type.bn_name, "Rent");
  EXPECT_EQ(copy.Acc_moneymovesList->GetItem(0)->GetMMDetTotal(), 100);
  EXPECT_EQ(copy.Acc_moneymovesList->GetItem(2)->mm_vatval(), 0);  // VAT amounts are not in the template
  EXPECT_EQ(copy.Acc_moneymovesList->GetItem(2)->mm_vatper(), 0);

  TBC_Bond bare(*session, true);
  // Keys missing from the text are no error: the voucher ends up without lines and with currency
  // 0.
  bare.SetAsString(R"({"Bn_Note":"no lines"})");
  EXPECT_EQ(bare.Acc_moneymovesList->Count(), 0);
  EXPECT_EQ(bare.Cur_Id, 0);

  // From here the copy is a new voucher: no id, the server's date and a uuid of its own. The save
  // at the end shows that it can be inserted as it stands.
  copy.InitTempalteForInsert();
  EXPECT_EQ(copy.Bn_Id, 0);
  EXPECT_EQ(copy.Bn_Date.DateOnly(), db().NowServer().DateOnly());
  EXPECT_NE(copy.bn_uuid, b->bn_uuid);
  EXPECT_EQ(copy.Acc_moneymovesList->GetItem(0)->AccName(), "Cash");
  EXPECT_GT(Save(copy), 0);
}

TEST_F(BcBondTest, ReverseNegatesEveryLineInAGeneralVoucher) {
  const int type = BondType("Sales");
  auto b = Voucher({{10, 100}, {30, -100}}, type);
  const int id = Save(*b);
  // An id without a voucher gives 0 and does not throw.
  EXPECT_EQ(TBC_Bond::ReverseBond(*session, 4242, "none"), 0);
  const int reversed = TBC_Bond::ReverseBond(*session, id, "reversal");
  ASSERT_GT(reversed, 0);
  EXPECT_EQ(StoredLines(reversed), "10:-100 30:100");
  // The original has the type "Sales", yet its reversal has type 0. It carries the note passed in,
  // today's date in place of the original's, and the series number after the original's.
  EXPECT_EQ(Text("select concat(Bond_Type_ID,'|',Bn_Note,'|',Bn_Date=curdate(),'|',bn_series) from acc_bonds where "
                 "Bn_Id=" + std::to_string(reversed)),
            "0|reversal|1|" + std::to_string(b->bn_series + 1));
}

// The reversal is a general voucher, which offers every field of the card: each field keeps its
// own value, none lands in another field's column.
TEST_F(BcBondTest, ReverseKeepsEachHeaderFieldsValue) {
  // The type offers only `region`, while a general voucher offers `project` as well. A reversal
  // that copied values by position would put "north" into the column of `project`, the field made
  // first.
  const auto project = TextField(3, "project");
  const auto region = TextField(3, "region");
  const int type = BondType("Regional", "", 1, [&](TDC_bond_type& t) { t.Bntype_customfields = region.first; });
  auto b = Voucher({{10, 100}, {30, -100}}, type);
  // Guards the access to element 0 below, which needs the type's single field to be there.
  ASSERT_EQ(b->BondCustomField->Count(), 1);
  (*b->BondCustomFieldsVal)[0].Value = "north";
  const int reversed = TBC_Bond::ReverseBond(*session, Save(*b), "reversal");
  ASSERT_GT(reversed, 0);
  // In MySQL concat gives NULL as soon as one part is NULL, so the empty `project` column needs
  // the ifnull. The expected "|north" is an empty project, the bar and the region.
  EXPECT_EQ(Text("select concat(ifnull(" + project.second + ",''),'|'," + region.second +
                 ") from acc_bonds where Bn_Id=" + std::to_string(reversed)),
            "|north");
}

TEST_F(BcBondTest, DeletingVouchers) {
  auto b = Voucher({{10, 100}, {30, -100}});
  const int id = Save(*b);
  // Gives the voucher a dependent row, so that the delete below has a relation to clear as well;
  // 999 stands for the other side of the relation.
  Exec("insert into bond_relations (br_fbn_id,br_sbn_id,br_value,br_accid) values (" + std::to_string(id) +
       ",999,5,10)");
  // With the sign-off in place the plain delete is refused with 901 and the voucher stays. The
  // forced delete goes through and also has the sign-off removed, which the hook records.
  hooks_.audited = id;
  EXPECT_EQ(ErrCodeOf([&] { DeleteBondById(*session, id, false, false, true, "getnewuuid", true); }), 901);
  EXPECT_EQ(Int("select count(*) from acc_bonds"), 1);
  EXPECT_TRUE(DeleteBondById(*session, id, false, true, true, "getnewuuid", true));  // forced
  EXPECT_EQ(hooks_.deleted_signoff, id);
  // Counts cannot be negative, so a sum of 0 means that each of the three tables is empty.
  EXPECT_EQ(Int("select count(*) from acc_bonds") + Int("select count(*) from acc_moneymoves") +
                Int("select count(*) from bond_relations"),
            0);

  Exec("insert into installment_details (Ind_Id,Ind_Ispaied) values (3,'Y')");
  auto paying = Voucher({{10, 50}, {20, -50}});
  // The two origin fields tie the voucher to instalment 3, which was stored as paid just above.
  paying->Bn_Orgin2 = 2;
  paying->Bn_OrginId = 3;
  const int released = Save(*paying);
  Exec("insert into attachments (att_fileorigin,att_fileoriginid,att_uuid) values (6," + std::to_string(released) +
       ",uuid())");
  // Here the third argument is true, unlike in the other calls. The result is true although the
  // voucher and its lines stay: its origin is set to 0/0 and the instalment goes back to unpaid.
  EXPECT_TRUE(DeleteBondById(*session, released, true, false, true, "getnewuuid", true));
  EXPECT_EQ(Text("select concat(Bn_Orgin2,'/',Bn_OrginId) from acc_bonds where Bn_Id=" + std::to_string(released)),
            "0/0");
  EXPECT_EQ(StoredLines(released), "10:50 20:-50");
  EXPECT_EQ(Text("select Ind_Ispaied from installment_details where Ind_Id=3"), "N");
  // Id 0 gives false and no refusal.
  EXPECT_FALSE(DeleteBondById(*session, 0, false, false, true, "getnewuuid", true));
}

TEST_F(BcBondTest, OriginRules) {
  for (int kind : {1, 3, 65, 67}) EXPECT_TRUE(TBC_Bond::CHeckIfBondAsOrgin(kind));
  EXPECT_FALSE(TBC_Bond::CHeckIfBondAsOrgin(2));
  TBC_Bond b(*session, true);
  // No type has been set on this voucher yet; the same object is given one further down.
  for (int kind : {0, 1, 56, 61, 66}) {
    b.Bn_Orgin2 = kind;
    EXPECT_FALSE(b.CheckOrginEnabled()) << kind;
  }
  b.Bn_Orgin2 = 2;
  EXPECT_TRUE(b.CheckOrginEnabled());
  b.SetBond_Type_ID(BondType("Typed"));
  // Kind 56 was refused in the loop above and is accepted now, so the answer depends on the
  // voucher's type as well as on the origin kind.
  b.Bn_Orgin2 = 56;
  EXPECT_TRUE(b.CheckOrginEnabled());
}

TEST_F(BcBondTest, JsonWrittenAndRead) {
  auto b = Voucher({{10, 30}, {30, -30}});
  boost::json::object out;
  b->AsQuendaJson(out);
  const boost::json::array& lines = out["Acc_moneymovesList"].as_array();
  // The second line holds -30. The JSON splits the signed value into two columns without a sign:
  // debit 0 and credit 30.
  EXPECT_EQ(boost::json::serialize(lines[1].at("FMM_Val_debit")), "0");
  EXPECT_EQ(lines[1].at("FMM_Val_credit").as_double(), 30);
  // The date carries single quotes inside the JSON string, and the text read below has them too.
  EXPECT_EQ(out["Bn_Date"].as_string(), "'2025-03-10'");

  TBC_Bond in(*session, true);
  // The first line fills both debit and credit and names currency 1 against the voucher's 2, to
  // show which side wins. The second gives its signed value directly in FMM_Val.
  in.FromQuendaJson(boost::json::parse(R"({"Bn_Date":"'2025-05-01'","Cur_Id":2,"Cur_Equal":3.75,"Acc_moneymovesList":[
      {"FMM_Acc_Id":10,"FMM_Val_credit":50,"FMM_Val_debit":50,"FCur_Id":1},
      {"FMM_Acc_Id":30,"FMM_Val":-7,"FMM_CC":2,"Client_accid":1}]})")
                      .as_object());
  ASSERT_EQ(in.Acc_moneymovesList->Count(), 2);
  const TDc_Acc_moneymoves& first = *in.Acc_moneymovesList->GetItem(0);
  EXPECT_EQ(first.MM_Val(), -50);  // credit wins
  EXPECT_EQ(first.Cur_Id(), 2);    // from the voucher, whatever the line says
  // The line names no date of its own and takes the voucher's.
  EXPECT_EQ(first.StoredDate(), TDateTime::FromDate(2025, 5, 1));
  EXPECT_EQ(in.Acc_moneymovesList->GetItem(1)->MM_Val(), -7);
  EXPECT_EQ(in.Acc_moneymovesList->GetItem(1)->MM_CC(), 2);
  // The JSON names no user, so the 1 is filled in during reading.
  EXPECT_EQ(in.Bn_UserId, 1);
}

TEST_F(BcBondTest, FormsAndTheList) {
  // The parse is a check in itself, as it throws on invalid JSON. The names are then searched with
  // their quotes, so that a longer name containing one of them does not count.
  const boost::json::value form = boost::json::parse(TDC_Bond::GetControls(*session));
  const std::string text = boost::json::serialize(form);
  for (const char* control : {"Bn_Date", "Bn_Note", "Cur_Id", "Cur_Equal", "per_level", "bond_r_id", "bond_brid",
                              "FMM_Id", "FMM_Acc_Id", "FMM_Val_debit", "FMM_Val_credit", "FMM_Note"})
    EXPECT_NE(text.find(std::string("\"") + control + "\""), std::string::npos) << control;
  EXPECT_NE(TDC_Bond::GetListControls(*session).find("edt_bntid"), std::string::npos);

  // Asks for page 2 with one row per page, while the report hook returns two rows.
  const std::string list =
      TDC_Bond::GetList(*session, R"({"paging":{"pagenumber":2,"rowcountinpage":1},"controls":{"edt_bnRid":"R"}})");
  const boost::json::object result = boost::json::parse(list).as_object();
  EXPECT_EQ(result.at("DATA").as_array().size(), 2u);  // every row, whatever the paging asks
  EXPECT_EQ(boost::json::serialize(result.at("reportinfo")), R"({"pagecount":1,"foundrowcount":2})");
  EXPECT_EQ(hooks_.seen.at("edt_bnRid").as_string(), "R");
  // The request held only edt_bnRid; GetList adds the period and Frm_bn itself, both as strings.
  EXPECT_EQ(hooks_.seen.at("frm_period").as_string(), "8");
  EXPECT_EQ(hooks_.seen.at("Frm_bn").as_string(), "0");
  EXPECT_EQ(list.back(), '\n');
}

TEST_F(BcBondTest, RenumberingStartsAfterTheLockDate) {
  // Saves a balanced voucher on the given day of 2025 and returns its id; `level` becomes its
  // privacy level.
  auto dated = [&](int month, int day, int level = 0) {
    auto b = Voucher({{10, 1}, {30, -1}});
    b->Bn_Date = TDateTime::FromDate(2025, month, day);
    b->per_level = level;
    return Save(*b);
  };
  const int march = dated(3, 20), april = dated(4, 2), hidden = dated(4, 3, 1000), may = dated(5, 1);
  // Moving the series numbers up by 10 makes a renumbered voucher differ from an untouched one:
  // the March voucher now has 11.
  Exec("update acc_bonds set bn_series=bn_series+10, Bn_Origin=0");
  session->Options().AccFileLockDate = TDateTime::FromDate(2025, 3, 31);
  // The range starts on 1 March, but the lock date of 31 March wins. April and May continue from
  // the locked 11 with 12 and 13; the voucher of level 1000 between them gets 0 and uses up no
  // number.
  TDC_Bond::ReserialGeneranlBond(*session, TDateTime::FromDate(2025, 3, 1), TDateTime());
  auto serial = [&](int id) {
    return Text("select concat(bn_series,'/',Bn_Origin) from acc_bonds where Bn_Id=" + std::to_string(id));
  };
  EXPECT_EQ(serial(march), "11/0");  // up to the lock date nothing changes
  EXPECT_EQ(serial(april), "12/12");
  EXPECT_EQ(serial(hidden), "0/0");
  EXPECT_EQ(serial(may), "13/13");

  const int type = BondType("Typed", "", 5);
  Exec("update acc_bonds set Bond_Type_ID=" + std::to_string(type) + ",Bn_Origin=99");
  // An empty first argument selects nothing, so all four vouchers keep 99.
  TDC_Bond::ReserialBonds(*session, "", TDateTime(), TDateTime());
  EXPECT_EQ(Int("select count(*) from acc_bonds where Bn_Origin=99"), 4);
  TDC_Bond::ReserialBonds(*session, "-100", TDateTime::FromDate(2025, 3, 1), TDateTime());
  // The locked March voucher keeps 99; the numbers given continue after it.
  EXPECT_EQ(Text("select group_concat(Bn_Origin order by Bn_Id) from acc_bonds"), "99,100,0,101");
}

// A renumbering the server refuses half way changes no number.
TEST_F(BcBondTest, ARenumberingRefusedHalfWayChangesNoNumber) {
  auto dated = [&](int day) {
    auto b = Voucher({{10, 1}, {30, -1}});
    b->Bn_Date = TDateTime::FromDate(2025, 6, day);
    return Save(*b);
  };
  dated(1);
  dated(2);
  // This voucher has the latest date and the highest id, so the refusal can come after others have
  // been changed.
  const int last = dated(3);
  const int type = BondType("Typed", "", 5);
  Exec("update acc_bonds set Bond_Type_ID=" + std::to_string(type) + ",Bn_Origin=99, bn_series=bn_series+10");
  const std::string numbers = "select group_concat(concat(bn_series,'/',Bn_Origin) order by Bn_Id) from acc_bonds";
  const std::string before = Text(numbers);
  // The trigger refuses only a real renumbering of the last voucher; setting its Bn_Origin to 0,
  // or leaving it at 99, passes while the series number is unchanged. The DELIMITER lines are
  // needed because the trigger's body contains semicolons.
  Exec("DELIMITER $$\ncreate trigger renumber_fail before update on acc_bonds for each row begin if new.Bn_Id = " +
       std::to_string(last) + " and (new.Bn_Origin not in (0, 99) or new.bn_series <> old.bn_series) then "
       "signal sqlstate '45000' set message_text = 'refused'; end if; end $$\nDELIMITER ;");
  // EXPECT lets the test go on after a failure, so the trigger is dropped even when one of the
  // calls does not throw.
  EXPECT_ANY_THROW(TDC_Bond::ReserialBonds(*session, "-100", TDateTime(), TDateTime()));
  EXPECT_ANY_THROW(TDC_Bond::ReserialGeneranlBond(*session, TDateTime(), TDateTime()));
  Exec("drop trigger renumber_fail");
  // One text holds both numbers of every voucher, so a single number left changed by either
  // routine shows up.
  EXPECT_EQ(Text(numbers), before);
}

TEST(ScriptBatch, ScriptsHoldAtMost1501Lines) {
  std::vector<size_t> sizes;
  TScriptBatch batch(1500, [&](const std::vector<std::string>& lines) { sizes.push_back(lines.size()); });
  // Add hands the script over once it holds more than 1500 lines, which the 1501st line brings
  // about. 3003 lines therefore make two scripts of 1501, and the last line goes out with the
  // closing Flush.
  for (int i = 0; i < 3003; ++i) batch.Add("update");
  batch.Flush();
  EXPECT_EQ(sizes, (std::vector<size_t>{1501, 1501, 1}));
}

}  // namespace
}  // namespace quenda::test
