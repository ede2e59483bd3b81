/*
 * Reads print jobs back from info_print for the tests to compare, and fills test bills. Jobs()
 * parses each stored row into a QueuedJob; Var and Column then search that JSON tree on demand, so
 * a job without some member fails only when that member is asked for. AddItems goes through a list
 * of item requests instead of writing bill lines itself.
 */
#include "pos/kitchen/tests/kitchen_fixture.h"

#include <iomanip>
#include <sstream>

#include "bills/model/bill_details_list.h"
#include "bills/rules/bill_mat_requests.h"
#include "core/db/query.h"

namespace quenda::test {

namespace {
// Depth-first: a variable is compared before its own "Vars" group is entered, so the first match
// in document order wins. The pointer refers into the caller's array and lives only as long as it
// does.
const boost::json::object* FindVar(const boost::json::array& vars, const std::string& name) {
  for (const auto& v : vars) {
    const auto& o = v.as_object();
    if (o.at("Name").as_string() == name) return &o;
    if (const auto* sub = o.if_contains("Vars"))
      if (const auto* found = FindVar(sub->as_array(), name)) return found;
  }
  return nullptr;
}
}  // namespace

std::string QueuedJob::Var(const std::string& name) const {
  const boost::json::object* v = FindVar(json.at("repvar").as_array(), name);
  if (!v) return "<none>";
  const boost::json::value& val = v->at("Val");
  if (val.is_string()) return std::string(val.as_string());
  // Streamed instead of serialized because Boost.JSON writes the double 2.0 as 2E0, while the
  // tests compare with "2".
  if (val.is_double()) {
    std::ostringstream text;
    text << std::setprecision(15) << val.as_double();
    return text.str();
  }
  return boost::json::serialize(val);
}

std::vector<std::string> QueuedJob::Column(const std::string& name) const {
  const auto& grid = json.at("grid").as_object();
  const auto& cols = grid.at("colums").as_array();
  // The column count stands for "not found". There is no early exit, so of two columns with the
  // same name the last one is read.
  size_t index = cols.size();
  for (size_t i = 0; i < cols.size(); ++i)
    if (cols[i].as_object().at("name").as_string() == name) index = i;
  std::vector<std::string> out;
  if (index == cols.size()) return out;
  for (const auto& row : grid.at("rows").as_array())
    out.emplace_back(row.as_array()[index].as_object().at("value").as_string());
  return out;
}

void KitchenDbTest::AddItems(const std::vector<Item>& lines) {
  TBillMatList list(*session);
  for (const Item& i : lines) {
    TBillMat& r = list.Add();
    r.Material_ID = i.id;
    r.SetMat_WantedAmt(i.qty);
    r.Material_giftAmount = i.gift;
    r.SetPrice(i.price);
    r.SetAcc_Notes(i.note);
  }
  LoadFromBillMatList(*bill_, list, false);
}

std::vector<QueuedJob> KitchenDbTest::Jobs() {
  TQuery q(&session->MConnection());
  // Ordered by id because the tests compare whole job lists, sequence included.
  q.SQL().Add("select info_print_printername, info_print_billid, info_print_tbid, info_print_garsonid, "
              "info_print_val from info_print order by info_print_id");
  q.Open();
  std::vector<QueuedJob> out;
  for (q.First(); !q.Eof(); q.Next()) {
    QueuedJob j;
    j.printer = q.Fields(0).AsString();
    j.billid = static_cast<int>(q.Fields(1).AsInteger());
    j.tbid = static_cast<int>(q.Fields(2).AsInteger());
    j.garsonid = static_cast<int>(q.Fields(3).AsInteger());
    j.json = boost::json::parse(q.Fields(4).AsString()).as_object();
    out.push_back(std::move(j));
  }
  return out;
}

}  // namespace quenda::test
