#include "grid/frames/dialogs/grid_share.h"

#include <QDesktopServices>
#include <algorithm>
#include <cstring>
#include <QString>
#include <QUrl>
#include <boost/json.hpp>

#include "common/platform/process.h"
#include "grid/control/global_procs.h"
#include "grid/control/string_grid.h"
#include "grid/frames/dialogs/dialog_utils.h"

namespace quenda {

namespace detail_grid_share {

// The dark red of the grid palette (red 229, green 57, blue 53).
constexpr TColor kWaitTextColor = 3488229;

std::string PercentEncode(const std::string& Text, const char* Keep) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : Text) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                 c == '.' || c == '~' || (c != 0 && std::strchr(Keep, c) != nullptr);
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

class DesktopShell : public TGridShareShell {
 public:
  void OpenLink(const std::string& Url) override {
    QDesktopServices::openUrl(QUrl(QString::fromStdString(Url), QUrl::StrictMode));
  }
  bool IsProcessRunning(const std::string& Name) override { return quenda::IsProcessRunning(Name); }
};

TGridShareShell* installed_shell = nullptr;

}  // namespace detail_grid_share

const char* GridShareFeedBackTypeName(TGridShareFeedBackType Type) {
  switch (Type) {
    case gsftButton: return "Button";
    case gsftString: return "String";
    case gsftDropdown: return "Dropdown";
  }
  return "";
}

std::string GridShareUriEncode(const std::string& Link) {
  // A link already encoded keeps its escapes.
  return detail_grid_share::PercentEncode(Link, ":/?#[]@!$&'()*+,;=%");
}

std::string GridShareQueryEncode(const std::string& Value) { return detail_grid_share::PercentEncode(Value, ""); }

TGridShareShell& GridShareShell() {
  static detail_grid_share::DesktopShell desktop;
  return detail_grid_share::installed_shell ? *detail_grid_share::installed_shell : desktop;
}

void SetGridShareShell(TGridShareShell* Shell) { detail_grid_share::installed_shell = Shell; }

TGridShareEndpoints& GridShareEndpoints() {
  static TGridShareEndpoints endpoints;
  return endpoints;
}

// ---- feedback controls -----------------------------------------------------------------------

boost::json::object TGridShareFeedBack::AsJson() const {
  boost::json::object o;
  o["GUID"] = GUID;
  o["Name"] = Name;
  o["Caption"] = Description;
  o["Enabled"] = Enabled;
  o["FeedBackType"] = GridShareFeedBackTypeName(FeedBackType);
  boost::json::array list;
  for (const std::string& s : List) list.emplace_back(s);
  o["List"] = std::move(list);
  return o;
}

TGridShareFeedBack& TGridShareFeedBackControls::Add(const std::string& GUID, const std::string& Name,
                                                    const std::string& Caption, const std::string& Description,
                                                    TGridShareFeedBackType Type) {
  auto item = std::make_unique<TGridShareFeedBack>();
  item->GUID = GUID;
  item->Name = Name;
  item->Caption = Caption;
  item->Description = Description;
  item->Enabled = true;
  item->FeedBackType = Type;
  items_.push_back(std::move(item));
  return *items_.back();
}

TGridShareFeedBack& TGridShareFeedBackControls::AddButton(const std::string& GUID, const std::string& Name,
                                                          const std::string& Caption, const std::string& Description) {
  return Add(GUID, Name, Caption, Description, gsftButton);
}

TGridShareFeedBack& TGridShareFeedBackControls::AddString(const std::string& GUID, const std::string& Name,
                                                          const std::string& Caption, const std::string& Description) {
  return Add(GUID, Name, Caption, Description, gsftString);
}

TGridShareFeedBack& TGridShareFeedBackControls::AddList(const std::string& GUID, const std::string& Name,
                                                        const std::string& Caption, const std::string& Description,
                                                        const std::vector<std::string>& Values) {
  TGridShareFeedBack& item = Add(GUID, Name, Caption, Description, gsftDropdown);
  item.List = Values;
  return item;
}

boost::json::array TGridShareFeedBackControls::AsJson() const {
  boost::json::array a;
  for (const auto& item : items_) a.emplace_back(item->AsJson());
  return a;
}

// ---- the share -----------------------------------------------------------------------------------

TGridShare::TGridShare(TMarluxStringGrid* Grid, bool AutoDestroy) : TMarluxGridObject(Grid, AutoDestroy) {
  options_.AllowShare = false;
}

bool TGridShare::IsAllowShare() const {
  if (!options_.AllowShare || (!OnGenerateFile && !OnGenerateTableData)) return false;
  TGridPrivileges* rights = Grid().UsersPrivilagesList;
  return !rights || rights->GetPrivilageStatus("Share");
}

bool TGridShare::IsAllowShareTable() const { return IsAllowShare() && OnGenerateTableData; }

bool TGridShare::IsAllowShareFile() const { return IsAllowShare() && OnGenerateFile; }

bool TGridShare::IsAllowBy(TGridShareBy ShareBy, TGridShareFormat ShareFormat) const {
  if (ShareBy < gsbCustom || ShareBy > gsbLink || !IsAllowShare()) return false;
  bool format_ok = ShareFormat == gsfTable ? IsAllowShareTable() : ShareFormat == gsfPDF && IsAllowShareFile();
  return format_ok && options_.AllowShareBy.Contains(ShareBy);
}

