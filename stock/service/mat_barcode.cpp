// The item code of a composite barcode and the reset of the item records a split fills.
#include "core/json/rep_records.h"
#include "session/base/session.h"
#include "stock/service/barcode_layout.h"
#include "stock/service/stor_functions.h"

namespace quenda {

const TDc_BarcodeCompinationList& TDc_StorFunctions::BarcodeLayouts() const {
  const std::string& key = ParentSession().SessionCachId();
  if (!barcode_layouts_ || barcode_layouts_key_ != key) {
    auto layouts = std::make_shared<TDc_BarcodeCompinationList>(ParentSession());
    layouts->LoadAll(true);
    barcode_layouts_ = std::move(layouts);
    barcode_layouts_key_ = key;
  }
  return *barcode_layouts_;
}

std::string TDc_StorFunctions::GetMatBarcode(const std::string& text) const {
  std::string barcode = text;
  TBarcodeValues values;
  // The item's specification is not wanted here: no lookups for its codes.
  const TSpecByCode no_lookup = [](const std::string&, int, std::string&, int&) {};
  return BarcodeLayouts().sparateMat_wigth(barcode, values, no_lookup) ? barcode : text;
}

void TDc_StorFunctions::InitMatSpec(TMatSpec& MatSpec) {
  MatSpec.ColorId = 0;
  MatSpec.SizeId = 0;
  MatSpec.SourceId = 0;
  MatSpec.PercentId = 0;
}

void TDc_StorFunctions::InitMatDimntion(TMatDiminstion& MatDiminstion) { MatDiminstion = TMatDiminstion(); }

}  // namespace quenda
