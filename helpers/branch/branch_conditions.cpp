// The branch conditions that queries add.
#include "core/db/sql_lines.h"
#include "core/types/arrays.h"
#include "helpers/branch/branch.h"

namespace quenda {
namespace {

// Adds the text as one line when a list is given; else answers it with a leading blank.
std::string Deliver(const std::string& text, SqlLines* Sql) {
  if (Sql) {
    Sql->Add(text);
    return text;
  }
  return " " + text;
}

std::string CardCondition(const std::string& fieldname, const std::string& list, const std::string& extra) {
  return "and (" + fieldname + " in " + list + " or " + fieldname + "=0" + (extra.empty() ? "" : " " + extra) + ")";
}

}  // namespace

std::string TDC_Branch::Get_SQl_addbranshConditionToSql(int brid, const std::string& subbrlist,
                                                        const std::string& fieldname, SqlLines* Sql,
                                                        const std::string& ExtraCondition,
                                                        const std::string& Condition) {
  if (brid == 0) return "";
  return Deliver(Condition + " (" + fieldname + " in " + subbrlist + " " + ExtraCondition + ")", Sql);
}

std::string TDC_Branch::addbranchConditionToSql(const std::string& fieldname, SqlLines* Sql,
                                                const std::string& ExtraCondition, const std::string& Condition) {
  return Get_SQl_addbranshConditionToSql(br_id, br_subbr, fieldname, Sql, ExtraCondition, Condition);
}

std::string TDC_Branch::addbranchSonsoSql(int brid, const std::string& fieldname, SqlLines* Sql,
                                          Tconnection* connection, const std::string& Condition) {
  if (brid == 0) return "";
  return Deliver(Condition + " " + fieldname + " in (" + GetBranchSonList(brid, connection) + ")", Sql);
}

std::string TDC_Branch::adbranchConditionForCardToSql(const std::string& fieldname, SqlLines* Sql,
                                                      const std::string& ExtraCondition) {
  return adbranchConditionForCardToSql(br_id, fieldname, Sql, ExtraCondition);
}

std::string TDC_Branch::adbranchConditionForCardToSql(int ABrId, const std::string& fieldname, SqlLines* Sql,
                                                      const std::string& ExtraCondition) {
  if (ABrId == 0) return "";
  const std::string list = ABrId == br_id ? br_subbr : "(" + GetBranchSonList(ABrId) + ")";
  return Deliver(CardCondition(fieldname, list, ExtraCondition), Sql);
}

std::string TDC_Branch::AddBranchConditionForClass(const std::string& fieldname, SqlLines* Sql) {
  const IntArray classes = BranchIdList(br_Class);
  if (br_id == 0 || classes.empty()) return "";
  return Deliver("and  " + fieldname + " in (" + IntArrayJoin(classes, ",") + ") ", Sql);
}

}  // namespace quenda
