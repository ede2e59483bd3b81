// The callbacks through which a session reaches its user. A host (desktop program, agent,
// service) sets them; without one the session runs headless and every call falls back to the
// default documented on Tu_session.
#pragma once

#include <functional>
#include <string>

namespace quenda {

class Tu_session;

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

using TSessionPro = std::function<void(Tu_session& Sender)>;
using TErrorMsg = std::function<void(const std::string& Msg)>;
using TDialogMsg = std::function<bool(const std::string& Msg, bool FoucsOnOk)>;
using TDialogMsgAdv = std::function<int(TMsgDlgType MsgType, int buttoncount, const std::string& text,
                                        bool FoucsOnOk, const std::string& AllowCopyText,
                                        const std::string& Bt_yesCap, const std::string& Bt_NOCap,
                                        const std::string& Bt_cancelCap, std::function<void()> AOnKeyPressPro)>;
using TShowProgress = std::function<void(const std::string& Text, int TotalParts)>;
using TIncProgress = std::function<void(bool CloseOnComplete)>;
using TCloseProgress = std::function<void()>;
using TInputDialoge = std::function<std::string(const std::string& text, const std::string& defval, char PasswordChar)>;

}  // namespace quenda
