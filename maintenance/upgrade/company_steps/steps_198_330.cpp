// Company upgrade steps 198 to 262 and the registry of the whole range 198 to 330.
//
// Tables are created as InnoDB (a document saves whole or not at all) in the database's own
// character set.
#include <string>
#include <string_view>
#include <vector>

#include "common/numbers.h"
#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/dataset.h"
#include "helpers/words/arabic_amount.h"
#include "maintenance/upgrade/company_steps/steps_198_330_p.h"
#include "session/base/options.h"

namespace quenda::company_steps {
namespace {

// Reads a whole table or query result; raises when the table is missing.
void ReadRows(TDC_Account_update& u, const std::string& sql, TClientDataSet& rows) {
  // The result lands in the caller's dataset and the cursor is put on the first row, so a caller
  // can start its Eof and Next loop at once. An empty result makes that loop run zero times.
  u.Connection().execute_query(sql, rows);
  rows.First();
}

// A step that creates its table anew replaces an existing table of that name only while it
// holds no rows: an upgrade never throws saved data away.
void CreateAnew(TDC_Account_update& u, const std::string& table, const std::string& create) {
  Tconnection& c = u.Connection();
  // The existence test stands first because counting the rows of a missing table would fail, and
  // the && stops before the count. With 0 rows the old table is dropped and takes the new columns;
  // with 3 rows it is kept, and the count's default of 0 applies when the query gives no value.
  if (c.CheckTableIfExists(table) && c.RunSelect("select count(*) from " + table, 0).ToInt64() == 0)
    Run(u, "DROP TABLE IF EXISTS " + table + ";");
  // This runs in both cases. The callers pass CREATE TABLE IF NOT EXISTS, which is what lets a
  // kept table get through: the statement then changes nothing and the table keeps its old
  // columns. A plain CREATE TABLE would fail there.
  Run(u, create);
}

// Unlike CreateAnew, the bare IF NOT EXISTS leaves any table of this name alone, even an empty one
// with other columns. AddCloseCashPos and SetCashOfCloses later extend this table.
void CreateCloseCash(TDC_Account_update& u) {
  Run(u, R"(CREATE TABLE IF NOT EXISTS tb_closeCash (
  tcs_id int(11) NOT NULL auto_increment,
  tcs_user_id int(11) default 0,
  tcs_datetime datetime default NULL,
  tcs_Totalavilable double default 0,
  tcs_Totalcash double default 0,
  tcs_TotalcashString varchar(200) default NULL,
  tcs_tb_closeid int(11) default 0,
  PRIMARY KEY (tcs_id),
  UNIQUE KEY BPS_Id (tcs_id)
) ENGINE=InnoDB;)");
}

void AddOrderColors(TDC_Account_update& u) {
  AddColumn(u, "or_type", "BType_FCol", "varchar(100) NOT NULL default '16777215' after Pr_Type");
  // The second column is placed after the first, so the two calls cannot change places: MySQL
  // refuses an "after" that names a column the table does not have yet.
  AddColumn(u, "or_type", "BType_SCol", "varchar(100) NOT NULL default '16704230' after BType_FCol");
}

// One definition serves both tables, so each of them must already have ACCOUNT_DISCOUNT for the
// "after" to work. Rows saved before the step take the default 'Y'.
void AddIndustryUsePercent(TDC_Account_update& u) {
  AddToTables(u, {"industry_account", "industry_account_making"}, "Use_Percent",
              "SET('Y','N') NOT NULL DEFAULT 'Y' after ACCOUNT_DISCOUNT");
}

// Builds on CreateCloseCash, whose last column is the one named in "after". In turn
// SetCashOfCloses places its own column after tcs_posid, so the steps 198, 201 and 209 have to run
// in that order.
void AddCloseCashPos(TDC_Account_update& u) {
  AddColumn(u, "tb_closeCash", "tcs_posid", "int(11) default 0 after tcs_tb_closeid");
}

// The line tables of bills, orders and offers get the same column, and all three need CalcUt_id
// beforehand. Lines already saved read 0, which adds nothing to a total.
void AddLineTotalRounding(TDC_Account_update& u) {
  AddToTables(u, {"bill_detail", "or_detail", "pr_detail"}, "add_Total", "double NOT NULL default 0 after CalcUt_id");
}

// No table layout changes here: two options are stored in a_options, both passed as text, the
// language number included.
void SaveLanguageOptions(TDC_Account_update& u) {
  TDC_Options::SaveOption_account(u.Connection(), "Font_Name", "Tahoma", "a_options");
  TDC_Options::SaveOption_account(u.Connection(), "Language_Id", "0", "a_options");
}

// Without an "after" the column goes to the end of the table. Materials already saved get 0.
void AddMaterialCalcUnit(TDC_Account_update& u) {
  AddColumn(u, "material", "mat_calcUtid", "int(11) NOT NULL default '0'");
}

void AddClassSonsCount(TDC_Account_update& u) {
  AddColumn(u, "material_class", "Class_Sons", "int(11) NOT NULL default '0' after per_level");
  // Builds a call to a stored procedure that must already exist in the database, with four quoted
  // names: the table, its key, its parent column and the column for the count. Class_Sons has to
  // be added first, because the procedure receives it by name.
  Run(u, "call acc_CorrectSonsCount( " + SqlQuotedStr("material_class") + "," + SqlQuotedStr("Material_Class_ID") +
             "," + SqlQuotedStr("Material_Class_Father") + "," + SqlQuotedStr("Class_Sons") + ");");
}

// Going through CreateAnew means an empty table left from earlier is rebuilt with these columns,
// while one with saved discounts stays as it was.
void CreateClientDiscount(TDC_Account_update& u) {
  CreateAnew(u, "clientdiscount", R"(CREATE TABLE IF NOT EXISTS clientdiscount (
  id int(11) NOT NULL auto_increment,
  MatId int(11) NOT NULL default '0',
  ClientId int(11) NOT NULL default '0',
  DiscountVal double NOT NULL default '0',
  MatType int(11) NOT NULL default '0',
  PRIMARY KEY (id)
) ENGINE=InnoDB;)");
}

