// Company upgrade step 996: what the lookup searches read. The client search by e-mail matches
// in boolean full-text mode over the names, barcode, telephones and e-mail, which needs its own
// full-text index; every item search first looks a scanned text up among the unit barcodes; and
// a few columns and a table that the searches read were never created.
#include "core/db/connection.h"
#include "maintenance/upgrade/company_steps/company_steps.h"

namespace quenda::company_steps {
namespace {

void Step996(TDC_Account_update& u) {
  u.Connection().AddFullTextIndex(
      "client", "Client_Name,Client_EName,client_f_name,ClientBarcode,Client_TEL,Client_Mobile,Client_tel2,Client_email",
      "UK_Mail_");
  AddIndex(u, "units", "ut_barcode");
  Run(u, std::vector<std::string>{"CREATE TABLE IF NOT EXISTS sec_typedet (",
                                  "  Sec_TypeID int(11) NOT NULL auto_increment,",
                                  "  Mat_SecID INT(11) NOT NULL DEFAULT 0,",
                                  "  Sec_TypeName varchar(255) NOT NULL DEFAULT '',",
                                  "  PRIMARY KEY (Sec_TypeID),",
                                  "  KEY UK_Mat_SecID (Mat_SecID)",
                                  ") ENGINE = InnoDB;"});
  AddColumns(u, "mat_service", {"Matserv_Buyprice", "Matserv_sellprcie", "Matserv_hg_price", "Matserv_g_price"},
             "DOUBLE NOT NULL DEFAULT 0");
  AddColumn(u, "garcon", "Is_Active", "set('Y','N') default 'Y'");
  AddColumn(u, "assets_class", "per_level", kInt0);
  AddColumn(u, "assets", "Ass_Code", "varchar(50) NOT NULL default ''");
  AddColumn(u, "tb", "havetax", kSwitchN);
  AddColumn(u, "hot_resdet", "iscancelled", kSwitchN);
  AddColumns(u, "hot_resdet", {"checkin_date", "checkout_date"}, "DATETIME NULL DEFAULT NULL");
}

}  // namespace

Steps StepsFrom996() { return {{996, "Adding what the lookup searches read", "2024-03-20", kAuthor, &Step996}}; }

}  // namespace quenda::company_steps
