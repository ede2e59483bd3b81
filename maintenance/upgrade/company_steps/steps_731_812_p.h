// The routines of company upgrade steps 731 to 812 that convert stored data, shared between the
// files of that range. Each works only through the upgrade's connection and does its conversion
// only while the old table or column it reads is still there.
#pragma once

namespace quenda {
class TDC_Account_update;
}

namespace quenda::company_steps::steps731 {

// Paper-note operations move from fixed columns of the note types into paper_operationType.
void PaperNoteOperations(TDC_Account_update& u);
// Notes of one origin document share a series number within their type.
void MultiPaperNoteSeries(TDC_Account_update& u);
// Mobile-device log rows become visits and events.
void PocketLogsToVisits(TDC_Account_update& u);
// Modifier templates take the place of the modifier texts of items and classes.
void ModifierTemplates(TDC_Account_update& u);
// The cash-loan moves of closes are marked, then tb_close loses its old cash columns.
void CloseCashLoans(TDC_Account_update& u);
// Each delivery route splits into one head row and one row per client.
void DeliveryRoutes(TDC_Account_update& u);
// Point-of-sale bills and their lines get the custom fields of bills and bill lines.
void PosBillCustomFields(TDC_Account_update& u);

}  // namespace quenda::company_steps::steps731
