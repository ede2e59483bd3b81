#include "masterdata/card/card_text.h"

#include <boost/json.hpp>

#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/dataset.h"
#include "core/db/field.h"
#include "core/lang/languages.h"
#include "core/types/account_exception.h"
#include "core/types/term_text.h"
#include "helpers/dates/periods.h"
#include "session/base/option_views.h"
#include "session/base/options.h"
#include "session/base/session.h"

namespace quenda {

bool IsYes(const TField& field) { return field.AsString() == "Y"; }

std::string LangNameItem(Tu_session& session, const std::string& arabic, const std::string& latin,
                         const std::string& alias, bool comma, bool as) {
  if (const TBC_Languages* lang = session.Languages()) return lang->GetLangFieldName(arabic, latin, alias, comma, as);
  return (comma ? "," : "") + arabic + (as ? " as " + alias : "");
}

int RunScriptInt(Tconnection& connection, const SqlLines& script) {
  TClientDataSet answer;
  connection.execute_query(script, answer);
  if (!answer.Active() || answer.IsEmpty()) return 0;
  answer.First();
  return answer.Fields(0).AsInteger();
}

void RefuseCard(int code, const std::string& message) { throw EAccountException::CreateErrCode(message, code); }

TControlItems TermComboItems(std::initializer_list<std::pair<int, int>> terms, int selected) {
  TControlItems items;
  for (const auto& [term, value] : terms) {
    TControlItem item;
    item.ItemName = TermText(term);
    item.ItemValue = value;
    item.Itemselected = value == selected;
    items.push_back(std::move(item));
  }
  return items;
}

void PeriodDates(Tu_session& session, int period, TDateTime& from, TDateTime& to) {
  const TDC_date dates(DateOptionsOf(session.Options()), [&session](int acper_id, TDateTime& sdate, TDateTime& edate) {
    TQuery q(&session.Connection());
    q.SQL().Add("select acper_sdate,acper_esdate from acc_periods where acper_id=" + std::to_string(acper_id));
    q.Open();
    if (q.IsEmpty()) return false;
    sdate = q.Fields(0).AsDateTime();
    edate = q.Fields(1).AsDateTime();
    return true;
  });
  TBC_date::PeriodtoDate(dates, period, from, to);
}

boost::json::array IdNameArray(const IntArray& ids, const std::function<std::string(int)>& name_of) {
  boost::json::array items;
  for (int id : ids) {
    boost::json::object item;
    item["id"] = id;
    item["name"] = name_of(id);
    items.push_back(std::move(item));
  }
  return items;
}

std::string TermPair(int first, int second) { return TermText(first) + " " + TermText(second); }

}  // namespace quenda
