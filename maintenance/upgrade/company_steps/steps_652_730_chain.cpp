// Company upgrade steps 722 to 730: voucher directions, barcode groups, saved report
// definitions and the report catalogue. Each of steps 723 to 730 first repeats the step before
// it; every link is guarded, so a repetition finds its work done and changes nothing.
#include "common/sql_text.h"
#include "core/db/connection.h"
#include "maintenance/upgrade/company_steps/steps_652_730_p.h"

namespace quenda::company_steps {
namespace {

void Step722(TDC_Account_update& u) {
  if (!AddColumn(u, "bond_type", "Bntype_io", "int(1) default 0")) return;
  Run(u,
      "update bond_type INNER JOIN col_options ON (bond_type.bn_typeid = col_options.frm_tag) set "
      "Bntype_io=if(col_options.col_orgin=2,1,2) where col_options.frm_type=4 and col_options.col_visible='N' and "
      "col_options.col_orgin in (2,3) and bond_type.WorkAsGeneralBn='N' and bond_type.WorkAsDailyBn='N'");
}

void InsertCombination(TDC_Account_update& u, int type, const std::string& start_code, int length) {
  Run(u, "insert into barcode_combination values(null," + std::to_string(type) + "," + SqlQuotedStr(start_code, true) +
             "," + SqlQuotedStr("", true) + ",0,0," + std::to_string(length) + ",1);");
}

// Group 1 from the older item-barcode options; false when they define no item barcode.
bool MakeItemBarcodeGroup(TDC_Account_update& u) {
  const int length = IntOption(u, "mbc");
  if (length < 1) return false;
  // A stored name: the upgrade's languages, else the shipped text, never a placeholder.
  const std::string name = UpgradeTerm(u, 950, TermLanguage::kSelected);
  Run(u, "insert into barcode_groups values(1," + SqlQuotedStr(name, true) + ",'' )");
  InsertCombination(u, 1, "", length);
  const std::string weight_prefix = Option(u, "barcodespe", "");
  const int weight_length = IntOption(u, "mwc");
  if (!weight_prefix.empty() || weight_length >= 1) InsertCombination(u, 2, weight_prefix, weight_length);
  const int price_length = IntOption(u, "wpc");
  if (price_length > 0) InsertCombination(u, 15, "", price_length);
  return true;
}

void BarcodeGroups(TDC_Account_update& u) {
  Tconnection& c = u.Connection();
  if (c.CheckTableIfExists("barcode_groups")) return;
  Run(u, std::vector<std::string>{"CREATE TABLE IF NOT EXISTS `barcode_groups` (",
                                  "  `bgroup_id` int(11) NOT NULL auto_increment,",
                                  "  `bgroup_name` varchar(25) DEFAULT NULL,",
                                  "  `bgroup_startcode` varchar(25) DEFAULT NULL,",
                                  "  PRIMARY KEY (`bgroup_id`)",
                                  ") ENGINE = InnoDB AUTO_INCREMENT = 1;"});
  const int type = IntOption(u, "bartype");
  Run(u, "delete from  barcode_combination where Bc_groupid=-1");
  const std::string drop_ungrouped = "delete from  barcode_combination  where Bc_groupid=0";
  if (c.RunSelect("select Bill_ID from bill limit 1", 0).ToInt64() == 0) {
    Run(u, drop_ungrouped);
    return;
  }
  int group = 1;
  if ((type == 0 || type == 2) && MakeItemBarcodeGroup(u)) group = 2;
  if (type != 1 && type != 2) {
    Run(u, drop_ungrouped);
    return;
  }
  const std::string g = std::to_string(group);
  Run(u, "update barcode_combination set Bc_groupid=" + g + " where Bc_groupid=0");
  const Variant found = c.RunSelect("select Bc_groupid from barcode_combination where Bc_groupid=" + g);
  if (!found.IsNull())
    Run(u, "insert into barcode_groups values(" + std::to_string(found.ToInt64()) + "," +
               SqlQuotedStr(UpgradeTerm(u, 957, TermLanguage::kSelected), true) + "," +
               SqlQuotedStr(Option(u, "firstbrchar", "0"), true) + ")");
}

void Step723(TDC_Account_update& u) {
  Step722(u);
  BarcodeGroups(u);
}

void Step724(TDC_Account_update& u) {
  Step723(u);
  Run(u, std::vector<std::string>{"CREATE TABLE IF NOT EXISTS `tbl_rtd` (",
                                  "  `rtd_id` int(11) NOT NULL auto_increment,",
                                  "  `rtd_name` varchar(255) DEFAULT NULL,",
                                  "  `rtd_params` text DEFAULT NULL,",
                                  "  `rtp_type_id` int(11) DEFAULT NULL,",
                                  "  `rtd_interval` int(11) DEFAULT 100,",
                                  "  `rtd_user_id` int(11) DEFAULT NULL,",
                                  "  `rtd_uuid` varchar(255) DEFAULT NULL,",
                                  "  PRIMARY KEY (`rtd_id`)",
                                  ") ENGINE = InnoDB AUTO_INCREMENT = 1;"});
}

void Step725(TDC_Account_update& u) {
  Step724(u);
  AddColumn(u, "tbl_rtd", "rtd_autorefresh", "int(11) DEFAULT 0");
}

void Step726(TDC_Account_update& u) {
  Step725(u);
  for (const char* column : {"rm_colorid", "rm_sizeid", "rm_sourceid", "rm_percentid"})
    AddColumn(u, "required_mat", column, "int(11) DEFAULT 0");
}

void Step727(TDC_Account_update& u) {
  Step726(u);
  AddColumn(u, "tbl_rtd", "rtd_extra_info", "varchar(255) DEFAULT ''");
}

struct ReportRow {
  int caption_term, report, result_type;
};
// The catalogue in rep_id order (1, 2, ...).
constexpr ReportRow kReports[] = {
    {1842, 13, 0},   {6, 25, 0},      {1392, 10, 0},   {1325, 25, 1},   {1848, 30, 1},   {7, 63, 1},
    {8011, 704, 1},  {1349, 289, 1},  {550, 713, 1},   {1364, 714, 1},  {1360, 712, 1},  {1929, 488, 1},
    {2074, 292, 1},  {1885, 11, 1},   {2080, 708, 1},  {7707, 695, 1},  {1891, 482, 1},  {1359, 711, 1},
    {2078, 707, 1},  {225, 26, 1},    {1896, 509, 1},  {2087, 710, 1},  {2083, 709, 1},  {1890, 540, 1},
    {5567, 734, 1},  {8193, 730, 1},  {7594, 728, 1},  {8194, 731, 1},  {3717, 733, 1},  {1105, 735, 1},
    {1104, 726, 1},  {8192, 725, 1},  {3470, 729, 1},  {1249, 727, 1},  {8195, 732, 1},  {8191, 724, 1},
    {480, 16, 1},    {1620, 28, 1},   {174, 42, 1},    {1897, 737, 1},  {8350, 539, 1},  {1323, 28, 1},
    {1390, 32, 1},   {1132, 31, 1},   {1910, 293, 1},  {450, 201, 1},   {1632, 186, 1},  {1912, 359, 1},
    {1570, 361, 1}};

void Step728(TDC_Account_update& u) {
  Step727(u);
  if (u.Connection().CheckTableIfExists("tbl_reports")) return;
  Run(u, std::vector<std::string>{"CREATE TABLE IF NOT EXISTS `tbl_reports` (",
                                  "  `rep_id` int(11) NOT NULL auto_increment,",
                                  "  `rep_caption` int(11) NOT NULL,",
                                  "  `rep_ref_id` int(11) NOT NULL,",
                                  "  `rep_cat_id` int(11) DEFAULT NULL,",
                                  "  `rep_result_type` int(11) NOT NULL DEFAULT 1 COMMENT '0 all, 1 grid, 2 one result',",
                                  "  PRIMARY KEY (`rep_id`)",
                                  ") ENGINE = InnoDB AUTO_INCREMENT = 1;"});
  std::vector<std::string> inserts;
  int id = 0;
  for (const ReportRow& row : kReports)
    inserts.push_back("INSERT INTO tbl_reports(rep_id, rep_caption, rep_ref_id, rep_cat_id, rep_result_type) VALUES(" +
                      std::to_string(++id) + "," + std::to_string(row.caption_term) + "," +
                      std::to_string(row.report) + ",NULL," + std::to_string(row.result_type) + ");");
  Run(u, inserts);
}

void Step729(TDC_Account_update& u) {
  Step728(u);
  AddNamedIndex(u, "currency_bulletin", "UK_cb_curId", "cb_curId");
}

void Step730(TDC_Account_update& u) {
  Step729(u);
  AddColumn(u, "bill_type", "BType_RefLockWhenLoadedByRef", "set('Y','N') default 'Y'");
}

}  // namespace

Steps Steps722To730() {
  return {
      {722, "Adding Bond Pay rec type", "2016-01-09", kAuthor, &Step722},
      {723, "Adding Multi Barcode Template", "2016-02-11", kAuthor, &Step723},
      {724, "Devloping RTD", "2016-02-13", kAuthor, &Step724},
      {725, "Devloping RTD", "2016-02-14", kAuthor, &Step725},
      {726, "Adding mat specification to required_mat", "2016-02-29", kAuthor, &Step726},
      {727, "Modifying RTD tbl", "2016-04-06", kAuthor, &Step727},
      {728, "Adding report table tbl", "2016-04-06", kAuthor, &Step728},
      {729, "Adding Index to currency_bulletin", "2016-04-11", kAuthor, &Step729},
      {730, "Adding Option to Lock bill when loaded as ref", "2016-04-12", kAuthor, &Step730},
  };
}

}  // namespace quenda::company_steps
