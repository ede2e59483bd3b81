// Company upgrade steps 561 to 598, and the whole range's registry.
#include <functional>

#include "common/sql_text.h"
#include "core/app/marlux_application.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "helpers/dates/date_text.h"
#include "helpers/numbers/number_text.h"
#include "maintenance/upgrade/company_steps/steps_561_651_p.h"
#include "session/base/options.h"

namespace quenda::company_steps {

namespace range561 {

std::vector<int64_t> IntColumn(TDC_Account_update& u, const SqlLines& sql, const std::string& field) {
  auto q = u.Connection().CreateQuery();
  q->SQL() = sql;
  q->Open();
  std::vector<int64_t> values;
  for (q->First(); !q->Eof(); q->Next()) {
    TField f = field.empty() ? q->Fields(0) : q->FieldByName(field);
    values.push_back(f.IsNull() ? 0 : f.AsLargeInt());
  }
  return values;
}



void Unchanged(TDC_Account_update&) {}

}  // namespace range561

namespace {

using namespace range561;


int64_t Scalar(TDC_Account_update& u, const std::string& sql) {
  return u.Connection().RunSelect(sql, Variant(int64_t{0})).ToInt64();
}

// Reads a date option written in the program's date format and saves it as "yyyy-mm-dd".
TDateTime RewriteDateOption(TDC_Account_update& u, const DateOptions& dates, const std::string& key, TDateTime def) {
  TDateTime day = Str2Date(dates, Option(u, key, Date2Str(dates, def)), def).DateOnly();
  SaveOption(u, key, SqlDateStr(day, false));
  return day;
}

double NumberOption(TDC_Account_update& u, const std::string& key, const std::string& def) {
  return MyFloat(NumberOptions{}, Option(u, key, def), 0);
}

void Step561(TDC_Account_update& u) {
  AddColumn(u, "paper_notetype", "pnt_DefPerlevel", "int(3) unsigned default '0'");
}

// Dates and times of the options were stored in display formats; they become fixed formats.
void Step562(TDC_Account_update& u) {
  DateOptions dates = ProgramDates();
  TDateTime first_of_year = TDateTime::FromDate(Today().Date().year, 1, 1);
  TDateTime start = RewriteDateOption(u, dates, "accSyear", first_of_year);
  RewriteDateOption(u, dates, "accEyear", start.AddDays(364));
  double lock = NumberOption(u, "filelockdate", FormatFloat("", start.Value()));
  SaveOption(u, "filelockdate", SqlDateStr(TDateTime(lock), false));
  SaveOption(u, "orcstbytb", Option(u, "orcstbytb", "1") == "0" ? "1" : "0");
  for (const char* key : {"bkuptime", "FromTime_AdvRest", "ToTime_AdvRest"})
    SaveOption(u, key, SqlTimeStr(TDateTime(NumberOption(u, key, "0")), false));
  Run(u, "delete from tbl_pocket_options where option_code=25;");
  Run(u, "delete from tbl_pocket_options where option_code=26;");
}

void Step563(TDC_Account_update& u) { AddColumn(u, "bill_type", "BType_refloadcc", "set('Y','N') default 'Y'"); }

void Step564(TDC_Account_update& u) {
  AddColumn(u, "del_target_detail", "acc_id", "int(10) unsigned NOT NULL default '0'");
  AddColumn(u, "del_target_detail", "cc_id", "int(10) unsigned NOT NULL default '0'");
}

void Step565(TDC_Account_update& u) {
  AddColumn(u, "activety", "activety_pcname", "varchar(100) NOT NULL default ''");
  ModifyColumn(u, "user_permissions", "Host", "VARCHAR(255) NOT NULL DEFAULT ''");
}

void Step566(TDC_Account_update& u) {
  AddColumn(u, "tbl_custom_payments", "cp_showclients", "set('Y','N') default 'N'");
  AddColumn(u, "mat_service", "Matserv_Dis_Price", "float UNSIGNED DEFAULT 0");
  AddColumn(u, "mat_service", "Matserv_Exp_Price", "float UNSIGNED DEFAULT 0");
}

void Step568(TDC_Account_update& u) {
  AddNamedIndex(u, "acc_account", "UK_acc_account_Acc_FatherAcc", "Acc_FatherAcc");
  AddNamedIndex(u, "acc_costcenter", "UK_acc_costcenter_cc_Fatherid", "cc_Fatherid");
  AddNamedIndex(u, "storage", "UK_storage_Storage_father_ID", "Storage_father_ID");
}

void Step569(TDC_Account_update& u) {
  ModifyColumn(u, "user_permissions", "Password", "VARCHAR(75) NOT NULL DEFAULT ''");
}

void Step570(TDC_Account_update& u) { AddColumn(u, "mat_account", "mat_acc_sup", "INT(11) NOT NULL DEFAULT 0"); }

// Accounts without a final account take their father's.
void Step571(TDC_Account_update& u) {
  Run(u, std::vector<std::string>{"update acc_account",
                                  "inner join acc_account as acc1 on (acc1.acc_id=acc_account.acc_fatheracc)",
                                  "set acc_account.acc_finalacc=acc1.acc_finalacc",
                                  "where acc_account.Acc_FinalAcc is null and acc_account.acc_id<>1 and "
                                  "acc_account.Acc_FatherAcc>0"});
}

// Points everything that refers to the later accounts of `ids` at the first one and deletes
// the later ones, as one batch.
void MergeAccounts(TDC_Account_update& u, const std::vector<int64_t>& ids) {
  if (ids.size() < 2) return;
  const std::string keep = Str(ids.front());
  SqlLines batch;
  for (size_t i = 1; i < ids.size(); ++i) {
    const std::string gone = Str(ids[i]);
    batch.Add("update acc_moneymoves set MM_Acc_Id=" + keep);
    batch.Add(" where MM_Acc_Id=" + gone + " ;");
    batch.Add("update paper_note set pn_fto_accid=" + keep);
    batch.Add(" where pn_fto_accid=" + gone + " ;");
    batch.Add("update paper_note set pn_accid=" + keep);
    batch.Add(" where pn_accid=" + gone + " ;");
    batch.Add("update bill set Bill_Madeen_Acc=" + keep + " where Bill_Madeen_Acc = " + gone + " ;");
    batch.Add("update bill set Bill_Dean_Acc=" + keep + " where Bill_Dean_Acc = " + gone + " ;");
    batch.Add("delete from acc_account where acc_id = " + gone + " ;");
  }
  u.Connection().execute_script(batch);
}

// For every group row of `groups`, merges the accounts that `members` selects for it.
void MergeAccountGroups(TDC_Account_update& u, const SqlLines& groups,
                        const std::function<SqlLines(const TQuery& group)>& members) {
  auto q = u.Connection().CreateQuery();
  q->SQL() = groups;
  q->Open();
  for (q->First(); !q->Eof(); q->Next()) MergeAccounts(u, IntColumn(u, members(*q)));
}

// Accounts still carrying the new-record marker uuid were saved twice under one name.
void Step572(TDC_Account_update& u) {
  try {
    MergeAccountGroups(u,
                       {"SELECT acc_name,acc_uuid,acc_id,Count(*) as x", "FROM `acc_account`",
                        "where acc_uuid='getnewuuid'", "group by acc_name", "having x>1"},
                       [](const TQuery& group) {
                         return SqlLines{"SELECT acc_id", "FROM `acc_account`",
                                         "where acc_name=" + SqlQuotedStr(group.FieldByName("acc_name").AsString()),
                                         "and  acc_uuid='getnewuuid'", "order by acc_id"};
                       });
  } catch (...) {
    Run(u, "update acc_account set acc_uuid=uuid() where acc_uuid= 'getnewuuid'");
    throw;
  }
  Run(u, "update acc_account set acc_uuid=uuid() where acc_uuid= 'getnewuuid'");
}

void Step573(TDC_Account_update& u) {
  MergeAccountGroups(u,
                     {"SELECT count(*) as x,acc_name,acc_R_Id", "FROM `acc_account`", "where acc_R_Id<>0",
                      "group by acc_name,acc_R_Id", "having x>1"},
                     [](const TQuery& group) {
                       return SqlLines{"SELECT acc_id", "FROM `acc_account`",
                                       "where acc_name=" + SqlQuotedStr(group.FieldByName("acc_name").AsString()),
                                       "and  acc_R_Id=" + Str(group.FieldByName("acc_R_Id").AsLargeInt()),
                                       "order by acc_id"};
                     });
}

void Step574(TDC_Account_update& u) {
  AddColumn(u, "industry_cards", "CARD_Cur_id", "INT(11) DEFAULT 1");
  AddColumn(u, "industry_making", "MAKING_Cur_id", "INT(11) DEFAULT 1");
  AddColumn(u, "industry_making", "MAKING_Cur_Equal", "DOUBLE DEFAULT 1");
  AddColumn(u, "delegate", "Del_Cur_id", "INT(11) DEFAULT 1");
}

void Step575(TDC_Account_update& u) {
  AddColumn(u, "tbl_pockets", "export_clientstat", "VARCHAR (1) NOT NULL DEFAULT ''");
}

// Bill types that another (non-restaurant) bill type lists among its reference bills take part
// in branch exchange.
void Step576(TDC_Account_update& u) {
  AddColumn(u, "bill_type", "BType_brxchange", "set('Y','N') default 'N'");
  if (Scalar(u, "select count(*) from comp_branchs") != 0) {
    for (int64_t id : IntColumn(u, {"select BType_ID from bill_type order by BType_ID"})) {
      const std::string marked = SqlQuotedStr("\"" + Str(id) + "\"");
      if (Scalar(u, "select BType_ID from bill_type where WorkasResturn='N' and locate(" + marked +
                        ",btype_refbills)>0 limit 1") != 0)
        Run(u, "update bill_type set BType_brxchange='Y' where  BType_ID=" + Str(id));
    }
  }
  // Widens short notes; a longer column (text) is left alone rather than cut to 255 characters.
  if (u.Connection().Get_Column_length("Notes", "bill") <= 255)
    ModifyColumn(u, "bill", "Notes", "VARCHAR(255) NOT NULL DEFAULT ''");
}

void Step577(TDC_Account_update& u) {
  AddColumn(u, "bill_type", "BType_refShowBranchBills", "set('Y','N') default 'N'");
}

void Step578(TDC_Account_update& u) {
  AddColumn(u, "pos_conditiondiscount", "discountper", "DOUBLE NOT NULL DEFAULT 0");
}

void Step579(TDC_Account_update& u) {
  AddColumn(u, "del_target_detail", "commision_perunit", "DOUBLE NOT NULL DEFAULT 0");
}

void Step580(TDC_Account_update& u) {
  AddColumn(u, "payment_conditions", "pc_buildfrmrout", "set('Y','N') default 'N'");
}

void Step581(TDC_Account_update& u) { DropColumn(u, "payment_conditions", "pc_buildfrmrout"); }

void Step582(TDC_Account_update& u) {
  Run(u,
      std::vector<std::string>{"CREATE TABLE IF NOT EXISTS `tbl_app_commands` (",
                               "  `command_id` int(11) NOT NULL AUTO_INCREMENT,", "  `command_type` int(11) NOT NULL,",
                               "  `command_text` text NOT NULL,", "  PRIMARY KEY (`command_id`)", ") ENGINE=InnoDB;"});
}

// One stock limit per item and store (the first one stays); a single branch becomes the main
// branch 0.
void Step583(TDC_Account_update& u) {
  std::vector<std::string> deletes;
  auto groups = u.Connection().CreateQuery();
  groups->SQL() = {"SELECT count(*) as x,ml_matid,ml_strid", "FROM `mat_limits`", "group by ml_matid,ml_strid",
                   "having x>1"};
  groups->Open();
  for (groups->First(); !groups->Eof(); groups->Next()) {
    std::vector<int64_t> ids = IntColumn(
        u,
        {"SELECT * ", "FROM `mat_limits`", "where ml_matid=" + Str(groups->FieldByName("ml_matid").AsLargeInt()),
         " and ml_strid=" + Str(groups->FieldByName("ml_strid").AsLargeInt()), " order by ml_id"},
        "ml_id");
    for (size_t i = 1; i < ids.size(); ++i)
      deletes.push_back("delete from mat_limits where ml_id=" + Str(ids[i]) + ";");
  }
  if (!deletes.empty()) Run(u, deletes);
  if (Scalar(u, "select count(*) from comp_branchs") == 1 && Scalar(u, "select br_id from comp_branchs") != 0)
    Run(u, "update comp_branchs set br_id=0");
}

void Step584(TDC_Account_update& u) {
  ModifyColumn(u, "bill_type", "BType_customfields", "varchar(500) NOT NULL default ''");
}

void Step585(TDC_Account_update& u) {
  AddNamedIndex(u, "bill", "UK_Bill_Orgin", "Bill_Orgin");
  AddNamedIndex(u, "bill", "UK_Bill_OrginId", "Bill_OrginId");
  AddNamedIndex(u, "bill", "UK_Bill_Man_ID", "Bill_Man_ID");
}

void Step586(TDC_Account_update& u) {
  AddColumn(u, "required_mat", "rm_date", "date DEFAULT null");
  Run(u, "update required_mat set rm_date=curdate()");
}

void Step587(TDC_Account_update& u) {
  Run(u, "update pos_conditiondiscount set discountper=100 where quan_discount='Y'");
}

// Bond types whose vouchers already name a delegate on a journal line add the client's
// delegate by themselves.
void Step588(TDC_Account_update& u) {
  AddColumn(u, "bond_type", "Bntype_addclientdel", "set('Y','N') NOT NULL default 'N'");
  for (int64_t type : IntColumn(u, {"select bn_typeid from bond_type"})) {
    Variant found = u.Connection().RunSelect(
        "select Bn_Id from acc_bonds inner join acc_moneymoves on (acc_bonds.Bn_Id=acc_moneymoves.MM_Bn_Id) "
        "where Bond_Type_ID=" +
        Str(type) + " and Bn_Type=" + Str(1) + " and mm_delid!=0 limit 1");
    if (!found.IsNull()) Run(u, "update bond_type set Bntype_addclientdel='Y' where bn_typeid=" + Str(type));
  }
}

void Step589(TDC_Account_update& u) {
  Run(u, "update acc_account set acc_uuid=uuid() where acc_uuid='getnewuuid'");
  AddNamedIndex(u, "bill", "UK_bill_uuid", "bill_uuid", true);
  AddNamedIndex(u, "acc_account", "UK_acc_uuid", "acc_uuid", true);
  AddNamedIndex(u, "client", "UK_client_uuid", "client_uuid", true);
}

void Step591(TDC_Account_update& u) {
  AddColumn(u, "client_accs", "client_accs_uuid", "varchar(50) NOT NULL default ''");
  Run(u, "update client_accs set client_accs_uuid=uuid()");
}

void Step592(TDC_Account_update& u) { AddNamedIndex(u, "acc_bonds", "UK_bn_uuid", "bn_uuid", true); }

void Step593(TDC_Account_update& u) {
  Run(u, "update acc_bonds set bn_extref1=1 where Bn_Orgin2=67");
  AddColumn(u, "bill_detail", "continuousinv_price", "Double DEFAULT 0");
}

void Step594(TDC_Account_update& u) {
  AddColumn(u, "activety", "activety_brid", "INT(11) DEFAULT 0");
  AddColumn(u, "activety", "activety_uuid", "varchar(50) NOT NULL default ''");
  AddColumn(u, "comp_branchs", "br_syncactivity", "set('Y','N') default 'N'");
}

void Step596(TDC_Account_update& u) {
  AddColumn(u, "bill_type", "BType_enforce_pc", "set('Y','N') default 'N'");
  AddColumn(u, "bill_type", "BType_specialmatlist", "varchar(250) default ''");
  AddColumn(u, "bill_type", "BType_specialclasslist", "varchar(250) default ''");
  AddColumn(u, "bill_type", "BType_hidemptyitems", "set('Y','N') default 'N'");
}

// A bill may refer to several origin bills: the single reference moves to bill_references.
void Step598(TDC_Account_update& u) {
  Run(u, std::vector<std::string>{
             "CREATE TABLE IF NOT EXISTS `bill_references` (", "  `billref_id` int(11) NOT NULL AUTO_INCREMENT,",
             "  `billref_orginbillid` int(11) NOT NULL,", "  `billref_subbillid` int(11) NOT NULL,",
             "  PRIMARY KEY (`billref_id`),", "  KEY `UK_billref_orginbillid` (`billref_orginbillid`),",
             "  KEY `UK_billref_subbillid` (`billref_subbillid`)", ") ENGINE=InnoDB;"});
  // One script: the references are cleared only when the copy was accepted.
  Run(u, std::vector<std::string>{"insert into bill_references (billref_orginbillid,billref_subbillid)",
                                  "select Bill_Man_ID,Bill_ID from bill where Bill_Man_ID<>0;",
                                  "update bill set Bill_Man_ID=0;"});
}

}  // namespace

Steps Steps561To651() {
  Steps steps = {
      {561, "adding def perlev to pn", "2013-09-25", kAuthor, &Step561},
      {562, "finxing date save in options", "2013-09-26", kAuthor, &Step562},
      {563, "finxing date save in options", "2013-10-06", kAuthor, &Step563},
      {564, "adding cc and acc to del target", "2013-10-07", kAuthor, &Step564},
      {565, "adding pc name to activity", "2013-10-24", kAuthor, &Step565},
      {566, "adding client to custom bonds", "2013-10-27", kAuthor, &Step566},
      {567, "Add bond num to daily book", "2013-10-28", kAuthor, &Unchanged},
      {568, "Add index to trees", "2013-11-01", kAuthor, &Step568},
      {569, "expanding employee", "2013-11-17", kAuthor, &Step569},
      {570, "adding sup acc for items", "2013-11-18", kAuthor, &Step570},
      {571, "Fixing Accounts", "2013-11-21", kAuthor, &Step571},
      {572, "Fixing Accounts 2", "2013-11-24", kAuthor, &Step572},
      {573, "Fixing Accounts 3", "2013-11-24", kAuthor, &Step573},
      {574, "adding currency to industry", "2013-11-25", kAuthor, &Step574},
      {575, "export client statment to pocket", "2013-11-27", kAuthor, &Step575},
      {576, "adding branch exchange option", "2013-12-1", kAuthor, &Step576},
      {577, "Adding Branch option to ref", "2013-12-21", kAuthor, &Step577},
      {578, "Adding percent to pos discount", "2013-12-22", kAuthor, &Step578},
      {579, "adding commision per unit to del", "2013-12-30", kAuthor, &Step579},
      {580, "adding build frm rout", "2013-12-30", kAuthor, &Step580},
      {581, "delete build frm rout", "2014-1-4", kAuthor, &Step581},
      {582, "adding entra web", "2014-1-4", kAuthor, &Step582},
      {583, "Fixing ptp", "2014-1-7", kAuthor, &Step583},
      {584, "Fixing ptp", "2014-1-12", kAuthor, &Step584},
      {585, "adding index to bills", "2014-1-14", kAuthor, &Step585},
      {586, "adding date to required items", "2014-1-15", kAuthor, &Step586},
      {587, "adding percent to quantity discounts", "2014-1-15", kAuthor, &Step587},
      {588, "adding ability to auto insert client del", "2014-1-15", kAuthor, &Step588},
      {589, "adding indexs to insure unique uuid", "2014-1-19", kAuthor, &Step589},
      {590, "adding material code to edit material price", "2014-1-20", kAuthor, &Unchanged},
      {591, "adding uuid to client_accs", "2014-1-21", kAuthor, &Step591},
      {592, "adding indexs to insure unique uuid", "2014-1-25", kAuthor, &Step592},
      {593, "adding cost of Perpetual inventory to bd", "2014-1-29", kAuthor, &Step593},
      {594, "adding branch to activity", "2014-2-03", kAuthor, &Step594},
      {595, "adding details to customer statment", "2014-2-12", kAuthor, &Unchanged},
      {596, "adding conditions to BillTypes", "2014-2-24", kAuthor, &Step596},
      {597, "add mat spec to mat credit rep", "2014-3-04", kAuthor, &Unchanged},
      {598, "Adding multi Ref to Bill", "2014-3-05", kAuthor, &Step598},
  };
  Steps later = range561::Steps599To651();
  steps.insert(steps.end(), later.begin(), later.end());
  return steps;
}

}  // namespace quenda::company_steps
