// What an English session shows on a screen: the grid's terms read the shipped English texts
// for as long as an EnglishTerms lives, and ArabicTextsShown lists every text of a widget tree
// that a user reads and that still holds an Arabic letter; ArabicCaptions does so for a grid menu.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/lang/shipped_terms.h"
#include "grid/control/global_procs.h"
#include "grid/control/popups.h"

namespace quenda::test {

// The grid's terms read the shipped texts of one language for as long as it lives.
class ShippedLanguage {
 public:
  explicit ShippedLanguage(bool Arabic) : kept_(GridProgramOptions().TranslateByTag) {
    GridProgramOptions().TranslateByTag = [Arabic](int Tag) { return ShippedTermTexts().Text(Tag, Arabic); };
  }
  ~ShippedLanguage() { GridProgramOptions().TranslateByTag = kept_; }
  ShippedLanguage(const ShippedLanguage&) = delete;
  ShippedLanguage& operator=(const ShippedLanguage&) = delete;

 private:
  std::function<std::string(int)> kept_;
};

class EnglishTerms : public ShippedLanguage {
 public:
  EnglishTerms() : ShippedLanguage(false) {}
};

inline bool HasArabicLetter(const QString& Text) {
  return std::any_of(Text.begin(), Text.end(), [](QChar c) { return c.unicode() >= 0x0600 && c.unicode() <= 0x06FF; });
}

// Window titles, tool tips, labels, button and action texts, placeholder texts, choice-list
// items, tab and box titles and table headers, of Root and all its children, hidden ones too
// (a page or a menu shows later). Cell contents are data and stay out.
inline std::vector<std::string> ArabicTextsShown(const QWidget& Root) {
  std::vector<QString> texts;
  QList<QWidget*> widgets = Root.findChildren<QWidget*>();
  widgets.prepend(const_cast<QWidget*>(&Root));
  for (QWidget* w : widgets) {
    texts.push_back(w->windowTitle());
    texts.push_back(w->toolTip());
    if (auto* l = qobject_cast<QLabel*>(w)) texts.push_back(l->text());
    if (auto* b = qobject_cast<QAbstractButton*>(w)) texts.push_back(b->text());
    if (auto* e = qobject_cast<QLineEdit*>(w)) texts.push_back(e->placeholderText());
    if (auto* g = qobject_cast<QGroupBox*>(w)) texts.push_back(g->title());
    if (auto* c = qobject_cast<QComboBox*>(w))
      for (int i = 0; i < c->count(); ++i) texts.push_back(c->itemText(i));
    if (auto* t = qobject_cast<QTabWidget*>(w))
      for (int i = 0; i < t->count(); ++i) texts.push_back(t->tabText(i));
    if (auto* t = qobject_cast<QTableWidget*>(w))
      for (int c = 0; c < t->columnCount(); ++c)
        if (const QTableWidgetItem* h = t->horizontalHeaderItem(c)) texts.push_back(h->text());
  }
  for (const QAction* a : Root.findChildren<QAction*>()) {
    texts.push_back(a->text());
    texts.push_back(a->toolTip());
  }
  std::vector<std::string> arabic;
  for (const QString& t : texts)
    if (HasArabicLetter(t)) arabic.push_back(t.toStdString());
  return arabic;
}

// The captions of a grid menu and of its submenus that hold an Arabic letter.
inline std::vector<std::string> ArabicCaptions(const std::vector<std::unique_ptr<TGridMenuItem>>& Items) {
  std::vector<std::string> arabic;
  for (const auto& item : Items) {
    if (HasArabicLetter(QString::fromStdString(item->Caption))) arabic.push_back(item->Caption);
    for (std::string& c : ArabicCaptions(item->Items)) arabic.push_back(std::move(c));
  }
  return arabic;
}

}  // namespace quenda::test
