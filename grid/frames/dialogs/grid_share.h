// TGridShare: sends a grid's data to somebody as a link. The grid builds neither the content nor
// the link: the application supplies them through callbacks (table data, file, link, the
// recipient's contact, extra input controls for the receiver's page). A share checks the rights,
// runs the callbacks in order with a waiting text over the grid, and opens the messenger or mail
// program on a prepared link. One share object hangs on each grid (GridShareOf).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "grid/control/grid_object.h"
#include "grid/control/grid_types.h"

namespace boost::json {
class object;
class array;
}  // namespace boost::json

namespace quenda {

class TMarluxStringGrid;
struct TGridForm;

enum TGridShareBy { gsbCustom, gsbWhatsapp, gsbTelegram, gsbEMail, gsbLink };
using TGridShareBySet = TGridSet<TGridShareBy>;
enum TGridShareFormat { gsfTable, gsfPDF };
using TGridShareFormatSet = TGridSet<TGridShareFormat>;
enum TGridShareFeedBackType { gsftButton, gsftString, gsftDropdown };

struct TGridShareOptions {
  bool AllowShare = true;
  TGridShareBySet AllowShareBy{gsbCustom, gsbWhatsapp, gsbTelegram, gsbEMail, gsbLink};
  TGridShareFormatSet AllowShareFormat{gsfTable, gsfPDF};
};

struct TGridShareContact {
  std::string Name, EMail, Mobile, Note;
};

// One input control the receiver of a shared link is offered.
class TGridShareFeedBack {
 public:
  std::string GUID, Name, Caption, Description;
  bool Enabled = false;
  std::vector<std::string> List;  // the choices of a drop-down
  TGridShareFeedBackType FeedBackType = gsftButton;
  // {"GUID", "Name", "Caption" (the description), "Enabled", "FeedBackType", "List"}.
  boost::json::object AsJson() const;
};

// The controls of one share; it owns them, so emptying it frees them.
class TGridShareFeedBackControls {
 public:
  TGridShareFeedBack& AddButton(const std::string& GUID, const std::string& Name, const std::string& Caption,
                                const std::string& Description);
  TGridShareFeedBack& AddString(const std::string& GUID, const std::string& Name, const std::string& Caption,
                                const std::string& Description);
  TGridShareFeedBack& AddList(const std::string& GUID, const std::string& Name, const std::string& Caption,
                              const std::string& Description, const std::vector<std::string>& Values);
  int Count() const { return static_cast<int>(items_.size()); }
  TGridShareFeedBack& Items(int Index) const { return *items_.at(static_cast<size_t>(Index)); }
  void Clear() { items_.clear(); }
  boost::json::array AsJson() const;

 private:
  TGridShareFeedBack& Add(const std::string& GUID, const std::string& Name, const std::string& Caption,
                          const std::string& Description, TGridShareFeedBackType Type);
  std::vector<std::unique_ptr<TGridShareFeedBack>> items_;
};

// The name of a feedback type in JSON ("Button", "String", "Dropdown").
const char* GridShareFeedBackTypeName(TGridShareFeedBackType Type);

// Percent-encodes what a URL may not carry, keeping the URL's own delimiters.
std::string GridShareUriEncode(const std::string& Link);
// Percent-encodes a query value (delimiters included).
std::string GridShareQueryEncode(const std::string& Value);

// Where links are opened: the program or page the shell gives them to, and whether a
// messenger's own program runs (so its link scheme can be used).
class TGridShareShell {
 public:
  virtual ~TGridShareShell() = default;
  virtual void OpenLink(const std::string& Url) = 0;
  virtual bool IsProcessRunning(const std::string& Name) = 0;
};
// The program-wide shell (the desktop's link opener by default); tests install their own.
TGridShareShell& GridShareShell();
void SetGridShareShell(TGridShareShell* Shell);

// Host names and schemes of the messengers.
struct TGridShareEndpoints {
  std::string WhatsAppProcess = "WhatsApp.exe";
  std::string WhatsAppScheme = "whatsapp";
  std::string WhatsAppWeb = "https://api.whatsapp.com";
  std::string TelegramWeb = "https://t.me";
};
TGridShareEndpoints& GridShareEndpoints();

class TGridShare : public TMarluxGridObject {
 public:
  using TGenerateTableData =
      std::function<void(TMarluxStringGrid& SenderGrid, TGridForm* SenderForm, boost::json::object& DataJSON, bool& Result)>;
  using TGenerateFile = std::function<void(TMarluxStringGrid& SenderGrid, TGridForm* SenderForm,
                                           const std::string& RequestedFilePath, bool& Result)>;
  using TGetLink = std::function<void(
      TMarluxStringGrid& SenderGrid, TGridForm* SenderForm, TGridShareBy ShareBy, TGridShareFormat ShareFormat,
      const std::string& ShareFile, const std::string& ShareTableJSON, bool ShowNotification, int ExpirationDays,
      const std::string& Password, TGridShareFeedBackControls& FeedBackControls, bool& Result, std::string& ResultLink)>;
  using TGetContact = std::function<void(TMarluxStringGrid& SenderGrid, TGridForm* SenderForm, TGridShareContact& Contact)>;
  using TGetFeedBackControls =
      std::function<void(TMarluxStringGrid& SenderGrid, TGridForm* SenderForm, TGridShareFeedBackControls& Controls)>;

