// Company upgrade steps 198 to 330 on the base schema of a company database.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/sql_text.h"
#include "core/db/db_error.h"
#include "helpers/words/currency_names.h"
#include "maintenance/schema/schema_files.h"
#include "maintenance/upgrade/company_steps/company_steps.h"
#include "maintenance/upgrade/tests/upgrade_fixture.h"

namespace quenda::test {
namespace {

const company_steps::Steps& Range198() {
  static const company_steps::Steps steps = company_steps::Steps198To330();
  return steps;
}

// Every test works in a database of its own holding copies of the base tables it needs (rows
// included) and the stored routines; the base schema is laid out once for the program, as
// creating all of its tables for each test would take seconds.
class Steps198To330Test : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    base_ = BaseDatabase(kCompanyBaseSchema, "s198_base");
  }
  void Use(const std::vector<std::string>& tables) {
    db_ = ScratchDatabase("s198");
    conn_ = ConnectTo(db_);
    std::string sql;
    for (const std::string& t : tables)
      sql += "create table " + t + " like " + base_ + "." + t + "; insert into " + t + " select * from " + base_ +
             "." + t + ";";
    Exec(sql);
    Exec(std::string(SchemaFileText(kCompanyRoutines)));
  }
  void UseAllBaseTables() {
    std::vector<std::string> tables;
    for (const Row& r : RawSql().Query("select table_name from information_schema.tables where table_schema='" +
                                       base_ + "'"))
      tables.push_back(*r[0]);
    Use(tables);
  }
  void Exec(const std::string& sql) { conn_->execute_script(sql); }
  void Step(int id) { RunStep(Range198(), id, *conn_); }
  // Runs the steps and answers every server error they met, swallowed ones included.
  std::vector<std::string> Steps(std::initializer_list<int> ids) {
    ServerErrors errors(*conn_);
    for (int id : ids) Step(id);
    return errors.List();
  }
  std::string Value(const std::string& sql) { return conn_->RunSelect(sql, Variant(std::string("<none>"))).ToString(); }
  std::string Column(const std::string& table, const std::string& column, const std::string& what = "column_type") {
    return Value("select " + what + " from information_schema.columns where table_schema=database() and table_name=" +
                 SqlQuotedStr(table) + " and column_name=" + SqlQuotedStr(column));
  }
  bool HasTable(const std::string& table) { return conn_->CheckTableIfExists(table); }

  static inline std::string base_;
  std::string db_;
  std::unique_ptr<Tconnection> conn_;
};

