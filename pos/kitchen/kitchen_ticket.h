// Kitchen tickets: one ticket per kitchen printer with its lines (Ket_Print, Ket_rec), turned
// into an item grid and a tree of report variables. A ticket either prints at once through the
// session's report bridge or goes, through a print-job writer (TPrintFromVars), to the queue
// of the kitchen print server: one row of the master table info_print whose JSON holds
// everything that program needs (QueueKitchenPrintJob). Table bills use the same queue.
//
// What callers may rely on:
// - The job JSON is compact (no blanks), members in a fixed order, ids as JSON integers;
//   report 872 searches it for member-value pieces.
// - The first queued job of the process asks the server service to start the kitchen print
//   server; later jobs do not ask again.
// - A failed insert answers 0 and raises nothing: that ticket is lost for this pass.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quenda {

class Tu_session;
class TMarluxRepVariables;
class TMarluxStringGrid;

struct Ket_rec {
  std::string MAtName, MAteName;
  double MatCount = 0;  // ordered plus gift
  std::string MAt_Note, MAt_Code, MatUNit;
  double MatPrice = 0, MatTotalPrice = 0;
};

using Ket_recArr = std::vector<Ket_rec>;

struct Ket_Print {
  Ket_recArr Ket_rec;
  bool ForTb = false;
  std::string GarsonName, TbName, SecName, PrinterName, OrderType, ClientName, OrderKind, Billid, Orderid, NOtes,
      Deliverdate, DeliverTime, Delivery_ClientAddress, Delivery_ClientTel, Delivery_Drtiver;
  bool IsCombinedInvoice = false, IsModified = false;
  std::string PrintersList, RoomCode;
};

// Hands a finished report input to the print-job queue (or anywhere else); answers the number
// of prints made (1 when the job was queued, 0 otherwise).
using TPrintFromVars =
    std::function<int(TMarluxRepVariables& repvar, TMarluxStringGrid& Sg, const std::string& repname, int param1,
                      const std::string& PrinterName, const std::string& ABill_uuid, int AAllowedPrintCount)>;

// Builds the ticket's grid and variables and prints them: through APrintFromVars when set,
// otherwise through the report bridge ("KitResturantRep" for table tickets, "KitFastfoodRep"
// for counter tickets).
void PrintKitchenOrder(Tu_session& session, bool ForDesign, const Ket_Print& PrintObject, int ClientId,
                       const TPrintFromVars& APrintFromVars);

// The ticket grid: header row 0 with the captions, one row per ticket line.
std::unique_ptr<TMarluxStringGrid> BuildKitchenTicketGrid(const Ket_Print& PrintObject);
// The ticket's own variables (the client block is added by PrintKitchenOrder).
void AddKitchenTicketVariables(Tu_session& session, bool ForDesign, const Ket_Print& PrintObject,
                               TMarluxRepVariables& vars);

// What a print job says about the bill it belongs to.
struct TPrintJobBill {
  int bill_id = 0;
  int bill_tid = 0;
  std::string R_ID;
  int tb_id = 0;
  std::string tb_code;
  int garcon_id = 0;
  bool AddDllPrintByKitbyServer = false;  // carry bill, table and waiter ids for plug-ins
};

// The job's JSON text, with a new print uuid.
std::string BuildPrintJobJson(Tu_session& session, const TPrintJobBill& bill, const TMarluxRepVariables& repvar,
                              TMarluxStringGrid& Sg, const std::string& repname, int param1,
                              const std::string& PrinterName, int AAllowedPrintCount);
// Inserts the job into info_print of the master database; 1 when queued, 0 otherwise.
int QueuePrintJob(Tu_session& session, const TPrintJobBill& bill, TMarluxRepVariables& repvar,
                  TMarluxStringGrid& Sg, const std::string& repname, int param1, const std::string& PrinterName,
                  int AAllowedPrintCount);

}  // namespace quenda