// The option is read as an integer, so its text never reaches the statement.
int DefaultCashAccount(TDC_Account_update& u) {
  // The 0 serves twice: as the text taken when the option is not set, and as the number taken when
  // its text is not an integer. The callers therefore always have a number to put into their
  // statements.
  return StrToIntSafe(TDC_Options::GetOption_Account("DEF_Cash", "0", u.Connection(), "a_options"), 0);
}

// Gives every close that already exists the company's default cash account. The updates have no
// where clause, so running the step again would overwrite accounts chosen since then.
void SetCashOfCloses(TDC_Account_update& u) {
  AddColumn(u, "tb_close", "Close_Cashid", "int(11) NOT NULL default '0' after bn_id");
  // Relies on tcs_posid from step 201 for its position.
  AddColumn(u, "tb_closecash", "tcs_CashId", "int(11) NOT NULL default '0' after tcs_posid");
  // With a default account of 5 the text becomes "update tb_close set Close_Cashid=5;   commit;".
  // The column must exist by now, which is why both columns are added before either update.
  Run(u, "update tb_close set Close_Cashid=" + std::to_string(DefaultCashAccount(u)) + ";   commit;");
  Run(u, "update tb_closecash set tcs_CashId=" + std::to_string(DefaultCashAccount(u)) + "; commit;");
}

// The two blob columns carry no default, since MySQL takes no literal default for a blob; a
// template saved without them holds NULL. AddBarcodeTemplateType adds a further column to this
// table in step 327.
void CreateBarcodeTemplates(TDC_Account_update& u) {
  Run(u, R"(CREATE TABLE IF NOT EXISTS barcodetemp (
  ID int(11) NOT NULL auto_increment,
  temp_name varchar(200) default NULL,
  Temp_Dns blob,
  Temp_lbset blob,
  PRIMARY KEY (ID)
) ENGINE=InnoDB;)");
}

// The default of 1 also applies to the bill types already defined, so none of them starts with a
// count of 0.
void AddBillCopyCount(TDC_Account_update& u) {
  AddColumn(u, "bill_type", "bill_type_copycount", "int(11) NOT NULL default '1'");
}

// MySQL replaces the whole definition when a column is changed, so NOT NULL and the default must
// be stated again or they are lost. The column holds a country as text, which FillCurrencyNames
// turns into a country with StrToCountry in step 239.
void ChangeCurrencyTafkit(TDC_Account_update& u) {
  ChangeColumn(u, "currency", "Cur_Tafkit_Index", "varchar(50) NOT NULL default 'Syria'");
}

// The same layout as clientdiscount, with delId in place of ClientId and perVal in place of
// DiscountVal, and the same care for saved rows through CreateAnew.
void CreateDelegatePercent(TDC_Account_update& u) {
  CreateAnew(u, "delegateper", R"(CREATE TABLE IF NOT EXISTS delegateper (
  id int(11) NOT NULL auto_increment,
  MatId int(11) NOT NULL default '0',
  delId int(11) NOT NULL default '0',
  perVal double NOT NULL default '0',
  MatType int(11) NOT NULL default '0',
  PRIMARY KEY (id)
) ENGINE=InnoDB;)");
}

// The column allows NULL, so a query for materials without the mark should reckon with NULL as
// well as 'N'. Rows present at the time of the step get 'N'.
void AddMaterialHasSerial(TDC_Account_update& u) {
  AddColumn(u, "material", "material_hassn", "set('Y','N') default 'N'");
}

// A text column takes no literal default in MySQL, so bill types already saved read NULL here, not
// an empty string.
void AddBillHeader(TDC_Account_update& u) { AddColumn(u, "bill_type", "Bill_header", "text"); }

