/*
 * Looks the term up through the grid's global translation call and turns its UTF-8 result into a
 * QString.
 */
#include "grid/control/forms/term_text.h"

#include "grid/control/global_procs.h"

namespace quenda {

QString GridTerm(int Id, const char* Arabic) {
  return QString::fromStdString(TMGGlobalProcs::TranslateLang(Id, Arabic));
}

}  // namespace quenda
