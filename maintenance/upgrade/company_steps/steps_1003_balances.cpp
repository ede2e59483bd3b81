// Company upgrade step 1003: the stored balances of the accounts follow the journal. Triggers on
// the journal lines and on the voucher rows call the balance routines of the company's stored
// routines, so every writer (vouchers, bills, the point of sale, cascade deletes, later steps)
// keeps the figures in its own transaction; then the figures of the existing data are rebuilt.
// The triggers are made here rather than with the routines because they read columns that
// earlier steps add.
#include <iterator>
#include <stdexcept>

#include "core/db/connection.h"
#include "maintenance/upgrade/company_steps/company_steps.h"
#include "maintenance/upgrade/company_triggers.h"
#include "stock/writers/document_versions.h"

namespace quenda::company_steps {
namespace detail_steps_1003 {

// One statement each, without inner semicolons, so that any client can send them. A line's
// value counts in the basic currency (MM_Val is in the line's own currency).
constexpr const char* kTriggers[] = {
    "CREATE TRIGGER acc_moneymoves_balance_ins BEFORE INSERT ON acc_moneymoves FOR EACH ROW "
    "CALL acc_BalanceLineChange(0, 0, 0, NEW.MM_Bn_Id, NEW.MM_Acc_Id, NEW.MM_Val * NEW.cur_equal)",
    "CREATE TRIGGER acc_moneymoves_balance_upd BEFORE UPDATE ON acc_moneymoves FOR EACH ROW "
    "CALL acc_BalanceLineChange(OLD.MM_Bn_Id, OLD.MM_Acc_Id, OLD.MM_Val * OLD.cur_equal, NEW.MM_Bn_Id, "
    "NEW.MM_Acc_Id, NEW.MM_Val * NEW.cur_equal)",
    "CREATE TRIGGER acc_moneymoves_balance_del BEFORE DELETE ON acc_moneymoves FOR EACH ROW "
    "CALL acc_BalanceLineChange(OLD.MM_Bn_Id, OLD.MM_Acc_Id, OLD.MM_Val * OLD.cur_equal, 0, 0, 0)",
    // after the insert: the new voucher's id is known only then
    "CREATE TRIGGER acc_bonds_balance_ins AFTER INSERT ON acc_bonds FOR EACH ROW "
    "CALL acc_BalanceBondChange(0, 'N', NEW.Bn_Id, NEW.bn_isposted)",
    "CREATE TRIGGER acc_bonds_balance_upd BEFORE UPDATE ON acc_bonds FOR EACH ROW "
    "CALL acc_BalanceBondChange(OLD.Bn_Id, OLD.bn_isposted, NEW.Bn_Id, NEW.bn_isposted)",
    "CREATE TRIGGER acc_bonds_balance_del BEFORE DELETE ON acc_bonds FOR EACH ROW "
    "CALL acc_BalanceBondChange(OLD.Bn_Id, OLD.bn_isposted, 0, 'N')",
};

constexpr const char* kTriggerNames[] = {"acc_moneymoves_balance_ins", "acc_moneymoves_balance_upd",
                                         "acc_moneymoves_balance_del", "acc_bonds_balance_ins",
                                         "acc_bonds_balance_upd",      "acc_bonds_balance_del"};

void Require(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("account balances: ") + what);
}

void Step1003(TDC_Account_update& u) {
  Tconnection& c = u.Connection();
  // The routines come with the packaged routine file; a database whose file version is current
  // but lacks them (restored without routines) gets them again.
  if (!c.CheckIfQueryHaveResult(
          {"SHOW PROCEDURE STATUS where Db=DATABASE() and Name = 'acc_RecalcBalances'"}))
    u.UpdateStoredProcedures(true);
  Run(u, "INSERT IGNORE INTO acc_numbering_locks (lock_name) VALUES ('acc_balances')");
  CreateCompanyTriggers(c);
  Require(Run(u, "CALL acc_RecalcBalances()"), "recalculation");
}

}  // namespace detail_steps_1003

}  // namespace quenda::company_steps

namespace quenda {

void CreateCompanyTriggers(Tconnection& connection) {
  using namespace company_steps::detail_steps_1003;
  for (const char* name : kTriggerNames) connection.execute_script(std::string("DROP TRIGGER IF EXISTS ") + name);
  for (const char* trigger : kTriggers) connection.execute_script(trigger);
  // none before the step that makes the bills' versions
  CreateDocumentVersionTriggers(connection);
}

std::vector<std::string> CompanyTriggerNames() {
  std::vector<std::string> names(std::begin(company_steps::detail_steps_1003::kTriggerNames),
                                 std::end(company_steps::detail_steps_1003::kTriggerNames));
  for (std::string& name : DocumentVersionTriggerNames()) names.push_back(std::move(name));
  return names;
}

}  // namespace quenda

namespace quenda::company_steps {

Steps StepsFrom1003() {
  return {{1003, "Keeping the accounts' stored balances equal to the journal", "2026-12-18", kAuthor,
           &detail_steps_1003::Step1003}};
}

}  // namespace quenda::company_steps