// Lines "update Acc_Bonds set Bn_Orgin2=16 ..." for the voucher of every close in `table`.
void MarkCloseVouchers(TDC_Account_update& u, const std::string& table, std::vector<std::string>& lines) {
  TClientDataSet rows;
  ReadRows(u, "select bn_id from " + table, rows);
  // Each close gives one self-contained line. A close with bn_id 42 yields "update Acc_Bonds set
  // Bn_Orgin2=16  where bn_id=42;commit; ". As every line commits by itself, the lines done before
  // a failure stay done.
  for (; !rows.Eof(); rows.Next())
    lines.push_back("update Acc_Bonds set Bn_Orgin2=" + std::to_string(16) +
                    "  where bn_id=" + std::to_string(rows.FieldByName("bn_id").AsLargeInt()) + ";commit; ");
}

// Copies the voucher number of each close into close_bond_id, then marks those vouchers in
// Acc_Bonds. The column has to be on both tables before the copies run; bn_id itself is left in
// place and is what MarkCloseVouchers reads.
void LinkClosesToVouchers(TDC_Account_update& u) {
  AddToTables(u, {"tb_close", "pos_close"}, "close_bond_id", "int(11) NOT NULL default '0'");
  Run(u, "update tb_close set close_bond_id=bn_id; commit;");
  Run(u, "update pos_close set close_bond_id=bn_id; commit;");
  // Both tables add to one list, so the vouchers of tb_close and pos_close are marked by a single
  // script, tb_close first.
  std::vector<std::string> lines;
  MarkCloseVouchers(u, "tb_close", lines);
  MarkCloseVouchers(u, "pos_close", lines);
  // A company with no closes yields no lines, and then no empty script is sent.
  if (!lines.empty()) Run(u, lines);
}

void AddBillMaterialInfo(TDC_Account_update& u) { AddColumn(u, "bill_type", "Bill_matinfo", "text"); }

// Bill types already defined get 'N', so the restriction has to be switched on type by type.
void AddUseSellClasses(TDC_Account_update& u) {
  AddColumn(u, "bill_type", "UseSellclasses", "set('Y','N') NOT NULL default 'N'");
}

// The name stays and the definition is replaced as a whole, so NOT NULL and the empty default are
// repeated along with the new length.
void WidenMaterialBarcode(TDC_Account_update& u) {
  ModifyColumn(u, "material", "Material_BarCode", "varchar(255) NOT NULL default ''");
}

void AddBillPrepaid(TDC_Account_update& u) {
  AddColumn(u, "bill", "bill_prepaidsn", "varchar(255) NOT NULL default ''");
}

// Both columns lose any default they had, because TEXT takes none; a print set saved without a
// header or footer text then holds NULL if the insert leaves it out.
void PrintTextsToText(TDC_Account_update& u) {
  ModifyColumn(u, "tb_printsets", "PGHeader_txt", "TEXT");
  ModifyColumn(u, "tb_printsets", "PGFooter_txt", "TEXT");
}

void CreateMaterialSpecs(TDC_Account_update& u) {
  CreateAnew(u, "mat_specdef", R"(CREATE TABLE IF NOT EXISTS mat_specdef (
  msd_id int(11) NOT NULL auto_increment,
  msd_sectionid int(11) NOT NULL default '0',
  msd_name varchar(100) NOT NULL default '',
  msd_code varchar(100) NOT NULL default '',
  PRIMARY KEY (msd_id)
) ENGINE=InnoDB;)");
}

// The six Text columns at the end have neither NOT NULL nor a default, so a group saved without
// them holds NULL there, while the varchar columns hold an empty string. Step 311 adds checkparam
// to this table.
void CreateMaterialGroups(TDC_Account_update& u) {
  CreateAnew(u, "material_group", R"(CREATE TABLE IF NOT EXISTS material_group (
  mg_id int(11) NOT NULL auto_increment,
  mg_name varchar(255) NOT NULL default '',
  mg_separator varchar(100) NOT NULL default '',
  mg_classid int(11) NOT NULL default '0',
  mg_manufactur varchar(255) NOT NULL default '',
  mg_barcode varchar(255) NOT NULL default '',
  mg_chemical varchar(255) NOT NULL default '',
  mg_weight varchar(255) NOT NULL default '',
  mg_notes varchar(255) NOT NULL default '',
  mg_min double NOT NULL default '0',
  mg_max double NOT NULL default '0',
  mg_curid int(11) NOT NULL default '0',
  mg_units Text,
  mg_color Text,
  mg_size Text,
  mg_source Text,
  mg_percent Text,
  mg_childmats Text,
  PRIMARY KEY (mg_id)
) ENGINE=InnoDB;)");
}

// No foreign key ties bills to these rows, so the server does not stop a pay type from being
// deleted while bills still carry its number.
void CreatePayTypes(TDC_Account_update& u) {
  CreateAnew(u, "paytype", R"(CREATE TABLE IF NOT EXISTS paytype (
  pt_id int(11) NOT NULL auto_increment,
  pt_name varchar(255) NOT NULL default '',
  pt_accid int(11) NOT NULL default '0',
  pt_chargeaccid int(11) NOT NULL default '0',
  pt_chargeval double NOT NULL default '0',
  pt_chargeper double NOT NULL default '0',
  PRIMARY KEY (pt_id)
) ENGINE=InnoDB;)");
}

