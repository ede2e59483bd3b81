// The grid's program-wide callbacks and the routines every grid class converts, rounds,
// translates and asks through. The host program may set the callbacks of GridProgramOptions()
// at start-up; each callback left unset falls back to the plain behaviour given below, so the
// grid works on the fallbacks alone (numbers with "." as decimal separator, dates as
// dd/mm/yyyy). Also here: the users known to grid rights (TMG_UserList), a text kept per
// language (TMultiLangString) and the program-wide strings record (TMG_Strings).
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "common/datetime.h"
#include "core/types/float_type.h"
#include "session/base/host_callbacks.h"  // TMsgDlgType, the program's one message kind

namespace quenda {

enum TDateOperation {
  doStartMonth, doEndMonth, doStartYear, doEndYear, doStartQuarter, doEndQuarter, doFinancialStart, doFinancialEnd
};
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;
inline constexpr int mrCancel = 2;

// The grid's copy of the program's format settings.
struct TGridFormatSettings {
  char DecimalSeparator = '.';
  char ThousandSeparator = ',';
  char DateSeparator = '/';
  char TimeSeparator = ':';
  std::string ShortDateFormat = "dd/mm/yyyy";
  std::string LongTimeFormat = "hh:nn:ss";
};

class TMG_ProgramOptions {
 public:
  std::function<std::string(double value, Floattype AFloatType)> FloatToStr;
  std::function<double(const std::string& S, double def)> StrToFloat;
  std::function<double(double val, Floattype AFloatType)> RoundFloat;
  std::function<TDateTime(const std::string& str, TDateTime Def)> StrToDate;
  std::function<std::string(TDateTime Date)> DateToStr;
  std::function<TDateTime(TDateTime aDate, TDateOperation DateOper)> DateOperation;
  std::function<std::string(int Tag)> TranslateByTag;
  std::function<int(TMsgDlgType MsgType, int buttoncount, const std::string& text, bool FoucsOnOk)> ShowMessageForm;
  std::function<int(const std::string& S, int def)> StrToInt;
  int LangID = 0;
  TGridFormatSettings GridFormatSettings;
};

// The program-wide options object (created with the grid units, never null).
TMG_ProgramOptions& GridProgramOptions();

// Shows a message without a callback; a GUI host installs one (headless: none).
using TGridMessageDialog = std::function<int(TMsgDlgType MsgType, int buttoncount, const std::string& text)>;
void SetGridMessageDialog(TGridMessageDialog dialog);
const TGridMessageDialog& GridMessageDialog();

class TMGGlobalProcs {
 public:
  static std::string FloatToStr(Floattype AFloatType, double Value);
  static double StrToFloat(const std::string& S, double Def);
  static int StrToInt(const std::string& S, int Def);
  static double RoundFloat(Floattype AFloatType, double Value);
  static double RoundFloat(double Value, bool UseExtended);
  static std::string DateToStr(TDateTime Date);
  static TDateTime StrToDate(const std::string& S, TDateTime Def);
  static TDateTime DateOperation(TDateOperation Oper, TDateTime Date);
  // The term's text, or Def (also when the callback gives an empty text).
  static std::string TranslateLang(int Tagval, const std::string& Def);
  // Each integer part translated (empty default), texts kept, joined by one blank.
  static std::string TranslateLang(const std::vector<std::variant<int, std::string>>& Tags);
  // Without a callback: a message dialog with Yes / Yes, No / Yes, No, Cancel; with another
  // button count nothing is shown and -1 comes back. Headless, the default answer is taken:
  // Yes when the focus is on it, else No (Yes for a single button).
  static int message_disp(TMsgDlgType MsgType, int buttoncount, bool FoucsOnOk, const std::string& text);
  static int message_disp2(TMsgDlgType MsgType, int buttoncount, bool FoucsOnOk, const std::string& text) {
    return message_disp(MsgType, buttoncount, FoucsOnOk, text);
  }
};

// Text to date and time with the grid's format settings: "d/m/y", "d/m" (this year), each
// optionally followed by "h:n[:s]", or "h:n[:s]" alone (day 0). Def when it is neither.
TDateTime GridStrToDateTime(const std::string& text, TDateTime Def);
// The time of day written with the long time format.
std::string GridTimeToStr(TDateTime value);

// A text per language: pairs (language id, text), at most one per language, in order.
class TMultiLangString {
 public:
  // The text of that language; an unknown language gets an empty pair and gives "".
  std::string GetStr(int LangID);
  void SetStr(int LangID, const std::string& Text);
  // [{"Key": id, "Value": text}, ...] of the pairs with a text; writing replaces all pairs.
  std::string AsJSONStr() const;
  void SetAsJSONStr(const std::string& json);
  const std::vector<std::pair<int, std::string>>& Pairs() const { return pairs_; }

 private:
  std::vector<std::pair<int, std::string>> pairs_;
};

// A user or a group of users known to the grid's rights and sharing.
class TMG_UserObject {
 public:
  int GroupID = 0;
  int ID = 0;
  std::string Name;
  std::string Note;
  bool IsAdmin = false;
  bool IsGroup = false;
  std::vector<TMG_UserObject*> UsersList;  // the users of a group; not owned
};

class TMG_UserList {
 public:
  TMG_UserObject* AddGroup(int ID, const std::string& Name, const std::string& Note);
  TMG_UserObject* AddUser(int ID, const std::string& Name, const std::string& Note, int GroupID, bool IsAdmin);
  // Users only; an empty list first asks the program-wide loader to fill it.
  int Count();
  TMG_UserObject* GetUser(int ID);
  TMG_UserObject* GetGroup(int ID);
  // Forgets every user and group (another company logged in); the loader fills it again.
  void Clear();
  // Rights and sharing dialogs: the users in order, and the groups (loading first like Count).
  TMG_UserObject* UserAt(int Index);
  std::vector<TMG_UserObject*> Groups();

 private:
  std::recursive_mutex mutex_;
  std::vector<std::unique_ptr<TMG_UserObject>> users_;
  std::vector<std::unique_ptr<TMG_UserObject>> groups_;
  TMG_UserObject* last_search_ = nullptr;
};

// Fills the users' list when it is first found empty (unset by default).
using TGridUsersLoader = std::function<void(TMG_UserList& list)>;
void SetGridUserListLoader(TGridUsersLoader loader);
TMG_UserList& GridUserList();

// Holds its start-up text from first use, as the other program-wide grid defaults do.
struct TMG_Strings {
  std::string Str_AllColumn = "كل العمود";
  std::string Str_FromCurrToDown;
  std::string Str_FromCurrToUp;
  void SetDefualts();
};
TMG_Strings& GridStrings();

// The first `Size` bytes (1 to 4) of a set's bits as an integer, and back.
uint32_t SetToInteger(uint32_t set_bits, int Size);
uint32_t IntegerToSet(uint32_t Value, int Size);

}  // namespace quenda
