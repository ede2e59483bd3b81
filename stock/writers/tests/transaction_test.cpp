// Several writers saving one document inside one transaction scope.
#include <stdexcept>

#include "core/db/db_error.h"
#include "core/db/transaction.h"
#include "stock/writers/document_writers.h"
#include "stock/writers/item_writers.h"
#include "stock/writers/master_writers.h"
#include "stock/writers/tests/writers_fixture.h"

namespace quenda::test {
namespace {

class DocumentTransactionTest : public WritersTest {
 protected:
  // An item with two units, class relations and a points row: six writers, many ";commit"s.
  int64_t SaveItemCard(const std::string& code) {
    TMaterialRow item;
    item.Material_code = code;
    const int64_t id = insup_material(session(), 1, 0, item);
    TUnitRow unit;
    unit.Ut_Mat_ID = id;
    unit.UT_Order = 1;
    insup_units(session(), 1, 0, unit);
    unit.UT_Order = 2;
    insup_units(session(), 1, 0, unit);
    SaveMaterialClassRelations(session(), id, {1, 2});
    TClientPoints points;
    points.Client_Id = 3;
    points.Material_id = id;
    points.cp_origin = 4;
    insup_client_points(session(), false, 0, points);
    return id;
  }
  // Adds up the rows one saved card leaves in five tables, so a single number shows whether all or
  // none of it was stored. The journal count is not tied to the id; it relies on SetUp emptying
  // transactions_log before each test.
  int64_t StoredRows(int64_t id) {
    const std::string n = std::to_string(id);
    return Count("material", "Material_id=" + n) + Count("units", "Ut_Mat_ID=" + n) +
           Count("material_class_relations", "material_id=" + n) + Count("client_points", "Material_id=" + n) +
           Count("transactions_log", "tran_orgin=17");
  }
};

TEST_F(DocumentTransactionTest, CommittedScopeKeepsEveryRow) {
  int64_t id = 0;
  {
    TTransactionScope tx(db());
    id = SaveItemCard("T-1");
    tx.Commit();
  }
  // One item, two units, two class relations, one points row and one journal row: 7.
  EXPECT_EQ(StoredRows(id), 1 + 2 + 2 + 1 + 1);
}

// The exception leaves the block before any Commit, so the scope's destructor has to undo rows
// whose own statements ended in ";commit".
TEST_F(DocumentTransactionTest, FailureAfterSeveralWritersRollsBackTheWholeDocument) {
  int64_t id = 0;
  EXPECT_THROW(
      {
        TTransactionScope tx(db());
        id = SaveItemCard("T-2");
        throw std::runtime_error("save aborted");
      },
      std::runtime_error);
  // A positive id proves the card was saved completely before the throw; with id 0 the zero count
  // below would prove nothing.
  ASSERT_GT(id, 0);
  EXPECT_EQ(StoredRows(id), 0);
}

TEST_F(DocumentTransactionTest, FailingStatementRollsBackTheWritersBeforeIt) {
  TCustomFormRow form;
  form.fm_name = "first";
  // Stored before the scope opens, so this row must outlive the rollback, and the same id inside
  // the scope makes the second insert fail.
  insup_custom_forms(db(), false, 500, form);
  int64_t id = 0;
  EXPECT_THROW(
      {
        TTransactionScope tx(db());
        id = SaveItemCard("T-3");
        insup_custom_forms(db(), false, 500, form);  // the id is taken: the statement fails
        tx.Commit();
      },
      EDatabaseError);
  EXPECT_EQ(StoredRows(id), 0);
  EXPECT_EQ(Count("custom_forms", "fm_id=500"), 1);
}

}  // namespace
}  // namespace quenda::test
