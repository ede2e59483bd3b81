// TPosKitchen: the kitchen printing and the table-bill printing of one table or counter bill,
// owned by the table and POS bill controller (which lends its bill, where the bill is and a
// few of its own steps through TPosPrintHost).
//
// Kitchen printing sends the kitchens exactly what changed since the last pass: a snapshot of
// the lines as last sent (OrginalBillDetailsList) is compared with the current lines; lines
// match on item, unit and note; quantities taken away print as a cancellation, quantities
// added as a new order, each on the printers that res_printer routes the item to (by item or
// by item class, per hall and branch), one ticket per printer.
//
// What callers may rely on:
// - Only bill lines are read; nothing here changes the bill, except that the table bill print
//   marks the bill printed (Bill_CheckTime) and counts the print.
// - After every non-deleting pass the snapshot is retaken from the current lines, also when
//   printing raised; lines in SkipPrintList are left out of that pass's additions only.
// - Items whose item and class match no routing row are not printed, except on the extra
//   printer of option Res_CorPrt; a bill whose items all have class 0 prints nothing.
// - A failed routing query raises to the caller.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pos/kitchen/kitchen_ticket.h"

namespace quenda {

class TBC_bill;
class TBillMat;
class TBillMatList;
class TDc_bill_detail;
class TMarluxRepVariables;
class TMarluxStringGrid;

// The table and hall of the controller's bill; a counter bill has none.
struct TPosPlace {
  bool TbMode = false;  // the controller holds a table bill
  int TbId = 0;
  std::string TbCode;
  int SecId = -1;  // the hall; -1 when there is none
  std::string SecName;
};

// What the controller lends. Unset functions do nothing (the place is then empty).
struct TPosPrintHost {
  std::function<TPosPlace()> Place;
  // Gives a saved bill without a number its number; answers the number.
  std::function<int()> SetTbBillTId;
  std::function<bool()> RemoveResurantDiscountFromOtherAccs;
  // Tells the other stations of a counted print (the table, the hall, the bill).
  std::function<void(int ATbId1, int ATbId2, int ASecId, int ABillID)> NotifyStations;
};

class TPosKitchen {
 public:
  TPosKitchen(TBC_bill& Bill, TPosPrintHost Host);
  ~TPosKitchen();
  TPosKitchen(const TPosKitchen&) = delete;
  TPosKitchen& operator=(const TPosKitchen&) = delete;

  bool PrintInKitchen = true;
  bool TablePrintKitbyServer = true;   // kitchen tickets go to the print-job queue
  bool TablePrintBillbyServer = true;  // table bills go to the print-job queue
  bool AddDllPrintByKitbyServer = false;

  TBillMatList& OrginalBillDetailsList() const { return *FOrginalBillDetailsList; }
  std::vector<const TDc_bill_detail*>& SkipPrintList() { return FSkipPrintList; }
  bool ISCombinedInvoice() const { return FISCombinedInvoice; }
  // Empties the snapshot and the skip list; the last pass was on one printer.
  void Clear();

  // ---- kitchen orders ------------------------------------------------------------------------
  void TakeKitchenSnapshot();
  void TablePerformKitechPrint(bool AForDelete);
  // Routes one side of a pass and prints its tickets (cancel: the quantities left the order).
  void RouteKitchenItems(const TBillMatList& Items, bool ACancel);
  // The tickets of one side with their headers, in printing order (only tickets with lines).
  std::vector<Ket_Print> BuildKitchenTickets(const TBillMatList& Items, bool ACancel);
  void ConsumeItemQuantity(TBillMat& Entry, double& Amount) const;
  void DropEmptyItems(TBillMatList& Items) const;
  // The print-job writer of this bill's tickets and bills (TPrintFromVars).
  int QueueKitchenPrintJob(TMarluxRepVariables& repvar, TMarluxStringGrid& Sg, const std::string& repname,
                           int param1, const std::string& PrinterName, const std::string& ABill_uuid,
                           int AAllowedPrintCount);
  TPrintFromVars JobWriter();

  // ---- the table bill ------------------------------------------------------------------------
  // BitmapStream: receives a picture of the print instead of counting it.
  bool TablePrintBill(int AGarsonId, double RemainVal, int ASuperVisorId, const std::string& PrinterName,
                      bool ForDesign, int ResTbprintstat, std::string* BitmapStream = nullptr,
                      int BitmapResolution = 94);
  void SetTableBillPrinted(bool ForDesign, int AGarsonId, int ASuperVisorId, int ResTbprintstat);
  // The plug-in variables of "beforeprintbill"; always true.
  bool AddDllPrint(TMarluxRepVariables& repvar);
  // The bill grid of the print: header row, then an item row and a gift row per line.
  std::unique_ptr<TMarluxStringGrid> BuildBillPrintGrid(bool WithLines) const;

  TBC_bill& Bill() const { return *FBill; }
  TPosPlace Place() const;

 private:
  struct TBillPrintRun;
  void SnapshotLines(TBillMatList& Target) const;
  double QuantityOf(const TBillMat& Entry) const;
  void FillTicketHeaders(std::vector<Ket_Print>& Tickets, bool ACancel) const;
  bool BuildBillPrintVariables(TBillPrintRun& run);
  void CollectVatGroups(TBillPrintRun& run) const;

  TBC_bill* FBill;
  TPosPrintHost FHost;
  std::unique_ptr<TBillMatList> FOrginalBillDetailsList;
  std::vector<const TDc_bill_detail*> FSkipPrintList;
  bool FISCombinedInvoice = false;
};

}  // namespace quenda
