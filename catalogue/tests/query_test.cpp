// The SELECT builder over the suite's catalogue: the statements it writes, and that each of
// them runs on the server.
#include <gtest/gtest.h>

#include "catalogue/data_builder_query.h"
#include "catalogue/tests/catalogue_fixture.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"

namespace quenda::test {
namespace {

using Query = TMarluxDataBuliderQuery;

class SelectBuilderTest : public CatalogueTest {
 protected:
  std::unique_ptr<Query> NewQuery() { return std::make_unique<Query>(DB(), Tables()); }

  // The statement's lines; it must run on the server.
  std::vector<std::string> Build(Query& q) {
    SqlLines sql;
    q.BuildSQLStrings(&sql);
    TQuery run(&DB());
    run.SQL() = sql;
    EXPECT_NO_THROW(run.Open()) << sql.Text();
    return sql.Lines();
  }
  std::string Text(Query& q) {
    std::string text;
    for (const std::string& line : Build(q)) text += line + "\n";
    return text;
  }
  // The rows of the statement, one text per row with the columns joined by "|".
  std::vector<std::string> Rows(Query& q) {
    SqlLines sql;
    q.BuildSQLStrings(&sql);
    std::vector<std::string> out;
    for (const Row& row : RawSql(*db_).Query(sql.Text())) {
      std::string text;
      for (const auto& cell : row) text += (text.empty() ? "" : "|") + cell.value_or("NULL");
      out.push_back(text);
    }
    return out;
  }
};

TEST_F(SelectBuilderTest, ANameOfTheMasterTable) {
  auto q = NewQuery();
  Query::TSelectField* name = q->AddSelectField("material.name", "Name");
  EXPECT_EQ(name->SQLFieldName, "M1_v_name");
  EXPECT_EQ(name->FieldType, TMarluxDataBuliderSQL::ftStringMainField);
  EXPECT_EQ(q->MasterTable()->Table, &Table("material"));
  EXPECT_EQ(Build(*q), (std::vector<std::string>{"SELECT ", "\tM1.v_Material_id as \"v_Material_id\"",
                                                   "\t,M1.v_name as \"M1_v_name\"", "FROM",
                                                   "\tDB_Acc_material_0_0_0 M1", "Where (1)"}));
  EXPECT_EQ(q->GetFieldSQLName(&Table("material"), "V_NAME"), "M1_v_name");
  EXPECT_EQ(q->GetFieldSQLIDName(&Table("material"), "v_name"), "v_Material_id");
}

TEST_F(SelectBuilderTest, AForeignKeyShowsTheRelatedNameThroughAnOuterJoin) {
  auto q = NewQuery();
  q->AddSelectField("bill.Client_ID", "Client");
  q->AddSelectField("bill.bill_tid", "Number");
  q->AddOrderField("bill.bill_tid");
  const std::string text = Text(*q);
  EXPECT_NE(text.find("\t,M1J1.v_name as \"M1J1_v_name\""), std::string::npos) << text;
  EXPECT_NE(text.find("\tLeft outer join DB_Acc_client_0_0_0 M1J1 on \n\t\tM1J1.v_Client_ID = M1.v_Client_ID"),
            std::string::npos)
      << text;
  EXPECT_EQ(Rows(*q), (std::vector<std::string>{"1|7|Nour|11", "2|NULL|NULL|12", "3|7|Nour|13"}));

  // The domain may name the related table's field; one join serves both.
  q->AddSelectField("bill.Client_ID.Client_Acc_ID", "Account");
  EXPECT_EQ(q->Tables().size(), 3u);  // the account's name joins the client's view
  EXPECT_EQ(q->Tables()[2]->RefNameSQL, "M1J1J1");
  Build(*q);
}

TEST_F(SelectBuilderTest, TheSameFieldShownTwiceIsNumbered) {
  auto q = NewQuery();
  q->AddSelectField("material.name", "");
  Query::TSelectField* again = q->AddSelectField("material.name", "");
  EXPECT_EQ(again->SQLFieldName, "M1_v_name1");
  EXPECT_EQ(q->AddSelectField("material.Material_code", "", Query::atCount)->SQLFieldName, "M1_v_Material_codeCnt");
  q->AddGroupField("material.name");
  const std::string text = Text(*q);
  EXPECT_NE(text.find("\t,count(M1.v_Material_code) as \"M1_v_Material_codeCnt\""), std::string::npos) << text;
  EXPECT_NE(text.find("group by null\n\t, M1.v_name\n"), std::string::npos) << text;
}

TEST_F(SelectBuilderTest, LimitsFoundRowsAndCounts) {
  struct Case {
    int from, count;
    const char* last;
  };
  for (const Case& c : {Case{0, 0, "Where (1)"}, Case{0, 100, "limit 100"}, Case{200, 100, "limit 200,100"}}) {
    auto q = NewQuery();
    q->AddSelectField("client.name", "");
    q->AddLimitClause(c.from, c.count);
    EXPECT_EQ(Build(*q).back(), c.last);
  }
  auto q = NewQuery();
  q->SetGetFoundRows(true);
  q->AddSelectField("client.name", "", Query::atCount);
  const auto lines = Build(*q);
  EXPECT_EQ(lines[0], "SELECT   SQL_CALC_FOUND_ROWS");
  EXPECT_EQ(lines[1], "\tcount(M1.v_name) as \"M1_v_nameCnt\"");  // a lone count writes no key
}

TEST_F(SelectBuilderTest, MisuseIsRefusedWithTheBuildersMessages) {
  auto message = [this](auto f) {
    auto q = NewQuery();
    try {
      f(*q);
    } catch (const EMarluxDataBuilder& e) {
      return std::string(e.what());
    }
    return std::string("nothing raised");
  };
  EXPECT_EQ(message([](Query& q) {
              SqlLines sql{"kept"};
              try {
                q.BuildSQLStrings(&sql);
              } catch (...) {
                EXPECT_EQ(sql.Lines(), std::vector<std::string>{"kept"});
                throw;
              }
            }),
            "No Master Table");
  EXPECT_EQ(message([](Query& q) { q.AddSelectField("name", ""); }), "Field Name is \"empty\"");
  EXPECT_EQ(message([](Query& q) { q.AddSelectField("a.b", ""); }), "Field Name is \"empty\"");
  EXPECT_EQ(message([](Query& q) { q.AddSelectField("nosuch.name", ""); }), "Table Unknown not found in this tables list");
  EXPECT_EQ(message([](Query& q) { q.AddSelectField("material.nosuch", ""); }),
            "Field \"v_nosuch\" not found in table \"material\"");
  EXPECT_EQ(message([](Query& q) {
              q.AddSelectField("material.name", "");
              q.AddSelectField("client.name", "");
            }),
            "Table \"client\" is not the master table of the query");
  EXPECT_EQ(message([](Query& q) {
              q.AddSelectField("material.name", "");
              q.AddWhereByKeysList("1,x");
              SqlLines sql;
              q.BuildSQLStrings(&sql);
            }),
            "Key \"x\" is not an integer");
}

TEST_F(SelectBuilderTest, MasterFiltersAndFieldConditionsReachSqlOnlyAsValues) {
  auto q = NewQuery();
  q->AddSelectField("bill.bill_tid", "");
  q->AddWhereByKeysList("1, 3,2");
  q->AddWhereByGUIDList(Table("bill").GetGUIDByID(1) + "," + Table("bill").GetGUIDByID(3) + ",x') or ('1'='1");
  Query::TSelectField* client = q->AddWhereField("bill.Client_ID.name", Query::rtBySelf, Query::ctAnd, "=", "Nour");
  EXPECT_EQ(q->AddWhereField("bill.Client_ID.name", Query::rtBySelf, Query::ctAnd, "<>", "x"), client);  // one condition
  const auto lines = Build(*q);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "\tand (M1.v_Bill_ID in (1,3,2))"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "\t and (M1J1.v_name) = 'Nour'"), lines.end());
  EXPECT_EQ(Rows(*q), (std::vector<std::string>{"1|7|11", "3|7|13"}));  // keys of both tables first

