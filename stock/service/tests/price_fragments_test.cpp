// Line value, standard-price and type-list statements: exact texts and what the server answers.
#include <gtest/gtest.h>

#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "session/base/user.h"
#include "stock/service/tests/stock_fixture.h"

namespace quenda::test {
namespace {

// The fragments are judged twice where it matters: as exact text, and as the value the server
// computes once they stand in a real select.
class StockPriceFragmentsTest : public StockDbTest {
 protected:
  // Makes the fragment the single column of a select and returns the answer as text, which is why
  // numbers are expected as strings. The from text has to join the tables and aliases the fragment
  // names and narrow them to one line.
  std::string Value(const std::string& column, const std::string& from) {
    return session->Connection().RunSelect("select " + column + " from " + from).ToString();
  }
};

TEST_F(StockPriceFragmentsTest, LineDiscountAdditionAndVat) {
  // Level 3 lies between the per_level 0 of bill type 1 and the 9 of bill type 2, so the two bills
  // below differ in what this user may see.
  session->user().per_level = 3;
  // The doubled parentheses and trailing spaces are part of the compared text, so a change of
  // spacing fails here even if the SQL means the same.
  EXPECT_EQ(Stor().GetBillItemVat(true, true, ""), "(((bd_vatval)  )) ");
  EXPECT_EQ(Stor().GetBillItemDiscount(true, true, false, "", false, "bd"), "(((MatDiscount+MatDiscount2)  )) ");
  Exec("delete from bill; delete from bill_detail; delete from bill_type; delete from units;"
       "insert into bill_type (BType_ID, per_level, btype_usettc) values (1,0,'Y'),(2,9,'Y');"
       "insert into bill (Bill_ID, Bill_Type_ID, bill_uuid) values (1,1,uuid()),(2,2,uuid());"
       "insert into units (Ut_Id, Ut_Equal) values (1,2);"
       "insert into bill_detail (Bill_ID, Unit_ID, Amount, Mat_Gift, Price, costprice, MatDiscount, MatDiscount2, "
       "bd_vatval) values (1,1,4,0,10,13,3,1,1),(2,1,4,0,10,13,3,1,1)");
  // Left open after the last equals sign so that each call appends its bill number.
  const std::string from = "bill inner join bill_type on BType_ID=Bill_Type_ID inner join bill_detail on "
                           "bill_detail.Bill_ID=bill.Bill_ID inner join units on Ut_Id=Unit_ID where bill.Bill_ID=";
  // Per unit of the line's unit: (3+1) / (4 / 2).
  EXPECT_EQ(Value(Stor().GetBillItemDiscount(false, false, false, "units", false, "bill_detail"), from + "1"), "2");
  // Bill 2 has the same line figures as bill 1, but its type's level 9 is above the user's 3, so
  // the discount reads 0 instead of 2.
  EXPECT_EQ(Value(Stor().GetBillItemDiscount(false, false, false, "units", false, "bill_detail"), from + "2"), "0");
  // Addition over the cost price, row total, VAT taken out: (13-10)*(4/2) - 1.
  EXPECT_EQ(Value(Stor().GetBillItemAdd(true, true, true, "units", true, "bill_detail"), from + "1"), "5");
  // With the same flags as the addition above, a line whose cost price 13 exceeds its price 10
  // yields an addition of 5 and no discount.
  EXPECT_EQ(Value(Stor().GetBillItemDiscount(true, true, true, "units", true, "bill_detail"), from + "1"), "0");
}

TEST_F(StockPriceFragmentsTest, StandardPriceColumns) {
  // ifnull prefers brp_sellprice and falls back to the unit's own price when that is null.
  EXPECT_EQ(Stor().GetStandardPrField(1, 0, 1, true, "u", "c"), "ifnull(brp_sellprice,u.Ut_Sell_Price)");
  const std::string converted = Stor().GetStandardPrField(0, 2, 1.5, false, "units", "currency");
  // rfind from position 0 can match only at the start, so this checks a prefix and leaves the
  // rounding digits open. A row already in currency 2 is divided by its own rate, which leaves its
  // price unconverted.
  EXPECT_EQ(converted.rfind("round((units.Ut_BuyPrice*currency.Cur_Equal / if(currency.cur_id=2,currency.Cur_Equal,1.5)),",
                            0),
            0u);
  EXPECT_EQ(Stor().GetPriceColNameByIndex(4, true, true, false), "");
  session->user().UserID = 9;  // an ordinary user without price privileges
  session->user().Permision = "";
  EXPECT_EQ(Stor().GetPriceColNameByIndex(1, true, false, false), ",units.Ut_Sell_Price");
  // The column is replaced by a constant, not dropped, so the select list keeps its number of
  // columns.
  EXPECT_EQ(Stor().GetPriceColNameByIndex(1, true, true, false), ",0.00 ");

  SqlLines sql{"select 1"};
  // Back to user 1, for whom real price columns are expected although Permision is still empty.
  session->user().UserID = 1;
  Stor().AddStandardPricessToSql(sql, true, 2, 4, true, false);
  // The first line plus six price columns. It is an assertion that stops the test because sql[6]
  // is read below.
  ASSERT_EQ(sql.Count(), 7u);
  EXPECT_EQ(sql[1].rfind(",round((Ut_BuyPrice*currency.Cur_Equal / if(currency.cur_id=2,currency.Cur_Equal,4)),", 0), 0u);
  EXPECT_NE(sql[6].find(") as Ut_Dis_Price"), std::string::npos);
  // One row in each table keeps the unconditioned join at one row. The currency has id 1, not 2,
  // so the divisor is the given 4: 10*2/4 = 5. With id 2 it would be its own rate, and the result
  // 10.
  Exec("delete from units; delete from currency; insert into units (Ut_Id, Ut_BuyPrice) values (1, 10);"
       "insert into currency (Cur_id, Cur_Equal) values (1, 2)");
  sql.Add("from units, currency");
  auto q = session->Connection().CreateQuery();
  q->SQL() = sql;
  q->Open();
  EXPECT_EQ(q->FieldByName("Ut_BuyPrice").AsFloat(), 5.0);  // 10 at rate 2 in a currency at rate 4
}

TEST_F(StockPriceFragmentsTest, TypeLists) {
  Exec("delete from bill_type; insert into bill_type (BType_ID, BType_Name, BType_iO, WorkasResturn, BType_Has_Bond, "
       "BType_order) values (1,'Buy',1,'N',1,2),(2,'Sell',-1,'N',1,1),(3,'Back',1,'Y',0,3);"
       "delete from paytype; insert into paytype (pt_id, pt_type, pt_isactive) values (1,0,'Y'),(2,1,'Y'),(3,1,'N'),(4,1,'Y');"
       "delete from or_type; insert into or_type (Ortype_Id, Ortype_Name, Ortype_IO) values (1,'In',1),(2,'Out',-1)");
  TQuery q(&session->Connection());
  // A direction of -2 stands for no direction filter, which the search for BType_iO below
  // confirms.
  Stor().GetBilltypesList(q, {}, {}, false, -2, "", false, false, false, {});
  EXPECT_EQ(q.RecordCount(), 3u);
  EXPECT_EQ(q.FieldByName("BType_ID").AsInteger(), 2);  // ordered by BType_order
  EXPECT_EQ(q.SQL().Text().find("BType_iO ="), std::string::npos);
  // Of the three listed types, 1 and 3 have direction 1, hence two rows.
  Stor().GetBilltypesList(q, {1, 2, 3}, {"BType_ID"}, false, 1, "", false, false, false, {"BType_Has_Bond"});
  EXPECT_EQ(q.RecordCount(), 2u);
  EXPECT_NE(q.SQL().Text().find("\n and BType_iO =1\n"), std::string::npos);
  Stor().GetBilltypesList(q, {}, {}, false, -2, "", true, true, false, {});
  EXPECT_EQ(q.RecordCount(), 1u);
  // Column names become part of the statement text, so a name carrying a second statement has to
  // throw.
  EXPECT_THROW(Stor().GetBilltypesList(q, {}, {"1;drop table bill"}, false, -2, "", false, false, false, {}),
               std::invalid_argument);
  Stor().GetOrdertypesList(q, {}, -1);
  EXPECT_EQ(q.RecordCount(), 1u);
  // Pay type 4 is made the points type. One row remains with both flags off and three with both
  // on, which fits the three active rows.
  Opt().ClientPointpaytype = 4;
  Stor().GetPaymentTypes(q, false, false);
  EXPECT_EQ(q.RecordCount(), 1u);
  Stor().GetPaymentTypes(q, true, true);
  EXPECT_EQ(q.RecordCount(), 3u);
  EXPECT_EQ(Stor().GetBilltypesTags(1, true, false, true, true), Stor().Term(9476));
  // Terms are joined by a comma without a space, and direction 0 below gives empty text.
  EXPECT_EQ(Stor().GetBilltypesTags(-1, false, false, true, true), Stor().Term(9475) + "," + Stor().Term(4951));
  EXPECT_EQ(Stor().GetBilltypesTags(0, false, false, true, true), "");
}

}  // namespace
}  // namespace quenda::test
