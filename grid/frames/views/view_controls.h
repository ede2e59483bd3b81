// Small helpers the view pages share for their choice lists.
#pragma once

#include <QColor>
#include <QComboBox>
#include <QListWidget>
#include <cstdint>
#include <string>
#include <vector>

namespace quenda::view_controls {

// A grid colour (red in the low byte) as Qt takes it.
inline QColor ChartQColor(uint32_t C) { return QColor(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF); }

// Comma text of names and back (the saved layouts keep lists of column names so).
std::string JoinNames(const std::vector<std::string>& Names);
std::vector<std::string> SplitNames(const std::string& Text);

// Items carry the column name as their data.
void AddNamedItem(QComboBox* Box, const std::string& Caption, const std::string& Name);
void AddCheckItem(QListWidget* List, const std::string& Caption, const std::string& Name);
std::string ItemName(const QListWidgetItem* Item);
std::string CurrentName(const QComboBox* Box);
// Selects the first item of that name; an empty name changes nothing, an unknown one clears.
void SelectByName(QComboBox* Box, const std::string& Name);
// Ticks exactly the items whose names are listed.
void CheckByNames(QListWidget* List, const std::string& CommaNames);
std::vector<std::string> CheckedNames(const QListWidget* List);

}  // namespace quenda::view_controls
