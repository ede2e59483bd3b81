/*
 * Compiles an expression text and evaluates it for one grid row. SetExper collects the quoted
 * references into vars_ and boxes_, then strips the quotes and compiles the remaining text.
 * CalcExper evaluates that formula with a lookup which matches names against the two lists, so
 * SetExper must leave the names spelled the way the lookup builds them. A change in a referenced
 * input frame leads back to RefreshAllValues of the owning column.
 */
#include "grid/control/exper_obj.h"

#include <cmath>

#include "common/text_util.h"
#include "grid/control/global_procs.h"
#include "grid/control/grid_strings.h"
#include "grid/control/string_grid.h"
#include "helpers/equation/expression.h"

namespace quenda {

namespace {

constexpr char kQuote = '"';
constexpr std::string_view kBox = "_BOX_";

// The names between quotes, in order, up to the first empty or unterminated one.
std::vector<std::string> QuotedReferences(const std::string& text) {
  std::vector<std::string> refs;
  ForEachEnclosed(text, kQuote, kQuote, [&](std::string_view ref) {
    std::string name(TrimView(ref));
    if (name.empty()) return false;
    refs.push_back(std::move(name));
    return true;
  });
  return refs;
}

// Day, month, year and whole days until now of a date value (all 0 for no date).
double DatePart(double date, const std::string& part) {
  if (date <= 100) return 0;
  DateParts d = TDateTime(date).Date();
  if (part == "DAY") return d.day;
  if (part == "MONTH") return d.month;
  if (part == "YEAR") return d.year;
  // CalcExper lets just four parts through, so COUNT is what remains here; 2.7 elapsed days give
  // 2.
  return std::trunc(Now().Value() - date);
}

}  // namespace

TMarluxGridExperObj::TMarluxGridExperObj(TMarluxStringGrid* Owner) : TMarluxGridObject(Owner, false), vars_(Owner) {
  vars_.OnAddCOL = [](TMarluxGridColList&, TMarluxGridCol* c, bool&) { c->IsConnectedToExper = true; };
}

TMarluxGridExperObj::~TMarluxGridExperObj() { ReleaseTextBoxes(); }

void TMarluxGridExperObj::ReleaseTextBoxes() {
  // The triggers capture a raw this, so they must be gone before the object dies or the list is
  // rebuilt.
  for (const auto& box : boxes_) box->RemoveChangeTrigger(this);
  boxes_.clear();
}

void TMarluxGridExperObj::SetExper(const std::string& Value) {
  std::string text = Value;
  for (char& c : text)
    if (c == '`') c = kQuote;
  status_ = esOk;
  vars_.Clear();
  for (std::string name : QuotedReferences(text)) {
    // Prefix and suffix are cut off to reach the column name: _SUM_Qty looks up Qty and sets
    // has_agg_, Birth#YEAR looks up Birth and sets has_date_.
    if (name.rfind("_PRE_", 0) == 0) {
      name.erase(0, 5);
    } else if (name.rfind("_MIN_", 0) == 0 || name.rfind("_MAX_", 0) == 0 || name.rfind("_AVG_", 0) == 0 ||
               name.rfind("_SUM_", 0) == 0) {
      name.erase(0, 5);
      has_agg_ = true;
    }
    if (size_t hash = name.find('#'); hash != std::string::npos) {
      name.erase(hash);
      has_date_ = true;
    }
    if (TMarluxGridCol* col = Grid().ColByName(name)) vars_.Add(col);
    else status_ = esMissingColumn;
  }
  // Input frames of the parent form: listed once, each change recalculates the owning column.
  ReleaseTextBoxes();
  for (const std::string& name : QuotedReferences(text)) {
    if (name.rfind(kBox, 0) != 0 || !Grid().View) continue;
    std::shared_ptr<TGridInputBox> box = Grid().View->FindParentFormBox(name.substr(kBox.size()));
    if (!box || !box->Identity()) continue;
    bool listed = false;
    // Frames are compared by identity, so one that is referenced twice gets a single trigger.
    for (const auto& b : boxes_) listed = listed || b->Identity() == box->Identity();
    if (listed) continue;
    // ReleatedExperCol is read when the trigger fires, so it may be assigned after SetExper.
    box->AddChangeTrigger(this, [this] {
      if (ReleatedExperCol) ReleatedExperCol->RefreshAllValues();
    });
    boxes_.push_back(std::move(box));
    status_ = esOk;
  }
  exper_ = text;
  std::string plain;
  for (char c : text)
    if (c != kQuote) plain += has_date_ && c == '#' ? '_' : c;
  // Dropped first, so that a blank or malformed text leaves no formula and CalcExper gives 0
  // instead of the previous formula's result.
  compiled_.reset();
  try {
    if (!TrimView(plain).empty()) compiled_ = std::make_unique<Expression>(Expression::Compile(plain));
  } catch (const ExpressionError&) {
    compiled_.reset();
  }
}

double TMarluxGridExperObj::CalcExper(int ARow) const {
  TMarluxStringGrid& grid = Grid();
  if (ARow < grid.FirstDataRow() || status_ != esOk || !compiled_) return 0;
  // Each name the expression reads is worked out on demand from the variable columns.
  auto lookup = [&](const std::string& name) -> std::optional<double> {
    if (name.rfind(kBox, 0) == 0)
      for (const auto& box : boxes_)
        if (box->Identity() && name.compare(kBox.size(), std::string::npos, box->Name()) == 0)
          return TMGGlobalProcs::StrToFloat(box->TXTValue(), 0);
    for (TMarluxGridCol* col : vars_) {
      const std::string& n = col->Name();
      int idx = col->ColIndex();
      std::string rest;
      auto value_of = [&](const std::string& prefix) -> std::optional<double> {
        if (prefix.empty()) return grid.GetFloatCell(idx, ARow);
        if (prefix == "_PRE_") {
          int prev = grid.GetPrivVisibleRow(ARow, -1);
          // Without a previous visible row the value is 0, which gives running formulas their
          // start.
          return prev >= 0 ? grid.GetFloatCell(idx, prev) : 0.0;
        }
        if (!has_agg_) return std::nullopt;
        if (prefix == "_MIN_") return col->MinValue();
        if (prefix == "_MAX_") return col->MaxValue();
        if (prefix == "_SUM_") return col->TotalValues();
        if (prefix == "_AVG_") return col->AvgValues();
        return std::nullopt;
      };
      // The name _PRE_Birth_YEAR fits column Birth with the prefix _PRE_ and the part YEAR. When
      // the rest is not a known part the search goes on, because a name such as Birth_PLACE may
      // belong to another column.
      for (const char* prefix : {"", "_PRE_", "_MIN_", "_MAX_", "_SUM_", "_AVG_"}) {
        std::string base = std::string(prefix) + n;
        if (name == base) return value_of(prefix);
        if (has_date_ && col->DataType() == dtDate && name.size() > base.size() + 1 && name.rfind(base + "_", 0) == 0) {
          std::string part = name.substr(base.size() + 1);
          if (part != "DAY" && part != "MONTH" && part != "YEAR" && part != "COUNT") continue;
          std::optional<double> v;
          if (*prefix == '\0') v = grid.GetDateCell(idx, ARow).Value();
          else if (std::string(prefix) == "_PRE_") {
            int prev = grid.GetPrivVisibleRow(ARow, -1);
            v = prev >= 0 ? grid.GetDateCell(idx, prev).Value() : 0.0;
          } else {
            // For the aggregates the column's figure itself is read as a date: _MIN_Birth_YEAR is
            // the year of the smallest value.
            v = value_of(prefix);
          }
          if (v) return DatePart(*v, part);
        }
      }
    }
    return std::nullopt;
  };
  try {
    return compiled_->Evaluate(lookup);
  } catch (const ExpressionError&) {
    return 0;
  }
}

}  // namespace quenda
