// Every table that the session, stock and writer code reads or writes exists in a company
// database that the product makes (the template: base schema, routines and every registered
// upgrade step), and the master database holds its company list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "maintenance/upgrade/testing/template_db.h"
#include "testsupport/scratch_db.h"

namespace quenda::test {
namespace {

const char* const kBusinessTables[] = {
    "acc_account", "acc_bonds", "acc_collation", "acc_conformity", "acc_costcenter", "acc_moneymoves",
    "acc_periods", "acc_plugin", "activety", "add_tb", "assets", "assets_class", "assets_location",
    "auto_reporting", "bank_group", "banks", "bill", "bill_addmmdetails", "bill_delivery", "bill_detail",
    "bill_discounts", "bill_paymentsdet", "bill_type", "bond_type", "branch_matprice", "branch_matvat",
    "calcut", "client", "client_accs", "client_address", "client_points", "client_target", "clientdiscount",
    "clientspecialpr", "comp_branchs", "controls_options", "currency", "cust_group", "cust_or",
    "cust_reports", "custom_fields", "custom_fields_groups", "custom_forms", "custom_menu", "del_target",
    "delegate", "delegateper", "delivery_comp", "driver", "driver_target", "garcon", "hot_client",
    "hot_resdet", "hot_room", "hotel_operation", "industry_cards", "industry_details", "installment",
    "installment_details", "insurance_class", "insurance_class_det", "insurance_comp", "mat_account",
    "mat_balancing", "mat_discount_det", "mat_group", "mat_group_det", "mat_limits", "mat_reprice",
    "mat_reprice_det", "mat_sections", "mat_service", "mat_specdef", "material", "material_additional",
    "material_class", "material_class_relations", "material_conformity", "modifiergroup", "modifiertemplate",
    "or_detail", "or_type", "packing_list", "packing_list_bills", "packing_list_details", "paper_note",
    "paper_notetype", "paper_operationtype", "payment_conditions", "paytype", "permission_details", "pos",
    "pos_bill", "pos_bill_addmmdetails", "pos_bill_delivery", "pos_bill_detail", "pos_bill_discounts",
    "pos_bill_paymentsdet", "pos_bill_post", "pos_conditiondiscount", "pos_offers", "pr_detail", "pr_offer",
    "process", "process_details", "replication_servers", "required_mat", "res_activitylog", "res_matslimit",
    "scheduletask_tbl", "section", "select_question", "select_question_det", "select_question_mats",
    "shortcuts", "storage", "supervisor_users", "sync", "tb", "tb_close", "tbl_custom_payments",
    "tbl_delways", "tbl_pocket_options", "tbl_pockets", "tbnotes", "tools_external", "transactions_log",
    "units", "user_options", "user_permissions", "user_pertemplate", "user_privileges", "webhook",
};

std::vector<std::string> Missing(const std::string& db, const std::vector<std::string>& tables) {
  RawSql sql(db);
  std::vector<std::string> missing;
  for (const std::string& table : tables)
    if (sql.Scalar("select count(*) from information_schema.tables where table_schema=database() and "
                   "table_name='" + table + "'") != "1")
      missing.push_back(table);
  return missing;
}

TEST(CompanyTemplate, HoldsEveryTableTheBusinessLayerNames) {
  const std::vector<std::string> missing =
      Missing(CompanyTemplate(), std::vector<std::string>(std::begin(kBusinessTables), std::end(kBusinessTables)));
  EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

TEST(MasterTemplate, HoldsTheCompanyList) { EXPECT_TRUE(Missing(MasterTemplate(), {"company"}).empty()); }

}  // namespace
}  // namespace quenda::test