  auto by_guid = NewQuery();
  by_guid->AddSelectField("bill.bill_tid", "");
  by_guid->AddWhereByGUID(Table("bill").GetGUIDByID(3));
  by_guid->AddWhereByKeyField(3);
  EXPECT_EQ(Rows(*by_guid), std::vector<std::string>{"3|13"});
}

TEST_F(SelectBuilderTest, AnOrGroupJoinsTheConditionsBeforeIt) {
  auto q = NewQuery();
  q->AddSelectField("bill.bill_tid", "");
  q->AddWhereField("bill.bill_tid", Query::rtBySelf, Query::ctAnd, "=", 11);
  q->AddWhereField("bill.Pay_Type", Query::rtBySelf, Query::ctAnd, "=", "N");
  q->AddWhereField("bill.Bill_ID", Query::rtBySelf, Query::ctOrLastGroup, "=", 2);
  const std::string text = Text(*q);
  EXPECT_NE(text.find("\tand (1\n\t and (M1.v_bill_tid) = 11\n\t and (M1.v_Pay_Type) = 'N'\n\t or (M1.v_Bill_ID) = 2\n\t)"),
            std::string::npos)
      << text;
  EXPECT_EQ(Rows(*q), (std::vector<std::string>{"1|11", "2|12"})) << text;
}

TEST_F(SelectBuilderTest, EquationsReplaceTheirDomainsByColumns) {
  auto q = NewQuery();
  q->AddSelectField("units.Ut_Name", "");
  Query::TSelectField* plain = q->AddSelectField("price * 1.5", "");
  EXPECT_TRUE(plain->IsEquation);
  EXPECT_EQ(plain->AsSelectSQLFieldName, "price * 1.5");
  Query::TSelectField* twice = q->AddSelectField("units.Ut_Equal * 2", "");
  EXPECT_EQ(twice->AsSelectSQLFieldName, "M1.v_Ut_Equal * 2");
  EXPECT_EQ(twice->SQLFieldName, "_Equation2");
  TMarluxFieldDomain none("price * 1.5");
  EXPECT_TRUE(none.ExtractNextSubDomain().IsEmpty());
  // Without the plain one, whose "price" the views do not have, the statement runs.
  auto runs = NewQuery();
  runs->AddSelectField("units.Ut_Equal * 2 + units.UT_order", "");
  EXPECT_EQ(runs->Fields().back()->AsSelectSQLFieldName, "M1.v_Ut_Equal * 2 + M1.v_UT_order");
  Build(*runs);
}

