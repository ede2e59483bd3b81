// The card pattern's save and delete: guards in their places, one transaction per document,
// and the card left as it was when something fails. A small card over `taxes` drives it.
#include <boost/json.hpp>

#include "core/types/account_exception.h"
#include "masterdata/card/card.h"
#include "masterdata/tests/custom_fields_fixture.h"

namespace quenda::test {
namespace {

// Each operation is a short lambda handed to SaveCard or DeleteCard, so what the tests measure is
// the guards, the transaction and the state handling of the base.
class TTestCard : public TDc_Card {
 public:
  explicit TTestCard(Tu_session& s) : TDc_Card(s) { Clear(false); }

  int id = 0;
  std::string name;
  bool fail_after_write = false;

  void Clear(bool) override {
    id = 0;
    name.clear();
  }
  // The card is cleared before the id is looked at, so Load(0) answers false and also empties a
  // card that held a record. A nonzero id answers true without a check that a row was found.
  bool Load(int Id) override {
    Clear(false);
    if (Id == 0) return false;
    name = Session().Connection().RunSelect("select tax_name from taxes where tax_id=" + std::to_string(Id), Variant("")).ToString();
    id = Id;
    return true;
  }
  // The file guard runs before the card's own rule. Code 777 lets the first test tell that it was
  // the name rule that refused.
  bool CheckData(OPerationMode) override {
    CheckFileOpen();
    if (name.empty()) throw EAccountException::CreateErrCode("no name", 777);
    CheckCardTable(1);
    return true;
  }
  bool SaveData(OPerationMode mode, bool ACheckData, bool, const std::string&) override {
    // The id is taken only after the save committed: a writer that swallows its error fails
    // the commit, not the writer.
    int new_id = 0;
    const bool saved = SaveCard(mode, ACheckData, "taxes", [&] {
      Tconnection& c = Session().Connection();
      c.RunCommand("insert into taxes (tax_name) values (" + SqlQuotedStr(name) + ")");
      // Read on the same connection right after the insert, so it sees the new row before the
      // commit.
      new_id = static_cast<int>(c.RunSelect("select max(tax_id) from taxes", Variant(0)).ToInt64());
      // Fails when the `taxes` row is already written, so only a rollback can bring the row count
      // back to 0.
      if (fail_after_write) c.RunCommand("insert into no_such_table values (1)");
      return true;
    });
    id = new_id;
    return saved;
  }
  bool Delete(bool, bool, const std::string&, const TProcControl&) override {
    // `id` is read when DeleteCard runs the lambda, so the card must still hold its id at that
    // moment.
    return DeleteCard(1, [&] { return Session().Connection().RunCommand("delete from taxes where tax_id=" + std::to_string(id)) ? 1 : 0; });
  }
  std::string GetControls() override { return "{}"; }
  void AsQuendaJson(boost::json::object& o) const override { o["name"] = name; }
  void FromQuendaJson(const boost::json::object&) override {}
};

class CardPatternTest : public CustomFieldsDbTest {
 protected:
  void SetUp() override {
    CustomFieldsDbTest::SetUp();
    Exec("delete from taxes");
    // The delete test closes the file, and CheckData starts with the file guard, so every test has
    // to begin with an open one.
    session->Options().IsClosedFile = false;
  }
  int Rows() { return static_cast<int>(db().RunSelect("select count(*) from taxes", Variant(0)).ToInt64()); }
};

TEST_F(CardPatternTest, SaveChecksOnlyWhenAskedAndStoresTheNewId) {
  TTestCard card(*session);
  EXPECT_EQ(ErrCodeOf([&] { card.SaveData(MyInsert, true, false, ""); }), 777);
  EXPECT_EQ(Rows(), 0);

  EXPECT_TRUE(card.SaveData(MyInsert, false, false, ""));  // no check: the rule is not run
  EXPECT_EQ(Rows(), 1);

  card.name = "vat";
  // The nameless row saved above is still there, so loading "vat" back through card.id shows that
  // the id belongs to the second row.
  ASSERT_TRUE(card.SaveData(MyInsert, true, false, ""));
  EXPECT_GT(card.id, 0);
  TTestCard loaded(*session);
  EXPECT_TRUE(loaded.Load(card.id));
  EXPECT_EQ(loaded.name, "vat");
  EXPECT_FALSE(loaded.Load(0));
  EXPECT_EQ(loaded.name, "");
}

TEST_F(CardPatternTest, AFailedSaveWritesNothingAndKeepsTheCard) {
  TTestCard card(*session);
  card.name = "half";
  card.fail_after_write = true;
  EXPECT_THROW(card.SaveData(MyInsert, true, false, ""), std::exception);
  EXPECT_EQ(Rows(), 0);
  // The writer had already put an id into new_id; the card stays at 0 because SaveCard threw
  // before the assignment.
  EXPECT_EQ(card.id, 0);
  EXPECT_EQ(card.name, "half");
}

TEST_F(CardPatternTest, DeleteIsGuardedAndEmptiesTheCard) {
  TTestCard card(*session);
  card.name = "vat";
  ASSERT_TRUE(card.SaveData(MyInsert, true, false, ""));

  session->Options().IsClosedFile = true;
  // The refusal keeps both the row and the card's id, so the same card can be deleted once the
  // file is open again.
  EXPECT_EQ(ErrCodeOf([&] { card.Delete(true, false, "", {}); }), 1402);
  EXPECT_EQ(Rows(), 1);
  EXPECT_NE(card.id, 0);

  session->Options().IsClosedFile = false;
  EXPECT_TRUE(card.Delete(true, false, "", {}));
  EXPECT_EQ(Rows(), 0);
  // The lambda given to DeleteCard touches only the table, so the emptied fields are the work of
  // the base.
  EXPECT_EQ(card.id, 0);
  EXPECT_EQ(card.name, "");
  EXPECT_TRUE(card.TDc_Card::ToJson().empty());  // the base has no fields of its own
}

}  // namespace
}  // namespace quenda::test
