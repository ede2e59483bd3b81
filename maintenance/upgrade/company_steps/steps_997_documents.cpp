// Company upgrade step 997: the columns and the table that the bill model and the vouchers read
// and that new companies get from the base schema: the bill's number, state, creation time,
// discount and delegate share; the bill type's colours, stores, rounding and accounts, with
// its voucher and store flags as numbers; the voucher line's basic flag and its reference as
// text; the voucher type's default account and colours; the row that voucher numbering locks;
// the dated item discount's start and end dates and the kind of its lines. Each column lands
// where the base schema has it, and the lock table takes the character set that the earlier
// steps gave every table.
#include "core/db/connection.h"
#include "maintenance/upgrade/company_steps/company_steps.h"
#include "maintenance/upgrade/program_tables.h"

namespace quenda::company_steps {
namespace detail_steps_997 {

constexpr const char* kSwitchNotNullN = "set('Y','N') NOT NULL DEFAULT 'N'";
constexpr const char* kSwitchNotNullY = "set('Y','N') NOT NULL DEFAULT 'Y'";
constexpr const char* kDouble0 = "double NOT NULL DEFAULT 0";

struct TPlacedColumn {
  const char* name;
  const char* definition;
};

// Adds the missing ones of `columns` one after the other, the first after `after`.
void AddColumnsAfter(TDC_Account_update& u, const std::string& table, std::string after,
                     const std::vector<TPlacedColumn>& columns) {
  for (const TPlacedColumn& column : columns) {
    AddColumn(u, table, column.name, std::string(column.definition) + " after " + after);
    after = column.name;
  }
}

// The bill type's voucher and store flags were Y/N switches; as numbers 1 means yes.
void SwitchToNumber(TDC_Account_update& u, const std::string& table, const std::string& column) {
  if (u.Connection().GetColumnType(column, table).rfind("set", 0) != 0) return;
  ModifyColumn(u, table, column, "varchar(3) NOT NULL DEFAULT '1'");
  Run(u, "update " + table + " set " + column + "=if(" + column + "='Y','1','0')");
  ModifyColumn(u, table, column, "int(11) NOT NULL DEFAULT 1");
}

void Step997(TDC_Account_update& u) {
  Run(u, std::vector<std::string>{ProgramTableSql("acc_numbering_locks") + ";",
                                  "INSERT IGNORE INTO acc_numbering_locks (lock_name) VALUES ('acc_bonds');"});

  if (u.Connection().GetColumnType("mm_r_id", "acc_moneymoves").rfind("varchar", 0) != 0)
    ModifyColumn(u, "acc_moneymoves", "mm_r_id", "varchar(50) NOT NULL DEFAULT ''");
  AddColumn(u, "acc_moneymoves", "IS_Basic", std::string(kSwitchNotNullN) + " after m_amount");

  AddColumn(u, "bill", "Del_Pers", std::string(kDouble0) + " after Del_id");
  AddColumnsAfter(u, "bill", "Bill_Man_ID",
                  {{"Bill_No", kInt0},
                   {"Is_Active", kSwitchNotNullY},
                   {"Is_Audit", kSwitchNotNullN},
                   {"Create_Time", "time DEFAULT NULL"},
                   {"bill_disc", kDouble0}});

  SwitchToNumber(u, "bill_type", "BType_Has_Bond");
  SwitchToNumber(u, "bill_type", "BType_Has_Store");
  AddColumnsAfter(u, "bill_type", "BType_Part_ID",
                  {{"BType_FCol", "varchar(20) NOT NULL DEFAULT '-16777211'"},
                   {"BType_SCol", "varchar(20) NOT NULL DEFAULT '65535'"},
                   {"BType_Def_Store", kInt0},
                   {"BType_Des_Store", kInt0},
                   {"BType_TempSave", kSwitchNotNullN},
                   {"Bill_DisAcc_Acc", kInt0},
                   {"To_Cust", kInt0},
                   {"Pr_Type", kInt0},
                   {"CC_const4goods", kSwitchNotNullN},
                   {"CC_const4client", kSwitchNotNullN},
                   {"BillRounding", kSwitchNotNullN},
                   {"RoundToCust", kSwitchNotNullN},
                   {"RoundToCompany", kSwitchNotNullN},
                   {"RoundOnlyCash", kSwitchNotNullN},
                   {"BillRoundValue", kDouble0},
                   {"IsCashBill", kSwitchNotNullN},
                   {"show_acc_dest", kSwitchNotNullY},
                   {"BillRoundMinValue", kDouble0},
                   {"BType_CostAcc", kInt0},
                   {"BType_StroageAcc", kInt0},
                   {"UseClassStr", kSwitchNotNullN},
                   {"bill_type_AutoPrint", kSwitchNotNullN},
                   {"bill_type_Consumedmatprindex", "int(11) NOT NULL DEFAULT 1"}});

  AddColumnsAfter(u, "bond_type", "menuName",
                  {{"bn_defacc", kInt0},
                   {"bn_cost4allacc", kSwitchNotNullN},
                   {"bn_makebn4col", kSwitchNotNullY},
                   {"bn_color1", "varchar(20) DEFAULT NULL"},
                   {"bn_color2", "varchar(20) DEFAULT NULL"}});

  RenameColumn(u, "mat_discount", "discount_fromdate", "discount_start_date", "date DEFAULT NULL");
  RenameColumn(u, "mat_discount", "discount_todate", "discount_end_date", "date DEFAULT NULL");
  AddColumnsAfter(u, "mat_discount_det", "mat_id", {{"mat_type", kInt0}, {"discount_type", kInt0}});
}

}  // namespace detail_steps_997

Steps StepsFrom997() {
  return {{997, "Adding what the bill model and the vouchers read", "2024-04-02", kAuthor, &detail_steps_997::Step997}};
}

}  // namespace quenda::company_steps