TEST_F(SelectBuilderTest, AReverseJoinAndTheBillsOfAReference) {
  auto lines = NewQuery();
  lines->AddSelectField("bill.bill_tid", "");
  lines->AddSelectField("bill.bill_detail.Amount", "", Query::atSum);
  lines->AddGroupField("bill.bill_tid");
  Build(*lines);
  EXPECT_EQ(lines->Tables()[1]->Table, &Table("bill_detail"));
  EXPECT_EQ(lines->Tables()[1]->JoinType, Query::jtInnerJoin);

  // ",Bill_ID as subbillid" leads to the origin bills: bill 3 came from bill 1.
  auto origin = NewQuery();
  origin->AddSelectField("bill.bill_tid", "");
  origin->AddSelectField("bill.subbillid.orginbillid", "");
  const std::string text = Text(*origin);
  EXPECT_NE(text.find("\tinner join DB_Acc_orginbills_0_0_0 M1J1 on \n\t\tM1J1.v_subbillid = M1.v_subbillid"),
            std::string::npos)
      << text;
  EXPECT_EQ(Rows(*origin), std::vector<std::string>{"3|3|1|13|11"});
}

TEST_F(SelectBuilderTest, CurrencyAmountsConvertThroughTheCurrencyTables) {
  RawSql(*db_).Exec("insert ignore into currency (Cur_id,Cur_Name,Cur_Equal) values (3,'Lira',0.5)");
  // A unit price in the base currency: amount times the item currency's rate.
  auto units = NewQuery();
  units->QueryCurrency = csDefualtCurrency;
  units->AddSelectField("units.Ut_Sell_Price", "");
  Query::TSelectField* buy = units->AddSelectField("units.Ut_BuyPrice", "");
  Build(*units);
  EXPECT_EQ(buy->AsSelectSQLFieldName, "(M1.v_Ut_BuyPrice * C1.v_Cur_Equal)");
  EXPECT_EQ(units->CurrencyJoinList().Items().size(), 1u);  // both prices share one join
  EXPECT_EQ(units->CurrencyJoinList().Items()[0]->JoinStr,
            "\tleft outer join DB_Acc_currency_0_0_0 C1 on \r\t\tC1.v_Cur_id = M1J1.v_Cur_Id");

  // A journal line in currency 3, at the line's own rate.
  auto journal = NewQuery();
  journal->QueryCurrency = 3;
  Query::TSelectField* debit = journal->AddSelectField("acc_moneymoves.Debit_Val", "");
  Build(*journal);
  EXPECT_EQ(debit->AsSelectSQLFieldName,
            "(M1.v_Debit_Val * M1.v_Cur_Equal) / if(M1.v_Cur_Id=3,M1.v_Cur_Equal,ifnull(CB1.cb_CurEqaul,CBC1.v_Cur_Equal))");

  // A bill line at its bill's rate and date, kept in its own currency when the query says so.
  auto line = NewQuery();
  line->QueryCurrency = 3;
  Query::TSelectField* price = line->AddSelectField("bill_detail.Price", "");
  Query::TSelectField* own = line->AddSelectField("bill_detail.MatAdd", "");
  own->FieldCurrency = csSource;
  Build(*line);
  EXPECT_EQ(own->AsSelectSQLFieldName, "M1.v_MatAdd");
  EXPECT_NE(price->AsSelectSQLFieldName.find("(M1.v_Price * M1J1.v_Cur_Equal) / if(M1J1.v_Cur_Id=3,"), std::string::npos)
      << price->AsSelectSQLFieldName;
  EXPECT_EQ(line->Tables()[1]->Table, &Table("bill"));
}

TEST_F(SelectBuilderTest, AMasterTableJoinOrdersFirst) {
  auto q = NewQuery();
  q->AddMasterTableJoin("bill_references", "billref_subbillid", "billref_orginbillid");
  q->AddSelectField("bill.bill_tid", "");
  q->AddOrderField("bill.bill_tid", Query::otDescending);
  const auto lines = Build(*q);
  EXPECT_EQ(lines[1], "\tbill_references.*");
  const auto order = std::find(lines.begin(), lines.end(), "order by null");
  ASSERT_NE(order, lines.end());
  EXPECT_EQ(*(order + 1), "\t, billref_orginbillid");
  EXPECT_EQ(*(order + 2), "\t, M1.v_bill_tid desc");
  EXPECT_FALSE(q->IsEmpty());
}

}  // namespace
}  // namespace quenda::test