  // Sharing starts switched off; the application switches it on.
  explicit TGridShare(TMarluxStringGrid* Grid, bool AutoDestroy = true);

  const TGridShareOptions& Options() const { return options_; }
  TGridShareOptions& MutableOptions() { return options_; }
  bool AllowShare() const { return options_.AllowShare; }
  void SetAllowShare(bool Value) { options_.AllowShare = Value; }
  // Folder of generated files; it must end with a path separator.
  std::string TempDir;

  TGetFeedBackControls OnGetFeedBackControls;
  TGetContact OnGetContact;
  TGenerateTableData OnGenerateTableData;
  TGenerateFile OnGenerateFile;
  TGetLink OnGetLink;

  bool IsAllowShare() const;
  bool IsAllowShareTable() const;
  bool IsAllowShareFile() const;
  bool IsAllowBy(TGridShareBy ShareBy, TGridShareFormat ShareFormat) const;
  // Empties what the last share kept, then asks the application for the contact and controls.
  void PrepareSharing();
  // Runs one share; the link, or "" when a step failed or another share runs.
  std::string DoShareLink(TGridShareBy ShareBy, TGridShareFormat ShareFormat, int ExpirationDays,
                          const std::string& Password, const std::string& CustomFile);
  // The address opened for a way (empty for the link and custom ways); cleans the contact's
  // mobile number.
  std::string LinkForWay(TGridShareBy ShareBy, const std::string& Link);

  // The share's settings as JSON: "TempDir", "AllowShare", "AllowShareBy" and "AllowShareFormat"
  // (the names of the allowed ways and formats).
  boost::json::object ToJson() const;

  TGridShareContact& CurrContact() { return curr_contact_; }
  TGridShareFeedBackControls& CurrFeedbackCtrls() { return curr_feedback_; }
  const std::string& CurrSharedFile() const { return curr_file_; }
  const std::string& CurrTableJson() const { return curr_table_json_; }
  const std::string& CurrSharedLink() const { return curr_link_; }
  bool CurrShowNotification() const { return curr_show_notification_; }
  TGridShareBy CurrShareBy() const { return curr_by_; }
  TGridShareFormat CurrShareFormat() const { return curr_format_; }

 private:
  bool RunSteps(TGridShareBy ShareBy, TGridShareFormat ShareFormat, int ExpirationDays, const std::string& Password,
                const std::string& CustomFile, std::string& Link);
  TGridShareOptions options_;
  TGridShareFeedBackControls curr_feedback_;
  TGridShareContact curr_contact_;
  TGridShareBy curr_by_ = gsbCustom;
  TGridShareFormat curr_format_ = gsfTable;
  std::string curr_file_, curr_table_json_, curr_link_;
  bool curr_show_notification_ = false;
};

// The grid's share object, made on first use and freed with the grid.
TGridShare& GridShareOf(TMarluxStringGrid& Grid);

}  // namespace quenda
