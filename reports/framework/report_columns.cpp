/*
 * Turns table entries of TReportColumn into column objects in a report's JSON header, in the order
 * listed; the overloads all end in the one that takes a caption text.
 */
#include "reports/framework/report_columns.h"

#include "core/json/json_helper.h"
#include "core/types/term_text.h"

namespace quenda {

void AddReportColumn(boost::json::object& header, const TReportColumn& col, const std::string& caption) {
  const bool filterable = col.filter != TColFilter::None;
  // None gives "textbox" with filterable false; Untyped gives an empty type with filterable true.
  const char* filtertype = col.filter == TColFilter::Checked   ? "checkedlist"
                           : col.filter == TColFilter::Untyped ? ""
                                                               : "textbox";
  TJsonHelper::AddColumn(header, caption, col.datafield, col.type, col.align, col.align, col.canshow, col.minwidth,
                         col.level, col.shown ? "0" : "-1", filterable, filtertype, "", "style_func", col.pinned, "",
                         col.dynamic, "", col.kind);
}

// The term's text is looked up here, so the header holds finished text and no term id.
void AddReportColumn(boost::json::object& header, const TReportColumn& col) {
  AddReportColumn(header, col, TermText(col.caption));
}

void AddReportColumns(boost::json::object& header, std::initializer_list<TReportColumn> cols) {
  for (const TReportColumn& c : cols) AddReportColumn(header, c);
}

void AddRefColumns(boost::json::object& header, std::initializer_list<const char*> datafields) {
  for (const char* f : datafields) TJsonHelper::AddRefColumn(header, f);
}

}  // namespace quenda