// Bills saved earlier get cashtype 0, a number that auto_increment does not hand out for pt_id, so
// they match no row of paytype.
void AddBillPayType(TDC_Account_update& u) {
  AddColumn(u, "bill", "cashtype", "int(11) NOT NULL default '0'");
  AddColumn(u, "bill", "cashper", "double NOT NULL default 0");
}

void CreatePlugins(TDC_Account_update& u) {
  Run(u, R"(CREATE TABLE IF NOT EXISTS acc_plugin (
  pl_id int(11) NOT NULL auto_increment,
  pl_name varchar(255) NOT NULL default '',
  PRIMARY KEY (pl_id)
) ENGINE=InnoDB;)");
}

void AddPosUserSearch(TDC_Account_update& u) {
  // A company without pos_users is passed over without an error. AddPosUserPermissions in step 317
  // makes the same test before it touches the table.
  if (u.Connection().CheckTableIfExists("pos_users")) AddColumn(u, "pos_users", "mat_search", "set('Y','N') default 'Y'");
}

void AddPrinterFields(TDC_Account_update& u) {
  AddColumn(u, "tb_printsets", "Printer_name", "varchar(255) default Null");
  // The three columns share one definition. NULL marks a setting that was never chosen and stays
  // distinct from a stored 0.
  AddColumns(u, "tb_printsets", {"Printer_Paper_ID", "Printer_Bin_ID", "Printer_Quality"}, "int(11) default Null");
}

// The six descriptive fields of a line, each trimmed and without "~", joined by "~"; empty
// when all six are blank.
std::string JoinedSpecs(const TClientDataSet& rows) {
  std::string joined;
  // Starts true and turns false for good at the first field that holds text.
  bool blank = true;
  for (int i = 1; i <= 6; ++i) {
    // The trimmed view is copied into a string inside the same expression. Keeping the view itself
    // would leave it pointing at text that is gone once a temporary from AsString ends.
    std::string field(TrimView(rows.FieldByName("Mat_Col" + std::to_string(i)).AsString()));
    // Blankness is judged before the separators are taken out, so a field holding just "~" counts
    // as filled.
    blank = blank && field.empty();
    // A "~" left inside a field would read as a separator and shift the fields after it: "A~B" is
    // stored as "AB".
    std::erase(field, '~');
    // Empty fields keep their place, so a reader can split by position. With "Red" in Mat_Col1,
    // "XL" in Mat_Col3 and the rest empty the result is "Red~~XL~~~": six fields, five separators.
    joined += (i > 1 ? "~" : "") + field;
  }
  // Six blank fields would otherwise give "~~~~~", which the caller's empty test would take for
  // real data.
  return blank ? std::string() : joined;
}

// Folds the separate table of line details into one column of bill_detail. The new column comes
// first, then the updates are collected from bill_subdetails, and the old table is dropped by the
// last line of the same script.
void MoveSubDetailsToLines(TDC_Account_update& u) {
  Tconnection& c = u.Connection();
  AddToTables(u, {"bill_detail", "mat_balancing"}, "mat_col", "varchar(255) default Null");
  std::vector<std::string> lines;
  // The query gives the table's name when it exists and the default "" when it does not. A second
  // run, after the table was dropped, thus skips the reading instead of raising in ReadRows.
  if (!c.RunSelect("show tables like 'bill_subdetails' ", "").ToString().empty()) {
    TClientDataSet rows;
    ReadRows(u, "select * from bill_subdetails", rows);
    for (; !rows.Eof(); rows.Next()) {
      std::string specs = JoinedSpecs(rows);
      // A row with nothing to move writes no update, so its bill line keeps NULL in mat_col.
      if (specs.empty()) continue;
      lines.push_back("update bill_detail set mat_col=" + SqlQuotedStr(specs, true) + "  where Bill_Detail_ID=" +
                      std::to_string(rows.FieldByName("Bill_Details_Id").AsLargeInt()) + "; ");
    }
  }
  // With no line collected nothing is run and nothing dropped: a bill_subdetails whose rows are
  // all blank stays in the database.
  if (!lines.empty()) {
    // The table goes only after every line was accepted: a failing line ends the script first.
    lines.push_back("drop table bill_subdetails;commit; ");
    Run(u, lines);
  }
  // Stands outside the block above, so it runs whether or not there were details to move.
  Run(u, "drop table if exists mat_balancing_sec;commit; ");
}

// The live and the "making" table get the same columns. The four measures default to NULL, so a
// measure not entered can be told from 0.
void AddIndustrySerials(TDC_Account_update& u) {
  for (const char* table : {"industry_details", "industry_details_making"}) {
    AddColumn(u, table, "m_sn", "varchar(125) NOT NULL default ''");
    AddColumns(u, table, {"m_length", "m_width", "m_height", "m_count"}, "double default NULL");
    AddColumn(u, table, "CalcUt_id", "int(10) default '0'");
    AddColumn(u, table, "mat_col", "varchar(255) default Null");
  }
}

void WidenLanguageTexts(TDC_Account_update& u) {
  // The table may be gone, since step 237 drops it; the step then ends with nothing to do.
  if (!u.Connection().CheckTableIfExists("lang_values")) return;
  ChangeColumn(u, "lang_values", "Arabic", "varchar(255) NOT NULL default ''");
  ChangeColumn(u, "lang_values", "English", "varchar(255) NOT NULL default ''");
}

