// A session on a company database cloned from the template, with the business layer started as
// the program starts it, the suite's catalogue built as a login builds it, and helpers to run a
// search and read its rows.
#pragma once

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <functional>
#include <memory>
#include <string>

#include "catalogue/lookup/find.h"
#include "catalogue/quenda_tables.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "helpers/functions/tests/company_db.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "startup/business_startup.h"

namespace quenda::test {

// Delivery addresses of a client: `count` addresses in the cities `city` + "1", `city` + "2" ...,
// the default being the one at `default_index`.
inline std::string DeliveryAddresses(const std::string& city, int count, int default_index) {
  std::string items;
  for (int i = 1; i <= count; ++i)
    items += std::string(i > 1 ? "," : "") + "{\\\"city\\\":\\\"" + city + std::to_string(i) + "\\\"}";
  return "'{\\\"default\\\":" + std::to_string(default_index) + ",\\\"items\\\":[" + items + "]}'";
}

// The rows the searches read: a small chart of accounts under a final account, cost centres,
// clients with their accounts, barcode and delivery addresses, an item with three units,
// purchases and sales of serial numbers in and out of store 4, restaurant tables, users of
// branches, a class assigned to a printer, an order with two references, a till closing and
// repricing lists.
inline std::string LookupRows() {
  return "insert into acc_account (Acc_ID,Acc_Code,Acc_Name,Acc_Type,Acc_Sons,Acc_FinalAcc,acc_uuid) values "
         "(1,'1','Assets',0,1,0,uuid()),(2,'11','Cash',0,0,0,uuid()),(3,'12','Bank',0,0,20,uuid()),"
         "(4,'13','Bank south',0,0,20,uuid()),(5,'14','Petty',0,0,0,uuid()),(6,'15','Capital',1,0,0,uuid()),"
         "(7,'16','Ten kind',10,0,0,uuid()),(8,'17','Eleven kind',11,0,0,uuid()),(9,'18','Loans',0,0,0,uuid()),"
         "(20,'02','Trading',1,0,0,uuid()),(21,'021','Trading sub',1,0,20,uuid());"
         "insert into acc_costcenter (CC_Id,cc_Code,CC_Name,cc_type,cc_Sons) values (1,'112','Main',0,0),"
         "(2,'12','Second',0,0),(3,'5','Store 12',0,0);"
         "insert into client (Client_ID,Client_Name,ClientBarcode,Client_Acc_ID,Cur_Id,Is_Active,IsSuplier,"
         "client_deliveryaddress,client_uuid) values (1,'Nour Hadid','',2,1,'Y','N'," +
         DeliveryAddresses("h", 3, 2) + ",uuid()),(2,'Many Places','',2,1,'Y','N'," + DeliveryAddresses("c", 120, 0) +
         ",uuid()),(3,'Card Holder','4711',2,1,'Y','N','{}',uuid());"
         "insert into client_accs (client_accid,client_id,client_acc_type,Acc_ID,client_accs_uuid) values "
         "(1,1,'cash',2,uuid()),(2,2,'cash',2,uuid()),(3,3,'cash',2,uuid());"
         "insert into material (Material_ID,Material_Code,Material_AName,is_pr) values (1,'A1','Apple','N');"
         "insert into units (ut_id,Ut_Mat_ID,Ut_Name,UT_order,UT_Equal) values (1,1,'pallet',3,144),"
         "(2,1,'piece',1,1),(3,1,'box',2,12);"
         "insert into bill_type (BType_ID,BType_Name,BType_iO,BType_Has_Store) values (1,'Purchase',1,1),"
         "(2,'Sales',-1,1);"
         "insert into bill (Bill_ID,bill_tid,Client_ID,Bill_Type_ID,Notes,R_ID,bill_uuid) values "
         "(1,1,1,1,'first delivery','',uuid()),(2,2,3,2,'','',uuid());"
         "insert into bill_detail (Bill_Detail_ID,Bill_ID,Process_Material_ID,m_sn,Amount,Store_From_ID,Store_To_ID,"
         "mat_col) values (1,1,1,'S1',36,0,4,'a~b~c'),(2,2,1,'S1',12,4,0,''),(3,1,1,'S2',5,0,5,''),"
         "(4,1,1,'S3',12,0,4,''),(5,2,1,'S3',12,4,0,'');"
         "insert into section (Sec_ID,Sec_Name) values (1,'Hall'),(2,'Roof');"
         "insert into tb (TB_ID,TB_Code,TB_SecID,tb_ISActive) values (1,'7',1,'Y'),(2,'17',1,'Y'),(3,'7',2,'Y'),"
         "(4,'27',2,'N');"
         "insert into user_permissions (User_Permissions_ID,Name,User_Name,user_brid) values (2,'Sara','sara',0),"
         "(3,'Omar','omar',5),(4,'Lina','lina',6);"
         "insert into material_class (Material_Class_ID,Material_Class_Code,Material_Class_Name,material_classtype) "
         "values (10,'10','Drinks',0),(11,'11','Meals',0),(12,'12','Menu',1);"
         "insert into res_printer (MatClass_Id,tbSec_Id,Printer_id,Isclass) values (10,1,'\\\\\\\\srv\\\\kitchen','Y');"
         "insert into or_type (Ortype_ID,Ortype_Name,ortype_io) values (1,'Order',-1);"
         "insert into cust_or (Or_ID,client_id,Client_accid,Order_Type,Order_id,Order_EndDate,IS_Get) values "
         "(1,1,1,1,7,'2024-05-01','N');"
         "insert into or_detail (Or_Detail_ID,Or_ID,Process_Material_ID,RefId,Amount) values (1,1,1,'R1',5),"
         "(2,1,1,'R2',3);"
         "insert into tb_close (tb_closeid,close_date,close_userid,Close_Cashid) values (1,'2024-05-02',1,2);"
         "insert into mat_reprice (id,reprice_name) values (1,'a1b'),(2,'ab-start'),(3,'end-ab'),(4,'b then a');";
}

class LookupTest : public ::testing::Test {
 public:
  using Setup = std::function<void(TBC_Find&)>;

