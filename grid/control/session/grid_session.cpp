/*
 * Points the grid layer's global callbacks at the session that logs in. RegisterGridSessionPart
 * adds a login step that calls BindGridToSession, which copies the number and date options into
 * the formatting callbacks. Terms, messages and users instead ask Bound for the session at each
 * call, so they stop reaching it once it has left the list of live sessions. The bound pointer is
 * shared under g_mutex, and a later binding replaces it.
 */
#include "grid/control/session/grid_session.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "core/db/connection.h"
#include "core/db/dataset.h"
#include "core/lang/languages.h"
#include "grid/control/grid_startup.h"
#include "helpers/dates/date_text.h"
#include "helpers/dates/hijri.h"
#include "helpers/numbers/number_text.h"
#include "helpers/numbers/rounding.h"
#include "session/base/option_views.h"
#include "session/base/options.h"
#include "session/base/session.h"

namespace quenda {

namespace detail_grid_session {

// After the options (20) and the catalogue (30).
constexpr int kGridLoginStep = 40;

std::mutex g_mutex;
// Not owned, and it can outlast its session, so Bound looks it up in the live list before handing
// it out.
Tu_session* g_bound = nullptr;

// The bound session while it is alive.
Tu_session* Bound() {
  std::lock_guard lock(g_mutex);
  const auto& live = TSessionsList::Items();
  return g_bound && std::find(live.begin(), live.end(), g_bound) != live.end() ? g_bound : nullptr;
}

void BindAtLogin(Tu_session& session, int) { BindGridToSession(session); }

// The grid's answer without anybody to ask: Yes when the focus is on it, else No; nothing
// for a number of buttons the grid does not offer.
int DefaultAnswer(int buttoncount, bool focus_on_ok) {
  if (buttoncount < 1 || buttoncount > 3) return -1;
  // A single button answers Yes even without the focus; two buttons without it answer No.
  return buttoncount == 1 || focus_on_ok ? mrYes : mrNo;
}

// Counts down from 31 to the first day that exists: for February 2023 it passes 31, 30 and 29 and
// gives 28. Year and month must be real ones, since only a valid date ends the loop.
int DaysInMonth(int year, int month) {
  int days = 31;
  while (!TDateTime::IsValidDate(year, month, days)) --days;
  return days;
}

// The first or last day of a span of months (1, 3 or 12) around the date.
TDateTime SpanEdge(const DateOptions& o, TDateTime date, int months, bool end) {
  if (o.UseHijriDate) {
    THijriDate h = GregorianToHijri(date);
    int first = months == 12 ? 1 : (h.Month - 1) / months * months + 1;
    THijriDate edge{h.Year, end ? first + months - 1 : first, 1};
    // The length of a Hijri month depends on its year and month, so the day is set once both are
    // known.
    if (end) edge.Day = HijriMonthDays(edge.Year, edge.Month);
    // A Hijri day without a Gregorian counterpart gives the date back unchanged.
    return HijriToGregorian(edge).value_or(date);
  }
  DateParts d = date.Date();
  // Integer division finds the span: for May and 3 months (5 - 1) / 3 * 3 + 1 = 4, so the quarter
  // runs from April to 4 + 3 - 1 = 6, June.
  int first = months == 12 ? 1 : (d.month - 1) / months * months + 1;
  int month = end ? first + months - 1 : first;
  return TDateTime::FromDate(d.year, month, end ? DaysInMonth(d.year, month) : 1);
}

}  // namespace detail_grid_session

TDateTime GridDateOperation(const DateOptions& Options, TDateTime Date, TDateOperation Operation) {
  using detail_grid_session::SpanEdge;
  switch (Operation) {
    case doStartMonth: return SpanEdge(Options, Date, 1, false);
    case doEndMonth: return SpanEdge(Options, Date, 1, true);
    case doStartQuarter: return SpanEdge(Options, Date, 3, false);
    case doEndQuarter: return SpanEdge(Options, Date, 3, true);
    case doStartYear: return SpanEdge(Options, Date, 12, false);
    case doEndYear: return SpanEdge(Options, Date, 12, true);
    case doFinancialStart: return Options.AccFileStartDate;
    case doFinancialEnd: return Options.AccFileEndDate;
  }
  // Reached only by a value outside the listed operations.
  return Date;
}

// Groups are added before the users who refer to them by user_tempid. The administrator flag comes
// from the id alone: it is set for user 1, whatever the User_Type.
void LoadGridUsers(Tconnection& Company, TMG_UserList& List) {
  TClientDataSet groups, users;
  Company.execute_query("select template_ID, templateName from user_pertemplate order by template_ID", groups);
  for (groups.First(); !groups.Eof(); groups.Next())
    List.AddGroup(groups.Fields(0).AsInteger(), groups.Fields(1).AsString(), "");
  Company.execute_query(
      "select User_Permissions_ID, Name, User_Type, user_tempid from user_permissions order by User_Permissions_ID",
      users);
  for (users.First(); !users.Eof(); users.Next()) {
    int id = users.Fields(0).AsInteger();
    List.AddUser(id, users.Fields(1).AsString(), users.Fields(2).AsString(), users.Fields(3).AsInteger(), id == 1);
  }
}

void BindGridToSession(Tu_session& Session) {
  using detail_grid_session::Bound;
  // The callbacks below capture these two by value, so a later change of the session's options
  // shows only after another binding.
  NumberOptions numbers = NumberOptionsOf(Session.Options());
  DateOptions dates = DateOptionsOf(Session.Options());
  TMG_ProgramOptions& o = GridProgramOptions();
  o.FloatToStr = [numbers](double value, Floattype kind) { return FloatToStr(numbers, kind, value); };
  o.StrToFloat = [numbers](const std::string& text, double def) { return MyFloat(numbers, text, def); };
  o.RoundFloat = [numbers](double value, Floattype kind) { return RoundVal(numbers, value, kind); };
  o.StrToDate = [dates](const std::string& text, TDateTime def) { return Str2Date(dates, text, def); };
  o.DateToStr = [dates](TDateTime date) { return Date2Str(dates, date); };
  o.DateOperation = [dates](TDateTime date, TDateOperation op) { return GridDateOperation(dates, date, op); };
  o.TranslateByTag = [](int tag) -> std::string {
    Tu_session* s = Bound();
    TBC_Languages* language = s ? s->Languages() : nullptr;
    // No session, no language and no stored text all end as an empty text; past the next test
    // language cannot be null.
    std::string text = language ? language->StoredText(tag) : std::string();
    return text.empty() ? text : language->ApplyTerms(text);
  };
  o.ShowMessageForm = [](TMsgDlgType type, int buttons, const std::string& text, bool focus_on_ok) {
    // Worked out first because it serves twice: as the default handed to the session's dialog and
    // as the answer when no session is left.
    int answer = detail_grid_session::DefaultAnswer(buttons, focus_on_ok);
    Tu_session* s = Bound();
    return s ? s->DialogMsgAdv(type, buttons, answer, text, focus_on_ok) : answer;
  };
  o.LangID = Session.lang_id();
  GridSettings().GridPicturesFolder = Session.Options().MPIcPath;
  GridSettings().GridRightToLeft = Session.Languages() && Session.Languages()->RTL_Layout();
  // Drops the users of an earlier login; the loader reads from whichever session is bound when it
  // runs.
  GridUserList().Clear();
  SetGridUserListLoader([](TMG_UserList& list) {
    if (Tu_session* s = Bound(); s && s->Connection().Connected()) LoadGridUsers(s->Connection(), list);
  });
  std::lock_guard lock(detail_grid_session::g_mutex);
  detail_grid_session::g_bound = &Session;
}

void RegisterGridSessionPart() {
  static std::once_flag once;
  // Should the start-up throw, the flag stays unset and a later call tries again.
  std::call_once(once, [] {
    // The grid units start with the program, before any login or grid, so that a default the host
    // changes afterwards stands; they free what they share when the program ends.
    GridUnitsStartup();
    std::atexit(&GridUnitsShutdown);
    // Binding reads the session's options and languages, so this step has to come after those that
    // load them.
    Tu_session::RegisterLoginStep(detail_grid_session::kGridLoginStep, &detail_grid_session::BindAtLogin);
  });
}

}  // namespace quenda
