/*
 * Reads promotions from pos_offers into a TDC_pos_offers object and works out from the recorded
 * bill discounts whether an offer's use limits are reached. LoadPffer empties the object, fills
 * the header fields and then runs the one detail loader that fits poffer_typeid; the loaders key
 * their queries on Fpoffer_id, so it has to be set before they run. The limit checks use no loaded
 * state: CheckOfferQty queries at once, while LockLimitedOffersSql and UsedUpOfferSql return
 * statement text for the caller to run, the lock first and in the same transaction. Both ways of
 * counting go through UsesSql, so they agree on what one use is.
 */
#include "bills/model/pos_offers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include "common/comma_text.h"
#include "common/sql_text.h"
#include "bills/model/bill_session_p.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "helpers/branch/branch.h"
#include "session/base/session.h"

namespace quenda {

namespace detail_pos_offers {

// The table names come from the bill's table functions; anything else is refused.
const std::string& CheckedTable(const std::string& name, const char* plain, const char* pos) {
  // The comparison ignores case, but the name goes back as the caller spelled it. The result is a
  // reference to the argument, so the argument must outlive it. Taking unsigned char matters
  // because std::tolower is undefined for negative values.
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower != plain && lower != pos) throw std::invalid_argument("not a bill table: " + name);
  return name;
}

// "How many bills used the offer" (`offer` an id or a column), of one client when `bills` is given.
// The bill `except_bill` (0: none) is left out: a stored bill's own use leaves it its offer.
std::string UsesSql(const std::string& discounts, const std::string& offer, int except_bill,
                    const std::string* bills = nullptr, int client = 0) {
  // DISTINCT makes a bill one use however many discount rows it holds for the offer: three rows of
  // bill 8 and one of bill 9 count as 2.
  std::string sql = "SELECT COUNT(DISTINCT(bd_bill_id)) from " + discounts;
  if (bills) sql += " inner join " + *bills + " on bill_id=bd_bill_id and client_id=" + std::to_string(client);
  // The offer text goes in unquoted, so that a column name such as pos_offers.poffer_id turns the
  // count into a subquery evaluated for each row of the outer select.
  sql += " where bd_orgin=1 and bd_orgin_Id=" + offer;
  if (except_bill != 0) sql += " and bd_bill_id<>" + std::to_string(except_bill);
  return sql;
}

}  // namespace detail_pos_offers

// Linear search over both key parts, since the same mg_ID can stand for a unit and for a group.
// The pointer refers into the vector and is void once the list is cleared, reloaded or grown.
const TDC_pos_conditiondiscount* TDC_pos_conditiondiscountList::FindItem(int Amg_ID, int Arec_type) const {
  for (const TDC_pos_conditiondiscount& item : *this)
    if (item.mg_ID == Amg_ID && item.rec_type == Arec_type) return &item;
  return nullptr;
}

// Fpoffer_id is reset along with the lists, so an object whose load found nothing reports id 0 and
// not the previous offer's.
void TDC_pos_offers::clear() {
  Fpoffer_id = poffer_typeid = poffer_clientgroupid = poffer_clientid = poffer_brid = poffer_notRepdaycount = 0;
  poffer_quantity = poffer_clientquantity = 0;
  poffer_sdate = poffer_edate = poffer_stime = poffer_etime = TDateTime();
  poffer_uuid.clear();
  poffer_name.clear();
  poffer_bills.clear();
  poffer_note.clear();
  posdiscountlist.clear();
  pos_voucherdiscountList.clear();
  pos_conditiondiscountList.clear();
}

