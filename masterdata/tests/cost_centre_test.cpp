// Cost centres: codes under a parent, the checks, saving members, renumbering and deleting.
#include <string>
#include <vector>

#include "core/lang/languages.h"
#include "masterdata/costcentres/cost_centre.h"
#include "masterdata/tests/helpers_fixture.h"

namespace quenda::test {
namespace {

// Starts with empty cost centre tables, so the fixed ids and codes of a test can't meet leftovers.
// Put writes a bare row and leaves the parent's cc_Sons as it was, while Save goes through TDC_cc
// and so gets the uuid, the code and the count.
class CostCentreTest : public HelpersDbTest {
 protected:
  void SetUp() override {
    HelpersDbTest::SetUp();
    Exec("delete from acc_costcenter; delete from cc_sons; delete from cc_acc; delete from acc_sons; "
         "delete from acc_moneymoves");
  }
  // A centre written straight into the table.
  void Put(int id, const std::string& code, int father = 0, const std::string& name = "") {
    // The default name carries the id because a name already taken is refused with 4302. The
    // values go into the SQL unescaped, so a quote in one would break the statement.
    Exec("insert into acc_costcenter (CC_Id, cc_Code, CC_Name, cc_Fatherid) values (" + std::to_string(id) + ",'" +
         code + "','" + (name.empty() ? "cc" + std::to_string(id) : name) + "'," + std::to_string(father) + ")");
  }
  std::string Codes(int father) {
    return Text("select group_concat(concat(CC_Id,'=',cc_Code) order by CC_Id) from acc_costcenter where cc_Fatherid=" +
                std::to_string(father));
  }
  // A new centre under `father`, with its defaults, saved.
  int Save(const std::string& name, int father = 0) {
    TDC_cc cc(*session);
    cc.cc_Fatherid = father;
    // The parent is set before Clear(true) and survives it: a child saved this way under code 1
    // gets code 11.
    cc.Clear(true);
    cc.CC_Name = name;
    cc.SaveData(MyInsert, true);
    return cc.CC_Id;
  }
};

TEST_F(CostCentreTest, CodesFollowTheParentsCodeAndTheHighestSibling) {
  TDC_cc cc(*session);
  EXPECT_EQ(cc.GeneratCCCode(0), "1");  // an empty table
  Put(3, "3");
  Put(4, "7");
  // The highest sibling counts, not the number of rows or the first gap: 3 and 7 give 8.
  EXPECT_EQ(cc.GeneratCCCode(0), "8");
  EXPECT_EQ(cc.GeneratCCCode(3), "31");  // the first child
  Put(10, "301", 3);
  Put(11, "302", 3);
  // The part after the parent's 3 is 02, so the next is 03 and not 3, which gives 303.
  EXPECT_EQ(cc.GeneratCCCode(3), "303");  // leading zeros of the level are kept
  Put(20, "71", 4);
  Put(21, "72", 4);
  Put(22, "73", 0, "taken");  // a candidate already in use moves on
  // Codes are unique across the whole table, not just among siblings. After 72 comes 73, which a
  // top-level centre holds, so 74 is the answer.
  EXPECT_EQ(cc.GeneratCCCode(4), "74");
}

TEST_F(CostCentreTest, ANewCentreGetsAUuidAndTheNextCodeAndItsParentCountsIt) {
  const int top = Save("top");
  const int child = Save("child", top);
  TDC_cc cc(*session);
  ASSERT_TRUE(cc.Load(child));
  EXPECT_EQ(cc.cc_Code, "11");
  EXPECT_EQ(cc.cc_uuid.size(), 36u);
  EXPECT_EQ(cc.cc_Fatherid, top);
  ASSERT_TRUE(cc.Load(top));
  // The count is read back from the parent's row, which saving the child has changed.
  EXPECT_EQ(cc.cc_Sons, 1);
  EXPECT_FALSE(cc.Load(999));
  // A failed Load also clears what the object held from the load before, so the old id can't be
  // saved or deleted by mistake.
  EXPECT_EQ(cc.CC_Id, 0);
}

TEST_F(CostCentreTest, ACompositeCentreStoresEachMemberOnceAndNeverItself) {
  Put(4, "4");
  Put(7, "7");
  TDC_cc cc(*session);
  cc.Clear(true);
  cc.CC_Name = "both";
  cc.cc_type = 1;
  cc.SubCCs = {4, 4, 7};
  ASSERT_TRUE(cc.SaveData(MyInsert, true));
  const int id = cc.CC_Id;
  // The centre's own id exists only after the insert, so membership in itself can first be tried
  // here. The edit replaces the old members; appending would give 4,7,4,7.
  cc.SubCCs = {4, 4, 7, id, 0};
  ASSERT_TRUE(cc.SaveData(Myedit, true));
  EXPECT_EQ(Text("select group_concat(ccs_ccId order by ccs_Id) from cc_sons where ccs_FId=" + std::to_string(id)),
            "4,7");
  TDC_cc loaded(*session);
  ASSERT_TRUE(loaded.Load(id));
  EXPECT_EQ(loaded.SubCCs, (IntArray{4, 7}));

  loaded.cc_type = 0;  // no longer composite: the members go
  loaded.SaveData(Myedit, true);
  EXPECT_EQ(Int("select count(*) from cc_sons where ccs_FId=" + std::to_string(id)), 0);
}

TEST_F(CostCentreTest, AMemberTheServerRefusesLeavesNoCentreAndTheCardSavesAgain) {
  Put(4, "4");
  Put(7, "7");
  // The trigger body contains semicolons, so the script changes its delimiter around it. Only
  // member 7 fails, which means the centre and member 4 have already been sent when the error
  // comes.
  Exec("DELIMITER $$\ncreate trigger cc_sons_fail before insert on cc_sons for each row "
       "begin if new.ccs_ccId = 7 then signal sqlstate '45000' set message_text = 'member'; end if; end $$\n"
       "DELIMITER ;");
  TDC_cc cc(*session);
  cc.Clear(true);
  cc.CC_Name = "both";
  cc.cc_type = 1;
  cc.SubCCs = {4, 7};
  EXPECT_ANY_THROW(cc.SaveData(MyInsert, true));
  Exec("drop trigger cc_sons_fail");
  // The id must return to 0 along with the undone rows, or the card would point to a centre that
  // doesn't exist.
  EXPECT_EQ(cc.CC_Id, 0);
  EXPECT_EQ(Int("select count(*) from acc_costcenter where CC_Name='both'"), 0);
  EXPECT_EQ(Int("select count(*) from cc_sons"), 0);
  ASSERT_TRUE(cc.SaveData(MyInsert, true));
  EXPECT_EQ(Int("select count(*) from cc_sons where ccs_FId=" + std::to_string(cc.CC_Id)), 2);
}

// The centres form a chain, 3 under 2 under 1. Each case fills a fresh object by hand, and an err
// of 0 means that the check passes.
TEST_F(CostCentreTest, CheckRefusesTheFirstBrokenRule) {
  Put(1, "1", 0, "one");
  Put(2, "11", 1, "below");
  Put(3, "111", 2, "deeper");
  struct Case {
    const char* what;
    std::string name, code;
    int id, father, type;
    OPerationMode mode;
    int err;
  };
  // An edit leaves its own row out of the duplicate search, so centre 1 may keep its name and
  // code. Putting 1 under 3 is refused because the way up from 3 leads through 2 back to 1, while
  // moving 3 from 2 to 1 closes no loop.
  const Case cases[] = {
      {"blank name", " ", "5", 0, 0, 0, MyInsert, 4301},
      {"blank code", "new", " ", 0, 0, 0, MyInsert, 4306},
      {"name taken", "one", "5", 0, 0, 0, MyInsert, 4302},
      {"code taken", "new", "11", 0, 0, 0, MyInsert, 4306},
      {"own name kept", "one", "1", 1, 0, 0, Myedit, 0},
      {"composite without members", "new", "5", 0, 0, 1, MyInsert, 4303},
      {"parent is a descendant", "one", "1", 1, 3, 0, Myedit, 4304},
      {"parent is itself", "one", "1", 1, 1, 0, Myedit, 4304},
      {"moved elsewhere", "deeper", "111", 3, 1, 0, Myedit, 0},
  };
  for (const Case& c : cases) {
    TDC_cc cc(*session);
    cc.CC_Id = c.id, cc.CC_Name = c.name, cc.cc_Code = c.code, cc.cc_Fatherid = c.father, cc.cc_type = c.type;
    EXPECT_EQ(ErrCodeOf([&] { cc.CheckData(c.mode); }), c.err) << c.what;
  }
  TDC_cc cc(*session);
  cc.CC_Name = "one", cc.cc_Code = "9";
  try {
    cc.CheckData(MyInsert);
    ADD_FAILURE();
  } catch (const EAccountException& e) {
    // The cases above compare just the error number, so the text is checked here.
    EXPECT_EQ(e.Message(), "T2899 ( T43)");
  }
}

TEST_F(CostCentreTest, SavingRefusedByACheckWritesNothing) {
  Put(1, "1", 0, "one");
  TDC_cc cc(*session);
  cc.CC_Name = "one", cc.cc_Code = "2";
  EXPECT_EQ(ErrCodeOf([&] { cc.SaveData(MyInsert, true); }), 4302);
  EXPECT_EQ(Int("select count(*) from acc_costcenter"), 1);
}

TEST_F(CostCentreTest, ACodeOfAnotherLengthRenumbersTheLevelWhenTheUserAgrees) {
  Put(1, "1", 0, "top");
  Put(2, "12", 1);
  Put(3, "11", 1);
  Put(4, "121", 2);
  std::vector<std::string> asked;
  for (bool yes : {false, true}) {
    // Puts both siblings back to their starting codes, so the two answers are tried on the same
    // level.
    Exec("update acc_costcenter set cc_Code='11' where CC_Id=3; update acc_costcenter set cc_Code='12' where CC_Id=2");
    session->Options().ReEncodeAccCode = true;
    TDC_cc cc(*session);
    cc.SetClassExternalEvents([&](const std::string& msg, bool) {
      asked.push_back(msg);
      return yes;
    });
    cc.cc_Fatherid = 1;
    cc.Clear(true);
    cc.CC_Name = yes ? "short yes" : "short no";
    // The siblings have two characters and this code has one, which is what raises the question.
    cc.cc_Code = yes ? "8" : "9";
    ASSERT_TRUE(cc.SaveData(MyInsert, true));
    if (!yes) {
      EXPECT_EQ(Text("select cc_Code from acc_costcenter where CC_Id=" + std::to_string(cc.CC_Id)), "9");
      // Removes the centre saved with 9, so that it doesn't take part in the renumbering of the
      // second pass.
      Exec("delete from acc_costcenter where CC_Id=" + std::to_string(cc.CC_Id));
      continue;
    }
    // Old code order first (11 before 12), the saved centre last, subtrees follow their parent.
    EXPECT_EQ(Codes(1), "2=12,3=11," + std::to_string(cc.CC_Id) + "=13");
    EXPECT_EQ(Codes(2), "4=121");
    // The object takes over the new code too, 13 in place of the 8 it was saved with.
    EXPECT_EQ(cc.cc_Code, "13");
  }
  // One question per save, whatever the answer.
  EXPECT_EQ(asked, (std::vector<std::string>{"T3533", "T3533"}));
}

TEST_F(CostCentreTest, WithoutACallbackTheLevelIsNotRenumbered) {
  Put(1, "1");
  Put(2, "11", 1);
  session->Options().ReEncodeAccCode = true;
  TDC_cc cc(*session);
  cc.cc_Fatherid = 1;
  cc.Clear(true);
  cc.CC_Name = "long";
  cc.cc_Code = "1001";
  cc.SaveData(MyInsert, true);
  // The option alone isn't enough: with nobody to ask, 1001 is stored beside 11 as typed.
  EXPECT_EQ(Codes(1), "2=11," + std::to_string(cc.CC_Id) + "=1001");
}

TEST_F(CostCentreTest, DeleteRefusesACentreInUseAndLeavesEverything) {
  Put(1, "1");
  Put(2, "11", 1);
  Put(3, "2");
  Put(4, "3");
  Exec("insert into acc_sons (Acc_Id, Acc_FId, acc_ccid) values (10, 20, 2)");  // a descendant of 1
  Exec("insert into acc_moneymoves (MM_CC) values (4)");
  const struct {
    // Centre 1 isn't used itself, but its child 2 is, and use anywhere below blocks the delete.
    // Centre 4 is used directly by a money move.
    int id, err;
  } cases[] = {{1, 4305}, {4, 4305}};
  for (const auto& c : cases) {
    TDC_cc cc(*session);
    ASSERT_TRUE(cc.Load(c.id));
    EXPECT_EQ(ErrCodeOf([&] { cc.Delete(); }), c.err) << c.id;
  }
  Exec("delete from acc_sons");
  TDC_cc parent(*session);
  ASSERT_TRUE(parent.Load(1));
  // With the use gone, the child still blocks the delete under another number. Both reasons held
  // for centre 1 before, so use is tested ahead of children.
  EXPECT_EQ(ErrCodeOf([&] { parent.Delete(); }), 4304);
  EXPECT_EQ(Int("select count(*) from acc_costcenter"), 4);
}

TEST_F(CostCentreTest, DeleteRemovesTheCentreItsRowsAndLowersTheParentsCount) {
  const int top = Save("top");
  const int first = Save("first", top);
  Save("second", top);
  TDC_cc cc(*session);
  ASSERT_TRUE(cc.Load(first));
  cc.cc_type = 1;
  // Gives the centre a row in cc_sons, so the delete has members to remove as well as the account
  // share added below.
  cc.SubCCs = {top};
  cc.SaveData(Myedit, true);
  Exec("insert into cc_acc (Acc_Id, cc_id, Persent) values (5, " + std::to_string(first) + ", 50)");
  ASSERT_TRUE(cc.Delete());
  EXPECT_EQ(cc.CC_Id, 0);
  const std::string id = std::to_string(first);
  EXPECT_EQ(Int("select count(*) from acc_costcenter where CC_Id=" + id), 0);
  EXPECT_EQ(Int("select count(*) from cc_sons where ccs_FId=" + id), 0);
  EXPECT_EQ(Int("select count(*) from cc_acc where cc_id=" + id), 0);
  // Two children were saved and one deleted, so 1 remains; the edit in between must not count the
  // child again.
  EXPECT_EQ(Int("select cc_Sons from acc_costcenter where CC_Id=" + std::to_string(top)), 1);
}

TEST_F(CostCentreTest, NameInTheSessionLanguage) {
  Exec("insert into acc_costcenter (CC_Id, cc_Code, CC_Name, CC_eName) values (1,'1','arabic',''), (2,'2','arabic','latin')");
  const TDC_Languages latin(2, "English");
  // An empty CC_eName falls back to CC_Name. A missing row or a null connection gives an empty
  // text instead of an error.
  EXPECT_EQ(TDC_cc::get_cc_name(&latin, 1, &db()), "arabic");
  EXPECT_EQ(TDC_cc::get_cc_name(&latin, 2, &db()), "latin");
  EXPECT_EQ(TDC_cc::get_cc_name(&latin, 3, &db()), "");
  EXPECT_EQ(TDC_cc::get_cc_name(&latin, 2, nullptr), "");
}

}  // namespace
}  // namespace quenda::test
