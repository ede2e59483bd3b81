#include "reports/framework/report_fill.h"

#include <boost/json.hpp>

#include "core/json/json_helper.h"
#include "core/json/json_keys.h"
#include "core/json/query_dataset.h"
#include "core/types/term_text.h"

namespace quenda {

double SumOf(const TRepTotals& sums, const std::string& field) {
  for (const TRepTotal& t : sums)
    if (json::SameText(t.fieldname, field)) return t.res;
  return 0;
}

TReportFill::TReportFill(const TReportRun& run, boost::json::object header)
    : header_(std::move(header)), env_(run.Session, run.Output), fill_data_(run.AFillData) {}

TReportFill& TReportFill::Sum(const std::string& field, int calcType) {
  TRepTotal t;
  t.fieldname = field;
  t.CalcType = calcType;
  sums_.push_back(std::move(t));
  return *this;
}

TReportFill& TReportFill::Total(const std::string& name, int captionTerm, TTotalValue value, Floattype kind) {
  return Total(name, TermText(captionTerm), std::move(value), kind);
}

TReportFill& TReportFill::Total(const std::string& name, const std::string& caption, TTotalValue value,
                                Floattype kind) {
  totals_.push_back({name, caption, std::move(value), kind});
  return *this;
}

void TReportFill::operator()(TQuery& qry, boost::json::object& res) const {
  for (const auto& [key, value] : header_) json::PutKey(res, key, value);
  TQueryRepDataSet rows(qry);
  TRepTotals sums = sums_;
  TJsonHelper::QryRepToJsonByCol(env_, rows, res, &sums, false, nullptr, nullptr, nullptr, false, nullptr, nullptr,
                                 fill_data_);
  json::EnsureArray(res, "totals");
  for (const TotalSpec& t : totals_) TJsonHelper::AddTotal(res, t.name, t.caption, env_.Format(t.value(sums), t.kind));
}

TReportOpen OpenWithFill(const TReportRun& run, TFillPro fill) {
  TReportOpen open = run.Open;
  open.AAfterExecutePro = EntryCallback(run, std::move(fill));
  return open;
}

}  // namespace quenda
