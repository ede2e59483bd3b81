// Company upgrade step 651: the branches' synchronisation settings become synchronisation
// cards, one per branch that takes part in synchronisation.
#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "maintenance/upgrade/company_steps/steps_561_651_p.h"

namespace quenda::company_steps::range561 {

namespace {

const std::vector<std::string> kSyncTable = {"CREATE TABLE IF NOT EXISTS `sync` (",
                                             "  `sync_id` int(11) NOT NULL AUTO_INCREMENT,",
                                             "  `sync_name` varchar(30) DEFAULT '',",
                                             "  `sync_note` varchar(254) DEFAULT '',",
                                             "  `sync_syncserverid` int(11) DEFAULT 0,",
                                             "  `sync_expbills` varchar(400) DEFAULT NULL,",
                                             "  `sync_expbn` varchar(400) DEFAULT NULL,",
                                             "  `sync_exporders` varchar(400) DEFAULT NULL,",
                                             "  `sync_exppr` varchar(400) DEFAULT NULL,",
                                             "  `sync_impbills` varchar(400) DEFAULT NULL,",
                                             "  `sync_impbn` varchar(400) DEFAULT NULL,",
                                             "  `sync_imporders` varchar(400) DEFAULT NULL,",
                                             "  `sync_imppr` varchar(254) DEFAULT NULL,",
                                             "  `sync_ExpTbls` varchar(255) DEFAULT NULL,",
                                             "  `sync_ImpTbls` varchar(255) DEFAULT NULL,",
                                             "  `sync_Expstrbalance` set('Y','N') default 'N',",
                                             "  `sync_syncperiod` int(11) DEFAULT 60,",
                                             "  `sync_syncStorbalperiod` int(11) DEFAULT 300,",
                                             "  `sync_locksyncb4date` date DEFAULT NULL,",
                                             "  `sync_syncedit` set('Y','N') DEFAULT NULL,",
                                             "  `sync_syncdel` set('Y','N') DEFAULT NULL,",
                                             "  `sync_imppns` varchar(400) DEFAULT NULL,",
                                             "  `sync_exppns` varchar(400) DEFAULT NULL,",
                                             "  `sync_uuid` varchar(50) DEFAULT NULL,",
                                             "  `sync_syncactivity` set('Y','N') DEFAULT NULL,",
                                             "  PRIMARY KEY (`sync_id`)",
                                             ") ENGINE=InnoDB;"};

// The branch settings that a card takes over as texts, before and after its periods.
const char* const kTextsBeforePeriods[] = {"expbills",  "expbn", "exporders", "exppr",   "impbills",     "impbn",
                                           "imporders", "imppr", "ExpTbls",   "ImpTbls", "Expstrbalance"};
const char* const kTextsAfterPeriods[] = {"syncedit", "syncdel", "imppns", "exppns"};

// Every synchronisation setting of the branches; they leave comp_branchs once the cards exist.
const char* const kBranchSyncColumns[] = {
    "br_enablesync",    "br_syncbrid",   "br_expbills",          "br_expbn",          "br_exporders", "br_exppr",
    "br_impbills",      "br_impbn",      "br_imporders",         "br_imppr",          "br_ExpTbls",   "br_ImpTbls",
    "br_Expstrbalance", "br_syncperiod", "br_syncStorbalperiod", "br_locksyncb4date", "br_syncedit",  "br_syncdel",
    "br_imppns",        "br_exppns",     "br_syncactivity"};

std::string Quoted(const TQuery& q, const std::string& field) { return SqlQuotedStr(q.FieldByName(field).AsString()); }

// A period the branch never set stays unset on the card.
std::string Number(const TQuery& q, const std::string& field) {
  TField f = q.FieldByName(field);
  return f.IsNull() ? "null" : std::to_string(f.AsLargeInt());
}

std::string Date(const TQuery& q, const std::string& field) {
  TField f = q.FieldByName(field);
  return f.IsNull() ? "null" : SqlDateStr(f.AsDateTime());
}

std::string CardInsert(const TQuery& q, int position, int server) {
  std::string sql = "insert into sync set  sync_id=" + std::to_string(position) +
                    " ,sync_name=" + Quoted(q, "br_name") + " ,sync_note=" + Quoted(q, "br_note") +
                    " ,sync_syncserverid=" + std::to_string(server);
  for (const char* name : kTextsBeforePeriods)
    sql += std::string(" ,sync_") + name + "=" + Quoted(q, std::string("br_") + name);
  sql += " ,sync_syncperiod=" + Number(q, "br_syncperiod");
  sql += " ,sync_syncStorbalperiod=" + Number(q, "br_syncStorbalperiod");
  sql += " ,sync_locksyncb4date=" + Date(q, "br_locksyncb4date");
  for (const char* name : kTextsAfterPeriods)
    sql += std::string(" ,sync_") + name + "=" + Quoted(q, std::string("br_") + name);
  sql += " ,sync_uuid=" + Quoted(q, "br_uuid");
  sql += " ,sync_syncactivity=" + Quoted(q, "br_syncactivity");
  return sql;
}

// The card position of the first branch synchronising with the same branch id (1 when none).
int ServerCard(const std::vector<Variant>& sync_ids, const Variant& sync_id) {
  for (size_t i = 0; i < sync_ids.size(); ++i)
    if (sync_ids[i].IsNull() ? sync_id.IsNull() : !sync_id.IsNull() && sync_ids[i].AsInt64() == sync_id.AsInt64())
      return static_cast<int>(i) + 1;
  return 1;
}

}  // namespace

void Step651(TDC_Account_update& u) {
  Run(u, kSyncTable);
  Tconnection& c = u.Connection();
  if (!c.CheckColumnIfExists("br_enablesync", "comp_branchs")) return;
  Run(u, "truncate table sync;");
  auto branches = c.CreateQuery();
  branches->SQL().Add("select * from comp_branchs where br_enablesync='Y' order by br_id ");
  branches->Open();
  std::vector<Variant> sync_ids;
  for (branches->First(); !branches->Eof(); branches->Next())
    sync_ids.push_back(branches->FieldByName("br_syncbrid").Value());
  bool all_written = true;
  int position = 0;
  for (branches->First(); !branches->Eof(); branches->Next()) {
    ++position;
    int server = branches->FieldByName("br_id").AsLargeInt() == 0
                     ? 0
                     : ServerCard(sync_ids, branches->FieldByName("br_syncbrid").Value());
    all_written = Run(u, CardInsert(*branches, position, server)) && all_written;
  }
  // The settings stay on the branches unless every card was written.
  if (all_written)
    for (const char* column : kBranchSyncColumns) DropColumn(u, "comp_branchs", column);
  Run(u, "DROP PROCEDURE IF EXISTS acc_GetIdForMultiBranches");
}

}  // namespace quenda::company_steps::range561