 protected:
  static void SetUpTestSuite() {
    StartBusinessLayer();
    db_ = new std::string(CreateCompanyDbWith(LookupRows()));
  }
  static void TearDownTestSuite() {
    delete db_;
    db_ = nullptr;
  }
  void SetUp() override {
    SessionSettings settings;
    settings.server = TestSettings();
    settings.company_database = *db_;
    settings.master_database = *db_;
    session_ = std::make_unique<Tu_session>(settings);
    ASSERT_TRUE(session_->OpenCompanyConnection());
    session_->QuendaTables()->LoadQuendaTables(false);
  }

  // A new search of `tag`, set up, run with the text (and selected ids).
  std::unique_ptr<TBC_Find> Find(int tag, const std::string& text, const Setup& setup = {},
                                 const std::string& ids = "") {
    auto find = std::make_unique<TBC_Find>(*session_, tag);
    if (setup) setup(*find);
    find->find(text, ids);
    return find;
  }
  // The value of column `column` of every row, in order.
  static std::vector<std::string> Column(TBC_Find& f, const std::string& column) {
    std::vector<std::string> values;
    TQuery& q = *f.QFind;
    for (q.First(); !q.Eof(); q.Next()) values.push_back(q.FieldByName(column).AsString());
    return values;
  }
  std::vector<std::string> Column(int tag, const std::string& text, const std::string& column, const Setup& setup = {},
                                  const std::string& ids = "") {
    return Column(*Find(tag, text, setup, ids), column);
  }

  TBC_Options& Options() { return session_->Options(); }
  Tconnection& DB() { return session_->Connection(); }

  static inline std::string* db_ = nullptr;
  std::unique_ptr<Tu_session> session_;
};

}  // namespace quenda::test
