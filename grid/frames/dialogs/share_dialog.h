// The advanced sharing dialog: the user edits the recipient's contact and the note, sets a
// password and the link's validity in days, then picks the way (WhatsApp, Telegram, e-mail or a
// plain link). The grid's share object does the share.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "grid/frames/dialogs/grid_share.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

namespace quenda {

class TfrmMgSharing : public QDialog {
 public:
  using TGetFile = std::function<std::string()>;
  // Opens the dialog modally for the grid's prepared share (ACustomGetFile may be empty).
  static void DoCustomShare(TMarluxStringGrid* AGrid, TGridShareFormat AShareFormat, TGetFile ACustomGetFile);
  // Runs the dialog modally; tests replace it.
  static std::function<void(TfrmMgSharing&)>& Runner();
  // The dialog being shown, none otherwise.
  static TfrmMgSharing* Current();

  TfrmMgSharing(TMarluxStringGrid& Grid, TGridShareFormat Format, TGetFile GetFile, QWidget* Parent = nullptr);
  ~TfrmMgSharing() override;
  // A way button: the edits go into the share's contact, the share runs, the dialog closes.
  void ShareBy(TGridShareBy Way);

  QWidget* pnlMain = nullptr;
  QLabel *lblTitle = nullptr, *lblShareTo = nullptr, *lblMobile = nullptr, *lblEMail = nullptr, *lblNote = nullptr,
         *lblPassword = nullptr, *lblExpairy = nullptr, *lblDay = nullptr;
  QLineEdit *edtContact = nullptr, *edtMobile = nullptr, *edtEmail = nullptr, *edtNote = nullptr,
            *edtPassword = nullptr;
  QSpinBox* edtExpirDays = nullptr;
  QPushButton *btnByWhatsup = nullptr, *btnByTelegram = nullptr, *btnByEMail = nullptr, *btnLink = nullptr,
              *btnClose = nullptr;

 private:
  TGridShare& share_;
  TGridShareFormat format_;
  TGetFile get_file_;
};

}  // namespace quenda
