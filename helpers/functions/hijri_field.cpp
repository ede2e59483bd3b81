// Date fields of a data set shown in the company's calendar.
#include "core/db/dataset.h"
#include "core/db/field.h"
#include "helpers/dates/date_text.h"
#include "helpers/functions/functions.h"
#include "session/base/option_views.h"
#include "session/base/options.h"
#include "session/base/session.h"

namespace quenda {

void TBc_Functions::SetHijriField(TDataSet& DataSet) const {
  const Tu_session* s = BoundSession();
  if (!s || !s->Options().UseHijriDate) return;
  const DateOptions o = DateOptionsOf(s->Options());
  for (int i = 0; i < DataSet.FieldCount(); ++i) {
    TFieldDef& def = DataSet.FieldDef(i);
    if (def.type == TFieldType::Date)
      def.get_text = [o](const TField& f) { return Date2Str(o, f.AsDateTime()); };
    else if (def.type == TFieldType::DateTime)
      def.get_text = [o](const TField& f) { return DateTime2Str(o, f.AsDateTime()); };
  }
}

}  // namespace quenda