// Registered twice, as steps 235 and 240, so both calls must bear a second run on a database where
// Tip_Context is already text and Tip_Contexten already exists.
void TipsToText(TDC_Account_update& u) {
  ChangeColumn(u, "tips", "Tip_Context", "text");
  AddColumn(u, "tips", "Tip_Contexten", "text");
}

void DropLanguageValues(TDC_Account_update& u) { Run(u, "DROP TABLE IF EXISTS lang_values;"); }

// Shared by the steps that add names, so that all of them have the same length and hold an empty
// string, not NULL, for rows without such a name.
constexpr const char* kNameColumn = "varchar(100) NOT NULL default ''";

void AddLatinNameColumns(TDC_Account_update& u) {
  AddColumn(u, "bill_type", "BType_EName", kNameColumn);
  AddColumn(u, "or_type", "Ortype_EName", kNameColumn);
  AddColumn(u, "bond_type", "bn_Ename", kNameColumn);
  AddColumn(u, "pos", "POS_EName", kNameColumn);
  // FillCurrencyNames fills the four columns without the leading "e"; eFracInsingle and
  // eCurrInsingle stay empty after this step.
  AddColumns(u, "currency",
             {"FracInPlural", "FracInsingle", "CurrInPlural", "CurrInsingle", "eFracInsingle", "eCurrInsingle"},
             kNameColumn);
  // A renamed column keeps its contents in MySQL, so what was in the old columns now appears as
  // the Latin name. The two columns dropped below lose their contents for good.
  RenameColumn(u, "delegate", "del_F_Name", "del_EName", kNameColumn);
  RenameColumn(u, "garcon", "garcon_F_Name", "garcon_EName", kNameColumn);
  RenameColumn(u, "client", "Client_M_Name", "Client_EName", kNameColumn);
  DropColumn(u, "delegate", "del_M_Name");
  DropColumn(u, "garcon", "garcon_M_Name");
  AddColumn(u, "material_class", "Material_Class_EName", kNameColumn);
  AddColumn(u, "storage", "Storage_EName", kNameColumn);
  AddColumn(u, "mat_sections", "Sec_EName", kNameColumn);
  AddColumn(u, "assets_class", "AC_EName", kNameColumn);
  AddColumn(u, "industry_cards", "CARD_eName", kNameColumn);
}

// Every currency of a known country gets that country's Arabic names. A hand-made ("Custom")
// currency has no names to take, so its row is left as it is rather than given the names of
// the row before it.
void FillCurrencyNames(TDC_Account_update& u) {
  TClientDataSet rows;
  ReadRows(u, "select * from currency ", rows);
  std::vector<std::string> lines;
  for (; !rows.Eof(); rows.Next()) {
    // A new object for each row, so no currency can inherit names set for the row before it.
    TArabicLingualAmount amount;
    amount.Currency().SetCountry(StrToCountry(rows.FieldByName("Cur_Tafkit_Index").AsString()));
    // Country 0 is the case without a known country; skipping it before any line is added keeps
    // the list free of half a statement.
    if (amount.Currency().Country() == 0) continue;
    const TCurrency& cur = amount.Currency();
    // One statement is spread over five entries of the list and just the last ends with a
    // semicolon. The entries must stay together and in this order, or the joined text is no longer
    // valid SQL.
    lines.push_back("update currency set FracInPlural=" + SqlQuotedStr(cur.FracInPlural(), true));
    lines.push_back(",FracInsingle=" + SqlQuotedStr(cur.FracInSingle(), true));
    lines.push_back(",CurrInPlural=" + SqlQuotedStr(cur.InPlural(), true));
    lines.push_back(",CurrInsingle=" + SqlQuotedStr(cur.InSingle(), true));
    lines.push_back(" where Cur_id=" + std::to_string(rows.FieldByName("Cur_id").AsLargeInt()) + " ;");
  }
  // Added even when no currency was updated; the script is then the commit alone, and Run always
  // gets at least one line.
  lines.push_back("commit;");
  Run(u, lines);
}

// The columns have to exist before the update writes into them.
void AddLatinNames(TDC_Account_update& u) {
  AddLatinNameColumns(u);
  FillCurrencyNames(u);
}

// The loop does no trimming of its own. Every name is read and written back through SqlQuotedStr
// with its second argument true, so the outcome of the step rests on that argument; dropping it
// would change what is saved.
void TrimUnitNames(TDC_Account_update& u) {
  TClientDataSet rows;
  ReadRows(u, "select ut_id,ut_name from units", rows);
  std::vector<std::string> lines;
  for (; !rows.Eof(); rows.Next())
    lines.push_back("update units set ut_name=" + SqlQuotedStr(rows.FieldByName("ut_name").AsString(), true) +
                    " where ut_id=" + std::to_string(rows.FieldByName("ut_id").AsLargeInt()) + " ;");
  // The return stands before the commit is added, so an empty units table sends nothing to the
  // server.
  if (lines.empty()) return;
  lines.push_back("commit;");
  Run(u, lines);
}

