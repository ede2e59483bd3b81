#include <cmath>

#include "agent/common/sql_text.h"
#include "agent/common/text_util.h"
#include "core/db/connection.h"
#include "core/db/db_error.h"
#include "core/db/field.h"
#include "core/db/query.h"
#include "session/base/row_read.h"
#include "session/base/options.h"
#include "session/base/options_columns_p.h"
#include "session/base/session.h"

namespace quenda {
namespace {

void ReadColumn(TDC_Options& o, const OptionColumn& c, const TField& f) {
  std::visit(
      [&](auto member) {
        using T = std::remove_reference_t<decltype(o.*member)>;
        if constexpr (std::is_same_v<T, bool>) {
          o.*member = f.AsString() == "1";
        } else if constexpr (std::is_same_v<T, int>) {
          o.*member = c.conversion == OptionConversion::Truncated ? static_cast<int>(std::trunc(f.AsFloat()))
                                                                  : f.AsInteger();
        } else {
          o.*member = c.conversion == OptionConversion::Trimmed ? std::string(TrimView(f.AsString())) : f.AsString();
        }
      },
      c.field);
}

// "#,###,##0." or "0." followed by one character per decimal: "0" when zeros show, else "#".
std::string BuildNumberFormat(int digits, bool thousands, bool zeros) {
  if (digits <= 0) return thousands ? "#,###,##0" : "0";
  return std::string(thousands ? "#,###,##0." : "0.") + std::string(static_cast<size_t>(digits), zeros ? '0' : '#');
}

}  // namespace

TDC_Options::TDC_Options(Tu_session& SenderSession) : FSession(SenderSession) {}

// The options of a database that an upgrade has not reached yet read as missing.
static std::string OptionOrDefault(Tconnection& c, const std::string& key, const std::string& def,
                                   const std::string& table) {
  try {
    return TDC_Options::GetOption_Account(key, def, c, table);
  } catch (const EDatabaseError&) {
    return def;
  }
}

// True when the select gives a row whose first value differs from `def`; a table that the
// database does not have yet counts as empty.
static bool Exists(Tconnection& c, const std::string& select, int64_t def = 0) {
  try {
    return !(c.RunSelect(select, Variant(def)) == Variant(def));
  } catch (const EDatabaseError&) {
    return false;
  }
}

void TDC_Options::LoadCompanyOptions(bool ReLoadOptions) {
  GetStorMatLimitOption();
  Update_Global_option();
  ReadCompanyRow(ReLoadOptions);
  GetFileDatesOption();
  if (FSession.SessionCountryId() == 82) LockTransAction = true;
  CheckIfthereIsCc();
  CheckIftherematSections();
}

void TDC_Options::ReadCompanyRow(bool ReLoadOptions) {
  auto q = CompanyConnection().CreateQuery();
  q->SQL().Add(std::string("call acc_getoptions(") + (ReLoadOptions ? "1" : "0") + ")");
  q->Open();
  for (const OptionColumn& c : CompanyOptionColumns()) ReadColumn(*this, c, q->FieldByName(c.column));
  LoadItemSpecOptions();
  ShowItemSpecInItemSearch = q->FieldByName("Gv_option_ShowItemSpecInItemSearch").AsString() == "1" &&
                             (ThereISColor || ThereISSize || ThereISSource || ThereISPercent);
}

void TDC_Options::Update_Global_option() {
  Tconnection& c = CompanyConnection();
  auto branch_option = [&](const char* key, const char* def) {
    return OptionOrDefault(c, key, def, "branch_a_options");
  };
  COUNT_AFTER_COMMA_COUNT = TextToInt(branch_option("comma_count", "2"), 2);
  COUNT_AFTER_COMMA_PRICE = TextToInt(branch_option("comma_price", "2"), 2);
  Show_Zero_After_POint = branch_option("showroundzero", "0") == "1";
  const int larger = std::max(COUNT_AFTER_COMMA_COUNT, COUNT_AFTER_COMMA_PRICE);
  RoundLimit = larger == 0 ? 3 : larger + 1;
  comma_thousand = branch_option("thousand_comma", "0") == "1";
  Format_price_thousand = BuildNumberFormat(COUNT_AFTER_COMMA_PRICE, comma_thousand, Show_Zero_After_POint);
  Format_count_thousand = BuildNumberFormat(COUNT_AFTER_COMMA_COUNT, comma_thousand, Show_Zero_After_POint);
  Format_Extended_thousand.clear();
  Format_Currency_thousand.clear();
  Format_NoRound_thousand = Format_price_thousand;
  if (Format_price_thousand.find('.') != std::string::npos) Format_NoRound_thousand += "######";
}

static TDateTime StartOfThisYear() { return TDateTime::FromDate(Today().Date().year, 1, 1); }

void TDC_Options::GetFileDatesOption() {
  Tconnection& c = CompanyConnection();
  const TDateTime y = StartOfThisYear();
  AccFileStartDate = SqlStrToDate(OptionOrDefault(c, "accSyear", SqlDateStr(y, false), "a_options"), y);
  const TDateTime end = AccFileStartDate.AddDays(364);
  AccFileEndDate = SqlStrToDate(OptionOrDefault(c, "accEyear", SqlDateStr(end, false), "a_options"), end);
  try {
    Variant v = c.RunSelect("select max(acper_esdate) from acc_periods where acc_locked='Y' ", Variant(int64_t{0}));
    AccFileLockDate = v.IsNumber() ? TDateTime() : SqlStrToDate(v.ToString(), TDateTime());
  } catch (const EDatabaseError&) {
    AccFileLockDate = TDateTime();
  }
}

TDateTime TDC_Options::GetLastBackupDate() {
  const TDateTime y = StartOfThisYear();
  return SqlStrToDate(OptionOrDefault(CompanyConnection(), "bdate", SqlDateStr(y, false), "a_options"), y);
}

void TDC_Options::LoadItemSpecOptions() {
  bool* flags[] = {&ThereISColor, &ThereISSize, &ThereISSource, &ThereISPercent};
  for (int n = 0; n < 4; ++n)
    *flags[n] = EnabelMultiItemSpecification &&
                Exists(CompanyConnection(),
                       "select msd_id from mat_specdef where msd_sectionid=" + std::to_string(n) + " limit 1");
}

void TDC_Options::CheckIfthereIsCc() {
  IsThereCC = Exists(CompanyConnection(), "select CC_Id from acc_costcenter limit 1");
}

void TDC_Options::CheckIftherematSections() {
  IsThereMatSeciotns = Exists(CompanyConnection(), "select Mat_SecId from mat_sections limit 1", -1);
}

void TDC_Options::GetStorMatLimitOption() {
  UseStorLimit = Exists(CompanyConnection(), "select ml_id from mat_limits limit 1");
}

}  // namespace quenda
