// Company upgrade steps 459 to 560 that convert stored data or option values into a new layout.
#include "common/comma_text.h"
#include "common/datetime.h"
#include "common/numbers.h"
#include "common/variant.h"
#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/dataset.h"
#include "core/db/transaction.h"
#include "core/lang/languages_list.h"
#include "helpers/dates/date_text.h"
#include "maintenance/upgrade/company_steps/app_writers.h"
#include "maintenance/upgrade/company_steps/steps_459_560_p.h"

namespace quenda::company_steps {
namespace {

using namespace r459;

// Converts stored data for steps 468 to 548, among it point-of-sale task lists, unit formulas,
// user options and privilege strings. DataRows lists the steps in ascending order, which counts
// because Step514 works on the menu table that Step495 creates. Steps 495 and 534 look for an old
// column first and drop the old columns at the end, so a finished conversion is not repeated,
// while Step548 puts its grants in one transaction. Query leaves the dataset on its first row,
// which is why the loops call only Next. TaskShortcut, CalcUnitEquation and GrantPrivilege674 just
// build text and run no SQL.
void Query(TDC_Account_update& u, const std::string& sql, TClientDataSet& rows) {
  u.Connection().execute_query(sql, rows);
  rows.First();
}

// Gives a number as SQL text and keeps a null as null, so that a copied row does not end up with 0
// where nothing was stored.
std::string IntOrNull(const TField& field) { return field.IsNull() ? "null" : std::to_string(field.AsLargeInt()); }

void InsertMainBranch(TDC_Account_update& u) {
  const TBC_LanguagesList* languages = u.Environment().Languages;
  // The environment may come without a language list; the Latin name is then left empty and the
  // branch is still created.
  const std::string latin_name = languages ? languages->TranslateLang(2929) : std::string();
  // The returned id is needed to find the row again: if the insert is numbered 7, the update below
  // moves 7 to 0.
  const int64_t id = u.Connection().ExecuteInsert(
      "insert into comp_branchs (br_id,br_code,br_fatherid,br_createdt,br_name,br_latinname,br_postions,br_tel,"
      "br_fax,br_note,br_bills,br_bonds,br_pos,br_orders,br_mat,br_Class,br_Pn,br_sotre,br_cc,br_fbalance,"
      "br_fwings,br_fmot,br_femp,user_id,per_level,br_syncbrid,br_enablesync,br_curid) values (0,'00',-1,now()," +
      SqlQuotedStr("الفرع الرئيسي") + "," + SqlQuotedStr(latin_name) +
      ",'','','','','','','','','','','',0,0,0,0,0,0,0,0,0,'N',1)");
  // A 0 in an auto-increment column takes the next number; give the main branch its 0 back.
  Run(u, "update comp_branchs set br_id=0 where br_id=" + std::to_string(id));
  CopyOptionToBranch(u, "web_user");
  CopyOptionToBranch(u, "web_pass");
  CopyOptionToBranch(u, "lockdataaftertrans", "0");
  // There is no where clause, so branches that were in the table before are set to 'N' as well.
  Run(u, "update comp_branchs set br_enablesync='N';");
}

void Step468(TDC_Account_update& u) {
  ChangeColumn(u, "comp_branchs", "br_fatherid", "int(11) DEFAULT 0");
  Run(u,
      "CREATE TABLE IF NOT EXISTS branch_a_options (\n"
      "  OP_Var VARCHAR(100) NOT NULL DEFAULT '',\n"
      "  OP_Value VARCHAR(255) NOT NULL DEFAULT '',\n"
      "  PRIMARY KEY (OP_Var),\n"
      "  KEY OP_Var (OP_Var)\n"
      ") ENGINE=InnoDB;");
  // The default must differ from the id being looked for. With 0 as the default, a missing main
  // branch would look like an existing one and would never be inserted.
  if (u.Connection().RunSelect("select br_id from comp_branchs where br_id=0", -1).AsInt() == -1)
    InsertMainBranch(u);
  for (const char* column :
       {"br_expbills", "br_expbn", "br_exporders", "br_exppr", "br_impbills", "br_impbn", "br_imporders", "br_imppr"})
    AddColumn(u, "comp_branchs", column, "VARCHAR(254) DEFAULT ''");
  AddColumn(u, "comp_branchs", "br_ExpTbls", "VARCHAR(255) DEFAULT '-'");
  AddColumn(u, "comp_branchs", "br_ImpTbls", "VARCHAR(255) DEFAULT '-'");
  AddColumn(u, "comp_branchs", "br_Expstrbalance", "set('Y','N') default 'N'");
  AddColumn(u, "comp_branchs", "br_syncperiod", "int(11) DEFAULT 60");
  AddColumn(u, "comp_branchs", "br_syncStorbalperiod", "int(11) DEFAULT 300");
}

}  // namespace

// The shortcut a migrated task button gets from its number.
std::string r459::TaskShortcut(int task) {
  // Each block of numbers starts again at a low digit under other modifier keys: task 3 gives
  // Ctrl+3, 12 gives Ctrl+Shift+3 and 23 gives Alt+Ctrl+Shift+4. The last number of the second and
  // third block ends in 10, as 19 gives Ctrl+Shift+10. From 30 on there is no shortcut.
  if (task <= 9) return "Ctrl+" + std::to_string(task);
  if (task <= 19) return "Ctrl+Shift+" + std::to_string(task - 9);
  if (task <= 29) return "Alt+Ctrl+Shift+" + std::to_string(task - 19);
  return "";
}

namespace {

void Step495(TDC_Account_update& u) {
  Run(u,
      "CREATE TABLE IF NOT EXISTS pos_taskmenu (\n"
      "  id INT(11) NOT NULL AUTO_INCREMENT,\n"
      "  taskid INT(11) DEFAULT NULL,\n"
      "  posid INT(11) DEFAULT NULL,\n"
      "  task_shortcut VARCHAR(50) DEFAULT NULL,\n"
      "  taskgroup VARCHAR(50) DEFAULT NULL,\n"
      "  task_color INT(11) NOT NULL DEFAULT 0,\n"
      "  PRIMARY KEY (id)\n"
      ") ENGINE=InnoDB;");
  Tconnection& c = u.Connection();
  // The old list column is both the source and the sign that the lists have not been moved yet;
  // once it is gone there is nothing left to convert.
  if (!c.CheckColumnIfExists("pos_tasks", "pos")) return;
  TClientDataSet points;
  Query(u, "select id,pos_tasks from pos order by id", points);
  {
    // All lists move or none: a step that stops part-way runs again from the old lists.
    TTransactionScope tx(c);
    for (; !points.Eof(); points.Next()) {
      const int pos = points.FieldByName("id").AsInteger();
      // A list holding 3 and 12 becomes two menu rows for this point of sale, with the shortcuts
      // Ctrl+3 and Ctrl+Shift+3. The colour is written as 0 here and set by Step514.
      for (const std::string& item : CommaTextItems(points.FieldByName("pos_tasks").AsString())) {
        const int task = StrToIntSafe(item, 0);
        SavePosTaskMenuRow(c, 1, 0, task, pos, TaskShortcut(task), "", 0);
      }
    }
    tx.Commit();
  }
  // Stays after the commit. MySQL commits implicitly on a table change, so a drop inside the
  // transaction would end it early, and the lists must be stored elsewhere before their source
  // goes.
  DropColumn(u, "pos", "pos_tasks");
}

void Step514(TDC_Account_update& u) {
  Tconnection& c = u.Connection();
  // Step495 creates the table with this column included, so the call matters only for a table that
  // lacks it.
  AddColumn(u, "pos_taskmenu", "task_color", "INT(11) NOT NULL DEFAULT 0");
  TClientDataSet tasks;
  Query(u, "select id,taskid from pos_taskmenu", tasks);
  // The updates are collected and handed over in one call, which is skipped when the menu table
  // has no rows.
  std::vector<std::string> lines;
  for (; !tasks.Eof(); tasks.Next())
    lines.push_back("update pos_taskmenu set task_color=" +
                    std::to_string(PosTaskDefaultColor(tasks.FieldByName("taskid").AsInteger())) +
                    " where id =" + IdSql(tasks.FieldByName("id")) + ";");
  if (!lines.empty()) Run(u, lines);
  TClientDataSet points;
  Query(u, "select id from pos", points);
  for (; !points.Eof(); points.Next()) {
    const int pos = points.FieldByName("id").AsInteger();
    // Task 33 stands for the whole group: a point of sale that has it is passed over, so its rows
    // are not added a second time.
    if (c.RunSelect("select id from pos_taskmenu where posid=" + std::to_string(pos) + " and taskid=" + "33", 0)
            .AsInt() != 0)
      continue;
    // The shortcut is the task number less 30, so 33, 34 and 35 get F3, F4 and F5. TaskShortcut
    // would return an empty text for these numbers.
    for (int task : {33, 34, 35})
      SavePosTaskMenuRow(c, 1, 0, task, pos, "F" + std::to_string(task - 30), "", PosTaskDefaultColor(task));
  }
}

void Step522(TDC_Account_update& u) {
  Run(u,
      "CREATE TABLE IF NOT EXISTS clienttransactions (\n"
      "  ID INT(10) UNSIGNED NOT NULL AUTO_INCREMENT,\n"
      "  file_name VARCHAR(255) NOT NULL,\n"
      "  data_file LONGBLOB DEFAULT NULL,\n"
      "  data_uuid varchar(50) NOT NULL default '',\n"
      "  PRIMARY KEY (ID)\n"
      ") ENGINE=InnoDB;");
  // Turns the old folder setting into a switch: an empty or unset exchange folder gives "0", and a
  // folder that is filled in gives "1".
  SaveOption(u, "worklocalwhenconlost", Option(u, "exchangedatafolder", "").empty() ? "0" : "1");
  CopyOptionToBranch(u, "comma_count", "2");
  CopyOptionToBranch(u, "comma_price", "2");
  CopyOptionToBranch(u, "thousand_comma", "0");
  CopyOptionToBranch(u, "showroundzero", "0");
  CopyOptionToBranch(u, "roundafet_comma", "1");
}

void Step528(TDC_Account_update& u) {
  ModifyColumn(u, "user_permissions", "User_Name", "VARCHAR(30) NOT NULL DEFAULT ''");
  // Below step 562 the options hold dates in the program's own format.
  const DateOptions dates = ProgramDates();
  const int year = Today().Date().year;
  const TDateTime first_of_year = TDateTime::FromDate(year, 1, 1);
  // The first of January of this year stands in twice: as the value of an unset option and as the
  // fallback given to the date parser.
  const TDateTime start =
      Str2Date(dates, Option(u, "accSyear", Date2Str(dates, first_of_year)), first_of_year).DateOnly();
  // The end is the day before the start's anniversary, moved on by whole years until it reaches
  // the current one. A start of 1 July 2010 gives 30 June 2011, and in 2013 the loop carries that
  // to 30 June 2013. A start in the current year or later needs no turn of the loop.
  TDateTime end = start.AddMonths(12).AddDays(-1);
  while (end.Date().year < year) end = end.AddMonths(12);
  SaveOption(u, "accEyear", Date2Str(dates, end));
}

}  // namespace

// Writes the old length, width, height and count settings as one equation text. Parts are
// separated by @ and their fields by ^; the first field tells the kind: 0 a number, 1 a name, 2 an
// operator, 5 the equals sign. With no dimension switched on, the text ends after the equals sign.
std::string r459::CalcUnitEquation(const TDataSet& unit) {
  struct Part {
    const char* flag;
    const char* factor;
    const char* op;  // the operator column read before this part, none for the first
    const char* name;
  };
  // The order is that of the finished formula. Each row names the operator column of the dimension
  // before it, so moving a row would join the parts with the wrong operators.
  static constexpr Part kParts[] = {{"CalcUt_LI", "CalcUt_LC", nullptr, "m_length"},
                                    {"CalcUt_WI", "CalcUt_WC", "CalcL_OP", "m_width"},
                                    {"CalcUt_HI", "CalcUt_HC", "CalcW_OP", "m_height"},
                                    {"CalcUt_NI", "CalcUt_NC", "CalcH_OP", "m_count"}};
  std::string text;
  for (const Part& p : kParts) {
    if (unit.FieldByName(p.flag).AsFloat() != 1) continue;
    // An operator is written only between two parts, so the first dimension in use never gets one.
    // It comes from the preceding row of the table even if that dimension is off: length and
    // height alone are joined by CalcW_OP.
    if (!text.empty() && p.op) text += "@2^0^0^0^Y^N^" + unit.FieldByName(p.op).AsString();
    const double factor = unit.FieldByName(p.factor).AsFloat();
    // A factor of 1 is left out because it changes nothing. With length at 1, width at 0.5 and
    // CalcL_OP holding *, the result reads Amount = m_length * 0.5 * m_width.
    if (factor != 1) text += "@0^" + FloatToStr(factor) + "^0^0^Y^N^" + "@2^0^0^0^Y^N^*";
    text += std::string("@1^0^0^0^Y^N^") + p.name;
  }
  return "1^0^0^0^Y^N^Amount@5^0^0^0^Y^N^=" + text;
}

namespace {

void Step534(TDC_Account_update& u) {
  // The old columns are the only source of the equation. If this one is gone, there is nothing to
  // build from and the step ends here.
  if (!u.Connection().CheckColumnIfExists("CalcUt_LC", "calcut")) return;
  AddColumn(u, "calcut", "CalcUt_Equation", "BLOB DEFAULT NULL");
  TClientDataSet units;
  Query(u, "select * from calcut", units);
  for (; !units.Eof(); units.Next())
    Run(u, "update calcut set CalcUt_Equation=" + SqlQuotedStr(CalcUnitEquation(units)) +
               " where CalcUt_id=" + IdSql(units.FieldByName("CalcUt_id")));
  // Dropped only after the loop has written an equation for each unit, as CalcUnitEquation reads
  // most of these columns.
  for (const char* column : {"CalcUt_LC", "CalcUt_LI", "CalcUt_WC", "CalcUt_WI", "CalcUt_HC", "CalcUt_HI",
                             "CalcUt_NC", "CalcUt_NI", "CalcL_Cap", "CalcW_Cap", "CalcH_Cap", "CalcN_Cap", "CalcL_OP",
                             "CalcW_OP", "CalcH_OP", "CalcN_OP", "calcut_round"})
    DropColumn(u, "calcut", column);
}

void Step542(TDC_Account_update& u) {
  // Only the options with these control ids move to the branch table; the others stay in
  // user_options.
  static const char* const kControls =
      "104,105,121,16,2013,2020,4025,2022,2014,2015,2021,74,96,4032,97,98,99,100,101,102,2018,103,59,57,61,62,58,"
      "60,66,65,63,64,67,78,69,87,88,106,2002,2003,4028,4029";
  Run(u, UserOptionsTable("branch_user_options"));
  TClientDataSet rows;
  Query(u, std::string("select * from user_options\nwhere CONTROL_ID in (") + kControls + ")", rows);
  // Copy and delete go out together for each row. A row already moved is no longer found by the
  // select, so running the step again does not copy it twice.
  for (; !rows.Eof(); rows.Next())
    Run(u, "INSERT INTO  branch_user_options  (ID,USER_ID,CONTROL_ID,CONTROL_VALUE) values(null," +
               IntOrNull(rows.FieldByName("USER_ID")) + "," + IntOrNull(rows.FieldByName("CONTROL_ID")) + "," +
               SqlQuotedStr(rows.FieldByName("CONTROL_VALUE").AsString()) + ");" +
               "delete from user_options where ID=" + IdSql(rows.FieldByName("ID")));
}

void Step547(TDC_Account_update& u) {
  // The update belongs to the moment the column appears. Run again later, it could put 'N' over
  // values set since then.
  if (!AddColumn(u, "acc_moneymoves", "mm_racc_autoset", "set('Y','N') default 'Y'")) return;
  // Moves start at the default 'Y' and become 'N' when their account is neither the one expected
  // from the bill's direction nor listed in the bill's payment details. For directions -1 and 1, a
  // move with a null account stays 'Y', because the negated comparison is then null and the where
  // clause rejects it.
  Run(u,
      "update bill\n"
      "inner join bill_type on btype_id=bill.bill_type_id\n"
      "inner join acc_bonds on acc_bonds.bn_id=bill.bill_bonds_id\n"
      "inner join acc_moneymoves on mm_bn_id=acc_bonds.bn_id\n"
      "set mm_racc_autoset='N'\n"
      "where MM_BD_ID in (-1,-50)\n"
      "and not ((mm_val<0 and BType_iO=-1 and Bill_Madeen_Acc=MM_RAcc_Id)\n"
      "  or (BType_iO=-1 and Bill_Dean_Acc=MM_RAcc_Id)\n"
      "  or (BType_iO=1 and Bill_Madeen_Acc=MM_RAcc_Id))\n"
      "and not exists (select 1 from bill_paymentsdet\n"
      "  where bp_bill_id=bill.bill_id and bp_acc_id=MM_RAcc_Id);");
}

}  // namespace

std::string r459::GrantPrivilege674(const std::string& privileges) {
  // Also protects the line below, as substr throws when its start lies beyond the end of the
  // string. Exactly 673 characters pass on and simply gain a 1 as the 674th.
  if (privileges.size() < 673) return privileges + "1";
  // Inserts and does not overwrite: a string of 700 characters grows to 701, and the old
  // characters 674 to 700 move to 675 to 701.
  return privileges.substr(0, 673) + "1" + privileges.substr(673);
}

namespace {

// The select has to return both column and id_column, since the loop reads them by name. The id
// should be unique, because the update writes to every row that carries it.
void GrantInTable(TDC_Account_update& u, const std::string& select, const std::string& table,
                  const std::string& column, const std::string& id_column) {
  TClientDataSet rows;
  Query(u, select, rows);
  for (; !rows.Eof(); rows.Next())
    Run(u, "update " + table + " set " + column + "=" +
               SqlQuotedStr(GrantPrivilege674(rows.FieldByName(column).AsString())) + " where " + id_column + "=" +
               IdSql(rows.FieldByName(id_column)));
}

void Step548(TDC_Account_update& u) {
  CopyOptionToBranch(u, "enablemultiitembarcode", "0");
  // Granting twice would shift every later privilege once more: a step that stops part-way
  // leaves all strings as they were.
  TTransactionScope tx(u.Connection());
  // Users and permission templates are changed in the same transaction, so the positions in both
  // kinds of string keep the same meaning.
  GrantInTable(u, "select permision,User_Permissions_ID from user_permissions", "user_permissions", "permision",
               "User_Permissions_ID");
  GrantInTable(u, "select template_ID,Permision from user_pertemplate", "user_pertemplate", "Permision",
               "template_ID");
  tx.Commit();
}

}  // namespace

// Each number must stay with its function and keep its place: 495 creates the menu table, and 514
// then colours its rows and adds to them.
Steps r459::DataRows() {
  return {
      {468, "moveing export and import options to branshs", "2012-10-15", kAuthor, &Step468},
      {495, "Add pos menu", "2013-01-11", kAuthor, &Step495},
      {514, "Adding task color to pos", "2013-03-25", kAuthor, &Step514},
      {522, "Remove Shared FOlder", "2013-04-13", kAuthor, &Step522},
      {528, "extend user name length", "2013-06-02", kAuthor, &Step528},
      {534, "Adding Equations", "2013-06-25", kAuthor, &Step534},
      {542, "Adding User option to branch", "2013-07-16", kAuthor, &Step542},
      {547, "Adding manual set raccid", "2013-07-30", kAuthor, &Step547},
      {548, "CorrectPrivialge", "2013-08-14", kAuthor, &Step548},
  };
}

}  // namespace quenda::company_steps