void AddBillTypeLevel(TDC_Account_update& u) {
  AddColumn(u, "bill_type", "per_level", "int(10) unsigned default '0'");
}

// Each run appends 200 more characters '1': a text of 300 becomes 500, and 700 after a second run.
// Appending at the end leaves the positions of the existing characters unchanged. A NULL stays
// NULL, as concat with NULL gives NULL.
void GrowPermissions(TDC_Account_update& u) {
  Run(u, "update user_permissions set Permision=concat(Permision,REPEAT('1',200))");
}

void AddCostCenterLatinName(TDC_Account_update& u) { AddColumn(u, "acc_costcenter", "CC_eName", kNameColumn); }

// `mark` is the SQL escape of the character ("\\n" or "\\r").
void StripFromColumn(TDC_Account_update& u, const std::string& table, const std::string& column,
                     const std::string& mark) {
  // For Material_code and "\\n" the server gets: update material set Material_code=
  // replace(Material_code,'\n','') where LOCATE('\n', Material_code)>0. The where keeps rows
  // without the character untouched. Names and mark go in unquoted or as they are, so callers must
  // pass fixed text.
  Run(u, "update " + table + " set " + column + "= replace(" + column + ",'" + mark + "','') where LOCATE('" + mark +
             "', " + column + ")>0");
}

void StripLineBreaks(TDC_Account_update& u) {
  // The step sends 24 updates: 2 characters for each of 2 names, 9 other material columns and the
  // unit name. The break is replaced by nothing, not by a space, so a name "A", line break, "B"
  // becomes "AB".
  for (const char* mark : {"\\n", "\\r"})
    for (const char* column : {"Material_aname", "Material_ename"}) StripFromColumn(u, "material", column, mark);
  for (const char* column : {"Material_code", "Material_BarCode", "Manufactured_BY", "Material_Color", "Material_Size",
                             "Material_chemical", "Material_Source", "Material_Percent", "Material_Note"})
    for (const char* mark : {"\\r", "\\n"}) StripFromColumn(u, "material", column, mark);
  for (const char* mark : {"\\r", "\\n"}) StripFromColumn(u, "units", "Ut_Name", mark);
}

// Clears the column in every bill, so the earlier values cannot be told from the data afterwards.
void FreeOperationKind(TDC_Account_update& u) { Run(u, "update bill set Operation_Kind=0;commit;"); }

void CreateUserSigns(TDC_Account_update& u) {
  // The zero date as a default needs an SQL mode that accepts it; a strict server with
  // NO_ZERO_DATE refuses the whole statement.
  CreateAnew(u, "user_sign", R"(CREATE TABLE IF NOT EXISTS user_sign (
  user_sign_id int(11) NOT NULL auto_increment,
  user_sign_type int(11) NOT NULL default '0',
  user_sign_typeid int(11) default NULL,
  sign_orgin_id int(11) NOT NULL default '0',
  user_sign_order int(11) default NULL,
  sign_date date NOT NULL default '0000-00-00',
  sign_time time NOT NULL default '00:00:00',
  user_id int(11) default NULL,
  user_sign_isAudit set('Y','N') default NULL,
  sign_orgin_tid int(11) default NULL,
  PRIMARY KEY (user_sign_id)
) ENGINE=InnoDB;)");
}

void AddDailyVoucher(TDC_Account_update& u) {
  AddColumn(u, "bond_type", "WorkAsDailyBn", "set('Y','N') NOT NULL default 'N'");
}

void CreateUserSnaps(TDC_Account_update& u) {
  Run(u, R"(CREATE TABLE IF NOT EXISTS user_snap (
  user_snap_id int(11) NOT NULL auto_increment,
  user_snap_funcid int(11) default NULL,
  user_snap_Order int(11) default NULL,
  user_id int(11) default NULL,
  user_snap_isvisible set('Y','N') default NULL,
  user_snap_data varchar(255) NOT NULL default '',
  PRIMARY KEY (user_snap_id)
) ENGINE=InnoDB;)");
}

void CreatePermissionTemplates(TDC_Account_update& u) {
  // Automatic numbering starts at 4, which leaves the ids 1 to 3 free for rows inserted with an
  // explicit id.
  Run(u, R"(CREATE TABLE IF NOT EXISTS user_pertemplate (
  template_ID int(10) unsigned NOT NULL AUTO_INCREMENT,
  templateName varchar(255) NOT NULL DEFAULT '',
  templateeName varchar(255) NOT NULL DEFAULT '',
  User_Type varchar(20) NOT NULL DEFAULT '',
  Permision text NOT NULL,
  per_level int(10) unsigned DEFAULT '0',
  PRIMARY KEY (template_ID)
) ENGINE=InnoDB AUTO_INCREMENT=4;)");
  AddColumn(u, "user_permissions", "user_tempid", "int(10) unsigned default '0'");
}

// From this step on the weight is text, so code that calculates with it must convert it, and
// comparing puts '10' before '9'.
void WeightToText(TDC_Account_update& u) {
  ChangeColumn(u, "material", "Material_Wieght", "varchar(100) NOT NULL default ''");
}

