/*
 * Checks the company upgrade steps 331 to 458 against real databases on a server. Two tests take
 * the whole range: one checks the ids, the other runs the steps twice over a base schema raised by
 * steps 198 to 330. The rest mostly use the fixture, which gives a scratch database, runs a step
 * by its id and compares rows or column lists as one joined string. Rows go in through RawSql,
 * steps run on a Tconnection, and ServerErrors collects what the server refused meanwhile. Several
 * tests repeat a step to pin what it does to a database it has already converted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/db/connection.h"
#include "core/db/db_error.h"
#include "core/lang/lang_tables.h"
#include "core/lang/languages_list.h"
#include "maintenance/schema/schema_files.h"
#include "maintenance/upgrade/company_steps/company_steps.h"
#include "maintenance/upgrade/tests/upgrade_fixture.h"

namespace quenda::test {
namespace {

// Built on first use and kept for the whole test program, so the reference stays good and a loop
// over the list can hand it back to RunStep.
const std::vector<TDC_Account_update::Step>& Range331() {
  static const auto steps = company_steps::Steps331To458();
  return steps;
}


// The fallback is an empty string because group_concat over no rows gives SQL NULL, and the tests
// compare that outcome with empty text.
std::string Scalar(Tconnection& c, const std::string& sql) {
  return c.RunSelect(sql, Variant(std::string())).ToString();
}
// `what` of one column in information_schema.columns.
std::string ColumnInfo(Tconnection& c, const std::string& table, const std::string& column, const std::string& what) {
  // The text in what goes in as SQL, so it may be an expression over several fields as well as a
  // single name.
  return Scalar(c, "select " + what + " from information_schema.columns where table_schema=database() and "
                   "table_name='" + table + "' and column_name='" + column + "'");
}
bool HasTable(Tconnection& c, const std::string& table) {
  return Scalar(c, "select count(*) from information_schema.tables where table_schema=database() and table_name='" +
                       table + "'") == "1";
}
// Ordering by ordinal_position makes the result pin where a column stands as well as that it
// exists.
std::string Columns(Tconnection& c, const std::string& table) {
  return Scalar(c, "select group_concat(column_name order by ordinal_position) from information_schema.columns "
                   "where table_schema=database() and table_name='" + table + "'");
}

// The engine walks the registry in order; every id of the range is registered.
TEST(CompanySteps331To458, RegistryListsEveryIdInAscendingOrder) {
  // The counter moves on with each step, so a gap, a repeat or a swap breaks the equality at that
  // point, and a list that stops early leaves it below 459. The range holds 459 - 331 = 128 steps.
  int expected = 331;
  for (const auto& step : Range331()) EXPECT_EQ(step.Id, expected++);
  EXPECT_EQ(expected, 459);
  EXPECT_STREQ(Range331().front().Date, "2011-08-12");
  EXPECT_STREQ(Range331().back().Description, "adding Discount for each item");
}

// Every step of the range in order, twice, on a database that the earlier steps brought to the
// shape the range finds.
TEST(CompanySteps331To458, EveryStepIsAcceptedAndRunsAgainSafely) {
  std::string db = BaseDatabase(kCompanyBaseSchema, "s331_all");
  // One row in each table gives the steps that convert pos and pos_users data something to work
  // on.
  RawSql(db).Exec("insert into pos (id) values (1); insert into pos_users (ID) values (1)");
  auto c = ConnectTo(db);
  c->execute_script(SchemaFileText(kCompanyRoutines));
  // The earlier steps run before a ServerErrors exists, so what the server says about them does
  // not count here.
  for (const auto& step : company_steps::Steps198To330()) RunStep({step}, step.Id, *c);
  for (int run = 0; run < 2; ++run) {
    // A fresh collector for each pass ties its errors to the run number in the message.
    ServerErrors errors(*c);
    for (const auto& step : Range331()) RunStep(Range331(), step.Id, *c);
    EXPECT_EQ(errors.List(), std::vector<std::string>{}) << "run " << run;
  }
  EXPECT_EQ(Scalar(*c, "select group_concat(table_name order by table_name) from information_schema.tables "
                       "where table_schema=database() and (engine<>'InnoDB' or table_collation like 'latin1%')"),
            "");
  EXPECT_FALSE(HasTable(*c, "pos_supervisor"));
  EXPECT_EQ(Columns(*c, "bill_paymentsdet"),
            "bp_id,bp_bill_id,bp_val,bp_curid,bp_cur_equal,bp_cardSn,bp_expdate,bp_cardowner,bp_type,bp_per,bp_acc_id");
  EXPECT_EQ(Columns(*c, "acc_collation_det"),
            "acold_id,acold_acolid,acold_accid,acold_ccid,acold_brid,acold_curid,acold_acperid,acold_Mval,acold_Dval,"
            "acold_note");
  EXPECT_EQ(Columns(*c, "tbl_notes"), "id,note_ar,note_en,Type_class,Type_id");
  EXPECT_EQ(Columns(*c, "barcode_combination"),
            "ID,bc_type,bc_startcode,bc_endcode,bc_StartIndex,bc_EndIndex,bc_length,Bc_groupid");
  EXPECT_EQ(Columns(*c, "pos_users"), "ID,USER_ID,pos_id,pu_permissions");
  // MariaDB reports a text default with its quotes, so the two quotes stand for a default of empty
  // text.
  EXPECT_EQ(ColumnInfo(*c, "material", "Material_ename", "concat_ws('|',column_type,column_default,is_nullable)"),
            "varchar(150)|''|NO");
  EXPECT_EQ(ColumnInfo(*c, "mat_discount", "discount_prtype", "column_default"), "-10");
  EXPECT_EQ(ColumnInfo(*c, "bill", "bill_insclass_id", "data_type"), "double");
  // The statistics view has a row for each indexed column, so 1 after two passes means that the
  // second did not add another index on bp_bill_id.
  EXPECT_EQ(Scalar(*c, "select count(*) from information_schema.statistics where table_schema=database() and "
                       "table_name='bill_paymentsdet' and column_name='bp_bill_id'"),
            "1");
}

// Adds leave an existing column as it is; changes and drops of a missing column do nothing; a
// missing table makes the column test raise, so the step is not recorded.
TEST(CompanySteps331To458, ColumnVerbsRespectWhatExists) {
  std::string db = ScratchDatabase("s331_verbs");
  // acc_note starts as an int and material holds x alone, so a step that redefined the one or
  // added to the other would show in the checks below.
  RawSql(db).Exec("create table acc_account (Acc_Id int primary key, acc_note int); create table material (x int)");
  auto c = ConnectTo(db);
  ServerErrors errors(*c);
  RunStep(Range331(), 335, *c);
  RunStep(Range331(), 334, *c);
  EXPECT_EQ(ColumnInfo(*c, "acc_account", "acc_note", "data_type"), "int");
  EXPECT_EQ(Columns(*c, "material"), "x");
  EXPECT_EQ(errors.List(), std::vector<std::string>{});
  EXPECT_THROW(RunStep(Range331(), 331, *c), EDatabaseError);
}

// Gives each test a scratch database of its own, in which the test makes the tables it needs, so
// no test depends on rows left by another.
class DataStep : public ::testing::Test {
 protected:
  void SetUp() override {
    db_ = ScratchDatabase("s331_data");
    c_ = ConnectTo(db_);
  }
  void Exec(const std::string& sql) { RawSql(db_).Exec(sql); }
  std::string Get(const std::string& sql) { return Scalar(*c_, sql); }
  // A refused statement fails the test through the list even if RunStep returns normally; an
  // exception from RunStep leaves before that check and fails the test by itself.
  void Step(int id) {
    ServerErrors errors(*c_);
    RunStep(Range331(), id, *c_);
    EXPECT_EQ(errors.List(), std::vector<std::string>{}) << "step " << id;
  }
  std::string db_;
  std::unique_ptr<Tconnection> c_;
};

TEST_F(DataStep, BarcodeLayoutOptionsBecomeCombinationRows) {
  Exec("create table a_options (OP_Var varchar(100) primary key, OP_Value text)");
  c_->execute_script(SchemaFileText(kCompanyRoutines));
  Step(347);
  auto rows = [&] {
    // A row reads type, start, end, start code, end code, length. Empty text keeps its separators
    // while concat_ws would skip a NULL, so 1:1:13:::0 also shows that both codes are empty text.
    return Get("select group_concat(concat_ws(':',bc_type,bc_StartIndex,bc_EndIndex,bc_startcode,bc_endcode,bc_length) "
               "order by ID) from barcode_combination");
  };
  EXPECT_EQ(rows(), "1:1:13:::0,2:14:17:::0,15:18:20:::0");  // the defaults

  // Emptying the table leaves just the rows made from the new options. SAPV 5 and EAPV 9 give
  // 3:5:9, SAWV 0 removes the row from 14 to 17 seen above, and SREFV and EAWPV add nothing.
  Exec("delete from barcode_combination; insert into a_options values ('SAWV','0'),('SAPV','5'),('EAPV','9'),"
       "('SREFV','2'),('EAWPV','x')");
  Step(347);
  EXPECT_EQ(rows(), "1:1:13:::0,15:18:20:::0,3:5:9:::0");  // a start of 0 or a lone end leaves the kind out
}

TEST_F(DataStep, NotesTableIsReplacedOnlyWithoutItsArabicText) {
  Exec("create table tbl_notes (id int primary key, note varchar(200)); insert into tbl_notes values (1,'x')");
  Step(342);
  EXPECT_EQ(Columns(*c_, "tbl_notes"), "id,note_ar,note_en,Type_class,Type_id");
  Exec("insert into tbl_notes (note_ar) values ('y')");
  // note_ar exists now, so this run has to keep the table; replacing it again would lose the row
  // y.
  Step(342);
  EXPECT_EQ(Get("select group_concat(note_ar) from tbl_notes"), "y");
}

TEST_F(DataStep, PosUserFlagsFoldIntoTheRightsText) {
  // One text is shorter than the result, the other holds characters besides 0 and 1. Both come out
  // as 18 zeros and ones: 1101 with six Y flags keeps its start and is filled up with ones.
  Exec("create table pos_users (ID int primary key, pu_permissions varchar(100), Chg_Price char(1), "
       "Chg_Quan char(1), Chg_Gifts char(1), Chg_Discount char(1), Chg_Client char(1), mat_search char(1));"
       "insert into pos_users values (1,'1101','Y','Y','Y','Y','Y','Y'),(2,'01x9101010100111','N','Y','N','N','Y','N')");
  Step(363);
  EXPECT_EQ(Get("select group_concat(pu_permissions order by ID) from pos_users"),
            "110111111111111111,011010101010100010");
  EXPECT_EQ(Columns(*c_, "pos_users"), "ID,pu_permissions");
  Step(363);  // the flags are gone: nothing happens
  EXPECT_EQ(Get("select pu_permissions from pos_users where ID=1"), "110111111111111111");
}

TEST_F(DataStep, PosTasksAndFieldsBecomeLists) {
  Exec("create table pos (id int primary key, pos_fields varchar(255)); create table pos_supervisor (x int);"
       "insert into pos values (1,'11000011111100'),(2,'0000'),(3,'')");
  Step(364);
  Step(448);
  EXPECT_EQ(Get("select count(distinct pos_tasks) from pos"), "1");
  EXPECT_EQ(Get("select pos_tasks from pos where id=2"),
            R"("1","2","3","4","6","8","10","11","12","13","14","15","16","17","18","19","20")");
  // A 1 in the old text becomes its position, counted from zero, in quotes: 11000011111100 has
  // ones at 0, 1 and 6 to 11. Text without a 1 becomes an empty list, as empty text does.
  EXPECT_EQ(Get("select group_concat(concat(id,'=',pos_fields) order by id separator ' ') from pos"),
            R"(1="0","1","6","7","8","9","10","11" 2= 3=)");
  EXPECT_FALSE(HasTable(*c_, "pos_supervisor"));
}

TEST_F(DataStep, PercentFlagBecomesCalculationKind) {
  for (const char* t : {"industry_account", "industry_account_making"})
    Exec(std::string("create table ") + t + " (ID int primary key, Use_Percent set('Y','N') NOT NULL DEFAULT 'Y');" +
         "insert into " + t + " values (1,'Y'),(2,'N')");
  Step(379);
  for (const char* t : {"industry_account", "industry_account_making"}) {
    // Y turns into 0 and N into 1.
    EXPECT_EQ(Get(std::string("select group_concat(concat(ID,':',calctype) order by ID) from ") + t), "1:0,2:1") << t;
    EXPECT_EQ(Columns(*c_, t), "ID,calctype");
  }
  Exec("update industry_account set calctype=7");
  Step(379);  // no percent flag any more: nothing changes
  EXPECT_EQ(Get("select max(calctype) from industry_account"), "7");
}

TEST_F(DataStep, UnitCountsInBatches) {
  // seq_1_to_260 is a virtual table of MariaDB's Sequence engine with the numbers 1 to 260.
  // Material 1 gets three units, 2 to 250 get two, 251 to 260 one, and 999 has two units but no
  // material row.
  Exec("create table material (material_id int primary key);"
       "create table units (ut_id int auto_increment primary key, ut_mat_id int);"
       "insert into material select seq from seq_1_to_260;"
       "insert into units (ut_mat_id) select seq from seq_1_to_260;"
       "insert into units (ut_mat_id) select seq from seq_1_to_250;"
       "insert into units (ut_mat_id) values (1),(999),(999)");
  Step(388);
  // A part reads material, stored count, number of unit rows. 999 stays at 1 in spite of its two
  // units.
  EXPECT_EQ(Get("select group_concat(concat(ut_mat_id,':',UT_count,':',n) order by ut_mat_id) from "
                "(select ut_mat_id,UT_count,count(*) n from units group by ut_mat_id,UT_count) x "
                "where ut_mat_id in (1,2,250,251,999)"),
            "1:3:3,2:2:2,250:2:2,251:1:1,999:1:2");
  // Materials 2 to 250 are 249, with two rows each: 249 * 2 = 498.
  EXPECT_EQ(Get("select count(*) from units where UT_count=2"), "498");  // more than one batch
}

TEST_F(DataStep, LinesTakeCostCentresAndItemsTheirDiscount) {
  Exec("create table bill (bill_id int primary key, cc_id int); create table bill_detail (id int primary key, "
       "bill_id int, process_material_id int, unit_id int);"
       "insert into bill values (1,7),(2,8); insert into bill_detail values (1,1,0,0),(2,1,0,0),(3,2,0,0);"
       "create table industry_cards (id int primary key, ID_ACCOUNT_IN_COST int, ID_ACCOUNT_OUT_COST int);"
       "create table industry_making like industry_cards;"
       "create table industry_details (ID int primary key, ID_INDUSTRY int, in_or_out set('Y','N'));"
       "create table industry_details_making like industry_details;"
       "insert into industry_cards values (1,11,12); insert into industry_making values (1,21,22);"
       "insert into industry_details values (1,1,'Y'),(2,1,'N'); insert into industry_details_making values "
       "(1,1,'Y'),(2,1,'N');"
       "create table mat_discount (discount_id int primary key, discount_value_min double);"
       "create table mat_discount_det (id int primary key, discount_id int);"
       "insert into mat_discount values (1,2.5); insert into mat_discount_det values (1,1),(2,9)");
  Step(457);
  Step(458);
  EXPECT_EQ(Get("select group_concat(bd_ccid order by id) from bill_detail"), "7,7,8");
  // Y takes ID_ACCOUNT_OUT_COST, 12, and N takes ID_ACCOUNT_IN_COST, 11; the making tables follow
  // the same rule with 22 and 21.
  EXPECT_EQ(Get("select group_concat(item_ccid order by ID) from industry_details"), "12,11");
  EXPECT_EQ(Get("select group_concat(item_ccid order by ID) from industry_details_making"), "22,21");
  // Item 2 points to discount 9, which has no row, and ends with 0. A NULL would be dropped by
  // group_concat and leave 2.5 alone.
  EXPECT_EQ(Get("select group_concat(mat_discount_val order by id) from mat_discount_det"), "2.5,0");
}

TEST_F(DataStep, CurrencyOriginsInBothLanguages) {
  Exec("create table currency (Cur_id int primary key, Cur_Name varchar(100), Cur_Tafkit_Index varchar(20));"
       "insert into currency values (1,'a','Syria'),(2,'b','Custom'),(3,'c','Jordan')");
  Exec(kLanguageTablesSql);
  // Term 71 has no English text, so the Jordan row falls back to the Arabic one in cur_eorigin.
  Exec("insert into languages values (1,'Arabic','ar',1,0),(2,'English','en',0,1);"
       "insert into language_terms values (1,70,'سوري'),(2,70,'Syrian'),(1,71,'أردني')");
  TBC_LanguagesList languages(*c_);
  UpgradeEnvironment environment;
  // The environment holds a pointer, so the list has to outlive the upgrade object.
  environment.Languages = &languages;
  TDC_Account_update upgrade(*c_, "test", environment);
  // The routine is called directly because RunStep is given no environment to carry the languages.
  for (const auto& step : Range331())
    if (step.Id == 361) step.routine(upgrade);
  EXPECT_EQ(Get("select group_concat(concat_ws('|',Cur_id,cur_origin,cur_eorigin) order by Cur_id) from currency"),
            "1|سوري|Syrian,2||,3|أردني|أردني");

  RunStep(Range331(), 361, *c_);  // without languages the origin stands for both
  EXPECT_EQ(Get("select cur_eorigin from currency where Cur_id=1"), "سوري");
}

// Adds four bills: 1 is paid partly in cash and partly by pay type 2, 2 in cash, 3 not at all, and
// 4 by pay type 1 alone.
class BillPayments : public DataStep {
 protected:
  void SetUp() override {
    // The base SetUp sets db_, which Exec needs, so it has to come first.
    DataStep::SetUp();
    Exec("create table bill_type (BType_ID int primary key, BType_Madeen_Acc int, BType_Daen_Acc int, BType_iO int);"
         "create table Bill (bill_id int primary key, Bill_Type_ID int, Payment_Val double, Cur_Id int, "
         "Cur_Equal double, bill_prepaidsn varchar(255), cashtype int, cashper double, Total double, "
         "Pay_Type set('Y','N'));"
         "create table paytype (pt_id int(11) NOT NULL auto_increment, pt_name varchar(255) NOT NULL default '', "
         "pt_accid int(11) NOT NULL default '0', pt_chargeaccid int(11) NOT NULL default '0', "
         "pt_chargeval double NOT NULL default '0', pt_chargeper double NOT NULL default '0', PRIMARY KEY (pt_id)) "
         "ENGINE=InnoDB;"
         "insert into bill_type values (1,101,102,-1),(2,201,202,1);"
         "insert into paytype (pt_id,pt_name,pt_accid) values (1,'Visa',501),(2,'Master',502);"
         "insert into Bill values (1,1,30,1,1,'4111',2,2.5,100,'Y'),(2,2,40,3,1.5,'',0,0,40,'N'),"
         "(3,1,0,1,1,'',0,0,10,'N'),(4,2,0,1,1,'',1,3.5,20,'Y')");
  }
  std::string Parts() {
    // ifnull keeps a place for a missing date; concat_ws would skip it and shift the fields after
    // it.
    return Get("select group_concat(concat_ws(':',bp_bill_id,bp_type,bp_val,bp_curid,bp_cur_equal,bp_cardSn,"
               "ifnull(bp_expdate,'-'),bp_cardowner,bp_per,bp_acc_id) order by bp_id separator ' ') "
               "from bill_paymentsdet");
  }
};

TEST_F(BillPayments, PaymentsSplitIntoPartsAndCashBecomesPayTypeOne) {
  Step(446);
  // Bill 1 has a total of 100 with 30 paid, so 70 goes to its pay type and 30 to cash. Cash uses
  // BType_Madeen_Acc, 101, where BType_iO is -1 and BType_Daen_Acc, 202, where it is 1.
  // Percentages round half to even: 2.5 gives 2 and 3.5 gives 4.
  EXPECT_EQ(Parts(), "1:3:70:1:1:4111:-::2:502 1:1:30:1:1::-::0:101 2:1:40:3:1.5::-::0:202 4:2:20:1:1::-::4:501");
  // Payment_Val ends as the sum of the bill's parts, 70 + 30 = 100 for bill 1.
  EXPECT_EQ(Get("select group_concat(Payment_Val order by bill_id) from Bill"), "100,40,0,20");
  // Cash takes id 1, so the existing pay types move up by one and the parts above use the new ids.
  EXPECT_EQ(Get("select group_concat(concat_ws(':',pt_id,pt_name,pt_accid,pt_type) order by pt_id) from paytype"),
            "1:Cash:0:0,2:Visa:501:1,3:Master:502:1");

  Step(446);  // a cash pay type exists: nothing more
  EXPECT_EQ(Get("select count(*) from bill_paymentsdet"), "4");
  EXPECT_EQ(Get("select count(*) from paytype"), "3");
}

TEST_F(BillPayments, RefusedPartLeavesNothingHalfDone) {
  // The table is made ahead so that the trigger is in place when the step inserts. The engine has
  // to support rollback, since bill 1 has its parts before bill 2 is refused.
  Exec("create table bill_paymentsdet (bp_id int auto_increment primary key, bp_bill_id int, bp_val double, "
       "bp_curid int, bp_cur_equal double, bp_cardSn varchar(255), bp_expdate date, bp_cardowner varchar(255), "
       "bp_type int, bp_per double, bp_acc_id int) ENGINE=InnoDB;"
       "create trigger refuse before insert on bill_paymentsdet for each row "
       "if new.bp_bill_id=2 then signal sqlstate '45000' set message_text='refused'; end if");
  EXPECT_THROW(RunStep(Range331(), 446, *c_), EDatabaseError);
  EXPECT_EQ(Get("select count(*) from bill_paymentsdet"), "0");
  // Payment values and pay type ids are as before too, so they are undone together with the parts.
  EXPECT_EQ(Get("select group_concat(Payment_Val order by bill_id) from Bill"), "30,40,0,0");
  EXPECT_EQ(Get("select group_concat(pt_id order by pt_id) from paytype"), "1,2");

  Exec("drop trigger refuse");
  Step(446);  // the next upgrade converts every bill once
  EXPECT_EQ(Get("select count(*) from bill_paymentsdet"), "4");
  EXPECT_EQ(Get("select Payment_Val from Bill where bill_id=1"), "100");
}

}  // namespace
}  // namespace quenda::test
