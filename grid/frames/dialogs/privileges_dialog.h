// The grid rights dialog: two check-box tables (the grid's operations and its columns) with a
// parent, allow and deny box per row, for all users, a group or a user chosen from the header
// button; and the user and group picker it opens. Both are thin layers over the logic in
// grid/save/privileges.h.
#pragma once

#include <QColor>
#include <QDialog>
#include <functional>
#include <memory>
#include <string>

class QEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QToolButton;

namespace quenda {

class TMarluxStringGrid;
class TMGPrivilegesDialog;
class TMGSelectUsers;
struct TMGUserRow;

// The background a users list gives a row of the picker or the sharing dialog: groups and the
// all-users row are coloured; an invalid colour leaves the list's own.
QColor UserRowColor(const TMGUserRow& Row);

class TfrmSelectUsers : public QDialog {
 public:
  explicit TfrmSelectUsers(bool ShowAllUsersRow, QWidget* Parent = nullptr);
  ~TfrmSelectUsers() override;
  // Runs the picker modally; tests replace it.
  static std::function<int(TfrmSelectUsers&)>& Runner();
  // Shows the rows whose name holds the filter text.
  void ApplyFilter();
  // OK: takes the selected row when it names something and closes with Accepted.
  void Choose();
  bool Chosen() const { return chosen_; }
  int ChosenID() const { return id_; }
  bool ChosenIsGroup() const { return is_group_; }
  const std::string& ChosenName() const { return name_; }

  QLineEdit* edtFilter = nullptr;
  QListWidget* lstUsers = nullptr;
  QPushButton *btnOk = nullptr, *btnCancel = nullptr;

 protected:
  // In the search edit the arrow keys move through the list and Enter presses OK, so that the
  // user can pick without leaving the edit.
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  int SelectedRow() const;
  void UpdateOk();
  std::unique_ptr<TMGSelectUsers> logic_;
  bool chosen_ = false, is_group_ = false;
  int id_ = 0;
  std::string name_;
};

class TfrmDialogsPrivileges : public QDialog {
 public:
  // Shows the grid's rights dialog modally and answers its modal result; for anybody but an
  // administrator it shows nothing and answers Rejected.
  static int SetUserPrivileges(TMarluxStringGrid& Grid);
  // Runs the dialog modally; tests replace it.
  static std::function<int(TfrmDialogsPrivileges&)>& Runner();

  explicit TfrmDialogsPrivileges(TMarluxStringGrid& Grid, QWidget* Parent = nullptr);
  ~TfrmDialogsPrivileges() override;
  TMGPrivilegesDialog& Logic() { return *logic_; }
  // The header button's menu, built anew from the logic (owned by the dialog).
  QMenu* UserMenu();
  // The picker entry of the menu: the chosen user or group becomes the scope.
  void AddUser();
  // Reloads both tables and the header from the logic.
  void Refresh();
  // Shows the column rows whose title holds the search text.
  void FilterColumns();
  // Closing, whichever way, saves the scope shown.
  void done(int Result) override;

  QToolButton* btnUser = nullptr;
  QPushButton *btnDelete = nullptr, *btnClose = nullptr;
  QTableWidget *grdPrivilages = nullptr, *grdColumns = nullptr;
  QLineEdit* edtSearch = nullptr;

 private:
  void BoxChanged(QTableWidget* Table, QTableWidgetItem* Item);
  std::unique_ptr<TMGPrivilegesDialog> logic_;
  QMenu* menu_ = nullptr;
  bool filling_ = false, closed_ = false;
};

}  // namespace quenda
