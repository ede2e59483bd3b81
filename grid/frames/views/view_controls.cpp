/*
 * Moves choices between Qt lists and plain column names, so that pages can save and restore them
 * as text. An item shows a caption but is identified by the name in its user data, which the
 * reading and selecting functions go by.
 */
#include "grid/frames/views/view_controls.h"

#include <algorithm>
#include <sstream>

namespace quenda::view_controls {

std::string JoinNames(const std::vector<std::string>& Names) {
  std::string out;
  for (const std::string& n : Names) out += (out.empty() ? "" : ",") + n;
  return out;
}

// Empty parts are dropped, so "a,,b" gives a and b, and an empty text gives no names. A name that
// itself contains a comma would come back as two.
std::vector<std::string> SplitNames(const std::string& Text) {
  std::vector<std::string> out;
  std::stringstream in(Text);
  std::string part;
  while (std::getline(in, part, ','))
    if (!part.empty()) out.push_back(part);
  return out;
}

void AddNamedItem(QComboBox* Box, const std::string& Caption, const std::string& Name) {
  Box->addItem(QString::fromStdString(Caption), QString::fromStdString(Name));
}

void AddCheckItem(QListWidget* List, const std::string& Caption, const std::string& Name) {
  // Passing the list as parent appends the item and makes the list its owner.
  auto* item = new QListWidgetItem(QString::fromStdString(Caption), List);
  item->setData(Qt::UserRole, QString::fromStdString(Name));
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  // Qt draws a check box once a check state is set; the flag alone does not show one.
  item->setCheckState(Qt::Unchecked);
}

std::string ItemName(const QListWidgetItem* Item) {
  return Item ? Item->data(Qt::UserRole).toString().toStdString() : std::string();
}

std::string CurrentName(const QComboBox* Box) {
  return Box->currentIndex() < 0 ? std::string() : Box->currentData().toString().toStdString();
}

void SelectByName(QComboBox* Box, const std::string& Name) {
  if (Name.empty()) return;
  Box->setCurrentIndex(Box->findData(QString::fromStdString(Name)));
}

void CheckByNames(QListWidget* List, const std::string& CommaNames) {
  const std::vector<std::string> names = SplitNames(CommaNames);
  for (int i = 0; i < List->count(); ++i) {
    QListWidgetItem* item = List->item(i);
    const bool on = std::find(names.begin(), names.end(), ItemName(item)) != names.end();
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }
}

std::vector<std::string> CheckedNames(const QListWidget* List) {
  std::vector<std::string> out;
  for (int i = 0; i < List->count(); ++i)
    if (List->item(i)->checkState() == Qt::Checked) out.push_back(ItemName(List->item(i)));
  return out;
}

}  // namespace quenda::view_controls
