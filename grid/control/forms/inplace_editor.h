// The grid's in-place editor and its drop-downs. The editor is a line edit over the current
// cell with a button at its edge by the cell's edit style: a pick list, a check list for
// several choices (the text is the checked items joined by ","), a custom drop-down form of
// the column's editor class, or an ellipsis that asks the host for its advanced input.
#pragma once

#include <QListWidget>
#include <QLineEdit>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "grid/control/grid_keys.h"

namespace quenda {

class TMarluxStringGrid;
class TMarluxGridCell;
class TMarluxGridCol;
class TMarluxInplaceEditor;

// The drop-down list of texts, with incremental search by typed letters.
class TPopupListbox : public QListWidget {
 public:
  explicit TPopupListbox(TMarluxInplaceEditor* Editor);
  const std::string& SearchText() const { return search_text_; }
  // The clock of the search (milliseconds); tests replace it.
  std::function<qint64()> Now;

 protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

 private:
  TMarluxInplaceEditor* editor_;
  std::string search_text_;
  qint64 search_tick_ = 0;
};

// The captions of the check list's menu (program-wide; a host may translate them at start-up).
struct TCheckListMenuCaptions {
  std::string SelectAll = "&Select all", DeselectAll = "&Deselect all", InvertAll = "&Invert all";
};
TCheckListMenuCaptions& CheckListMenuCaptions();

// The drop-down check list of a multi-selection cell; its menu checks, unchecks or inverts
// every item.
class TPopupCheckListbox : public QListWidget {
 public:
  explicit TPopupCheckListbox(TMarluxInplaceEditor* Editor);
  // The checked items in list order, joined by ",".
  std::string CheckedText() const;

 protected:
  void mouseReleaseEvent(QMouseEvent* Event) override {}
};

// The base of drop-down forms a column names as its editor class.
class TMarluxGridCustomEditor : public QWidget {
 public:
  explicit TMarluxGridCustomEditor(QWidget* Parent = nullptr);
  TMarluxInplaceEditor* OwnerEditor = nullptr;
  virtual void EditorKeyDown(int& Key, Qt::KeyboardModifiers Shift, bool IsChar) {}
  virtual void EditorChange(QChar Key, bool ListVisible) {}
  virtual void DoUpdateContents() {}
  // The editor reloads its cell.
  virtual void Changed();
};

// A custom editor bound to a grid cell.
class TMarluxGridEditor : public TMarluxGridCustomEditor {
 public:
  using TMarluxGridCustomEditor::TMarluxGridCustomEditor;
  TMarluxStringGrid* Grid() const { return grid_; }
  TMarluxGridCol* Col() const { return col_; }
  TMarluxGridCell* Cell() const { return cell_; }
  void SetCell(TMarluxGridCell* Value);
  void DoUpdateContents() override;
  // Drop-down editors call Changing, write the cell, then Changed: one user update of the grid
  // (none for a time column).
  void Changing();
  void Changed() override;
  virtual void CloseUp();

 private:
  TMarluxStringGrid* grid_ = nullptr;
  TMarluxGridCol* col_ = nullptr;
  TMarluxGridCell* cell_ = nullptr;
  bool update_open_ = false;
};

// Custom editor classes by the name a column keeps in CustomEditorClass.
using TGridCustomEditorFactory = std::function<TMarluxGridCustomEditor*()>;
std::map<std::string, TGridCustomEditorFactory>& GridCustomEditorClasses();

class TMarluxInplaceEditor : public QLineEdit {
 public:
  TMarluxInplaceEditor(TMarluxStringGrid& Grid, QWidget* Parent);
  ~TMarluxInplaceEditor() override;

  TMarluxStringGrid& Grid() const { return grid_; }
  int ButtonWidth;
  int DropDownRows = 8;
  TMarluxEditStyle EditStyle() const { return edit_style_; }
  bool ListVisible() const { return list_visible_; }
  // The button is held down (a press on it that has not ended).
  bool Pressed() const { return pressed_; }
  bool PickListLoaded = false;
  QWidget* ActiveControl() const { return active_; }
  TPopupListbox* PickList();
  TPopupCheckListbox* CheckList();
  TMarluxGridCustomEditor* CustomEditor() const { return custom_; }
  std::string OrginalText;
  std::function<void(int ACol, int ARow, std::vector<std::string>& Items)> OnGetPickListitems;
  std::function<void()> OnEditButtonClick;

  // Moved to the current cell: decides the style and loads the text.
  void UpdateContents();
  void RestoreContents();
  void DropDown();
  void CloseUp(bool Accept);
  void DoGetPickListItems();
  // Enter / Escape close a visible list, Alt+Up / Alt+Down open or close it; true: consumed.
  virtual bool DoDropDownKeys(int Key, Qt::KeyboardModifiers Shift);
  virtual void DoEditButtonClick();
  QRect ButtonRect() const;
  // The check list's items changed: the text becomes the checked items.
  void CheckListChanged();
  // A text chosen in a drop-down: shown, marked modified and handed to the grid.
  void SetChosenText(const std::string& Text);

 protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;
  // Keys the editor does not use go back to the grid.
  virtual void ForwardToGrid(QKeyEvent* Event);

 private:
  void UpdateMargins();

  TMarluxStringGrid& grid_;
  TMarluxEditStyle edit_style_ = esSimple;
  bool list_visible_ = false;
  bool pressed_ = false;
  bool hot_ = false;  // the mouse is over the button
  QWidget* active_ = nullptr;
  std::unique_ptr<TPopupListbox> pick_list_;
  std::unique_ptr<TPopupCheckListbox> check_list_;
  std::map<std::string, std::unique_ptr<TMarluxGridCustomEditor>> custom_editors_;
  TMarluxGridCustomEditor* custom_ = nullptr;
};

// The grid's editor: the pick items come from the cell's or column's pick list, the ellipsis
// opens the grid's advanced input, Left and Right leave the editor while keys move forward,
// and in a right-to-left grid a Latin text reads left to right.
class TMarluxInplaceEditList : public TMarluxInplaceEditor {
 public:
  TMarluxInplaceEditList(TMarluxStringGrid& Grid, QWidget* Parent);
  void DoEditButtonClick() override;
  // The host widget handles keys handed back to the grid.
  std::function<void(QKeyEvent*)> OnGridKey;

 protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void ForwardToGrid(QKeyEvent* Event) override;

 private:
  void TextChanged();
  bool changing_ = false;
};

// Latin text: a letter A-Z or a-z and nothing outside space, ! " # $ % & ' ( ) * + - 0-9, A-Z,
// "_" and a-z.
bool IsLatinText(const std::string& Text);

}  // namespace quenda
