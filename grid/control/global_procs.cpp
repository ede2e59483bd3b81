/*
 * Converts, rounds, translates and asks on behalf of the grid. Most TMGGlobalProcs routines first
 * look for a host callback in the shared options object and otherwise use a built-in fallback, so
 * a callback takes effect from the next call after it is set. Text parsing is strict: input that
 * does not match as a whole yields the caller's default. The user list fills itself through a
 * loader hook when a lookup finds it empty, and its recursive mutex allows the loader to call back
 * into it. The shared objects are function-local statics, created on first use.
 */
#include "grid/control/global_procs.h"

#include <boost/json.hpp>
#include <charconv>
#include <cmath>

#include "common/text_util.h"
#include "common/variant.h"

namespace quenda {

namespace {

// As a function-local static the hook exists as soon as anything asks for it, even during the
// start-up of other static objects.
TGridMessageDialog& MessageDialogHook() {
  static TGridMessageDialog hook;
  return hook;
}

TGridUsersLoader& UsersLoaderHook() {
  static TGridUsersLoader loader;
  return loader;
}

// Reads "a<sep>b[<sep>c]" of small numbers; false when the text is anything else.
bool ReadNumberGroup(std::string_view text, char sep, int (&parts)[3], int& count) {
  count = 0;
  size_t i = 0;
  while (i <= text.size()) {
    // A fourth group ends the reading before parts would overflow.
    if (count == 3) return false;
    size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    // Refuses empty groups, so "12//5" and a trailing "12/" fail. The limit of four digits keeps
    // each number well within an int.
    if (i == start || i - start > 4) return false;
    std::from_chars(text.data() + start, text.data() + i, parts[count++]);
    if (i == text.size()) return true;
    if (text[i] != sep) return false;
    ++i;
  }
  return false;
}

bool ReadTime(std::string_view text, char sep, double& fraction) {
  int parts[3] = {0, 0, 0};
  int count = 0;
  // A single number is no time; missing seconds stay 0 from the initialisation.
  if (!ReadNumberGroup(text, sep, parts, count) || count < 2) return false;
  if (!TDateTime::IsValidTime(parts[0], parts[1], parts[2])) return false;
  // A time is a fraction of a day: 13:30 gives (46800 + 1800) / 86400 = 0.5625.
  fraction = (parts[0] * 3600.0 + parts[1] * 60.0 + parts[2]) / 86400.0;
  return true;
}

bool ReadDate(std::string_view text, const TGridFormatSettings& fs, double& days) {
  int parts[3] = {0, 0, 0};
  int count = 0;
  if (!ReadNumberGroup(text, fs.DateSeparator, parts, count) || count < 2) return false;
  int day = parts[0], month = parts[1];
  int year = count == 3 ? parts[2] : Today().Date().year;
  // Years of one or two digits are completed around 50: "5/3/49" is 2049 and "5/3/50" is 1950. The
  // digits are counted in the text, so "0049" stays the year 49.
  if (count == 3 && text.size() - text.rfind(fs.DateSeparator) - 1 <= 2) year += year < 50 ? 2000 : 1900;
  // The short date format decides whether the month or the day comes first.
  std::string f = fs.ShortDateFormat;
  size_t dpos = f.find_first_of("dD"), mpos = f.find_first_of("mM");
  // Parts are first taken as day, then month. With a format such as mm/dd/yyyy they are swapped,
  // so "3/5" becomes the 5th of March.
  if (mpos != std::string::npos && dpos != std::string::npos && mpos < dpos) std::swap(day, month);
  if (!TDateTime::IsValidDate(year, month, day)) return false;
  days = TDateTime::FromDate(year, month, day).Value();
  return true;
}

}  // namespace

TMG_ProgramOptions& GridProgramOptions() {
  static TMG_ProgramOptions options;
  return options;
}

void SetGridMessageDialog(TGridMessageDialog dialog) { MessageDialogHook() = std::move(dialog); }

const TGridMessageDialog& GridMessageDialog() { return MessageDialogHook(); }

std::string TMGGlobalProcs::FloatToStr(Floattype AFloatType, double Value) {
  const auto& o = GridProgramOptions();
  if (o.FloatToStr) return o.FloatToStr(Value, AFloatType);
  // The qualifier is needed: inside the class the plain name finds the member functions, not the
  // namespace's FloatToStr.
  return quenda::FloatToStr(Value);
}

double TMGGlobalProcs::StrToFloat(const std::string& S, double Def) {
  const auto& o = GridProgramOptions();
  if (o.StrToFloat) return o.StrToFloat(S, Def);
  std::string_view t = TrimView(S);
  // std::from_chars accepts neither a leading plus nor blanks, so both are removed first.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  if (t.empty()) return Def;
  double v = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // The whole text must be used up, so "12abc" gives Def. from_chars also reads "inf" and "nan",
  // which the finite test turns into Def.
  if (ec != std::errc() || p != t.data() + t.size() || !std::isfinite(v)) return Def;
  return v;
}

int TMGGlobalProcs::StrToInt(const std::string& S, int Def) {
  const auto& o = GridProgramOptions();
  if (o.StrToInt) return o.StrToInt(S, Def);
  std::string_view t = TrimView(S);
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  int v = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // A number too large for an int sets ec, so "3000000000" gives Def instead of a cut-off value.
  if (t.empty() || ec != std::errc() || p != t.data() + t.size()) return Def;
  return v;
}

double TMGGlobalProcs::RoundFloat(Floattype AFloatType, double Value) {
  const auto& o = GridProgramOptions();
  return o.RoundFloat ? o.RoundFloat(Value, AFloatType) : Value;
}

double TMGGlobalProcs::RoundFloat(double Value, bool UseExtended) {
  return RoundFloat(UseExtended ? ftExtendRound : ftNormal, Value);
}

std::string TMGGlobalProcs::DateToStr(TDateTime Date) {
  const auto& o = GridProgramOptions();
  if (o.DateToStr) return o.DateToStr(Date);
  if (o.GridFormatSettings.ShortDateFormat == "dd/mm/yyyy") {
    // The grid's own format, written without the general formatter (fills write many dates).
    DateParts d = Date.Date();
    // Four digits are written, so a year outside 0 to 9999 falls through to the general formatter.
    if (d.year >= 0 && d.year <= 9999) {
      char text[10] = {char('0' + d.day / 10), char('0' + d.day % 10), o.GridFormatSettings.DateSeparator,
                       char('0' + d.month / 10), char('0' + d.month % 10), o.GridFormatSettings.DateSeparator,
                       char('0' + d.year / 1000), char('0' + d.year / 100 % 10), char('0' + d.year / 10 % 10),
                       char('0' + d.year % 10)};
      return std::string(text, sizeof text);
    }
  }
  return FormatDateTime(o.GridFormatSettings.ShortDateFormat, Date);
}

TDateTime TMGGlobalProcs::StrToDate(const std::string& S, TDateTime Def) {
  const auto& o = GridProgramOptions();
  if (o.StrToDate) return o.StrToDate(S, Def);
  double days = 0;
  std::string_view t = TrimView(S);
  return ReadDate(t, o.GridFormatSettings, days) ? TDateTime(days) : Def;
}

TDateTime TMGGlobalProcs::DateOperation(TDateOperation Oper, TDateTime Date) {
  const auto& o = GridProgramOptions();
  // There is no built-in calculation: without the callback the date comes back unchanged.
  return o.DateOperation ? o.DateOperation(Date, Oper) : Date;
}

std::string TMGGlobalProcs::TranslateLang(int Tagval, const std::string& Def) {
  const auto& o = GridProgramOptions();
  if (!o.TranslateByTag) return Def;
  std::string s = o.TranslateByTag(Tagval);
  return s.empty() ? Def : s;
}

std::string TMGGlobalProcs::TranslateLang(const std::vector<std::variant<int, std::string>>& Tags) {
  std::string result;
  for (const auto& part : Tags) {
    std::string s = std::holds_alternative<std::string>(part) ? std::get<std::string>(part)
                                                               : TranslateLang(std::get<int>(part), "");
    result = result.empty() ? s : result + " " + s;
  }
  return result;
}

int TMGGlobalProcs::message_disp(TMsgDlgType MsgType, int buttoncount, bool FoucsOnOk, const std::string& text) {
  const auto& o = GridProgramOptions();
  // The host's form comes before the check of the button count, so it receives any count. It takes
  // the text before the focus flag, the reverse of this function's order.
  if (o.ShowMessageForm) return o.ShowMessageForm(MsgType, buttoncount, text, FoucsOnOk);
  if (buttoncount < 1 || buttoncount > 3) return -1;
  if (MessageDialogHook()) return MessageDialogHook()(MsgType, buttoncount, text);
  return buttoncount == 1 || FoucsOnOk ? mrYes : mrNo;
}

TDateTime GridStrToDateTime(const std::string& text, TDateTime Def) {
  const TGridFormatSettings& fs = GridProgramOptions().GridFormatSettings;
  std::string_view t = TrimView(text);
  double time = 0, days = 0;
  size_t blank = t.find(' ');
  if (blank == std::string_view::npos) {
    // A single word is tried as a date first, then as a time, which lands on day 0.
    if (ReadDate(t, fs, days)) return TDateTime(days);
    if (ReadTime(t, fs.TimeSeparator, time)) return TDateTime(time);
    return Def;
  }
  // Both halves must be readable: "5/3/2024 13:30" gives that day plus 0.5625, while a good date
  // with a bad time gives Def. Extra blanks between them are trimmed.
  if (ReadDate(t.substr(0, blank), fs, days) && ReadTime(TrimView(t.substr(blank + 1)), fs.TimeSeparator, time))
    return TDateTime(days + time);
  return Def;
}

std::string GridTimeToStr(TDateTime value) {
  return FormatDateTime(GridProgramOptions().GridFormatSettings.LongTimeFormat, value);
}

// ---- TMultiLangString ----------------------------------------------------------------------

std::string TMultiLangString::GetStr(int LangID) {
  for (const auto& p : pairs_)
    if (p.first == LangID) return p.second;
  // Asking for an unknown language changes the object: the new pair shows in Pairs(), though
  // AsJSONStr leaves it out while its text is empty.
  pairs_.emplace_back(LangID, std::string());
  return {};
}

void TMultiLangString::SetStr(int LangID, const std::string& Text) {
  for (auto& p : pairs_)
    if (p.first == LangID) {
      p.second = Text;
      return;
    }
  pairs_.emplace_back(LangID, Text);
}

std::string TMultiLangString::AsJSONStr() const {
  boost::json::array arr;
  for (const auto& p : pairs_)
    if (!p.second.empty()) arr.push_back(boost::json::object{{"Key", p.first}, {"Value", p.second}});
  return boost::json::serialize(arr);
}

void TMultiLangString::SetAsJSONStr(const std::string& json) {
  pairs_.clear();
  // The text comes from a stored layout: one that is no array of pairs gives no pairs instead of
  // failing the layout's load.
  boost::system::error_code ec;
  boost::json::value v = boost::json::parse(json, ec);
  if (ec || !v.is_array()) return;
  for (const auto& e : v.as_array()) {
    if (!e.is_object()) continue;
    const auto& o = e.as_object();
    const boost::json::value* k = o.if_contains("Key");
    // to_number accepts each numeric form JSON may hold, so 3 and 3.0 give the same key. A missing
    // or non-numeric key becomes 0.
    int key = k && k->is_number() ? static_cast<int>(k->to_number<double>()) : 0;
    std::string value = o.contains("Value") && o.at("Value").is_string() ? std::string(o.at("Value").as_string()) : "";
    // Going through SetStr keeps one pair per language; when a key is repeated the last text wins.
    SetStr(key, value);
  }
}

// ---- users -----------------------------------------------------------------------------------

TMG_UserObject* TMG_UserList::AddGroup(int ID, const std::string& Name, const std::string& Note) {
  std::lock_guard lock(mutex_);
  auto g = std::make_unique<TMG_UserObject>();
  g->ID = ID;
  // A group carries its own ID as its GroupID.
  g->GroupID = ID;
  g->Name = Name;
  g->Note = Note;
  g->IsGroup = true;
  groups_.push_back(std::move(g));
  return groups_.back().get();
}

TMG_UserObject* TMG_UserList::AddUser(int ID, const std::string& Name, const std::string& Note, int GroupID,
                                      bool IsAdmin) {
  std::lock_guard lock(mutex_);
  auto u = std::make_unique<TMG_UserObject>();
  u->ID = ID;
  u->Name = Name;
  u->Note = Note;
  u->GroupID = GroupID;
  u->IsAdmin = IsAdmin;
  TMG_UserObject* user = u.get();
  users_.push_back(std::move(u));
  // The user is linked only if its group is already listed, so groups have to be added before
  // their users. Otherwise just GroupID records the membership.
  if (TMG_UserObject* g = GetGroup(GroupID)) g->UsersList.push_back(user);
  return user;
}

int TMG_UserList::Count() {
  std::lock_guard lock(mutex_);
  // The loader runs with the lock held and calls AddUser on the same thread, which a plain mutex
  // would deadlock. It must add a user before it calls Count, GetUser, UserAt or Groups, or it
  // would start itself again.
  if (users_.empty() && UsersLoaderHook()) UsersLoaderHook()(*this);
  return static_cast<int>(users_.size());
}

TMG_UserObject* TMG_UserList::GetUser(int ID) {
  std::lock_guard lock(mutex_);
  // Repeated lookups of the same user skip the scan. The pointer survives additions, because the
  // vector moves only its unique_ptrs and not the users.
  if (last_search_ && last_search_->ID == ID) return last_search_;
  Count();
  for (const auto& u : users_)
    if (u->ID == ID) return last_search_ = u.get();
  return nullptr;
}

TMG_UserObject* TMG_UserList::GetGroup(int ID) {
  // Does not start the loader, unlike GetUser, so the loader can look up groups while the list has
  // no users yet.
  std::lock_guard lock(mutex_);
  for (const auto& g : groups_)
    if (g->ID == ID) return g.get();
  return nullptr;
}

TMG_UserObject* TMG_UserList::UserAt(int Index) {
  std::lock_guard lock(mutex_);
  Count();
  return Index >= 0 && Index < static_cast<int>(users_.size()) ? users_[static_cast<size_t>(Index)].get() : nullptr;
}

std::vector<TMG_UserObject*> TMG_UserList::Groups() {
  std::lock_guard lock(mutex_);
  Count();
  std::vector<TMG_UserObject*> list;
  for (const auto& g : groups_) list.push_back(g.get());
  return list;
}

void TMG_UserList::Clear() {
  std::lock_guard lock(mutex_);
  users_.clear();
  groups_.clear();
  // The remembered user has just been destroyed. Pointers handed out earlier, including those in
  // UsersList, are invalid from here on as well.
  last_search_ = nullptr;
}

void SetGridUserListLoader(TGridUsersLoader loader) { UsersLoaderHook() = std::move(loader); }

TMG_UserList& GridUserList() {
  static TMG_UserList list;
  return list;
}

// Sets this one text and leaves the other two as they are.
void TMG_Strings::SetDefualts() { Str_AllColumn = "كل العمود"; }

// Like the other program-wide defaults, the record holds its start-up values from first use.
TMG_Strings& GridStrings() {
  static TMG_Strings strings = [] {
    TMG_Strings s;
    s.SetDefualts();
    return s;
  }();
  return strings;
}

uint32_t SetToInteger(uint32_t set_bits, int Size) {
  // Handled apart because shifting a 32-bit value by 32 is undefined. For smaller sizes the mask
  // keeps the low bytes: size 2 turns 0x12345 into 0x2345.
  if (Size >= 4) return set_bits;
  return Size <= 0 ? 0 : set_bits & ((1u << (8 * Size)) - 1);
}

// The bits keep their places in both directions, so the same mask serves.
uint32_t IntegerToSet(uint32_t Value, int Size) { return SetToInteger(Value, Size); }

}  // namespace quenda
