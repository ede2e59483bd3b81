/*
 * Converts UTF-8 text to Qt strings for locale-aware case folding, and wraps the shared trimming
 * and term lookup in short calls.
 */
#include "grid/frames/columns/columns_text.h"

#include <QLocale>
#include <QString>

#include "common/text_util.h"
#include "grid/control/global_procs.h"

namespace quenda {

std::string LocaleUpper(std::string_view Text) {
  return QLocale().toUpper(QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()))).toStdString();
}

// Both sides are folded first, so "Quantity" holds "TIT".
bool ContainsIgnoringCase(std::string_view Text, std::string_view Part) {
  return LocaleUpper(Text).find(LocaleUpper(Part)) != std::string::npos;
}

std::string Term(int Id) { return TMGGlobalProcs::TranslateLang(Id, ""); }

std::string Trimmed(std::string_view Text) { return std::string(TrimView(Text)); }

}  // namespace quenda
