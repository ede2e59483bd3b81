#include "stock/service/stor_functions.h"

#include <boost/json.hpp>
#include <set>

#include "core/db/connection.h"
#include "core/lang/languages.h"
#include "core/types/term_text.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"

namespace quenda {

TDc_StorFunctions::TDc_StorFunctions(Tu_session& ParentSession) : FParentSession(&ParentSession) {}

std::string TDc_StorFunctions::ToJson() const {
  boost::json::object o;
  o["FLastCostSql"] = FLastCostSql;
  o["FLastCostDAteTime"] = FLastCostDAteTime.Value();
  o["FLastCostResult"] = FLastCostResult;
  o["FMatCostPriceBeforeBillSql"] = FMatCostPriceBeforeBillSql;
  o["FMatCostPriceBeforeBillDAteTime"] = FMatCostPriceBeforeBillDAteTime.Value();
  o["FMatCostPriceBeforeBillResult"] = FMatCostPriceBeforeBillResult;
  return boost::json::serialize(o);
}

// ---- bill or point-of-sale tables ---------------------------------------------------------

namespace {
std::string PosOr(const TDc_StorFunctions& s, bool use_pos, const char* name) {
  const bool pos = use_pos && !s.Options().AutoPostPosBills;
  return pos ? std::string("pos_") + name : std::string(name);
}
}  // namespace

std::string TDc_StorFunctions::GetPOsBilltblName(bool p) const { return PosOr(*this, p, "bill"); }
std::string TDc_StorFunctions::GetPOsBillDettblName(bool p) const { return PosOr(*this, p, "bill_detail"); }
std::string TDc_StorFunctions::GetPOsBillDiscountstblName(bool p) const { return PosOr(*this, p, "bill_discounts"); }
std::string TDc_StorFunctions::GetPOsAddTbName(bool p) const { return PosOr(*this, p, "add_tb"); }
std::string TDc_StorFunctions::GetPosBillDeliveryTbName(bool p) const { return PosOr(*this, p, "bill_Delivery"); }
std::string TDc_StorFunctions::GetPosBillMMdetailsTbName(bool p) const {
  return PosOr(*this, p, "bill_addmmdetails");
}
std::string TDc_StorFunctions::GetPOsPaymentDettblName(bool p) const { return PosOr(*this, p, "bill_paymentsdet"); }
std::string TDc_StorFunctions::GetPOsReferenceDettblName(bool p) const { return PosOr(*this, p, "bill_references"); }

// ---- shared -------------------------------------------------------------------------------

Tconnection& TDc_StorFunctions::Connection() const { return FParentSession->Connection(); }
TBC_Options& TDc_StorFunctions::Options() const { return FParentSession->Options(); }
int TDc_StorFunctions::UserLevel() const { return FParentSession->user().per_level; }

bool TDc_StorFunctions::HasPrivilege(int privilege) const {
  return !privilege_check_ || privilege_check_(privilege);
}

std::string TDc_StorFunctions::Term(int id) const {
  const TBC_Languages* lang = FParentSession->Languages();
  return lang ? lang->TranslateLang(id) : TermText(id);
}

std::string TDc_StorFunctions::LangField(const std::string& first, const std::string& second,
                                         const std::string& alias, bool comma, bool as) const {
  const TBC_Languages* lang = FParentSession->Languages();
  if (lang) return lang->GetLangFieldName(first, second, alias, comma, as);
  return (comma ? "," : "") + first + (as ? " as " + alias : "");
}

std::string TDc_StorFunctions::LangVal(const std::string& first, const std::string& second) const {
  const TBC_Languages* lang = FParentSession->Languages();
  return lang ? lang->GetLangVal(first, second) : first;
}

std::string TDc_StorFunctions::TreeList(int id, const std::string& table, const std::string& idField,
                                        const std::string& fatherField, const std::string& groupTable,
                                        const std::string& groupFather, const std::string& groupSon,
                                        const std::string& typeField) const {
  IntArray all{id};
  std::set<int> seen{id};
  IntArray frontier{id};
  while (!frontier.empty()) {
    const std::string in = "(" + IntArrayJoin(frontier, ",") + ")";
    std::string sql = "select group_concat(x order by x) from (select " + idField + " as x from " + table + " where " +
                      fatherField + " in " + in;
    // Group records list further members in a relation table.
    if (!groupTable.empty())
      sql += " union select " + groupSon + " from " + groupTable + " inner join " + table + " on " + idField + "=" +
             groupFather + " where " + typeField + "=1 and " + groupFather + " in " + in;
    sql += ") as t";
    IntArray sons;
    CommaTextToIntArray(Connection().RunSelect(sql, "").ToString(), sons);
    frontier.clear();
    for (int s : sons)
      if (seen.insert(s).second) {
        all.push_back(s);
        frontier.push_back(s);
      }
  }
  return IntArrayJoin(all, ",");
}

void RegisterStorFunctionsSessionPart() { RegisterSessionPart<TBc_StorFunctions>(); }

}  // namespace quenda