void TGridShare::PrepareSharing() {
  curr_feedback_.Clear();
  curr_contact_ = {};
  curr_file_.clear();
  curr_table_json_.clear();
  curr_link_.clear();
  if (OnGetContact) OnGetContact(Grid(), Grid().ParentForm, curr_contact_);
  if (OnGetFeedBackControls) OnGetFeedBackControls(Grid(), Grid().ParentForm, curr_feedback_);
}

std::string TGridShare::DoShareLink(TGridShareBy ShareBy, TGridShareFormat ShareFormat, int ExpirationDays,
                                    const std::string& Password, const std::string& CustomFile) {
  TMarluxStringGrid& grid = Grid();
  if (!grid.Overlay().Text().empty()) return {};
  grid.ShowOverlayText(TMGGlobalProcs::TranslateLang(9369, "") + ", " + TMGGlobalProcs::TranslateLang(5611, ""),
                       detail_grid_share::kWaitTextColor, 12);
  std::string link;
  try {
    if (!RunSteps(ShareBy, ShareFormat, ExpirationDays, Password, CustomFile, link)) link.clear();
  } catch (...) {
    grid.ClearOverlayText();
    throw;
  }
  grid.ClearOverlayText();
  return link;
}

bool TGridShare::RunSteps(TGridShareBy ShareBy, TGridShareFormat ShareFormat, int ExpirationDays,
                          const std::string& Password, const std::string& CustomFile, std::string& Link) {
  TMarluxStringGrid& grid = Grid();
  curr_by_ = ShareBy;
  curr_format_ = ShareFormat;
  curr_show_notification_ = ShareBy == gsbLink;
  if (ShareFormat == gsfTable) {
    curr_table_json_.clear();
    boost::json::object data;
    bool ok = false;
    if (OnGenerateTableData) OnGenerateTableData(grid, grid.ParentForm, data, ok);
    if (!ok) return false;
    curr_table_json_ = boost::json::serialize(data);
  } else if (!CustomFile.empty()) {
    curr_file_ = CustomFile;
  } else if (ShareFormat == gsfPDF) {
    curr_file_.clear();
    std::string path = TempDir + "TempFile" + "." + "pdf";
    bool ok = false;
    if (OnGenerateFile) OnGenerateFile(grid, grid.ParentForm, path, ok);
    if (!ok) return false;
    curr_file_ = path;
  }
  curr_link_.clear();
  if (!OnGetLink) return false;
  bool ok = false;
  std::string raw;
  OnGetLink(grid, grid.ParentForm, ShareBy, ShareFormat, curr_file_, curr_table_json_, curr_show_notification_,
            ExpirationDays, Password, curr_feedback_, ok, raw);
  if (!ok) return false;
  Link = GridShareUriEncode(raw);
  curr_link_ = Link;
  std::string open = LinkForWay(ShareBy, Link);
  if (!open.empty()) GridShareShell().OpenLink(open);
  return true;
}

std::string TGridShare::LinkForWay(TGridShareBy ShareBy, const std::string& Link) {
  std::string& mobile = curr_contact_.Mobile;
  std::erase(mobile, ' ');
  // Every part of a query is encoded, so a note or number cannot add keys of its own.
  const std::string link = GridShareQueryEncode(Link), phone = GridShareQueryEncode(mobile),
                    note = GridShareQueryEncode(curr_contact_.Note);
  const TGridShareEndpoints& ends = GridShareEndpoints();
  std::string url;
  switch (ShareBy) {
    case gsbWhatsapp: {
      bool app = GridShareShell().IsProcessRunning(ends.WhatsAppProcess);
      url = app ? ends.WhatsAppScheme + "://send?" : ends.WhatsAppWeb + "/send/?";
      if (!mobile.empty()) url += "phone=" + phone + "&";
      url += "text=" + link + GridShareQueryEncode("  ") + note;
      break;
    }
    case gsbTelegram:
      url = ends.TelegramWeb + "/share/url?url=" + link + "&text=" + note;
      break;
    case gsbEMail:
      url = "mailto:" + detail_grid_share::PercentEncode(curr_contact_.EMail, "@+") + "?&subject=" + note +
            "&body=" + link;
      break;
    case gsbLink:
    case gsbCustom:
      return {};
  }
  return DialogTrim(url);
}

boost::json::object TGridShare::ToJson() const {
  static const char* ways[] = {"gsbCustom", "gsbWhatsapp", "gsbTelegram", "gsbEMail", "gsbLink"};
  static const char* formats[] = {"gsfTable", "gsfPDF"};
  boost::json::array by, format;
  for (int w = gsbCustom; w <= gsbLink; ++w)
    if (options_.AllowShareBy.Contains(static_cast<TGridShareBy>(w))) by.emplace_back(ways[w]);
  for (int f = gsfTable; f <= gsfPDF; ++f)
    if (options_.AllowShareFormat.Contains(static_cast<TGridShareFormat>(f))) format.emplace_back(formats[f]);
  return {{"TempDir", TempDir}, {"AllowShare", options_.AllowShare}, {"AllowShareBy", std::move(by)},
          {"AllowShareFormat", std::move(format)}};
}

TGridShare& GridShareOf(TMarluxStringGrid& Grid) {
  for (TMarluxGridObject* o : Grid.ReleatedObjects())
    if (auto* share = dynamic_cast<TGridShare*>(o)) return *share;
  return *new TGridShare(&Grid, true);
}

}  // namespace quenda
