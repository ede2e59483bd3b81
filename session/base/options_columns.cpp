#include "session/base/options_columns_p.h"

namespace quenda {

using O = TDC_Options;

std::span<const OptionColumn> CompanyOptionColumns() {
  static const OptionColumn columns[] = {
      {"GV_OPtion_DateFormat", &O::Date_Format},
      {"GV_Option_CashId", &O::CashId},
      {"GV_Option_CurId", &O::CurId},
      {"GV_Option_quendaversion", &O::Quendaversion},
      {"GV_option_usehijri", &O::UseHijriDate},
      {"GV_OPtion_GiftAccId", &O::GiftAccId},
      {"GV_OPtion_AGiftAccId", &O::AGiftAccId},
      {"GV_Option_SupAcc", &O::SupAcc},
      {"GV_Option_ClientAcc", &O::ClientAcc},
      {"GV_Option_AllClientsAcc", &O::AllClientsAcc},
      {"GV_Option_DefDiscount", &O::DefDiscount},
      {"GV_Option_fastpayDiscount", &O::fastpayDiscount},
      {"GV_OPtion_EnableMultAccCur", &O::EnabelMultiAccCurreny},
      {"GV_OPtion_SeperateAccsbyCur", &O::SeperateAccsbyCur},
      {"GV_OPtion_EsntialCurName", &O::EsntialCurName},
      {"GV_OPtion_CompName", &O::CompName},
      {"GV_OPtion_ReleaseBransh", &O::ReleaseBransh},
      {"GV_option_LastYearFile", &O::LastYearFile, OptionConversion::Trimmed},
      {"GV_option_AgisntPointAcc", &O::AgisntPointAcc},
      {"GV_OPT_roundafet_comma", &O::roundafet_comma},
      {"GV_option_Pointexpiration", &O::PointExpiration, OptionConversion::Truncated},
      {"GV_option_ClientPointpaytype", &O::ClientPointpaytype},
      {"GV_option_TaxAccId", &O::TaxAccId},
      {"gv_option_AutoPostPosBills", &O::AutoPostPosBills},
      {"GV_Option_TimeFormat", &O::TimeFormat},
      {"Gv_OPtion_IsClosedFile", &O::IsClosedFile},
      {"GV_OPtion_HoursShift", &O::HoursShift},
      {"GV_OPtion_CashAccId", &O::CashAccId},
      {"Gv_option_FixCostDurSameDay", &O::FixCostDurSameDay},
      {"GV_OPtion_EnabelMultiItemSpecification", &O::EnabelMultiItemSpecification},
      {"GV_OPtion_EnableVat", &O::EnableVat},
      {"GV_OPtion_SAveMPicInDB", &O::SAveMPicInDB},
      {"GV_OPtion_MPIcPath", &O::MPIcPath},
      {"GV_OPtion_AttachmentsFolder", &O::AttachmentsFolder},
      {"GV_OPtion_LockMainStor", &O::LockMainStor},
      {"GV_OPtion_LockMainCC", &O::LockMainCC},
      {"GV_OPtion_LockMainClass", &O::LockMainClass},
      {"GV_OPtion_SeperateMatCostForStor", &O::SeperateMatCostForStor},
      {"GV_OPtion_MatSecAsVariableut", &O::MatSecAsVariableut},
      {"GV_OPtion_EnableBillDbDiscount", &O::EnableBillDbDiscount},
      {"GV_OPtion_matchCostwithconinv", &O::MatchCostwithConinv},
      {"GV_OPtion_BillSeriPerBranch", &O::BillSeriPerBranch},
      {"GV_OPtion_BondSeriPerBranch", &O::BondSeriPerBranch},
      {"GV_OPtion_LockMainBranch", &O::LockMainBranch},
      {"GV_OPtion_SepeateCostBySn", &O::SepeateCostBySn},
      {"GV_OPtion_sepeatecostByspecifications", &O::SepeatecostBySpecifications},
      {"GV_OPtion_SepeateCostByCC", &O::SepeatecostByCC},
      {"GV_OPtion_SepeateCostByBr", &O::SepeatecostByBr},
      {"GV_OPtion_SepeateCostByCur", &O::UseMatCurForCost},
      {"GV_OPtion_returnbuyeffectcost", &O::ReturnBuyEffectCost},
      {"GV_OPtion_CheckCashClose", &O::CheckCashClose},
      {"GV_OPtion_LockTransAction", &O::LockTransAction},
      {"GV_OPtion_TaxModuleEnabled", &O::TaxModuleEnabled},
      {"GV_CurrencyCode", &O::CurrencyCode},
  };
  return columns;
}

}  // namespace quenda
