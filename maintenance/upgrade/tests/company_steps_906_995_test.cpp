/*
 * Runs upgrade steps 906 to 995 against a real company database and checks the resulting schema
 * and data with plain SQL. The fixture holds one database under two handles: test rows are written
 * and read back through the raw SQL handle, while the steps work through a Tconnection. A typical
 * test seeds rows in the old shape, runs a step by its id and compares the converted rows as text.
 * Several tests then run the same step again, because a repeated run has to leave already
 * converted data alone. Three conversions are also driven directly through TDC_Account_update,
 * without going through the step list.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "common/platform/computer_info.h"
#include "core/lang/shipped_terms.h"
#include "maintenance/upgrade/company_steps/company_steps.h"
#include "maintenance/upgrade/company_steps/steps_906_995_p.h"
#include "maintenance/upgrade/tests/earlier_steps.h"
#include "maintenance/upgrade/tests/upgrade_fixture.h"
#include "session/base/ini_option.h"

namespace quenda::test {
namespace {

using company_steps::Steps906To995;

// GoogleTest builds a new fixture object and calls SetUp for each TEST_F, so a test starts from
// what CopyBeforeStep(906) returns and may drop columns or tables without putting them back. The
// registry test uses plain TEST because it needs no database.
class Steps906To995Test : public ::testing::Test {
 protected:
  void SetUp() override {
    db_ = CopyBeforeStep(906, "s906");
    sql_ = std::make_unique<RawSql>(db_);
    conn_ = ConnectTo(db_);
  }
  // Looks the step up by id in a freshly built list and runs that step alone. Earlier steps are
  // not run on the way, so a test that depends on one has to call it first, as the client address
  // test does with 919 before 920.
  void Step(int id) { RunStep(Steps906To995(), id, *conn_); }
  std::string Scalar(const std::string& sql) { return sql_->Scalar(sql); }
  // The text in what is pasted in as the select expression, so the caller chooses what is
  // reported. Pass count(*) to test for absence: an aggregate yields a row even when the column
  // does not exist, giving "0", whereas column_type would match no row at all.
  std::string Column(const std::string& table, const std::string& column, const std::string& what) {
    return Scalar("select " + what + " from information_schema.columns where table_schema=database() and table_name='" +
                  table + "' and column_name='" + column + "'");
  }
  std::string Option(const std::string& key) { return Scalar("select OP_Value from a_options where OP_Var='" + key + "'"); }

  // Besides opening both handles, the name serves as the section heading in the settings file
  // written for step 939.
  std::string db_;
  std::unique_ptr<RawSql> sql_;
  std::unique_ptr<Tconnection> conn_;
};

TEST(Steps906To995Registry, RowsInIdOrderWithoutGaps) {
  const auto steps = Steps906To995();
  // This is an ASSERT because the lines below index the list directly. With 90 rows the last index
  // is 995 - 906 = 89, and a shorter list would be read past its end.
  ASSERT_EQ(steps.size(), 90u);
  for (size_t i = 0; i < steps.size(); ++i) {
    // Unbroken ids are what make steps[id - 906] a valid lookup; a gap or a swapped pair would
    // make the later expectations read the wrong row.
    EXPECT_EQ(steps[i].Id, 906 + static_cast<int>(i));
    EXPECT_STREQ(steps[i].AuthorTag, company_steps::kAuthor);
  }
  EXPECT_STREQ(steps[923 - 906].Description,
               "ReChange Columns from Decimal To Double becz decimal need very larg space");
  EXPECT_STREQ(steps[983 - 906].Date, "2023-12-3");
  EXPECT_STREQ(steps[995 - 906].Description, "Adding paytype change ecr_id tp uuid");
  EXPECT_EQ(steps[983 - 906].routine, steps[986 - 906].routine);  // both change nothing
}

// Every statement of every step is accepted on a company holding the tables they touch, and so
// is the replay of the chain 906 to 937 that a later upgrade runs.
TEST_F(Steps906To995Test, EveryStepAndTheChainReplayRunWithoutServerErrors) {
  // Created ahead of the first step so that it is in place for the whole run. The list is checked
  // once at the end, and the failure message prints its contents.
  ServerErrors errors(*conn_);
  for (const auto& step : Steps906To995()) RunStep(Steps906To995(), step.Id, *conn_);
  // Comes after 995 on purpose: the replay then meets tables that already have the shape the later
  // steps gave them.
  Step(937);
  EXPECT_TRUE(errors.List().empty()) << ::testing::PrintToString(errors.List());
  // A collation name starts with its character set, so the first seven characters of
  // utf8mb4_general_ci, for example, are utf8mb4. The check therefore fixes the character set and
  // leaves the exact collation open.
  EXPECT_EQ(Scalar("select left(table_collation,7) from information_schema.tables where table_schema=database() and "
                   "table_name='tmarluxstringgrid_options'"),
            "utf8mb4");
}

TEST_F(Steps906To995Test, OneStatementDataChanges) {
  sql_->Exec("INSERT INTO pos_offers (poffer_bills) VALUES ('\"1\",\"2\"');"
             "INSERT INTO bill_type (BType_ID,BType_iO) VALUES (1,1),(2,-1);"
             "INSERT INTO bill (Bill_ID,Bill_Type_ID,bill_uuid) VALUES (1,1,uuid()),(2,2,uuid());"
             "INSERT INTO bill_detail (Bill_Detail_ID,Bill_ID,bd_delvstor) VALUES (1,1,5),(2,2,5);"
             "INSERT INTO pos_conditiondiscount (mat_count) VALUES (4);");
  for (int id : {966, 979, 982}) Step(id);
  EXPECT_EQ(Scalar("select poffer_bills from pos_offers"), "1,2");
  // Both lines start with 5 in bd_delvstor. The line of bill 1, whose type has BType_iO 1, has its
  // 5 moved to bd_delvtostor and reads 0>5; the line of bill 2, with BType_iO -1, keeps it and
  // reads 5>0.
  EXPECT_EQ(Scalar("select group_concat(concat(bd_delvstor,'>',bd_delvtostor) order by Bill_Detail_ID) from bill_detail"),
            "0>5,5>0");
  EXPECT_EQ(Scalar("select mat_tocount from pos_conditiondiscount"), "4");
}

TEST_F(Steps906To995Test, CreatedTablesAreInnoDbWithTheirColumns) {
  for (int id : {907, 916, 917, 940, 951, 962}) Step(id);
  for (const char* table : {"webhook", "supervisor_users", "permission_request", "taxes", "delivery_comp",
                            "deliverycompspecialpr", "bill_discounts", "pos_bill_discounts"})
    EXPECT_EQ(Scalar("select engine from information_schema.tables where table_schema=database() and table_name='" +
                     std::string(table) + "'"),
              "InnoDB")
        << table;
  struct Expect {
    const char *table, *column, *type;
  };
  // Only the first element names Expect. The element type of the list is deduced from it, and the
  // bare braces after it convert to that type, so the first name cannot be dropped. Types are
  // compared as the text the server reports, display widths included.
  for (const Expect& e : {Expect{"webhook", "wh_uuid", "varchar(50)"}, {"permission_request", "pr_Permission", "varchar(512)"},
                          {"supervisor_users", "Sup_Id", "int(11) unsigned"}, {"taxes", "tax_roundtype", "int(1) unsigned"},
                          {"delivery_comp", "delcomp_isactive", "set('Y','N')"}, {"pos_bill_discounts", "bd_orgin_Id", "int(11)"}})
    EXPECT_EQ(Column(e.table, e.column, "column_type"), e.type) << e.table << "." << e.column;
  // The statistics view has one row per indexed column, not per index. An index over two columns
  // would repeat its name here, so the expected text also requires each of the three indexes to
  // cover a single column.
  EXPECT_EQ(Scalar("select group_concat(index_name order by index_name) from information_schema.statistics where "
                   "table_schema=database() and table_name='deliverycompspecialpr'"),
            "PRIMARY,UK_dcsp_delcompid,UK_dcsp_utid");
}

TEST_F(Steps906To995Test, PointOfSaleClosesMoveIntoCashClosesOnce) {
  // The close row does not hold the cash account itself. It points to point of sale 3, whose
  // cash_accid 77 has to turn up as Close_Cashid in the new row.
  sql_->Exec("INSERT INTO pos (id,cash_accid) VALUES (3,77);"
             "INSERT INTO pos_close (pos_ID,start_billid,end_billid,close_date,bn_id,close_bond_id,close_frmdatetime,"
             " close_todatetime,close_userid,close_curid,close_curequal) VALUES"
             " (3,10,20,'2021-02-01',5,6,'2021-02-01 08:00:00','2021-02-01 20:30:00',4,2,1.5);"
             "INSERT INTO material_class (Material_Class_color) VALUES (0),(255);");
  Step(908);
  EXPECT_EQ(sql_->Query("select start_billid,end_billid,close_date,bn_id,Close_Cashid,close_bond_id,close_frmdatetime,"
                        "close_todatetime,close_userid,close_curid,close_curequal,close_posid,length(close_uuid) "
                        "from tb_close"),
            (std::vector<Row>{{"10", "20", "2021-02-01", "5", "77", "6", "2021-02-01 08:00:00", "2021-02-01 20:30:00",
                               "4", "2", "1.5", "3", "36"}}));
  // The move empties the source table, so the closes exist in one place only afterwards.
  EXPECT_EQ(Scalar("select count(*) from pos_close"), "0");
  // Colour 0 is replaced by 536870911, while 255 is an ordinary value and stays.
  EXPECT_EQ(Scalar("select group_concat(Material_Class_color order by Material_Class_color) from material_class"),
            "255,536870911");

  // with close_posid there already, nothing is copied and no colour changes
  sql_->Exec("INSERT INTO pos_close (pos_ID) VALUES (3); UPDATE material_class SET Material_Class_color=0;");
  // One row in each table tells a skipped run from a repeated one: copying again would leave two
  // rows in tb_close and none in pos_close.
  Step(908);
  EXPECT_EQ(Scalar("select count(*) from tb_close"), "1");
  EXPECT_EQ(Scalar("select count(*) from pos_close"), "1");
  EXPECT_EQ(Scalar("select max(Material_Class_color) from material_class"), "0");
}

TEST_F(Steps906To995Test, DeliveryAddressesBecomeJsonObjects) {
  // The old address is one text with parts separated by " - ", in the order city, street, region,
  // details and then the custom field. The fifth part, 3rd, is expected under floor_no, the name
  // given in custom_fields. The second address has only a city, so its other parts must read back
  // empty.
  sql_->Exec("INSERT INTO custom_fields (CustomFields_FieldName,CustomFields_CardID,CustomFields_Type) VALUES"
             " ('floor_no',1,1),('other',1,2);"
             "INSERT INTO bill_Delivery (bdel_Billid,Bdel_clientaddress) VALUES"
             " (1,'Springfield - Main Street - Westside - near the school - 3rd'),(2,'Shelbyville');");
  // The callbacks capture these counters by reference, so they are declared before u and outlive
  // it. shown adds up the parts passed to each call, which makes the later 5 a total and not a
  // number of calls.
  int shown = 0, closed = 0;
  TDC_Account_update u(*conn_, "test", UpgradeEnvironment{});
  u.SetClassExternalEvents([&](const std::string&, int parts) { shown += parts; }, [](bool) {},
                           [&] { ++closed; });
  company_steps::ConvertDeliveryAddressToJson(u, "bill_delivery");
  EXPECT_EQ(sql_->Query("select json_value(Bdel_clientaddress,'$.city'),json_value(Bdel_clientaddress,'$.region'),"
                        "json_value(Bdel_clientaddress,'$.street'),json_value(Bdel_clientaddress,'$.details'),"
                        "json_value(Bdel_clientaddress,'$.floor_no') from bill_Delivery order by bdel_Billid"),
            (std::vector<Row>{{"Springfield", "Westside", "Main Street", "near the school", "3rd"},
                              {"Shelbyville", "", "", "", ""}}));
  // No Bdel_Temp column may be left in the table once the conversion is done.
  EXPECT_EQ(Column("bill_delivery", "Bdel_Temp", "count(*)"), "0");
  EXPECT_EQ(shown, 5);
  EXPECT_EQ(closed, 1);

  // already converted: nothing happens and no progress is shown
  company_steps::ConvertDeliveryAddressToJson(u, "bill_delivery");
  EXPECT_EQ(shown, 5);
  EXPECT_EQ(Scalar("select json_value(Bdel_clientaddress,'$.city') from bill_Delivery where bdel_Billid=1"),
            "Springfield");
}

TEST_F(Steps906To995Test, ClientDeliveryAddressesComeFromPointOfSaleBillsWhenThereAreAny) {
  Step(919);  // the delivery addresses are JSON texts by then
  // Dropping the column first makes step 920 create and fill it itself. Client 7 has a normal bill
  // with city B and two point of sale bills with the same city P, while client 8 has no bills.
  sql_->Exec("ALTER TABLE client DROP COLUMN IF EXISTS client_deliveryaddress;"
             "INSERT INTO client (Client_ID,client_uuid) VALUES (7,uuid()),(8,uuid());"
             "INSERT INTO bill (Bill_ID,Client_ID) VALUES (1,7);"
             "INSERT INTO bill_Delivery (bdel_Billid,Bdel_clientaddress) VALUES (1,'{\"city\":\"B\"}');"
             "INSERT INTO pos_bill (Bill_ID,Client_ID) VALUES (5,7),(6,7);"
             "INSERT INTO pos_bill_Delivery (bdel_Billid,Bdel_clientaddress) VALUES"
             " (5,'{\"city\":\"P\"}'),(6,'{\"city\":\"P\"}');");
  Step(920);
  // A single item shows two rules at once: the equal addresses of bills 5 and 6 are merged, and
  // the address with city B is not added beside them.
  EXPECT_EQ(Scalar("select json_length(client_deliveryaddress,'$.items') from client where Client_ID=7"), "1");
  EXPECT_EQ(Scalar("select json_value(client_deliveryaddress,'$.items[0].city') from client where Client_ID=7"), "P");
  // ifnull turns SQL NULL into a visible word, so a client without addresses is told apart from
  // one given an empty text or an empty JSON object.
  EXPECT_EQ(Scalar("select ifnull(client_deliveryaddress,'null') from client where Client_ID=8"), "null");
}

TEST_F(Steps906To995Test, MoneyColumnsChangeTypeByKind) {
  // The column names carry the case being tested. cur_equal, Bill_CurEqual and other_curequal are
  // exchange rate columns in different spellings, and the rest are ordinary amounts. Defaults and
  // nullability vary as well, since changing a type must not lose them.
  sql_->Exec("CREATE TABLE money_t (id int PRIMARY KEY, cur_equal double NOT NULL DEFAULT 1, Bill_CurEqual double,"
             " val double NOT NULL DEFAULT 0, dec_val decimal(12,3) NOT NULL DEFAULT 0.000,"
             " dec_rate decimal(12,3) DEFAULT NULL, other_curequal decimal(12,3) NOT NULL DEFAULT 2.5);"
             "INSERT INTO money_t VALUES (1,1.25,NULL,3.5,4.125,NULL,2.5);");
  TDC_Account_update u(*conn_, "test", UpgradeEnvironment{});
  // No table is named, so money_t has to be found by the type of its columns. With true the change
  // reaches the rate columns only, which is why val is still double afterwards.
  company_steps::ChangeColumnsType(u, "double", "decimal(40,16)", true);
  EXPECT_EQ(Column("money_t", "cur_equal", "concat(column_type,' ',is_nullable,' ',column_default)"),
            "decimal(40,16) NO 1.0000000000000000");
  // This column declares no default, so only its type and nullability are compared.
  EXPECT_EQ(Column("money_t", "Bill_CurEqual", "concat(column_type,' ',is_nullable)"), "decimal(40,16) YES");
  EXPECT_EQ(Column("money_t", "val", "column_type"), "double");

  // With false the selection is reversed: ordinary decimals become double and rate columns are
  // left out. Without that exclusion, cur_equal, made decimal just above, would be turned straight
  // back.
  company_steps::ChangeColumnsType(u, "decimal", "double", false);
  EXPECT_EQ(Column("money_t", "dec_val", "concat(column_type,' ',column_default)"), "double 0");
  EXPECT_EQ(Column("money_t", "dec_rate", "column_type"), "double");
  EXPECT_EQ(Column("money_t", "other_curequal", "column_type"), "decimal(12,3)");
  // The stored values survive both changes. 1.25 now shows the 16 decimals of its new type, and
  // 4.125 comes through the change to double unaltered.
  EXPECT_EQ(sql_->Query("select cur_equal,dec_val from money_t"), (std::vector<Row>{{"1.2500000000000000", "4.125"}}));
}

TEST_F(Steps906To995Test, ReportTemplatesMoveToNewReportIds) {
  // Three ids cover three outcomes in both tables: 1017 is renumbered to 14, 1011 has its rows
  // deleted, and 4242, which the step does not map, stays as it is.
  sql_->Exec("INSERT INTO report_template (ID,report_ID) VALUES (1,1017),(2,1011),(3,4242);"
             "INSERT INTO tb_printsets (SetsTag) VALUES (1017),(1011),(4242);");
  Step(933);
  EXPECT_EQ(Scalar("select group_concat(concat(ID,':',report_ID) order by ID) from report_template"), "1:14,3:4242");
  EXPECT_EQ(Scalar("select group_concat(SetsTag order by SetsTag) from tb_printsets"), "14,4242");
  EXPECT_EQ(Column("report_template", "report_options", "column_type"), "varchar(512)");
}

TEST_F(Steps906To995Test, ComputerSettingsMoveFromTheSettingsFileOnce) {
  const SharedDataFolder data("s939");
  {
    // The inner block closes the stream before the step runs; otherwise the lines could still sit
    // in its buffer when the file is read.
    std::ofstream ini(TIni_option::GetProgramTempDir() + "config.ini");
    ini << "[" << db_ << "]\nPos_Classes=a\",\"b\",\"c\nPos_Stor=x\nPos_Cash=12\nLast_User=admin\n";
  }
  const std::string mac = TComputerInfo().MacAddress();
  sql_->Exec("INSERT INTO controls_options (USER_ID,CONTROL_ID,CONTROL_VALUE,COMPUTER_NAME) VALUES (0,4079,'old','" +
             mac + "')");
  Step(939);
  // max returns a row even when nothing matches, and ifnull then turns its NULL into none. A
  // missing row is thus distinguishable from a row holding an empty text, which the checks for
  // 4063 and 4079 depend on.
  auto value = [&](int option) {
    return Scalar("select ifnull(max(CONTROL_VALUE),'none') from controls_options where CONTROL_ID=" +
                  std::to_string(option) + " and COMPUTER_NAME='" + mac + "'");
  };
  // The file holds the list without its outermost quotes, a","b","c, and the step puts them back
  // to give "a","b","c". A single x becomes "x" in the same way, while the plain values 12 and
  // admin are stored unquoted.
  EXPECT_EQ(value(4061), "\"a\",\"b\",\"c\"");
  EXPECT_EQ(value(4062), "\"x\"");
  EXPECT_EQ(value(4066), "12");
  EXPECT_EQ(value(4078), "admin");
  EXPECT_EQ(value(4079), "");      // a key missing from the file empties an existing row
  EXPECT_EQ(value(4063), "none");  // and writes no new one

  // The settings file still says 12, so a second import would overwrite this marker.
  sql_->Exec("UPDATE controls_options SET CONTROL_VALUE='kept' WHERE CONTROL_ID=4066");
  Step(939);  // 4078 is there now: nothing is read or written
  EXPECT_EQ(value(4066), "kept");
}

TEST_F(Steps906To995Test, RestaurantTaxesReplaceTheOldTable) {
  // The old table keeps its rate in Present. The new row must take its percentage from there, 10,
  // and not the 9 of DEF_Tax, while its account 55 matches DEF_classtax.
  sql_->Exec("INSERT INTO taxes (Money_From,Money_To,Present) VALUES (0,100,10);"
             "INSERT INTO a_options (OP_Var,OP_Value) VALUES ('restax','0'),('DEF_classtax','55'),('DEF_Tax','9');");
  Step(940);  // no languages here: the shipped name, never a placeholder
  EXPECT_EQ(sql_->Query("select tax_name,tax_accid,tax_percent,tax_round,tax_userid,length(tax_uuid) from taxes"),
            (std::vector<Row>{{ShippedTermTexts().Text(7075, true), "55", "10", "N", "1", "36"}}));
  Step(940);  // the new form has no Money_From: nothing changes
  EXPECT_EQ(Scalar("select count(*) from taxes"), "1");
}

TEST_F(Steps906To995Test, LockDateBecomesALockedPeriod) {
  struct Case {
    const char *start, *lock;
    const char* period;
  };
  // The first case has a lock date after the start of the year and yields one locked period
  // between the two dates. In the second they are equal, so no period is created, although the
  // lock options are removed all the same.
  for (const Case& c : {Case{"2022-01-01", "2022-06-30", "Posted 2022-01-01 2022-06-30 N Y"},
                        Case{"2022-06-30", "2022-06-30", ""}}) {
    // The table is rebuilt for each case without acc_showinreports and acc_locked, so the step has
    // to add both columns before the query below can read them.
    sql_->Exec("DROP TABLE IF EXISTS acc_periods; CREATE TABLE acc_periods (acper_id int NOT NULL AUTO_INCREMENT "
               "PRIMARY KEY, acper_name varchar(100) NOT NULL DEFAULT '', acper_sdate date, acper_esdate date);"
               "DELETE FROM a_options WHERE OP_Var in ('accSyear','filelockdate','lockdatab4startaccdate');"
               "INSERT INTO a_options (OP_Var,OP_Value) VALUES ('accSyear','" +
               std::string(c.start) + "'),('filelockdate','" + c.lock + "'),('lockdatab4startaccdate','1');");
    Step(942);
    // concat_ws skips NULL values, so a date left unset would shorten the text and fail the
    // comparison. With no period there is no row, and the result is the empty text of the second
    // case.
    EXPECT_EQ(Scalar("select concat_ws(' ',acper_name,acper_sdate,acper_esdate,acc_showinreports,acc_locked) "
                     "from acc_periods"),
              c.period);
    EXPECT_EQ(Scalar("select count(*) from a_options where OP_Var in ('filelockdate','lockdatab4startaccdate')"), "0");
    EXPECT_EQ(Option("accSyear"), c.start);
  }
}

TEST_F(Steps906To995Test, DriverClosesTakeTheDeliveryTimes) {
  // The old row names its first and last bill. The step swaps each id for the delivery time of
  // that bill: bill 1 gives the start at 10:00 and bill 2 the end at 18:00.
  sql_->Exec("INSERT INTO driver_close (start_billid,end_billid) VALUES (1,2);"
             "INSERT INTO bill_Delivery (bdel_Billid,Bdel_Delivereddatetime) VALUES"
             " (1,'2022-10-01 10:00:00'),(2,'2022-10-01 18:00:00');");
  Step(948);
  EXPECT_EQ(sql_->Query("select start_delivereddatetime,end_delivereddatetime,user_check from driver_close"),
            (std::vector<Row>{{"2022-10-01 10:00:00", "2022-10-01 18:00:00", "0"}}));
  EXPECT_EQ(Column("driver_close", "start_billid", "count(*)"), "0");
}

TEST_F(Steps906To995Test, OfferReferencesOfLinesBecomeDiscountRows) {
  sql_->Exec("INSERT INTO bill_detail (Bill_Detail_ID,Bill_ID,bd_pofferid) VALUES (11,1,4),(12,1,0);");
  Step(962);
  EXPECT_EQ(sql_->Query("select bd_bill_id,bd_bill_details_id,bd_value,bd_orgin,bd_orgin_Id from bill_discounts"),
            (std::vector<Row>{{"1", "11", "0", "1", "4"}}));
  EXPECT_EQ(Column("bill_detail", "bd_pofferid", "count(*)"), "0");
  // a column that comes back is moved again, and rows left from before go
  sql_->Exec("ALTER TABLE bill_detail ADD COLUMN bd_pofferid int NOT NULL DEFAULT 0;"
             "UPDATE bill_detail SET bd_pofferid=5 WHERE Bill_Detail_ID=12;"
             "INSERT INTO bill_discounts (bd_bill_id) VALUES (99);");
  Step(962);
  EXPECT_EQ(sql_->Query("select bd_bill_id,bd_bill_details_id,bd_value,bd_orgin,bd_orgin_Id from bill_discounts"),
            (std::vector<Row>{{"1", "12", "0", "1", "5"}}));
}

TEST_F(Steps906To995Test, VoucherTotalsSumThePositiveMoves) {
  // Only positive moves count, converted by the rate of the move over the rate of the voucher.
  // Voucher 1 gives 100 and ignores the -100, voucher 2 has no moves and gets 0 instead of NULL,
  // and voucher 3 gives (50 + 30) * 1 / 2 = 40.
  sql_->Exec("ALTER TABLE acc_bonds DROP COLUMN IF EXISTS bn_total;"
             "INSERT INTO acc_bonds (Bn_Id,cur_id,cur_equal,bn_uuid) VALUES"
             " (1,1,1,uuid()),(2,1,1,uuid()),(3,2,2,uuid());"
             "INSERT INTO acc_moneymoves (MM_Bn_Id,MM_Val,cur_id,cur_equal,mm_Date) VALUES"
             " (1,100,1,1,'2023-01-01'),(1,-100,1,1,'2023-01-01'),(3,50,1,1,'2023-01-01'),(3,30,1,1,'2023-01-01');");
  Step(963);
  EXPECT_EQ(Scalar("select group_concat(concat(Bn_Id,':',bn_total) order by Bn_Id) from acc_bonds"), "1:100,2:0,3:40");
}

// Six price decimals of the branch options round to 12 places, whatever the company options
// still hold from before.
TEST_F(Steps906To995Test, VoucherTotalsRoundToThePriceDecimalsOfTheBranchOptions) {
  // 100 at rate 1 in a voucher at rate 3: 33.333... before rounding.
  sql_->Exec("ALTER TABLE acc_bonds DROP COLUMN IF EXISTS bn_total;"
             "DELETE FROM a_options WHERE OP_Var='comma_price'; DELETE FROM branch_a_options WHERE OP_Var='comma_price';"
             "INSERT INTO a_options (OP_Var,OP_Value) VALUES ('comma_price','2');"
             "INSERT INTO branch_a_options (OP_Var,OP_Value) VALUES ('comma_price','6');"
             "INSERT INTO acc_bonds (Bn_Id,cur_id,cur_equal,bn_uuid) VALUES (1,2,3,uuid());"
             "INSERT INTO acc_moneymoves (MM_Bn_Id,MM_Val,cur_id,cur_equal,mm_Date) VALUES (1,100,1,1,'2023-01-01');");
  Step(963);
  // The tolerance is narrow enough to prove the rounding. An unrounded 33.3333... differs from the
  // 12-place value by about 3.3e-13 and would fail, as would rounding to fewer places, while the
  // representation error of a double near 33 stays far below 1e-13.
  EXPECT_EQ(Scalar("select abs(bn_total-33.333333333333)<1e-13 from acc_bonds where Bn_Id=1"), "1");
}

TEST_F(Steps906To995Test, CustomReportTypesBecomeReportIds) {
  // Type 3 maps to report id 25 and type 0 to 10, while 29 keeps its number. The value stored
  // under bond4mat is expected under BillPreifBond afterwards.
  sql_->Exec("INSERT INTO cust_reports (rep_id,rep_type) VALUES (1,3),(2,29),(3,0);"
             "INSERT INTO a_options (OP_Var,OP_Value) VALUES ('bond4mat','1');");
  Step(971);
  EXPECT_EQ(Scalar("select group_concat(concat(rep_id,':',rep_repid) order by rep_id) from cust_reports"),
            "1:25,2:29,3:10");
  EXPECT_EQ(Option("BillPreifBond"), "1");
}

TEST_F(Steps906To995Test, ColumnStepsLeaveWhatIsAlreadyThereAndMissingTablesRaise) {
  // Sets up three starting points the steps must tolerate: a column to rename that is absent, a
  // phone column wider than usual holding a 35-character text, and a client_taxid that already
  // exists with its own type and default.
  sql_->Exec("ALTER TABLE paytype DROP COLUMN IF EXISTS pt_ecrid, DROP COLUMN IF EXISTS pt_ecruuid;"
             "ALTER TABLE bill_Delivery MODIFY Bdel_clienttel varchar(255) NOT NULL DEFAULT '';"
             "INSERT INTO bill_Delivery (bdel_Billid,Bdel_clienttel) VALUES (1,'+00 123 456 789 012 345 678 901 234');"
             "ALTER TABLE client DROP COLUMN IF EXISTS client_taxid;"
             "ALTER TABLE client ADD COLUMN client_taxid int NOT NULL DEFAULT 3;");
  Step(995);  // no pt_ecrid: nothing to rename
  EXPECT_EQ(Column("paytype", "pt_ecruuid", "count(*)"), "0");
  Step(929);  // a wider phone column keeps its width and its texts
  EXPECT_EQ(Column("bill_delivery", "Bdel_clienttel", "column_type"), "varchar(255)");
  Step(913);  // an existing column keeps its definition
  EXPECT_EQ(Column("client", "client_taxid", "column_type"), "int(11)");
  // Kept for the end because the table does not come back. Tolerance covers columns only: a step
  // whose whole table is missing has to fail loudly instead of passing as done.
  sql_->Exec("DROP TABLE taxes");
  EXPECT_ANY_THROW(Step(941));
}

}  // namespace
}  // namespace quenda::test
