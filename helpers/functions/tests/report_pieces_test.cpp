// The SQL pieces that reports splice in: their exact text, and what they keep on a company
// database.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/sql_lines.h"
#include "helpers/functions/bill_sql.h"
#include "helpers/functions/item_fields_sql.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/tests/session_fixture.h"

namespace quenda {
namespace {

// Accounts 1 and 2 hold a balance, 3 and 4 none.
const char* kAccounts = R"(
delete from acc_account;
insert into acc_account (Acc_Id,acc_madeanBal,acc_daenBal,acc_uuid) values (1,5,0,uuid()),(2,0,3,uuid()),(3,0,0,uuid()),
 (4,0,0,uuid());
)";

// One database serves the whole suite, while each test gets a session of its own, so options set
// in one test do not reach the next. The tests only read the rows that kAccounts loads.
class ReportPieces : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    db_ = new std::string(test::CompanySchemaDatabase("report_pieces"));
    test::RawSql(*db_).Exec(kAccounts);
  }
  static void TearDownTestSuite() { delete db_; }
  void SetUp() override { session_ = test::NewSession(*db_, *db_); }

  Tconnection& Conn() { return session_->Connection(); }
  TBC_Options& Opt() { return session_->Options(); }
  // The ids of the rows that `select` (ending in a WHERE clause) keeps with `lines` added.
  std::string Kept(const std::string& select, const SqlLines& lines) {
    // The line break keeps the first added condition apart from the end of the select. The queries
    // used here return a single group_concat value, so ToString gives the whole id list.
    return Conn().RunSelect(select + "\n" + lines.Text()).ToString();
  }

  static std::string* db_;
  std::unique_ptr<Tu_session> session_;
};
std::string* ReportPieces::db_ = nullptr;

TEST(BillSqlText, FixedPiecesKeepTheirSpelling) {
  // A line without any store takes its sign from the bill type. Otherwise the joined storage row
  // decides: -1 when it is the store the goods leave, 1 when it is the other one.
  EXPECT_EQ(GetBillLineDirectionExpr(),
            " if( (Bill_detail.Store_From_ID=0 and Bill_detail.Store_TO_ID=0),BType_iO, "
            "if(Storage.Storage_ID=Bill_detail.Store_From_ID,-1,1)  ) ");
  // With the flag on, the amount counts as 0 for bills of the given origin whose type is not
  // incoming. With it off, the expression must come back untouched, without even the outer spaces.
  EXPECT_EQ(GetBillOriginZeroExpr("(x)", true, 11), "if((Bill_Orgin= 11) and (bill_type.BType_iO!= 1),0,(x) ) ");
  EXPECT_EQ(GetBillOriginZeroExpr("(x)", false, 11), "(x)");
  EXPECT_EQ(DateToSqlStr(TDateTime::FromDate(2026, 3, 7)), "2026-03-07");

  SqlLines bal;
  AddNonZeroBalanceConditionToSql(bal, "", "acc1");
  // The outer brackets matter: without them the "or" would escape the "and" and let in rows that
  // the caller's earlier conditions exclude.
  EXPECT_EQ(bal.Text(), "and\n (\n(acc1.acc_madeanBal!=0)\nor (acc1.acc_daenBal!=0)\n )");
  SqlLines temp;
  AddBondOriginBillsTempTableSql(temp, "orginbilllist", 65, 7);
  // The drop has to come first, since CREATE with IF NOT EXISTS would otherwise leave an older
  // table of that name, with its old rows, in place.
  EXPECT_EQ(temp[0], "drop temporary table   IF  EXISTS  orginbilllist  ;");
  EXPECT_EQ(temp[1], "CREATE Temporary TABLE  IF NOT EXISTS orginbilllist  ENGINE = MEMORY  AS (");
  EXPECT_EQ(temp[temp.Count() - 1], ");");

  SqlLines refused;
  // Aliases, table names and field names go into the SQL unquoted, so anything but a plain name
  // has to raise. The field check must hold even when there is no list to write to, as in the last
  // call.
  EXPECT_THROW(AddNonZeroBalanceConditionToSql(refused, "", "acc1 where 1=1 --"), std::invalid_argument);
  EXPECT_THROW(AddBondOriginBillsTempTableSql(refused, "t; drop table bill", 65, 7), std::invalid_argument);
  EXPECT_THROW(AddMatColorField(true, nullptr, "bd_colorid)--", true), std::invalid_argument);
}

TEST(ItemFieldsText, SpecificationFieldsOnlyWithMultiSpecification) {
  SqlLines sql;
  // The first argument switches the field on and the last one asks for a leading comma. The same
  // text is returned and added to the list. A field that is off gives an empty text and adds no
  // line, and a null list is allowed.
  EXPECT_EQ(AddMatColorField(true, &sql, "bd_colorid", true), ",bd_colorid");
  EXPECT_EQ(AddMatSizeField(true, &sql, "bd_sizeid", false), "bd_sizeid");
  EXPECT_EQ(AddMatSourceField(false, &sql, "bd_Sourceid", true), "");
  EXPECT_EQ(AddMatPercentField(true, nullptr, "bd_percentid", true), ",bd_percentid");
  EXPECT_EQ(sql.Text(), ",bd_colorid\nbd_sizeid");
}