void TDC_pos_offers::LoadPffer(int AId) {
  clear();
  if (AId == 0) return;
  auto q = Fsession->Connection().CreateQuery();
  q->SQL().Add("select * from pos_offers where poffer_id=" + std::to_string(AId));
  q->Open();
  if (q->IsEmpty()) return;
  auto F = [&](const char* column) { return q->FieldByName(column); };
  // The value counts days, with the time of day as its fraction: 45000.75 gives day 45000 here and
  // 0.75, or 18:00, in the lambda below. Dates and times are thus stored apart and can be compared
  // separately.
  auto day = [&](const char* column) { return TDateTime(std::floor(F(column).AsDateTime().Value())); };
  auto time = [&](const char* column) {
    const double v = F(column).AsDateTime().Value();
    return TDateTime(v - std::floor(v));
  };
  Fpoffer_id = F("poffer_id").AsInteger();
  poffer_uuid = F("poffer_uuid").AsString();
  poffer_typeid = F("poffer_typeid").AsInteger();
  poffer_name = F("poffer_name").AsString();
  poffer_sdate = day("poffer_sdate");
  poffer_edate = day("poffer_edate");
  poffer_stime = time("poffer_stime");
  poffer_etime = time("poffer_etime");
  poffer_clientgroupid = F("poffer_clientgroupid").AsInteger();
  poffer_clientid = F("poffer_clientid").AsInteger();
  poffer_brid = F("poffer_brid").AsInteger();
  poffer_notRepdaycount = F("poffer_notRepdaycount").AsInteger();
  poffer_bills = F("poffer_bills").AsString();
  poffer_note = F("poffer_note").AsString();
  poffer_quantity = F("poffer_quantity").AsInteger();
  poffer_clientquantity = F("poffer_clientquantity").AsInteger();
  // At most one detail list is filled; with a kind not named here the header fields stay loaded
  // and the three lists empty.
  switch (poffer_typeid) {
    case 0: Loaddiscountlist(); break;
    case 1:
    case 2:
    case 4: LoadconditiondiscountList(); break;
    case 3: LoadvoucherdiscountList(); break;
    default: break;
  }
}

void TDC_pos_offers::Loaddiscountlist() {
  posdiscountlist.clear();
  auto q = Fsession->Connection().CreateQuery();
  // The inner join supplies the currency name and also drops a discount row whose pdis_curid has
  // no currency row.
  q->SQL().Add("select posdiscount.*,currency.Cur_Name from posdiscount");
  q->SQL().Add("  inner join currency on (currency.Cur_id=posdiscount.pdis_curid ) where pdis_poffer_id=" +
               std::to_string(Fpoffer_id));
  q->SQL().Add("order by pdis_id");
  q->Open();
  for (; !q->Eof(); q->Next()) {
    auto F = [&](const char* column) { return q->FieldByName(column); };
    // Positional initialisation: the values must follow the field order of TDC_posdiscount.
    // Swapping two of the neighbouring doubles would still compile and would mix up range limits,
    // percentage and value.
    posdiscountlist.push_back({F("pdis_id").AsInteger(), F("pdis_FromVal").AsFloat(), F("pdis_ToVal").AsFloat(),
                               F("pdis_per").AsFloat(), F("pdis_val").AsFloat(), F("pdis_curid").AsInteger(),
                               F("Cur_Name").AsString()});
  }
}

// Works like Loaddiscountlist on the voucher table, with the same currency join and the same
// dependence on field order, here that of TDC_pos_voucherdiscount.
void TDC_pos_offers::LoadvoucherdiscountList() {
  pos_voucherdiscountList.clear();
  auto q = Fsession->Connection().CreateQuery();
  q->SQL().Add("select pos_voucherdiscount.*,currency.Cur_Name from pos_voucherdiscount");
  q->SQL().Add("  inner join currency on (currency.Cur_id=pos_voucherdiscount.pvhr_curid ) ");
  q->SQL().Add(" where pvhr_poffer_id=" + std::to_string(Fpoffer_id));
  q->SQL().Add("order by pvhr_id");
  q->Open();
  for (; !q->Eof(); q->Next()) {
    auto F = [&](const char* column) { return q->FieldByName(column); };
    pos_voucherdiscountList.push_back({F("pvhr_id").AsInteger(), F("pvhr_FromVal").AsFloat(), F("pvhr_ToVal").AsFloat(),
                                       F("pvhr_per").AsFloat(), F("pvhr_val").AsFloat(), F("pvhr_curid").AsInteger(),
                                       F("Cur_Name").AsString()});
  }
}

