// Cutting a scanned text into the fields of its barcode group and applying their values.
#include <cmath>
#include <limits>

#include "common/numbers.h"
#include "helpers/numbers/number_text.h"
#include "session/base/option_views.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/service/barcode_layout.h"
#include "stock/service/gs1_code.h"
#include "stock/service/stor_functions.h"

namespace quenda {
namespace {

// 1-based position of `what` in `text` searching from the 0-based index `from`; 0 when absent.
int Pos(const std::string& what, const std::string& text, size_t from = 0) {
  // The result counts from the beginning of the text even when the search starts later.
  const size_t at = text.find(what, from);
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

// Characters `start` to `end` (1-based, inclusive) of s, clipped to the text.
std::string Copy(const std::string& s, int start, int end) {
  if (start < 1 || end < start || static_cast<size_t>(start) > s.size()) return "";
  return s.substr(start - 1, end - start + 1);
}

// The walk over one scanned text: the position consumed so far and the previous field's end code.
struct Cursor {
  int P = 0;
  std::string PE;
};

std::string ExtractSegment(const TDc_BarcodeCompination& group, const TDc_BarcodeItem& f, const std::string& S,
                           Cursor& c) {
  // Here the start code holds the application identifier. The cursor is neither read nor moved, so
  // GS1 fields are found independently of each other.
  if (group.IsGS1Group()) return TGS1Code::GetIndentiferValue(f.StartCode, S);
  int start = 0, end = 0;
  if (f.StartCode.empty() && f.EndCode.empty()) {
    // Without codes the positions are absolute in the scanned text and ignore the cursor.
    start = f.StartIndex;
    end = f.EndIndex;
  } else {
    // The cursor stops just before the previous end code, so that code is skipped here unless it
    // also serves as this field's start code. In A12-B34 the first field (A to -) leaves P at 3,
    // and a field starting with B moves it to 4 and searches B34.
    if (f.StartCode != c.PE && !c.PE.empty()) c.P += static_cast<int>(c.PE.size());
    const std::string T = c.P <= 0 ? S : (static_cast<size_t>(c.P) < S.size() ? S.substr(c.P) : "");
    int a = 0, b = 0;
    if (!f.StartCode.empty()) {
      const int k = Pos(f.StartCode, T);
      // First character of the value, counted from 1 within T; 0 goes on meaning that the start
      // code was not found.
      if (k > 0) a = k + static_cast<int>(f.StartCode.size());
    }
    if (!f.EndCode.empty()) {
      const int k = Pos(f.EndCode, T, a);  // a value is at least one character long
      b = k > 0 ? k - 1 : 0;
      // With an end code alone, the value begins right at the cursor.
      if (f.StartCode.empty() && a == 0 && b > 0) a = 1;
    }
    if (a != 0 && b == 0) b = static_cast<int>(T.size()) + 1;  // runs to the end
    // Adding P turns positions in T into positions in S. StartIndex counts from the first
    // character after the start code, so 3 skips two characters.
    start = a + c.P + (f.StartIndex > 0 ? f.StartIndex - 1 : 0);
    end = b + c.P;
    // When both indexes are set they fix the length and override the end code: 2 and 4 give three
    // characters.
    if (f.StartIndex > 0 && f.EndIndex > 0) end = f.EndIndex - f.StartIndex + start;
  }
  // A field with neither codes nor positions takes the whole scanned text.
  std::string V = start != 0 && end != 0 ? Copy(S, start, end) : S;
  // Length is an upper limit; a shorter value is accepted.
  if (f.Length > 0 && V.size() > static_cast<size_t>(f.Length)) V.resize(f.Length);
  c.PE = f.EndCode;
  // The cursor moves only forward, and by the full extent found, even when Length has cut the
  // value.
  if (end > c.P) c.P = end;
  return V;
}

// The date parts that fields of types 8, 9, 10 and 23 collect.
struct DateTexts {
  std::string year, month, day;
  bool Any() const { return !year.empty() || !month.empty() || !day.empty(); }
};

// Applies one value; false when the value does not fit its field.
class FieldApplier {
 public:
  // The arguments bound to reference members must outlive this object. Values are written as
  // fields arrive, so after a false result the caller has to undo the earlier ones.
  FieldApplier(const NumberOptions& numbers, TBarcodeValues& v, std::string& barcode, DateTexts& dates,
               const TSpecByCode& spec)
      : n_(numbers), v_(v), barcode_(barcode), dates_(dates), spec_(spec) {}

  bool item_found = false;

  bool Apply(int type, const std::string& V) {
    switch (type) {
      // Only the output text changes; later fields are still cut from the caller's copy of the
      // scan.
      case 1: barcode_ = V; item_found = true; return true;
      case 2: return Positive(V, v_.CurWieght);
      case 3: return Positive(V, v_.Price);
      case 5: v_.Sn = V; return true;
      case 6: v_.refval = V; return true;
      case 8: return DatePart(V, 1, std::numeric_limits<int>::max(), dates_.year);
      case 9: return DatePart(V, 1, 12, dates_.month);
      case 10: return DatePart(V, 1, 31, dates_.day);
      case 11: Spec(V, 0, v_.MatSpec.ColorCode, v_.MatSpec.color, v_.MatSpec.ColorId); return true;
      case 12: Spec(V, 1, v_.MatSpec.SizeCode, v_.MatSpec.Size, v_.MatSpec.SizeId); return true;
      case 13: Spec(V, 2, v_.MatSpec.SourceCode, v_.MatSpec.Source, v_.MatSpec.SourceId); return true;
      case 14: Spec(V, 3, v_.MatSpec.PercentCode, v_.MatSpec.Percent, v_.MatSpec.PercentId); return true;
      case 15: return Decimals(V, v_.CurWieght);
      case 16: return Decimals(V, v_.Price);
      case 17: return Number(V, v_.SQuan, 0);
      case 18: return Number(V, v_.MatDiminstion.Length, v_.MatDiminstion.Length);
      case 19: return Number(V, v_.MatDiminstion.Width, v_.MatDiminstion.Width);
      case 20: return Number(V, v_.MatDiminstion.Height, v_.MatDiminstion.Height);
      case 21:
        if (MyFloat(n_, V, 0) <= -1) return false;
        v_.totalPrice = MyFloat(n_, V, 0);
        return true;
      case 22:
        if (MyFloat(n_, V, 0) <= -1) return false;
        // Adds to the total, so type 21, which assigns it, has to come first: 12 followed by 50
        // gives 12.5.
        v_.totalPrice += MyFloat(n_, V, 0) / std::pow(10.0, V.size());
        return true;
      case 23:
        // Reads year, month and day as two digits each: 270315 gives 27, 03 and 15. A shorter text
        // leaves the later parts empty for ApplyDate to fill, and ranges are not checked until
        // then.
        dates_.year = V.substr(0, 2);
        dates_.month = V.size() > 2 ? V.substr(2, 2) : "";
        dates_.day = V.size() > 4 ? V.substr(4, 2) : "";
        return true;
      default: return true;
    }
  }

 private:
  bool Positive(const std::string& V, double& target) {
    const double f = MyFloat(n_, V, -1);
    // Zero passes, so a weight or price of 0 is accepted.
    if (f <= -1) return false;
    target = f;
    return true;
  }
  bool Number(const std::string& V, double& target, double def) {
    if (MyFloat(n_, V, -1) == -1) return false;
    target = MyFloat(n_, V, def);
    return true;
  }
  bool Decimals(const std::string& V, double& target) {
    if (MyFloat(n_, V, -1) == -1) return false;
    // The divisor comes from the text length, so leading zeros count: 05 adds 0.05, and 250 after
    // a whole weight of 3 gives 3.25.
    target += MyFloat(n_, V, 0) / std::pow(10.0, V.size());
    return true;
  }
  static bool DatePart(const std::string& V, int low, int high, std::string& target) {
    const int i = StrToIntSafe(V, 0);
    if (i < low || i > high) return false;
    // Keeps the text, not the number, because ApplyDate needs the count of year digits.
    target = V;
    return true;
  }
  void Spec(const std::string& V, int section, std::string& code, std::string& name, int& id) {
    // The scanned code is kept whatever the lookup finds, and a specification never makes the
    // split fail.
    code = V;
    spec_(V, section, name, id);
  }

  const NumberOptions& n_;
  TBarcodeValues& v_;
  std::string& barcode_;
  DateTexts& dates_;
  const TSpecByCode& spec_;
};

// The expiry date of the collected parts: a short year takes the century of today, a zero part
// today's year or the first month or day; an impossible date changes nothing.
void ApplyDate(DateTexts d, TDateTime& expire) {
  const DateParts today = Today().Date();
  const std::string this_year = std::to_string(today.year);
  // Missing leading digits come from the current year: in 2031, 27 becomes 2027 and 7 becomes
  // 2037.
  if (d.year.size() < 4) d.year = this_year.substr(0, 4 - d.year.size()) + d.year;
  if (StrToIntSafe(d.year, 0) == 0) d.year = this_year;
  if (StrToIntSafe(d.month, 0) == 0) d.month = "01";
  if (StrToIntSafe(d.day, 0) == 0) d.day = "01";
  const int y = StrToIntSafe(d.year, today.year), m = StrToIntSafe(d.month, today.month),
            day = StrToIntSafe(d.day, today.day);
  // A date such as 31 February leaves the expiry date at its reset value.
  if (TDateTime::IsValidDate(y, m, day)) expire = TDateTime::FromDate(y, m, day);
}

}  // namespace

bool TDc_BarcodeCompinationList::sparateMat_wigth(std::string& CurBarcode, TBarcodeValues& Values,
                                                  const TSpecByCode& SpecByCode) const {
  // A copy is needed because an item code field overwrites CurBarcode while later fields still
  // have to be cut from the full text.
  const std::string scanned = CurBarcode;
  Values.Reset();
  const TDc_BarcodeCompination* group = GetCompinationForBarcode(scanned);
  if (!group) return false;
  TSpecByCode spec = SpecByCode;
  if (!spec) {
    spec = [this](const std::string& code, int section, std::string& name, int& id) {
      TDc_StorFunctions(*FSession).GetSepcByCode(code, section, name, id, true);
    };
  }
  const NumberOptions numbers = NumberOptionsOf(FSession->Options());
  DateTexts dates;
  FieldApplier apply(numbers, Values, CurBarcode, dates, spec);
  Cursor cursor;
  for (int i = 0; i < group->Count(); ++i) {
    const TDc_BarcodeItem& f = group->Items(i);
    const std::string V = ExtractSegment(*group, f, scanned, cursor);
    // An empty value skips its field. A value that does not fit is passed over in a GS1 group but
    // ends the split in an ordinary one.
    if (V.empty() || apply.Apply(f.Fieldtype, V) || group->IsGS1Group()) continue;
    Values.Reset();
    CurBarcode = scanned;
    return false;
  }
  // Waits for the end of the loop because year, month and day may come from separate fields in any
  // order.
  if (dates.Any()) ApplyDate(dates, Values.ExpireDate);
  // Can be false with values filled in, for instance when a group has a weight field but no item
  // code field.
  return apply.item_found;
}

}  // namespace quenda
