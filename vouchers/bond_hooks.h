// What vouchers need of the layers above them: the document sign-off chain (bill business
// rules), the approval processes of records (table catalogue) and the voucher list report
// (account reports). Each of those layers registers its part at start-up; until one does,
// a voucher has no sign-off chain, no approval process and an empty list.
#pragma once

#include <boost/json/fwd.hpp>
#include <string>

#include "common/datetime.h"
#include "core/types/operation_mode.h"

namespace quenda {

class Tu_session;

class TBondDocumentHooks {
 public:
  virtual ~TBondDocumentHooks() = default;

  // ---- document sign-off (sign type 1 for vouchers) ---------------------------------------
  // Starts the chain of a new document with a pending row for its first signer.
  virtual void CheckDocSignIn(Tu_session& session, int branch, int sign_type, int sign_type_id, int origin_id,
                              int origin_number, int user_order, TDateTime date, TDateTime time, int level) {}
  // True when the document has an audited sign-off; without one and with CheckOnly clear, its
  // pending rows are removed.
  virtual bool checkSignExist(Tu_session& session, int sign_type, int sign_type_id, int origin_id, bool CheckOnly) {
    return false;
  }
  // Deletes the document's sign-off rows (all for order 0).
  virtual void DeleteDocSignIn(Tu_session& session, int sign_type, int sign_type_id, int origin_id, int order) {}

  // ---- approval processes of a record (table, record uuid) ---------------------------------
  // True when a process has started (message filled for the user).
  virtual bool CheckApprovalIsStarted(Tu_session& session, const std::string& table, const std::string& uuid,
                                      std::string& message, OPerationMode mode) {
    return false;
  }
  // True when a process locks the record for the named action.
  virtual bool CheckApprovalIsLocked(Tu_session& session, const std::string& table, const std::string& uuid,
                                     std::string& message, OPerationMode mode, const std::string& process) {
    return false;
  }
  virtual void StartApprovalProcess(Tu_session& session, const std::string& table, const std::string& uuid) {}
  virtual void EditApprovalProcess(Tu_session& session, const std::string& table, const std::string& uuid) {}
  virtual void DeleteApprovalProcess(Tu_session& session, const std::string& table, const std::string& uuid) {}

};

// Process-wide. Registering null restores the defaults above.
void SetBondDocumentHooks(TBondDocumentHooks* hooks);
TBondDocumentHooks& BondDocumentHooks();

// The voucher list (report 302), which the report layer registers at start-up.
class TBondListReport {
 public:
  virtual ~TBondListReport() = default;
  // The report's column header as JSON text (columns level `columns_level`).
  virtual std::string ListColumnHeader(Tu_session& session, int columns_level) { return ""; }
  // Runs the report with the control values given by name and fills `result` with its rows;
  // answers the number of rows found.
  virtual int ListSearch(Tu_session& session, const boost::json::object& controls, boost::json::object& result) {
    return 0;
  }
};

// Process-wide. Registering null restores the empty list above.
void SetBondListReport(TBondListReport* report);
TBondListReport& BondListReport();

}  // namespace quenda