TEST_F(ReportPieces, CostInputTypesFollowTheReturnAndContinuousOptions) {
  struct Case {
    bool returns, continuous;
    const char* text;
  } cases[] = {
      {false, false, " ((WorkasResturn='N') and (BType_iO=1) ) "},
      {true, false, " (((WorkasResturn='N') and (BType_iO=1)) or  ((WorkasResturn='Y') and (BType_iO=-1))) "},
      {false, true, "( ((WorkasResturn='N') and (BType_iO=1) )  and (effect_avg='Y') )"},
  };
  for (const Case& c : cases) {
    Opt().ReturnBuyEffectCost = c.returns;
    Opt().UseContinousInvCost = c.continuous;
    const std::string text = GetCostInputBillTypesCondition(*session_);
    EXPECT_EQ(text, c.text);
    // Comparing the text does not show that the server can parse it, so each variant also runs. It
    // follows "where" directly, which works because it starts with a space or a bracket.
    EXPECT_NO_THROW(Conn().RunSelect("select count(*) from bill_type where" + text));
  }
}

TEST_F(ReportPieces, SectionAndCardSpecificationColumnsFollowTheOptions) {
  SqlLines cols;
  AddMatColFieldsToSql(*session_, cols);  // no sections
  // Sections that stand for variable units are not shown as columns, so the list must still be
  // empty after this second call.
  Opt().IsThereMatSeciotns = Opt().MatSecAsVariableut = true;
  AddMatColFieldsToSql(*session_, cols);  // sections as variable units
  EXPECT_TRUE(cols.empty());
  Opt().MatSecAsVariableut = false;
  AddMatColFieldsToSql(*session_, cols);
  EXPECT_EQ(cols.Text(), ",mat_col1,mat_col2,mat_col3,mat_col4,mat_col5,mat_col6");
  // Callers group a work table that holds the sections as columns.
  EXPECT_NO_THROW(Conn().RunSelect(
      "select count(*) from (select 1 as process_material_id,'a' as mat_col1,'b' as mat_col2,'' as mat_col3,"
      "'' as mat_col4,'' as mat_col5,'' as mat_col6) t group by process_material_id\n" + cols.Text()));

  // Only the size line drops out; colour, source and percent stay because their own options are
  // off.
  Opt().ThereISSize = true;  // size is a specification: the card's text is not shown
  SqlLines card{"select material_id"};
  AddMaterialSpecFieldsToSql(*session_, card, false);
  EXPECT_EQ(card.Text(),
            "select material_id\n  , material.Material_Color as Mcolor\n  , material.Material_Source as MSource\n"
            "  , material.Material_Percent MPercent");
  card.Add("from material");
  SqlLines outer{"select material_id"};
  // The outer form names just the aliases that the inner select defines, so it is valid only
  // around a query built with the inner form, as the statement below nests them.
  AddMaterialSpecFieldsToSql(*session_, outer, true, "");
  EXPECT_EQ(outer.Text(), "select material_id\n  , Mcolor\n  , MSource\n  , MPercent");
  outer.Add("from (" + card.Text() + ") m");
  EXPECT_NO_THROW(Conn().RunSelect(outer.Text())) << outer.Text();
}

TEST_F(ReportPieces, LineExpressionsRunInABillLineSelect) {
  // The "or" in the storage join gives a transfer two rows. Moving 4 pieces from store 30 to store
  // 31 yields -4 on the row of 30 and 4 on the row of 31.
  const std::string sql =
      "select sum(" + GetBillOriginZeroExpr("(Bill_detail.Amount*" + GetBillLineDirectionExpr() + ")", true, 11) +
      ") from Bill_detail inner join Bill on (Bill_detail.Bill_ID = Bill.Bill_ID)"
      " inner join bill_type on (Bill.Bill_Type_ID = bill_type.BType_ID)"
      " inner join Storage on ((Bill_detail.Store_From_ID = Storage.Storage_ID) or"
      " (Bill_detail.Store_TO_ID = Storage.Storage_ID)) where Bill.Movement_Date>=" +
      SqlQuotedStr(DateToSqlStr(TDateTime::FromDate(2026, 1, 1)));
  EXPECT_NO_THROW(Conn().RunSelect(sql)) << sql;
}

TEST_F(ReportPieces, AccountsWithABalanceOrTheExtraCondition) {
  const char* select = "select group_concat(acc1.Acc_Id order by acc1.Acc_Id) from acc_account acc1 where 1=1";
  SqlLines plain, extra;
  AddNonZeroBalanceConditionToSql(plain, "", "acc1");
  // The extra condition widens the choice and does not narrow it: 4 has no balance but is listed,
  // and 1 and 2 stay although they are not in the list. Account 3 meets neither test.
  AddNonZeroBalanceConditionToSql(extra, "acc1.acc_id in (-1,4)", "acc1");
  EXPECT_EQ(Kept(select, plain), "1,2");
  EXPECT_EQ(Kept(select, extra), "1,2,4");
}

}  // namespace
}  // namespace quenda