void CreateAssetLocations(TDC_Account_update& u) {
  // ID_PARENT defaults to 0, which auto_increment does not hand out, so such a row has no parent
  // row. The code and name have no default and must be given on insert; queries must spell them
  // loation_ as here.
  Run(u, R"(CREATE TABLE IF NOT EXISTS Assets_location (
  ID INT(11) NOT NULL AUTO_INCREMENT,
  ID_PARENT INT(11) NOT NULL DEFAULT 0,
  HasChildren INT(11) NOT NULL DEFAULT 0,
  loation_Code VARCHAR(20) NOT NULL,
  loation_Name VARCHAR(100) NOT NULL,
  PRIMARY KEY (ID)
) ENGINE=InnoDB AUTO_INCREMENT = 1;)");
  AddColumn(u, "assets", "ass_locationId", "int(10) unsigned default '0'");
}

void CreateAssetMovements(TDC_Account_update& u) {
  // Both location columns default to 0, which matches no row of Assets_location. The date column
  // has two underscores in its name.
  Run(u, R"(CREATE TABLE IF NOT EXISTS Assets_Movement (
  assm_ID INT(11) NOT NULL AUTO_INCREMENT,
  assm_ass_id INT(11) NOT NULL DEFAULT 0,
  assm_frm_locId INT(11) NOT NULL DEFAULT 0,
  assm_TolocId INT(11) NOT NULL DEFAULT 0,
  assm_notes VARCHAR(255) NOT NULL DEFAULT '',
  assm__date date NOT NULL default '0000-00-00',
  PRIMARY KEY (assm_ID)
) ENGINE=InnoDB AUTO_INCREMENT = 1;)");
}

void AlterVoucherType(TDC_Account_update& u) {
  ModifyColumn(u, "bond_type", "bfooter", "TEXT");
  ModifyColumn(u, "bond_type", "MenuName", "VARCHAR(255) default ''");
}

void AddAssetDepreciation(TDC_Account_update& u) {
  // Two prefixes times four columns make eight: ass_lasetdeprdate and ass_l_lasetdeprdate, and so
  // on for the other three.
  for (const char* prefix : {"ass_", "ass_l_"}) {
    // A std::string is needed here because a plain character pointer cannot be joined to a literal
    // with +.
    const std::string p(prefix);
    AddColumn(u, "assets", p + "lasetdeprdate", "date NOT NULL default '0000-00-00'");
    AddColumn(u, "assets", p + "Depercount", "int(10) unsigned default '0'");
    AddColumn(u, "assets", p + "lasetDeperval", "double NOT NULL default '0'");
    AddColumn(u, "assets", p + "lasetAssetval", "double NOT NULL default '0'");
  }
}

// Discounts saved earlier get 00:00:00 for both start and end, so code that checks the time has to
// treat that pair as its own case.
void AddDiscountTimes(TDC_Account_update& u) {
  AddColumns(u, "mat_discount", {"discount_start_time", "discount_end_time"}, "time NOT NULL default '00:00:00'");
}

void AddVoucherCopyCount(TDC_Account_update& u) {
  AddColumn(u, "bond_type", "bn_copycount", "int(11) NOT NULL default '1'");
}

}  // namespace

