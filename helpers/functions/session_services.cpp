// What the general helper offers hosts beyond SQL: exception reports, the folders of
// attachments and item pictures, the point-of-sale cash account and the program version.
#include <stdexcept>
#include <string_view>

#include "helpers/functions/exception_log.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/session_binding.h"
#include "session/base/ini_option.h"
#include "session/base/options.h"
#include "session/base/session.h"

namespace quenda {
namespace {

// Three conditions must hold together: a switch is on, the type is 0 or 1, and the host number is
// 0, 2 or 3. Test mode replaces only the ShowExceptions switch, so type 2 stays unshown even
// there.
bool Shown(const Tu_session& s, int type) {
  const int host = s.HostProgramId();
  return (s.ShowExceptions || s.TestMode) && (type == 0 || type == 1) && (host == 0 || host == 2 || host == 3);
}

// A stored file name stays inside its folder: no root, no drive, no step up.
const std::string& CheckFileInFolder(const std::string& name) {
  auto refuse = [&] { throw std::invalid_argument("file name leaves its folder: " + name); };
  if (!name.empty() && (name.front() == '/' || name.front() == '\\')) refuse();
  // A drive prefix is refused even without a slash, since "C:x" already leaves the folder.
  if (name.size() >= 2 && name[1] == ':') refuse();
  std::string_view rest = name;
  while (true) {
    const size_t cut = rest.find_first_of("/\\");
    // Whole parts between slashes are compared, so "a/../b" is refused at its second part while
    // "a..b" passes. The test comes before the break so that the last part is checked too.
    if (rest.substr(0, cut) == "..") refuse();
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 1);
  }
  return name;
}

std::string InFolder(std::string folder, const std::string& FileName) {
  while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder + "/" + CheckFileInFolder(FileName);
}

}  // namespace

std::string TDc_Functions::DisplayVersion() const {
  return session_ ? session_->Options().Quendaversion : std::string();
}

void TBc_Functions::AddException(const std::string& text, int ExceptionType, bool Critical) const {
  Tu_session* s = BoundSession();
  // Logged first: a headless session's ErrorMsg raises.
  const bool asked = s && s->ini_option().AddExceptionToLog();
  // Without a session the option counts as off, but critical reports and those of
  // kLoggedExceptionType are still logged, with host 0.
  if (Critical || ExceptionType == kLoggedExceptionType || asked)
    WriteExceptionLog({text, ExceptionType, Critical, s ? s->HostProgramId() : 0});
  if (s && Shown(*s, ExceptionType)) s->ErrorMsg("Exception:\n" + text);
}

std::string TBc_Functions::GetAttachamentFolder(const std::string& FileName) const {
  return InFolder(BoundSession() ? BoundSession()->Options().AttachmentsFolder : "", FileName);
}

std::string TBc_Functions::GetPicturesFolder(const std::string& FileName) const {
  return InFolder(BoundSession() ? BoundSession()->Options().MPIcPath : "", FileName);
}

int TBc_Functions::GetspecialCashID(int DefaultAcc) const {
  const Tu_session* s = BoundSession();
  if (!s) return DefaultAcc;
  const TBC_Options& o = s->Options();
  // Both conditions are needed: with the option at "1" but Cur_PosCash 0, the answer is still
  // DefaultAcc.
  return o.Cur_Use_PosProperty == "1" && o.Cur_PosCash != 0 ? o.Cur_PosCash : DefaultAcc;
}

void TBc_Functions::RefreshHotBackup(int MsgKind) const {
  const Tu_session* s = BoundSession();
  // The registered function is tested first because calling an empty std::function throws
  // std::bad_function_call.
  if (s && RegisteredInstancesRefresh()) RegisteredInstancesRefresh()(*s, MsgKind);
}

}  // namespace quenda
