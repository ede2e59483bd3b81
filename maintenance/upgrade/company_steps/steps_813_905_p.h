// Work shared by the files of company steps 813 to 905: the table scripts, the work that other
// steps run again outside the step runner, and the session that owns the upgraded company.
#pragma once

#include <string>
#include <vector>

#include "maintenance/upgrade/company_steps/company_steps.h"

namespace quenda {
class Tu_session;
}

namespace quenda::company_steps {

// Runs `statement` only when `column` of `table` exists.
void Change(TDC_Account_update& u, const std::string& table, const std::string& column, const std::string& statement);
// The "UK_" index on one column, added when no index of that name exists.
void AddKey(TDC_Account_update& u, const std::string& table, const std::string& column);

// The CREATE scripts, one script per table.
namespace tables {
extern const std::vector<std::string> kIndustryOrder, kIndustryOrderDetails, kTempOptions, kReplicationServers,
    kPosBill, kPosBillDetail, kPosBillReferences, kInventorySub, kInventorySubDet, kPosBillPayments, kCcSons,
    kPosAddTb, kPosBillDelivery, kMaterialClassRelations, kPosBillAddMoneyMoves, kSupervisorDels, kDriverTarget,
    kDriverTargetDetail, kCustomForms;
}  // namespace tables

// Work that several steps run.
void PosBillTables(TDC_Account_update& u);    // the work of step 845
void PosBillPayments(TDC_Account_update& u);  // the work of step 852
void CustomForms(TDC_Account_update& u);      // the work of step 904


// Data conversions.
void CopyVoucherFieldsToCollation(TDC_Account_update& u);  // 818
void MovePosPermissions(TDC_Account_update& u);            // 829
void ConvertDashboardSections(TDC_Account_update& u);      // 844
void GrantPosPrivileges(TDC_Account_update& u);            // 846
void CopyCardPreviewPrivileges(TDC_Account_update& u);     // 897
void NumberIndustryOrders(TDC_Account_update& u);          // 874
void CopyItemPictures(TDC_Account_update& u);              // 892
void LinkItemPictures(TDC_Account_update& u);              // 893
void AddLaterOrderDeliveries(TDC_Account_update& u);       // 895

}  // namespace quenda::company_steps