// mg_ID points to different tables depending on rec_type, so the query joins both and its CASE
// expressions pick the matching name, code and unit. The unit, material and group joins are outer
// joins: a row for a group has no unit, and an inner join would lose it. The item is reached
// through its unit (units.Ut_Mat_ID), not directly from mg_ID.
void TDC_pos_offers::LoadconditiondiscountList() {
  pos_conditiondiscountList.clear();
  auto q = Fsession->Connection().CreateQuery();
  SqlLines& s = q->SQL();
  s.Add("select pos_conditiondiscount.*");
  s.Add(",case `rec_type` ");
  s.Add("when 1 THEN  " + LangColumn(*Fsession, "mg_Name", "mg_eName"));
  s.Add(" ELSE " + LangColumn(*Fsession, "Material_aname", "Material_ename"));
  for (const char* line :
       {"END AS mg_Name", ",case `rec_type` ", "when 1 THEN  '' ", " ELSE Material_code", "END AS mg_code",
        ",currency.Cur_Name", ",discount_units.ut_name as discount_unitname", ", CASE `rec_type` ", "       WHEN 1 THEN ",
        "         '-' ", "       ELSE ", "          units.Ut_Name ", "       END AS ut ", " from pos_conditiondiscount",
        "  inner join currency on (currency.Cur_id=pos_conditionDiscount.pcd_curid ) ",
        "  left outer join units on (units.Ut_Id=pos_conditionDiscount.mg_ID and rec_type=0)",
        "  left outer join units discount_units on (discount_units.Ut_Id=pos_conditionDiscount.discount_unitid and "
        "rec_type=0)",
        "  left outer join material on (units.Ut_Mat_ID = material.Material_id)",
        "  left outer join mat_group on  (mat_group.mg_ID= pos_conditionDiscount.mg_ID)"})
    s.Add(line);
  s.Add("  where pcd_poffer_id=" + std::to_string(Fpoffer_id));
  s.Add("order by pcd_id");
  q->Open();
  for (; !q->Eof(); q->Next()) {
    auto F = [&](const char* column) { return q->FieldByName(column); };
    TDC_pos_conditiondiscount d;
    d.pcd_id = F("pcd_id").AsInteger();
    d.mg_ID = F("mg_ID").AsInteger();
    d.mat_count = F("mat_count").AsFloat();
    d.mat_Tocount = F("mat_tocount").AsFloat();
    d.discountval = F("discountval").AsFloat();
    // Flags are stored as text; anything other than exactly "Y" reads as false.
    d.quan_discount = F("quan_discount").AsString() == "Y";
    d.pcd_curid = F("pcd_curid").AsInteger();
    d.rec_type = F("rec_type").AsInteger();
    d.discountper = F("discountper").AsFloat();
    d.allowedamount = F("allowedamount").AsFloat();
    d.TotalVal = F("TotalVal").AsFloat();
    d.pcd_poffer_amount = F("pcd_poffer_amount").AsFloat();
    d.discount_unitid = F("discount_unitid").AsInteger();
    d.pcd_gift_matlist = F("pcd_gift_matlist").AsString();
    d.pcd_setgift = F("pcd_setgift").AsString() == "Y";
    d.mg_Name = F("mg_Name").AsString();
    d.mg_Code = F("mg_code").AsString();
    d.Cur_Name = F("Cur_Name").AsString();
    d.discount_unitname = F("discount_unitname").AsString();
    d.ut_name = F("ut").AsString();
    d.rec_TypeCap = BillTerm(*Fsession, d.rec_type != 0 ? 4234 : 3427);
    // Costs one more query for each row with a gift list. The stored text is split into integers
    // and joined again, so numbers and not the raw text enter the statement. The group_concat has
    // no order, so the names cannot be matched to the ids by position.
    if (!d.pcd_gift_matlist.empty()) {
      IntArray ids;
      SplitToIntArray(d.pcd_gift_matlist, ",", ids, true, 0);
      d.pcd_gift_matlistCap =
          BillSelect(*Fsession,
                     "select group_concat(" + LangColumn(*Fsession, "Material_aname", "Material_ename") +
                         ") from material where material_id in (" + IntsToCommaText(ids) + ")",
                     Variant(""))
              .ToString();
    }
    // Has to come after pcd_gift_matlist and pcd_setgift are read, as it depends on both. A row
    // with the list "12,15" gets false even if its column holds "Y".
    d.pcd_autosetgift = d.pcd_gift_matlist.empty() && d.pcd_setgift && F("pcd_autosetgift").AsString() == "Y";
    pos_conditiondiscountList.push_back(d);
  }
}

// Newest means the highest id. The opening condition on poffer_id lets the later filters be
// appended with "and"; without a session branch no branch filter is added.
int TDC_pos_offers::GetLastOfferId(bool aAutoInsert) const {
  SqlLines s;
  s.Add("select max(poffer_id) from pos_offers where poffer_id!=0 ");
  if (TBC_branch* b = Fsession->Branch()) b->adbranchConditionForCardToSql("poffer_brid", &s, "");
  s.Add(aAutoInsert ? " and poffer_autoinsert='Y' " : " and poffer_autoinsert='N' ");
  return static_cast<int>(BillSelect(*Fsession, s.Text(), Variant(0)).ToInt64());
}

