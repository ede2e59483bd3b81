// Data conversions of company upgrade steps 733, 737, 742, 757 and 793.
#include <string>
#include <vector>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/types/term_text.h"
#include "helpers/dates/date_text.h"
#include "maintenance/upgrade/company_steps/company_steps.h"
#include "maintenance/upgrade/company_steps/steps_731_812_p.h"

namespace quenda::company_steps::steps731 {

namespace {

std::string Int(int64_t value) { return std::to_string(value); }

std::string Quoted(const std::string& text) { return SqlQuotedStr(text, true); }

std::string YesNo(bool on) { return on ? "'Y'" : "'N'"; }

// A nullable date or date-time of a source row; a missing one stays NULL instead of becoming
// the zero day.
std::string DateValue(const TField& field, bool with_time) {
  if (field.IsNull()) return "null";
  return with_time ? SqlDateTimeStr(field.AsDateTime(), true) : SqlDateStr(field.AsDateTime(), true);
}

int64_t FirstValue(Tconnection& c, const std::string& sql) { return c.RunSelect(sql, Variant(0)).AsInt64(); }

std::unique_ptr<TQuery> OpenQuery(Tconnection& c, const std::string& sql) {
  auto q = c.CreateQuery();
  q->SQL().Add(sql);
  q->Open();
  return q;
}

struct PaperOperation {
  int name_term;
  int64_t bond_type, second_account;
  int second_account_type, direction;
  bool initial, final, divisible, commission;
};

// The operations' names in the language of the upgrade's languages (a company made anew runs the
// upgrade without a session, so the process's texts may be none).
int64_t InsertOperation(TDC_Account_update& u, const PaperOperation& op) {
  Tconnection& c = u.Connection();
  const std::string name = UpgradeTerm(u, op.name_term, TermLanguage::kSelected);
  return c.ExecuteInsert(
      "insert paper_operationType set Pnop_id=null, Pnop_name=" + Quoted(name) +
      " ,Pnop_ename=" + Quoted("") + " ,Pnop_direction=" + Int(op.direction) + " ,Pnop_InitialOP=" + YesNo(op.initial) +
      " ,Pnop_FinalOP=" + YesNo(op.final) + " ,Pnop_divisible=" + YesNo(op.divisible) +
      " ,Pnop_AvilabelAfterPnops=" + Quoted("") + " ,Pnop_FAccId=" + Int(0) + " ,Pnop_FAccType=" + Int(0) +
      " ,Pnop_SAccId=" + Int(op.second_account) + " ,Pnop_SAccType=" + Int(op.second_account_type) +
      " ,Pnop_Calccommision=" + YesNo(op.commission) + " ,Pnop_BnTypeId=" + Int(op.bond_type) + " ;commit");
}

void CreatePaperOperationType(TDC_Account_update& u) {
  Run(u, {"CREATE TABLE IF NOT EXISTS paper_operationType (", "  Pnop_id int(11) NOT NULL auto_increment,",
          "  Pnop_name varchar(255) DEFAULT NULL,", "  Pnop_ename varchar(255) DEFAULT NULL,",
          "  Pnop_direction int(1) DEFAULT NULL,", "  Pnop_InitialOP set ('Y', 'N') NOT NULL DEFAULT 'Y',",
          "  Pnop_FinalOP set ('Y', 'N') NOT NULL DEFAULT 'Y',", "  Pnop_divisible set ('Y', 'N') NOT NULL DEFAULT 'Y',",
          "  Pnop_AvilabelAfterPnops varchar(250) default '',", "  Pnop_FAccId int(11) DEFAULT NULL,",
          "  Pnop_FAccType int(1) DEFAULT NULL,", "  Pnop_SAccId int(11) DEFAULT NULL,", "  Pnop_SAccType int(1) DEFAULT NULL,",
          "  Pnop_Calccommision set ('Y', 'N') NOT NULL DEFAULT 'N',", "  Pnop_BnTypeId int(11) DEFAULT 0,",
          "  PRIMARY KEY (Pnop_id)", ") ENGINE = InnoDB AUTO_INCREMENT = 1;"});
}

std::string InQuotes(int64_t id) { return "\"" + Int(id) + "\""; }

}  // namespace

void PaperNoteOperations(TDC_Account_update& u) {
  Tconnection& c = u.Connection();
  if (!c.CheckTableIfExists("paper_operationType")) CreatePaperOperationType(u);
  if (!c.CheckColumnIfExists("pnt_bnunderpaytypeid", "paper_notetype")) return;

  const int64_t cash_account = FirstValue(c, "select pnt_cashaccid from paper_notetype where pnt_cashaccid>0");
  const int64_t receipt_type = FirstValue(c,
                                          "select if(pnt_bnrectypeid>0,pnt_bnrectypeid,pnt_bnpaytypeid) from "
                                          "paper_notetype where (pnt_bnrectypeid+pnt_bnpaytypeid)>0");
  const int64_t a = InsertOperation(u, {1290, receipt_type, cash_account, 2, -1, true, true, true, true});
  const int64_t underpay_account = FirstValue(c, "select pnt_underpayacc from paper_notetype where pnt_underpayacc>0");
  const int64_t underpay_type =
      FirstValue(c, "select pnt_bnunderpaytypeid from paper_notetype where pnt_bnunderpaytypeid>0");
  const int64_t b = InsertOperation(u, {2671, underpay_type, underpay_account, 1, 0, true, false, false, false});
  const int64_t transfer_account =
      FirstValue(c, "select pnt_transferpayacc from paper_notetype where pnt_transferpayacc>0");
  const int64_t transfer_type =
      FirstValue(c, "select pnt_bntransfertypeid from paper_notetype where pnt_bntransfertypeid>0");
  const int64_t cc = InsertOperation(u, {2672, transfer_type, transfer_account, 1, 0, false, false, false, false});
  const int64_t forward_type =
      FirstValue(c, "select pnt_bnforwardtypeid from paper_notetype where pnt_bnforwardtypeid>0");
  const int64_t d = InsertOperation(u, {1291, forward_type, 0, 1, -1, true, true, false, false});
  const int64_t bond_type = FirstValue(c, "select pnt_bntypeid from paper_notetype where pnt_bntypeid>0");
  const int64_t e = InsertOperation(u, {4368, bond_type, 0, 3, -1, true, true, false, true});

  Run(u, "update paper_operationType set Pnop_AvilabelAfterPnops=" + Quoted(InQuotes(b) + "," + InQuotes(cc)) +
             " where Pnop_id=" + Int(a));
  Run(u, "update paper_operationType set Pnop_AvilabelAfterPnops=" + Quoted(InQuotes(b)) + " where Pnop_id=" + Int(cc));
  Run(u, "update paper_note set pn_stat=0 where isnull(pn_stat)");
  for (auto [operation, origin] : {std::pair{a, 58}, {b, 71}, {cc, 72}, {d, 59}, {e, 60}})
    Run(u, "update acc_bonds set Bn_Orgin2=" + Int(75) + ",bn_extref1=" + Int(operation) +
               " where Bn_Orgin2=" + Int(origin));
  std::string states = "update paper_note set pn_stat=case pn_stat ";
  const int64_t by_state[] = {0, 0, a, a, d, e, b, cc};
  for (int state = 0; state < 8; ++state) states += " when  " + Int(state) + " then " + Int(by_state[state]);
  Run(u, states + " end");
  for (const char* column : {"pnt_bnrectypeid", "pnt_bnpaytypeid", "pnt_bnunderpaytypeid", "pnt_bnforwardtypeid",
                             "pnt_bntransfertypeid", "pnt_recability", "pnt_forwordabel", "pnt_refoundabel",
                             "pnt_underpayacc", "pnt_transferpayacc", "pnt_cashaccid"})
    DropColumn(u, "paper_notetype", column);
}

void MultiPaperNoteSeries(TDC_Account_update& u) {
  Tconnection& c = u.Connection();
  auto types = OpenQuery(c, "select distinct(pn_type) as Typeid from paper_note where pn_orgin in (1,2)");
  for (types->First(); !types->Eof(); types->Next()) {
    const TField type = types->FieldByName("Typeid");
    const std::string of_type = type.IsNull() ? "isnull(pn_type)" : "pn_type=" + Int(type.AsLargeInt());
    // The series grows where the origin differs from the note before; a window sum gives the same
    // numbers on both servers, where user variables in a SELECT do not.
    Run(u, {"DROP TEMPORARY TABLE IF EXISTS tbl1_TEMP;",
            "CREATE TEMPORARY TABLE IF NOT EXISTS tbl1_TEMP ENGINE = MEMORY AS (",
            "SELECT pn_id,pn_orgin,pn_orginid", "FROM `paper_note`", "where " + of_type, " and pn_orgin in (1,2)",
            "order by pn_id);", "DROP TEMPORARY TABLE IF EXISTS tbl2_TEMP;",
            "CREATE TEMPORARY TABLE IF NOT EXISTS tbl2_TEMP ENGINE = MEMORY AS (",
            "SELECT pn_id,SUM(chg) OVER (ORDER BY pn_id) as xx FROM (",
            "SELECT pn_id,if(ifnull(LAG(pn_orgin) OVER w,0)<>pn_orgin or ifnull(LAG(pn_orginid) OVER w,0)<>pn_orginid,1,0) "
            "as chg",
            "FROM `tbl1_TEMP` WINDOW w AS (ORDER BY pn_id)) AS changes);",
            "update paper_note inner join tbl2_TEMP on tbl2_TEMP.pn_id=paper_note.pn_id set pn_mseries=xx;",
            "DROP TEMPORARY TABLE IF EXISTS tbl1_TEMP;", "DROP TEMPORARY TABLE IF EXISTS tbl2_TEMP;"});
  }
}

void PocketLogsToVisits(TDC_Account_update& u) {
  Tconnection& c = u.Connection();
  if (!c.CheckTableIfExists("tbl_pocketslogs")) return;
  Run(u, "drop table   IF  EXISTS  salesdelegate_visits  ;");
  Run(u, "drop table   IF  EXISTS  salesdelegate_events  ;");
  Run(u, {"CREATE TABLE IF NOT EXISTS salesdelegate_visits (", "  vst_id int(11) NOT NULL auto_increment,",
          "  dev_id int(11) DEFAULT 0,", "  cli_id int(11) DEFAULT 0,", "  usr_id int(11) DEFAULT 0,",
          "  vst_type int(11) UNSIGNED DEFAULT 0,", "  vst_indate datetime DEFAULT NULL,", "  vst_outdate datetime DEFAULT NULL,",
          "  vst_status int(11) NOT NULL DEFAULT 1,", "  vst_note varchar(255) NOT NULL DEFAULT '',",
          "  vst_notsalereasons varchar(500) NOT NULL DEFAULT '',", "  vst_uuid varchar(50) NOT NULL DEFAULT '',",
          "  PRIMARY KEY (vst_id)", ") ENGINE = InnoDB AUTO_INCREMENT = 1;"});
  Run(u, {"CREATE TABLE IF NOT EXISTS salesdelegate_events (", "  eve_id int(11) NOT NULL auto_increment,",
          "  vst_id int(11) NOT NULL DEFAULT 0,", "  eve_type int(11) NOT NULL DEFAULT 0,",
          "  eve_orgin_id int(11) NOT NULL DEFAULT 0,", "  eve_date datetime DEFAULT NULL,",
          "  eve_note varchar(255) DEFAULT NULL,", "  PRIMARY KEY (eve_id)", ") ENGINE = InnoDB AUTO_INCREMENT = 1;"});

  auto q = OpenQuery(c, "select * from tbl_pocketslogs order by id");
  std::vector<std::string> lines;
  for (q->First(); !q->Eof(); q->Next()) {
    const int64_t id = q->FieldByName("id").AsLargeInt();
    const int64_t logtype = q->FieldByName("logtype").AsLargeInt();
    const std::string note = Quoted(q->FieldByName("note").AsString());
    lines.push_back("insert into salesdelegate_visits values(" + Int(id) + "," + Int(q->FieldByName("dev_id").AsLargeInt()) +
                    "," + Int(q->FieldByName("cust_id").AsLargeInt()) + "," +
                    Int(q->FieldByName("user_id").AsLargeInt()) + ",0," + DateValue(q->FieldByName("logindate"), true) +
                    "," + DateValue(q->FieldByName("logoutdate"), true) + ",0," + (logtype != 0 ? note : Quoted("")) +
                    "," + (logtype == 0 ? note : Quoted("")) + "," + Quoted(q->FieldByName("pl_uuid").AsString()) + ");");
    if (logtype == 1 || logtype == 2)
      lines.push_back("insert into salesdelegate_events values(null," + Int(id) + "," + Int(logtype == 1 ? 1 : 2) + "," +
                      Int(q->FieldByName("bill_id").AsLargeInt()) + "," +
                      DateValue(q->FieldByName("logindate"), true) + "," + Quoted("") + ");");
  }
  lines.push_back("drop table   IF  EXISTS  tbl_pocketslogs  ;");
  Run(u, lines);
}

void CloseCashLoans(TDC_Account_update& u) {
  if (u.Connection().CheckColumnIfExists("close_cacheloan", "tb_close")) {
    Run(u,
        "update acc_moneymoves inner join acc_bonds on (acc_moneymoves.mm_bn_id=acc_bonds.bn_id) inner join tb_close "
        "on (tb_close.close_bond_id=acc_bonds.bn_id) set MM_BD_ID=" +
            Int(-58) + " where abs(acc_moneymoves.mm_val)=tb_close.close_cacheloan" +
            " and acc_moneymoves.Cur_Id=tb_close.close_curid");
    DropColumn(u, "tb_close", "close_cacheloan");
  }
  DropColumn(u, "tb_close", "close_cachedif");
  DropColumn(u, "tb_close", "close_cashdif_bnid");
  if (u.Connection().Add_Column("close_uuid", "tb_close", "varchar(50) NOT NULL default ''"))
    Run(u, "update tb_close set close_uuid=UUID() where close_uuid=''");
}

void DeliveryRoutes(TDC_Account_update& u) {
  Tconnection& c = u.Connection();
  AddColumn(u, "tbl_delways", "delway_name", "varchar(255) NOT NULL default ''");
  Run(u, {"CREATE TABLE IF NOT EXISTS tbl_delwaysdet (", "  id int(11) NOT NULL auto_increment,",
          "  delways_id int(11) DEFAULT 0,", "  delwaysdet_orgin int(11) DEFAULT 0,", "  delwaysdet_orginid int(11) DEFAULT 0,",
          "  repdayesids varchar(1000),", "  PRIMARY KEY (id)", ") ENGINE = InnoDB;"});
  if (c.CheckColumnIfExists("client_id", "tbl_delways")) {
    auto q = OpenQuery(c, "select * from tbl_delways order by dev_id,mdate");
    std::vector<std::string> lines{"truncate tbl_delways;", "truncate tbl_delwaysdet;"};
    int64_t route = 0;
    int64_t last_device = 0;
    std::string last_date = "0";
    // A route is named by its date as the program shows dates.
    const DateOptions shown = ProgramDates();
    for (q->First(); !q->Eof(); q->Next()) {
      const int64_t device = q->FieldByName("dev_id").AsLargeInt();
      const TField mdate = q->FieldByName("mdate");
      const std::string date = mdate.IsNull() ? "" : SqlDateStr(mdate.AsDateTime(), false);
      const std::string repdayes = Quoted(q->FieldByName("repdayes").AsString());
      if (route == 0 || device != last_device || date != last_date) {
        ++route;
        last_device = device;
        last_date = date;
        lines.push_back("insert into tbl_delways set id=" + Int(route) + ",dev_id=" + Int(device) +
                        ",mdate=" + DateValue(mdate, false) + ",user_id=" + Int(q->FieldByName("user_id").AsLargeInt()) +
                        ",edate=" + DateValue(q->FieldByName("edate"), false) +
                        ",repeatationmode=" + Int(q->FieldByName("repeatationmode").AsLargeInt()) +
                        ",repcount=" + Int(q->FieldByName("repcount").AsLargeInt()) + ",repdayes=" + repdayes +
                        ",delway_name=" + Quoted(mdate.IsNull() ? "" : Date2Str(shown, mdate.AsDateTime())) + ";");
      }
      lines.push_back("insert into tbl_delwaysdet set id=null,delways_id=" + Int(route) + ",delwaysdet_orgin=" + Int(0) +
                      ",delwaysdet_orginid=" + Int(q->FieldByName("client_id").AsLargeInt()) +
                      ",repdayesids=" + repdayes + ";");
    }
    Run(u, lines);
    std::string days;
    for (int day = 1; day <= 7; ++day)
      days += std::string(day > 1 ? " ," : "") + " if(mid(repdayesids," + Int(day) + ",1)=1,'," + Int(day) + "','')";
    Run(u, "update tbl_delwaysdet set repdayesids = trim( both ',' FROM concat(" + days +
               " ) ) where char_length(repdayesids)=7 and locate(',',repdayesids)=0");
  }
  DropColumn(u, "tbl_delways", "client_id");
}

}  // namespace quenda::company_steps::steps731
