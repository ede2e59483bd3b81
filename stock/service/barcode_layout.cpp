// Loading the barcode groups and choosing the group of a scanned text.
#include "stock/service/barcode_layout.h"

#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "session/base/session.h"
#include "stock/service/gs1_code.h"

namespace quenda {
namespace {

// The four-character marker shrinks to the single byte 29, so a code made of the marker and 21
// ends up three bytes long and its size can be used directly for positions in the scan.
std::string WithGroupSeparator(std::string code) {
  const std::string marker = "<GS>";
  for (size_t at = code.find(marker); at != std::string::npos; at = code.find(marker, at + 1))
    code.replace(at, marker.size(), std::string(1, char(29)));
  return code;
}

}  // namespace

void TBarcodeValues::Reset() {
  // Decimal weight fields add to this value while type 2 replaces it, so the whole part has to
  // come earlier in a group than its decimals.
  CurWieght = 1;
  Price = -1;
  ExpireDate = TDateTime();
  Sn.clear();
  refval.clear();
  SQuan = 0;
  MatDiminstion = TMatDiminstion();
  totalPrice = 0;
}

void TDc_BarcodeCompination::Clear() {
  Fbgroup_id = 0;
  Fbgroup_name.clear();
  Fbgroup_startcode.clear();
  Fbgroup_type = 0;
  FList.clear();
}

TDc_BarcodeItem& TDc_BarcodeCompination::AddBarcodeItem(TDc_BarcodeItem item) {
  item.StartCode = WithGroupSeparator(std::move(item.StartCode));
  item.EndCode = WithGroupSeparator(std::move(item.EndCode));
  // The reference points into FList, so it must not be kept across a later append.
  return FList.emplace_back(std::move(item));
}

// Chains the newest field to the one before: a start code closes the previous field, an end
// code or the previous field's end code opens this one, and bare fixed-length fields follow
// each other from `running` on.
void TDc_BarcodeCompination::LinkLastItem(int& running) {
  TDc_BarcodeItem& item = FList.back();
  TDc_BarcodeItem* prev = FList.size() > 1 ? &FList[FList.size() - 2] : nullptr;
  if (!item.StartCode.empty()) {
    // Lets the previous field stop where this one starts. The split then sees that its end code
    // equals this start code and does not step over it, so this field can still find it.
    if (prev && prev->EndCode.empty()) prev->EndCode = item.StartCode;
  } else if (!item.EndCode.empty()) {
    if (prev) item.StartCode = prev->EndCode;
  } else if (prev && !prev->EndCode.empty()) {
    item.StartCode = prev->EndCode;
  }
  // Runs after the linking, so a field that has just taken a code from its neighbour gets no
  // positions. Lengths 5 and 3 give 1 to 5 and 6 to 8; a field with codes or positions of its own
  // leaves running as it is.
  if (item.StartCode.empty() && item.EndCode.empty() && item.StartIndex == 0 && item.EndIndex == 0 &&
      item.Length > 0) {
    item.StartIndex = running + 1;
    item.EndIndex = running + item.Length;
    running += item.Length;
  }
}

void TDc_BarcodeCompination::LoadGroup(Tu_session& session, int bgroup_id, const std::string& bgroup_name,
                                       const std::string& bgroup_startcode, bool ManipulateMutilRecords,
                                       int bgroup_type) {
  Clear();
  Fbgroup_id = bgroup_id;
  Fbgroup_name = bgroup_name;
  Fbgroup_type = bgroup_type;
  // A GS1 group keeps an empty start code, which makes GetCompinationForBarcode consider it
  // through the GS1 check instead of by prefix.
  if (!IsGS1Group()) Fbgroup_startcode = bgroup_startcode;
  auto q = session.Connection().CreateQuery();
  q->SQL().Add("select * from barcode_combination where Bc_groupid=" + std::to_string(bgroup_id));
  // Order matters twice: chaining looks at the field just before, and the split moves its cursor
  // through the text field by field.
  q->SQL().Add("order by id");
  q->Open();
  int running = 0;
  for (q->First(); !q->Eof(); q->Next()) {
    AddBarcodeItem({q->FieldByName("bc_type").AsInteger(), q->FieldByName("bc_startcode").AsString(),
                    q->FieldByName("bc_endcode").AsString(), q->FieldByName("bc_StartIndex").AsInteger(),
                    q->FieldByName("bc_EndIndex").AsInteger(), q->FieldByName("bc_length").AsInteger()});
    if (ManipulateMutilRecords) LinkLastItem(running);
  }
}

void TDc_BarcodeCompinationList::LoadAll(bool ManipulateMutilRecords) {
  Clear();
  auto q = FSession->Connection().CreateQuery();
  q->SQL().Add("select * from barcode_groups ");
  q->Open();
  for (q->First(); !q->Eof(); q->Next())
    AddCombination().LoadGroup(*FSession, q->FieldByName("bgroup_id").AsInteger(),
                               q->FieldByName("bgroup_name").AsString(), q->FieldByName("bgroup_startcode").AsString(),
                               ManipulateMutilRecords, q->FieldByName("bgroup_type").AsInteger());
}

// The result points into FList, so it is valid only until the list is cleared, reloaded or
// extended.
const TDc_BarcodeCompination* TDc_BarcodeCompinationList::GetCompinationForBarcode(
    const std::string& BarcodeText) const {
  if (TrimView(BarcodeText).empty()) return nullptr;
  const TDc_BarcodeCompination* gs1 = nullptr;
  const TDc_BarcodeCompination* other = nullptr;
  for (const auto& group : FList) {
    const std::string& start = group.bgroup_startcode();
    if (!start.empty()) {
      // The first match in load order wins: with start codes 2 and 21, the text 2105 goes to
      // whichever group was loaded first.
      if (SameText(BarcodeText.substr(0, start.size()), start)) return &group;
    } else {
      (group.IsGS1Group() ? gs1 : other) = &group;
    }
  }
  if (gs1 && TGS1Code::CheckGS1Code(BarcodeText)) return gs1;
  return other;
}

}  // namespace quenda
