// The forms of layout templates and work modes: the new/edit template dialog, the one-line
// input dialog and the work-mode sharing dialog. Each is a thin layer over the logic in
// grid/save/templates.h and grid/save/work_modes.h; RegisterTemplateDialogs makes them the
// dialogs the template button and the work-modes menu open.
#pragma once

#include <QDialog>
#include <QIcon>
#include <functional>
#include <memory>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QToolButton;
class QWidget;

namespace quenda {

class TMGNewEditTemplateDialog;
class TMGShareWorkModeDialog;
struct TTemplateDialogArgs;

// The picture of a template's colour id (its image index); an edited template's colour carries
// a white centre, as the edited images do.
QIcon TemplateColorIcon(int ColorID, bool Edited = false);
// The picture of an image index of the templates menu: a colour, or for a template marked as the
// default (colour + 20) that colour ringed.
QIcon TemplateMenuIcon(int ImageIndex);

class TfrmDialogsNewEditTemplate : public QDialog {
 public:
  // Shows the form over Args; true when confirmed, Args then holding the result.
  static bool NewEditTemplate(TTemplateDialogArgs& Args);
  // Runs the form modally; tests replace it.
  static std::function<int(TfrmDialogsNewEditTemplate&)>& Runner();

  explicit TfrmDialogsNewEditTemplate(const TTemplateDialogArgs& Args, QWidget* Parent = nullptr);
  ~TfrmDialogsNewEditTemplate() override;
  // The values of the form (the access lists from the users grid and the page shown).
  TTemplateDialogArgs Result() const;
  // The users page (chosen users) or the all-users page.
  void ShowUsersPage(bool Users);
  // Shows the user rows whose name holds the search text.
  void FilterUsers();
  int ColorID() const { return color_; }
  void SetColorID(int Value);

  QLabel* lblHeader = nullptr;
  QLineEdit *edtName = nullptr, *edtNote = nullptr, *edtUsersSearch = nullptr;
  QCheckBox* chkDefualt = nullptr;
  QToolButton* btnTemplate = nullptr;
  QMenu* mnuTemplates = nullptr;
  QStackedWidget* Pages = nullptr;
  QWidget *tabUsers = nullptr, *tabCustomizeUsers = nullptr;
  QTableWidget* grdUsers = nullptr;
  QPushButton *RzBitBtn1 = nullptr, *btnCustomizeUsers = nullptr, *btnOk = nullptr, *btnCancel = nullptr;

 private:
  std::unique_ptr<TMGNewEditTemplateDialog> logic_;
  int color_ = 0;
};

class TfrmGridInputStr : public QDialog {
 public:
  // Asks for one line; true on confirm with ResText the text, false (ResText empty) on cancel.
  static bool GridInputStr(const std::string& Title, const std::string& TextHint, std::string& ResText);
  static std::function<int(TfrmGridInputStr&)>& Runner();

  TfrmGridInputStr(const std::string& Title, const std::string& TextHint, const std::string& Text,
                   QWidget* Parent = nullptr);
  QLabel* pnlHeader = nullptr;
  QLineEdit* edtText = nullptr;
  QPushButton *btnSave = nullptr, *btnCancel = nullptr;

 protected:
  void showEvent(QShowEvent* Event) override;
};

class TfrmDialogsNewEditWorkModes : public QDialog {
 public:
  // Shows the sharing form over the logic; true when "مشاركة" was pressed (the caller shares).
  static bool NewEditTemplate(TMGShareWorkModeDialog& Logic);
  static std::function<int(TfrmDialogsNewEditWorkModes&)>& Runner();

  explicit TfrmDialogsNewEditWorkModes(TMGShareWorkModeDialog& Logic, QWidget* Parent = nullptr);
  // "إضافة": the user, group or all users chosen in the picker joins the list.
  void AddUser();
  // "حذف": the selected row leaves the list.
  void DeleteUser();
  // "مشاركة": hands the name and the publication to the logic and closes.
  void Save();

  QLabel* lblHeader = nullptr;
  QLineEdit* cboTemplate = nullptr;
  QTableWidget* grdUsers = nullptr;
  QPushButton *btnAddUser = nullptr, *btnDeleteUser = nullptr;
  QWidget* pnlAdvanceOptions = nullptr;
  QCheckBox *chkPublishTemplate = nullptr, *chkPermitUsersWokModes = nullptr;
  QPushButton *btnSave = nullptr, *btnCancel = nullptr, *btnCancelSharing = nullptr;

 private:
  void FillUsers();
  TMGShareWorkModeDialog& logic_;
};

// Makes these forms the template and work-mode dialogs of every grid.
void RegisterTemplateDialogs();

}  // namespace quenda