TEST(Steps198To330Registry, ListsTheRangeInAscendingOrderWithSharedRoutines) {
  const auto& steps = Range198();
  ASSERT_EQ(steps.size(), 133u);
  for (size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(steps[i].Id, 198 + static_cast<int>(i));
  auto routine = [&](int id) { return steps[static_cast<size_t>(id - 198)].routine; };
  EXPECT_EQ(routine(235), routine(240));
  for (int id : {229, 242, 245, 262, 273, 292, 302}) EXPECT_EQ(routine(id), routine(213)) << id;
}

// The tables that step 239 changes.
std::vector<std::string> LatinNameTables() {
  return {"bill_type", "or_type", "bond_type", "pos", "currency", "delegate", "garcon", "client",
          "material_class", "storage", "mat_sections", "assets_class", "industry_cards", "material", "mat_account"};
}
std::vector<std::string> SubDetailTables() {
  return {"bill_detail", "mat_balancing", "bill_subdetails", "mat_balancing_sec"};
}

// The whole range on the base schema: every statement accepted, twice over (steps run again
// after an interrupted upgrade), every new table transactional and in the database's Unicode
// character set.
TEST_F(Steps198To330Test, WholeRangeRunsCleanlyTwiceAndCreatesTransactionalTables) {
  UseAllBaseTables();
  for (int pass = 0; pass < 2; ++pass) {
    ServerErrors errors(*conn_);
    for (const auto& step : Range198()) Step(step.Id);
    EXPECT_EQ(errors.List(), std::vector<std::string>{}) << "pass " << pass;
  }
  for (const char* table :
       {"tb_closecash", "clientdiscount", "barcodetemp", "delegateper", "mat_specdef", "material_group", "paytype",
        "user_sign", "user_snap", "user_pertemplate", "assets_location", "assets_movement", "tbl_pocket_options",
        "tbl_pockets", "tbl_pocketslogs", "tbl_delways", "comp_branchs", "word_templates", "tbl_notes", "paper_note",
        "paper_notetype", "delcolper", "auto_reporting", "reports", "reports_advoper", "reports_detail",
        "reports_exper", "reports_exper_detail", "reports_variabls", "class_sons", "banks", "posdiscount"}) {
    EXPECT_EQ(Value("select concat(engine,' ',table_collation) from information_schema.tables where "
                    "table_schema=database() and table_name='" + std::string(table) + "'"),
              "InnoDB utf8mb4_general_ci")
        << table;
  }
  EXPECT_FALSE(HasTable("tbl_pocket_users"));
  EXPECT_FALSE(HasTable("lang_values"));
  EXPECT_FALSE(HasTable("mat_balancing_sec"));
  EXPECT_EQ(Column("acc_account", "Acc_Code"), "varchar(65)");
  EXPECT_EQ(Column("or_detail", "m_sn"), "<none>");
  EXPECT_EQ(Column("or_detail", "RefId"), "varchar(125)");
  EXPECT_EQ(Column("pos_users", "pu_permissions", "column_default"), "'" + std::string(27, '1') + "'");
}

TEST_F(Steps198To330Test, CreatedTablesCarryTheirKeysPlacesAndOptions) {
  Use({"tb_close", "a_options", "user_permissions", "or_type"});
  EXPECT_EQ(Steps({198, 201, 209, 253, 256, 199}), std::vector<std::string>{});
  EXPECT_EQ(Value("select group_concat(column_name order by ordinal_position) from information_schema.columns "
                  "where table_schema=database() and table_name='tb_closecash'"),
            "tcs_id,tcs_user_id,tcs_datetime,tcs_Totalavilable,tcs_Totalcash,tcs_TotalcashString,tcs_tb_closeid,"
            "tcs_posid,tcs_CashId");
  EXPECT_EQ(Value("select group_concat(index_name order by index_name) from information_schema.statistics "
                  "where table_schema=database() and table_name='tb_closecash' and non_unique=0"),
            "BPS_Id,PRIMARY");
  EXPECT_EQ(Value("select auto_increment from information_schema.tables where table_schema=database() "
                  "and table_name='user_pertemplate'"),
            "4");
  EXPECT_EQ(Column("assets_movement", "assm__date", "column_default"), "'0000-00-00'");
  EXPECT_EQ(Column("tb_close", "Close_Cashid", "ordinal_position"),
            std::to_string(std::stoi(Column("tb_close", "bn_id", "ordinal_position")) + 1));
  EXPECT_EQ(Column("or_type", "BType_SCol", "ordinal_position"),
            std::to_string(std::stoi(Column("or_type", "Pr_Type", "ordinal_position")) + 2));
}

// Adds leave an existing column as it is; changes and drops skip a missing one.
TEST_F(Steps198To330Test, ColumnVerbsRespectWhatIsAlreadyThere) {
  Use(LatinNameTables());
  Exec("alter table bill_type add column bill_type_copycount varchar(7) NOT NULL default 'x';"
       "alter table material drop column Material_Wieght; alter table garcon drop column garcon_M_Name;"
       "alter table mat_account drop column mat_acc_Cost");
  EXPECT_EQ(Steps({211, 254, 239, 301}), std::vector<std::string>{});
  EXPECT_EQ(Column("bill_type", "bill_type_copycount"), "varchar(7)");
  EXPECT_EQ(Column("material", "Material_Wieght"), "<none>");
  EXPECT_EQ(Column("mat_account", "mat_acc_Cost"), "<none>");
  EXPECT_EQ(Column("mat_account", "mat_acc_Storage"), "int(11)");
}

TEST_F(Steps198To330Test, MissingOptionalTablesAreSkippedAndMissingReadTablesRaise) {
  Use({"tb_close", "acc_bonds"});
  EXPECT_EQ(Steps({230, 234, 317}), std::vector<std::string>{});
  EXPECT_FALSE(HasTable("pos_users"));

  EXPECT_THROW(Step(217), EDatabaseError);
  EXPECT_THROW(Step(243), EDatabaseError);
}

TEST_F(Steps198To330Test, TablesCreatedAnewKeepTheirRowsButLoseAnEmptyOldShape) {
  Use({});
  Exec("create table clientdiscount (id int primary key, MatId int); insert into clientdiscount values (1, 7);"
       "create table paytype (pt_id int primary key, old_col int)");
  EXPECT_EQ(Steps({207, 225}), std::vector<std::string>{});
  EXPECT_EQ(Value("select MatId from clientdiscount where id=1"), "7");
  EXPECT_EQ(Column("paytype", "old_col"), "<none>");
  EXPECT_EQ(Column("paytype", "pt_chargeper"), "double");
}

TEST_F(Steps198To330Test, ClassSonsCountTheDirectChildren) {
  Use({"material_class"});
  Exec("insert into material_class (Material_Class_ID, Material_Class_Father) values (1,0),(2,1),(3,1),(4,2)");
  EXPECT_EQ(Steps({206}), std::vector<std::string>{});
  EXPECT_EQ(Value("select group_concat(Class_Sons order by Material_Class_ID) from material_class"), "2,1,0,0");
}

TEST_F(Steps198To330Test, ClosesTakeTheDefaultCashAccountAsANumber) {
  Use({"tb_close", "a_options", "bill"});
  Step(198);
  Step(201);
  Exec("insert into tb_close (bn_id) values (3); insert into tb_closecash (tcs_user_id) values (1)");
  for (const auto& [option, expected] : std::vector<std::pair<std::string, std::string>>{
           {"12", "12"}, {"5; drop table bill", "0"}}) {
    Exec("call acc_SaveOption('DEF_Cash'," + SqlQuotedStr(option) + ",'a_options')");
    EXPECT_EQ(Steps({209}), std::vector<std::string>{}) << option;
    EXPECT_EQ(Value("select concat(c.Close_Cashid,'/',k.tcs_CashId) from tb_close c, tb_closecash k"),
              expected + "/" + expected);
  }
  EXPECT_TRUE(HasTable("bill"));
}

TEST_F(Steps198To330Test, ClosesLinkToTheirVouchersAndMarkTheirOrigin) {
  Use({"tb_close", "pos_close", "acc_bonds"});
  Exec("insert into tb_close (bn_id) values (5); insert into pos_close (bn_id) values (7);"
       "insert into acc_bonds (bn_id, Bn_Orgin2) values (5,0),(7,0),(9,0)");
  EXPECT_EQ(Steps({217}), std::vector<std::string>{});
  EXPECT_EQ(Value("select group_concat(Bn_Orgin2 order by bn_id) from acc_bonds"), "16,16,0");
  EXPECT_EQ(Value("select concat((select close_bond_id from tb_close),',',(select close_bond_id from pos_close))"),
            "5,7");
}

TEST_F(Steps198To330Test, SubDetailsJoinIntoTheLineAndTheirTableGoes) {
  Use(SubDetailTables());
  Exec("insert into bill_detail (Bill_Detail_ID) values (1),(2),(3);"
       "insert into bill_subdetails (Bill_Details_Id, Mat_Col1, Mat_Col2, Mat_Col3, Mat_Col4, Mat_Col5, Mat_Col6) "
       "values (1,' a~b ','','','','','c'), (2,'','  ','','','',''), (3,'it''s','','','','','\\\\')");
  EXPECT_EQ(Steps({232}), std::vector<std::string>{});
  EXPECT_EQ(Value("select mat_col from bill_detail where Bill_Detail_ID=1"), "ab~~~~~c");
  EXPECT_EQ(Value("select mat_col from bill_detail where Bill_Detail_ID=2"), "<none>");
  EXPECT_EQ(Value("select mat_col from bill_detail where Bill_Detail_ID=3"), "it's~~~~~\\");
  EXPECT_EQ(Column("mat_balancing", "mat_col"), "varchar(255)");
  EXPECT_FALSE(HasTable("bill_subdetails"));
  EXPECT_FALSE(HasTable("mat_balancing_sec"));
}

TEST_F(Steps198To330Test, SubDetailsStayWhenAllBlankOrAreNotThere) {
  Use(SubDetailTables());
  Exec("insert into bill_subdetails (Bill_Details_Id, Mat_Col1) values (1,'  ')");
  EXPECT_EQ(Steps({232}), std::vector<std::string>{});
  EXPECT_TRUE(HasTable("bill_subdetails"));
  EXPECT_FALSE(HasTable("mat_balancing_sec"));

  Exec("drop table bill_subdetails; alter table bill_detail drop column mat_col");
  EXPECT_EQ(Steps({232}), std::vector<std::string>{});
  EXPECT_EQ(Column("bill_detail", "mat_col"), "varchar(255)");
}

TEST_F(Steps198To330Test, LatinNamesMoveAndCurrenciesGetTheirCountrysArabicNames) {
  Use(LatinNameTables());
  Exec("insert into client (Client_M_Name) values ('Smith'); delete from currency;"
       "insert into currency (Cur_id, Cur_Tafkit_Index) values (1,'Jordan'),(2,'Custom'),(3,'Mars')");
  EXPECT_EQ(Steps({239}), std::vector<std::string>{});
  EXPECT_EQ(Value("select Client_EName from client"), "Smith");
  EXPECT_EQ(Column("delegate", "del_M_Name"), "<none>");
  EXPECT_EQ(Column("industry_cards", "CARD_eName"), "varchar(100)");

  auto names = [](int country) {
    TCurrency c;
    c.SetCountry(country);
    return c.FracInPlural() + "|" + c.FracInSingle() + "|" + c.InPlural() + "|" + c.InSingle() + "||";
  };
  auto row = [&](int id) {
    return Value("select concat_ws('|',FracInPlural,FracInsingle,CurrInPlural,CurrInsingle,eFracInsingle,"
                 "eCurrInsingle) from currency where Cur_id=" + std::to_string(id));
  };
  EXPECT_NE(names(3), names(1));
  EXPECT_EQ(row(1), names(3));
  EXPECT_EQ(row(2), "|||||");  // a hand-made currency does not inherit the row before it
  EXPECT_EQ(row(3), names(1));

  Exec("delete from currency");
  EXPECT_EQ(Steps({239}), std::vector<std::string>{});
}

TEST_F(Steps198To330Test, TextCleanupsTrimUnitsAndStripLineBreaks) {
  Use({"units", "material"});
  Exec("insert into units (ut_id, Ut_Name) values (1,'  kg '),(2,'o''clock\\r\\n');"
       "insert into material (Material_aname, Material_code, Material_Note) values ('a\\nb','c\\r\\nd','\\r\\n')");
  EXPECT_EQ(Steps({243, 248}), std::vector<std::string>{});
  EXPECT_EQ(Value("select group_concat(ut_name order by ut_id separator '|') from units"), "kg|o'clock");
  EXPECT_EQ(Value("select concat_ws('|',Material_aname,Material_code,Material_Note) from material"), "ab|cd|");
}

TEST_F(Steps198To330Test, WasteBillTypeGoesOnlyWhileBuiltInAndUnused) {
  Use({"bill_type", "bill_account", "bill"});
  struct Case {
    const char* name;
    bool used;
    bool deleted;
  };
  for (const Case& c : {Case{"إتلاف تصنيع", false, true}, Case{"إتلاف تصنيع", true, false},
                        Case{"إتلاف", false, false}}) {
    Exec("delete from bill_type; delete from bill_account; delete from bill;"
         "insert into bill_type (BType_ID, BType_Name) values (10," + SqlQuotedStr(c.name) + "),(11,'x');"
         "insert into bill_account (bill_type_id) values (10),(11);" +
         std::string(c.used ? "insert into bill (Bill_Type_ID) values (10);" : ""));
    EXPECT_EQ(Steps({278}), std::vector<std::string>{});
    EXPECT_EQ(Value("select count(*) from bill_type where BType_ID=10"), c.deleted ? "0" : "1") << c.name << c.used;
    EXPECT_EQ(Value("select count(*) from bill_account"), c.deleted ? "1" : "2");
  }
}

TEST_F(Steps198To330Test, TypeOrdersStartAtTheirIdsAndPermissionsGrow) {
  Use({"bill_type", "bond_type", "user_permissions"});
  Exec("insert into bill_type (BType_ID) values (4),(9); insert into bond_type (bn_typeid) values (6);"
       "update user_permissions set Permision='10'");
  EXPECT_EQ(Steps({318, 246}), std::vector<std::string>{});
  EXPECT_EQ(Value("select group_concat(BType_order order by BType_ID) from bill_type"), "4,9");
  EXPECT_EQ(Value("select bondType_order from bond_type"), "6");
  EXPECT_EQ(Value("select Permision from user_permissions where User_Permissions_ID=1"),
            "10" + std::string(200, '1'));
}

}  // namespace
}  // namespace quenda::test