// Lists the steps in rising number without a gap. The number sets the order, not the date: step
// 240 is dated before step 239. Steps that have nothing to do in the database point to NoChange
// and still keep their number and title.
Steps Steps198To330() {
  Steps steps = {
      {198, "adding the avilable cash to close box", "2009-07-02", kAuthor, &CreateCloseCash},
      {199, "adding color option to orders", "2009-07-11", kAuthor, &AddOrderColors},
      {200, "Add option To User Persent or value in other account in industry", "2009-07-11", kAuthor,
       &AddIndustryUsePercent},
      {201, "Adding Posid to table tcs", "2009-07-18", kAuthor, &AddCloseCashPos},
      {202, "Adding addtional value to the total for rounding purpose", "2009-09-11", kAuthor, &AddLineTotalRounding},
      {203, "update1 for languages", "2009-09-30", kAuthor, &SaveLanguageOptions},
      {204, "update permission", "2009-09-30", kAuthor, &NoChange},
      {205, "adding calcunits to material", "2009-10-21", kAuthor, &AddMaterialCalcUnit},
      {206, "adding class sons count", "2009-11-07", kAuthor, &AddClassSonsCount},
      {207, "Adding Client Discount", "2009-11-13", kAuthor, &CreateClientDiscount},
      {208, "update permission", "2009-11-17", kAuthor, &NoChange},
      {209, "Update Cash Close Multiple closes", "2009-12-06", kAuthor, &SetCashOfCloses},
      {210, "update barcode set to be saved in acc file", "2009-12-09", kAuthor, &CreateBarcodeTemplates},
      {211, "adding printing count to bills", "2010-01-11", kAuthor, &AddBillCopyCount},
      {212, "update currency tafket", "2010-01-11", kAuthor, &ChangeCurrencyTafkit},
      {213, "update permission", "2010-01-13", kAuthor, &NoChange},
      {214, "update delegate persentage", "2010-02-01", kAuthor, &CreateDelegatePercent},
      {215, "Adding Material Sn to materialTable", "2010-02-03", kAuthor, &AddMaterialHasSerial},
      {216, "adding Bill Header to bill types", "2010-02-07", kAuthor, &AddBillHeader},
      {217, "update close box", "2010-02-10", kAuthor, &LinkClosesToVouchers},
      {218, "adding Bill material information to bill types", "2010-02-16", kAuthor, &AddBillMaterialInfo},
      {219, "just using sell calsses in bills", "2010-04-05", kAuthor, &AddUseSellClasses},
      {220, "expanding material barcode field", "2010-04-06", kAuthor, &WidenMaterialBarcode},
      {221, "Adding PrePaid coloumn to bill", "2010-04-11", kAuthor, &AddBillPrepaid},
      {222, "Adding default values to printing tables", "2010-04-29", kAuthor, &PrintTextsToText},
      {223, "Adding Mat Specific table", "2010-05-04", kAuthor, &CreateMaterialSpecs},
      {224, "Adding Material Group table table", "2010-05-05", kAuthor, &CreateMaterialGroups},
      {225, "Adding Pay types table", "2010-05-09", kAuthor, &CreatePayTypes},
      {226, "Adding Paytype to bill table", "2010-05-09", kAuthor, &AddBillPayType},
      {227, "adding againt acc to bond type", "2010-05-09", kAuthor, &NoChange},
      {228, "adding Table Plugin to database", "2010-05-14", kAuthor, &CreatePlugins},
      {229, "Update Permissions", "2010-05-14", kAuthor, &NoChange},
      {230, "adding users search permissions", "2010-06-19", kAuthor, &AddPosUserSearch},
      {231, "adding Printers information fields into tb_printsets", "2010-08-08", kAuthor, &AddPrinterFields},
      {232, "rebuilding billsub setails", "2010-08-08", kAuthor, &MoveSubDetailsToLines},
      {233, "update industry tables", "2010-08-08", kAuthor, &AddIndustrySerials},
      {234, "expand lang tanble column size", "2010-08-24", kAuthor, &WidenLanguageTexts},
      {235, "Change tips column to text", "2010-09-02", kAuthor, &TipsToText},
      {236, "Update tips", "2010-09-02", kAuthor, &NoChange},
      {237, "Delete lang val", "2010-09-02", kAuthor, &DropLanguageValues},
      {238, "Trans col_option", "2010-09-03", kAuthor, &NoChange},
      {239, "adding latin name all program", "2010-09-05", kAuthor, &AddLatinNames},
      {240, "Change tips column to text", "2010-09-02", kAuthor, &TipsToText},
      {241, "Update tips", "2010-09-02", kAuthor, &NoChange},
      {242, "Update Permissions", "2010-05-14", kAuthor, &NoChange},
      {243, "Update units", "2010-09-22", kAuthor, &TrimUnitNames},
      {244, "adding pr_level to bill type", "2010-09-25", kAuthor, &AddBillTypeLevel},
      {245, "Update Permissions", "2010-05-14", kAuthor, &NoChange},
      {246, "Update Permissions values", "2010-05-14", kAuthor, &GrowPermissions},
      {247, "update Coset Center", "2010-09-26", kAuthor, &AddCostCenterLatinName},
      {248, "update material", "2010-09-28", kAuthor, &StripLineBreaks},
      {249, "free usage of Operation_Kind", "2010-09-29", kAuthor, &FreeOperationKind},
      {250, "update users signs", "2010-09-29", kAuthor, &CreateUserSigns},
      {251, "add Daily bond", "2010-10-05", kAuthor, &AddDailyVoucher},
      {252, "add snap option", "2010-10-05", kAuthor, &CreateUserSnaps},
      {253, "add user permissions template", "2010-10-19", kAuthor, &CreatePermissionTemplates},
      {254, "Convert Material weight to varchar", "2010-10-25", kAuthor, &WeightToText},
      {255, "Adding Assest locations", "2010-11-27", kAuthor, &CreateAssetLocations},
      {256, "Adding Assest Movement", "2010-11-27", kAuthor, &CreateAssetMovements},
      {257, "Alter bond type ", "2010-12-01", kAuthor, &AlterVoucherType},
      {258, "Adding deper det to asset ", "2010-12-04", kAuthor, &AddAssetDepreciation},
      {259, "Adding Time to Discounts ", "2010-12-13", kAuthor, &AddDiscountTimes},
      {260, "Adding Net Price to bill and order ", "2010-12-15", kAuthor, &NoChange},
      {261, "Adding copy count to bonds", "2010-12-16", kAuthor, &AddVoucherCopyCount},
      {262, "update permission", "2010-12-16", kAuthor, &NoChange},
  };
  Steps later = Steps263To330();
  // The later steps go behind the ones above, so the result runs from 198 to 330 in order, 65
  // steps here and 68 appended.
  steps.insert(steps.end(), later.begin(), later.end());
  return steps;
}

}  // namespace quenda::company_steps
