#include "stock/forms/form_helpers.h"

#include <algorithm>
#include <boost/json.hpp>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/json/form_keys.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/sql_pieces.h"
#include "session/base/session.h"
#include "stock/pricing/stor_pricing.h"
#include "stock/service/stor_functions.h"

namespace quenda {
namespace {

namespace bj = boost::json;
using namespace form_keys;

constexpr int kBranchSearchTag = 88;
constexpr int kNonPeriod = 9;           // the dates as the user entered them
constexpr int kAccountingPeriodBase = 200;  // report period ids of accounting periods start above it

TControlItem Item(std::string name, int value, bool selected = false) {
  TControlItem item;
  item.ItemName = std::move(name);
  item.ItemValue = value;
  item.Itemselected = selected;
  return item;
}

// Items captioned by terms: (term, value) pairs, `selected` preselected.
TControlItems TermItems(std::initializer_list<std::pair<int, int>> terms, int selected = -1000) {
  TControlItems items;
  for (const auto& [term, value] : terms) items.push_back(Item(TermText(term), value, value == selected));
  return items;
}

bool EnglishNames(Tu_session& session) { return session.Functions()->Filters().LanguageId != 0; }

using TItemTags = std::function<std::string(TQuery&)>;

// Rows of (id, name) of a query, as items; those in `selected` preselected, or all of them when
// `AllWhenNone` and the list is empty; `tags`, when given, reads each row's tags.
TControlItems QueryItems(Tu_session& session, const SqlLines& sql, const IntArray& selected, bool AllWhenNone,
                         const TItemTags& tags = {}) {
  TControlItems items;
  std::unique_ptr<TQuery> q = session.Connection().CreateQuery();
  q->SQL() = sql;
  q->Open();
  for (q->First(); !q->Eof(); q->Next()) {
    const int id = q->Fields(0).AsInteger();
    const bool chosen = (AllWhenNone && selected.empty()) || std::find(selected.begin(), selected.end(), id) != selected.end();
    items.push_back(Item(q->Fields(1).AsString(), id, chosen));
    if (tags) items.back().ItemTags = tags(*q);
  }
  return items;
}

// A bill type's kind as the list shows it: return, or voucher and stock, by direction (an
// exchange type is told by these alone).
std::string BillTypeTags(const TDc_StorFunctions& stor, TQuery& q) {
  return stor.GetBilltypesTags(
      q.FieldByName("BType_iO").AsInteger(), q.FieldByName("WorkasResturn").AsString() == "Y", false,
      q.FieldByName("BType_Has_Store").AsInteger() != 0, q.FieldByName("BType_Has_Bond").AsInteger() != 0);
}

void AppendIds(const std::string& text, IntArray& ids) {
  for (int32_t id : ParseIdList(text))
    if (id != 0) ids.push_back(id);
}

// The control's name in either spelling of a saved control.
std::string SavedName(const bj::object& control) {
  for (std::string_view key : {kRealName, kName})
    if (const bj::value* v = control.if_contains(key); v && v->is_string()) return std::string(v->as_string());
  return "";
}

Variant ScalarOf(const bj::value& v) {
  if (v.is_int64()) return Variant(v.as_int64());
  if (v.is_uint64()) return Variant(static_cast<int64_t>(v.as_uint64()));
  if (v.is_double()) return Variant(v.as_double());
  if (v.is_bool()) return Variant(v.as_bool());
  if (v.is_string()) return Variant(std::string(v.as_string()));
  return Variant();
}

// Copies the value members of a saved control; lists mark their items again from the new value.
void ApplySaved(TJsonControl& control, const bj::object& saved) {
  for (std::string_view key : kValueKeys)
    if (const bj::value* v = saved.if_contains(key)) control.Node()[key] = *v;
  switch (control.ControlType()) {
    case ctCombo:
      if (const bj::value* v = saved.if_contains(kIntVal)) control.Setvalue(ScalarOf(*v));
      break;
    case ctMultiSelectCombo:
    case ctFrameMultiSelect:
      if (const bj::value* v = saved.if_contains(kStrVal)) control.Setvalue(ScalarOf(*v));
      break;
    default:
      break;
  }
}

}  // namespace

void AddSearchFrame(TJsonHelper& json, Tu_session&, const std::string& name, const std::string& caption, int stag,
                    int paramint1, const std::string& paramstr1, int64_t defaultid, const std::string& defaultvalue,
                    bool havemultiselect, bool isVisible, int ControlLevel, const std::string& TableName,
                    bool ismandatory) {
  json.AddFrame(name, caption, stag, paramint1, paramstr1, defaultid, defaultvalue, havemultiselect, isVisible,
                ControlLevel, ismandatory, TableName);
}

void AddSearchFrameMultiSelect(TJsonHelper& json, Tu_session&, const std::string& name, const std::string& caption,
                               int stag, const TControlItems& Items, int paramint1, bool isVisible,
                               const std::string& defaultval, int ControlLevel, const std::string& TableName,
                               bool ismandatory) {
  json.AddFrameMultiSelect(name, caption, stag, Items, paramint1, isVisible, defaultval, ControlLevel, TableName,
                           ismandatory);
}

void AddBranchSearchFrame(Tu_session& session, TJsonHelper& json, const std::string& name, const std::string& caption,
                          const std::string& defaulttext, int64_t defaultid, const std::string& paramstr1,
                          int ControlLevel, const std::string& TableName) {
  const bool visible = session.Branch() != nullptr && session.Branch()->ShowBranch();
  json.AddFrame(name, caption, kBranchSearchTag, 0, paramstr1, defaultid, defaulttext, false, visible, ControlLevel,
                false, TableName);
}

std::string GetSelectedIdsText(const TJsonControl* single, const TJsonControl* multi, bool AddParentheses) {
  IntArray ids;
  if (single != nullptr) {
    const int64_t id = single->Getvalue().AsInt64();
    if (id != 0)
      ids.push_back(static_cast<int32_t>(id));
    else
      AppendIds(single->GetStrVal(), ids);
  }
  if (multi != nullptr) AppendIds(multi->GetMultiSelectVal(), ids);
  if (ids.empty()) return "";
  return AddParentheses ? IdListInParens(ids) : IntArrayJoin(ids, ",");
}

// The dates as entered (when asked), the relative periods 0 to 8 that TDC_date resolves, then
// the accounting periods; the entered dates are chosen.
TControlItems FillPeriodsComboItems(Tu_session& session, bool WithNonPeriod) {
  TControlItems items;
  if (WithNonPeriod) items.push_back(Item(TermText(4392), kNonPeriod, true));
  items.push_back(Item(TermText(3778), 0));
  for (int period = 1; period <= 8; ++period) items.push_back(Item(TermText(4622 + period), period));
  SqlLines sql;
  sql.Add("select acper_id+" + std::to_string(kAccountingPeriodBase) + "," +
          (EnglishNames(session) ? "acper_ename" : "acper_name") + " from acc_periods order by acper_sdate,acper_id");
  for (TControlItem& item : QueryItems(session, sql, {}, false)) items.push_back(std::move(item));
  return items;
}

TControlItems FillPeriodUnitComboItems(Tu_session&) { return TermItems({{570, 0}, {1366, 1}, {2274, 2}}, 1); }

TControlItems FillPerLevelComboItems(Tu_session&, int level) {
  return TermItems({{5005, 0}, {5994, 1}, {5007, 2}, {5008, 3}}, level);
}

TControlItems FillWeekDaysComboItems(Tu_session&) {
  return TermItems({{853, 7}, {849, 1}, {5166, 2}, {851, 3}, {852, 4}, {855, 5}, {854, 6}});
}

TControlItems FillCompareOperatorComboItems() {
  TControlItems items;
  int value = 0;
  for (const char* op : {"=", "<>", ">", ">=", "<", "<="}) items.push_back(Item(op, value++));
  return items;
}

TControlItems FillBillAccsComboItems(Tu_session&) { return TermItems({{181, 0}, {4959, 1}, {4960, 3}, {4961, 2}}); }

TControlItems FillBillPayTypeComboItems(Tu_session&) { return TermItems({{181, 0}, {351, 1}, {2135, 2}}, 0); }

TControlItems FillColSortTypeComboItems(Tu_session&) { return TermItems({{24, 0}, {3776, 1}}, 0); }

TControlItems FillAccTransferStatComboItems(Tu_session&) { return TermItems({{181, 0}, {5891, 1}, {2608, 2}}); }

TControlItems FillStorTransferStatComboItems(Tu_session&) { return TermItems({{181, 0}, {5891, 1}, {2608, 2}}, 0); }

TControlItems FillOrderTypeComboItems(Tu_session&) {
  return TermItems({{181, -1}, {3038, 0}, {3039, 1}, {2138, 2}, {2134, 3}}, -1);
}

TControlItems FillPayMethodComboItems(Tu_session& session) {
  SqlLines sql;
  session.Functions()->BuildPayTypeListSql(sql, false, 0, true);
  SqlLines named;
  named.Add("select pt_id,pt_name from (");
  for (const std::string& line : sql.Lines()) named.Add(line);
  named.Add(") as pay_types");
  TControlItems items = {Item(TermText(181), -1)};
  for (TControlItem& item : QueryItems(session, named, {}, false)) items.push_back(std::move(item));
  return items;
}

TControlItems FillPriceTypeComboItems(int selected, Tu_session& session, const std::string& NoPriceCap,
                                      bool AddNoPrice, bool AddAllPrices, bool ExceptCostPrice, bool addclientsprice,
                                      bool WithActualMedBuyPrice, int PrType) {
  TDc_StorPricing::TPriceKindList kinds;
  TDc_StorPricing(session).FillListWithPrice(kinds, PrType, WithActualMedBuyPrice, false, addclientsprice,
                                             ExceptCostPrice, AddAllPrices, AddNoPrice, NoPriceCap, {}, true);
  TControlItems items;
  for (auto& [caption, kind] : kinds) items.push_back(Item(std::move(caption), kind, kind == selected));
  return items;
}

TControlItems FillDocTypeCheckList(Tu_session& session, TDocTypeKind kind, const IntArray& selected) {
  const bool english = EnglishNames(session);
  TBc_Functions& f = *session.Functions();
  SqlLines sql;
  switch (kind) {
    case dtkBill:
    case dtkSellBill:
    case dtkBuyBill:
      sql.Add(std::string("select BType_ID,") + (english ? "BType_EName" : "BType_Name") +
              ",BType_iO,WorkasResturn,BType_Has_Store,BType_Has_Bond from bill_type where BType_ID>0 ");
      if (kind == dtkSellBill)
        sql.Add("and ((BType_iO=-1 and WorkasResturn='N') or (BType_iO=1 and WorkasResturn='Y')) ");
      else if (kind == dtkBuyBill)
        sql.Add("and ((BType_iO=1 and WorkasResturn='N') or (BType_iO=-1 and WorkasResturn='Y')) ");
      f.AddBranshBill(&sql);
      sql.Add("order by BType_order,BType_ID");
      break;
    case dtkBond:
      sql.Add(std::string("select bn_typeid,") + (english ? "bn_Ename" : "bn_name") +
              " from bond_type where bn_typeid>0 ");
      f.AddBranshBn(&sql);
      sql.Add("order by bondType_order,bn_typeid");
      break;
    case dtkPaperNote:
      sql.Add(std::string("select pnt_id,") + (english ? "pnt_ename" : "pnt_name") +
              " from paper_notetype where pnt_id>0 ");
      f.AddBranshPn(&sql, "paper_notetype.pnt_id");
      sql.Add("order by pnt_id");
      break;
    default:
      throw std::invalid_argument("unknown document kind " + std::to_string(kind));
  }
  const bool bills = kind == dtkBill || kind == dtkSellBill || kind == dtkBuyBill;
  const TDc_StorFunctions stor(session);
  TControlItems items = QueryItems(session, sql, selected, true,
                                   bills ? TItemTags([&](TQuery& q) { return BillTypeTags(stor, q); }) : TItemTags());
  // General vouchers (Bond_Type_ID 0) have no row of their own; without this entry a list of the
  // voucher types would leave them out.
  if (kind == dtkBond)
    items.insert(items.begin(), TControlItem{.ItemName = TermText(99), .ItemValue = 0,
                                             .Itemselected = selected.empty() || IntArrayContains(0, selected)});
  return items;
}

void ApplyControlsJson(TJsonHelper& json, const std::string& controls) {
  bj::value parsed;
  try {
    parsed = bj::parse(controls);
  } catch (const std::exception& e) {
    throw std::invalid_argument(std::string("bad controls JSON: ") + e.what());
  }
  if (parsed.is_array()) {
    for (const bj::value& v : parsed.as_array()) {
      if (!v.is_object()) continue;
      if (TJsonControl* control = json.GetControl(SavedName(v.as_object()))) ApplySaved(*control, v.as_object());
    }
  } else if (parsed.is_object()) {
    for (const auto& member : parsed.as_object())
      if (json.GetControl(std::string(member.key())) != nullptr)
        json.SetControlValue(std::string(member.key()), ScalarOf(member.value()));
  } else {
    throw std::invalid_argument("controls must be an array or an object");
  }
}

}  // namespace quenda