void TDC_pos_offers::GetNotAutoInsertList(Tu_session& session, IntArray& aArr) {
  // An empty array would produce "in ()", which is not valid SQL.
  if (aArr.empty()) return;
  const std::string ids = IntsToCommaText(aArr);
  const std::string kept =
      BillSelect(session,
                 "select group_concat(poffer_id) from pos_offers where poffer_id in (" + ids +
                     ") and poffer_autoinsert='N' ",
                 Variant(""))
          .ToString();
  // The ids were already copied into the query text, so the array can be emptied and refilled:
  // {5,7,9} with 7 inserted automatically becomes {5,9}. If nothing is kept it stays empty. The
  // original order is not guaranteed to survive.
  aArr.clear();
  if (!kept.empty()) SplitToIntArray(kept, ",", aArr, true, 0);
}

// The name is matched as a quoted literal, and 0 is the fallback value. If several offers share
// the name, the query does not settle which id is returned.
int TDC_pos_offers::GetOfferById(Tu_session& session, const std::string& aOfferName) {
  return static_cast<int>(
      BillSelect(session, "select poffer_id from pos_offers where poffer_name=" + SqlQuotedStr(aOfferName, true),
                 Variant(0))
          .ToInt64());
}

// The fixed order keeps two saves holding the same offers, say {3,8} and {8,3}, from each waiting
// for a row the other has locked. The array must not be empty, and the lock lasts only if the
// statement runs inside an open transaction.
std::string TDC_pos_offers::LockLimitedOffersSql(const IntArray& offers) {
  return "select poffer_id from pos_offers where poffer_id in (" + IntsToCommaText(offers) +
         ") and (poffer_quantity>0 or poffer_clientquantity>0) order by poffer_id for update";
}

std::string TDC_pos_offers::UsedUpOfferSql(const IntArray& offers, int aclientid, int except_bill,
                                           const std::string& atbldiscount, const std::string& atblbill) {
  using detail_pos_offers::CheckedTable;
  using detail_pos_offers::UsesSql;
  const std::string& discounts = CheckedTable(atbldiscount, "bill_discounts", "pos_bill_discounts");
  const std::string& bills = CheckedTable(atblbill, "bill", "pos_bill");
  const std::string offer = "pos_offers.poffer_id";
  // A limit of 0 means unlimited, hence the >0 tests. With a limit of 3, three other bills make
  // the offer used up (3<=3), while two leave room for the bill being saved. As above, the array
  // must not be empty.
  return "select poffer_name from pos_offers where poffer_id in (" + IntsToCommaText(offers) +
         ") and ((poffer_quantity>0 and poffer_quantity<=(" + UsesSql(discounts, offer, except_bill) +
         ")) or (poffer_clientquantity>0 and poffer_clientquantity<=(" +
         UsesSql(discounts, offer, except_bill, &bills, aclientid) + "))) order by poffer_id limit 1";
}

// Takes no lock, so the answer can be outdated by the time a bill is saved; the locking statement
// together with UsedUpOfferSql covers that moment.
bool TDC_pos_offers::CheckOfferQty(Tu_session& session, int aOfferid, int aclientid, const std::string& atbldiscount,
                                   const std::string& atblbill, int except_bill) {
  using detail_pos_offers::CheckedTable;
  using detail_pos_offers::UsesSql;
  if (aOfferid == 0) return true;
  const std::string id = std::to_string(aOfferid);
  auto q = session.Connection().CreateQuery();
  q->SQL().Add("select poffer_quantity,poffer_clientquantity from pos_offers where poffer_id=" + id);
  q->Open();
  // An id without a row gets limits of 0 and therefore passes as unlimited.
  const int overall = q->IsEmpty() ? 0 : q->FieldByName("poffer_quantity").AsInteger();
  const int per_client = q->IsEmpty() ? 0 : q->FieldByName("poffer_clientquantity").AsInteger();
  const std::string& discounts = CheckedTable(atbldiscount, "bill_discounts", "pos_bill_discounts");
  // Runs a count only when called, so an offer without limits costs just the first query. A null
  // pointer counts the bills of all clients.
  auto uses = [&](const std::string* bills) {
    return BillSelect(session, UsesSql(discounts, id, except_bill, bills, aclientid), Variant(0)).ToInt64();
  };
  // With a limit of 2 used by bills 10 and 11, a new bill is refused (2<=2), but checking stored
  // bill 11 with except_bill 11 counts 1 and passes.
  if (overall > 0 && overall <= uses(nullptr)) return false;
  if (per_client > 0) {
    // The bill table name is checked only on this path, so a wrong one throws only for offers with
    // a limit per client.
    const std::string& bills = CheckedTable(atblbill, "bill", "pos_bill");
    if (per_client <= uses(&bills)) return false;
  }
  return true;
}

}  // namespace quenda
