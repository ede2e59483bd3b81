// A company database with a few accounts, stores, items, units and a client, and a session on
// it logged in as the administrator, for the bill model tests. Bill types are made per test.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bills/model/bill.h"
#include "bills/model/bill_detail.h"
#include "bills/model/bill_details_list.h"
#include "bills/model/bill_type.h"
#include "core/db/connection.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_session.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/session_binding.h"
#include "masterdata/taxes/taxes.h"
#include "session/base/options.h"
#include "session/base/tests/session_fixture.h"
#include "session/base/user.h"
#include "stock/service/stor_functions.h"
#include "vouchers/tests/balanced_vouchers.h"

namespace quenda::test {

// Accounts 10 cash, 11 sales, 12 a client's account, 13 discount, 14 addition, 15 freight;
// currency 2 at rate 3; stores 1 and 2; items 1 (plain, sells at 10, buys at 8), 2 (one free per
// ten sold), 3 (priced in currency 2), 4 (serial numbers), 5 (above the user's level), each with
// one unit of the same id; client 1 on account 12 (client account 1).
inline constexpr const char* kBillRows = R"sql(
INSERT INTO acc_account (Acc_Id, Acc_Type, Acc_Code, Acc_Name, cur_id, acc_uuid) VALUES
  (10,1,'10','cash',1,uuid()),(11,1,'11','sales',1,uuid()),(12,2,'12','client one',1,uuid()),
  (13,1,'13','discount',1,uuid()),(14,1,'14','addition',1,uuid()),(15,1,'15','freight',1,uuid());
INSERT INTO currency (Cur_id, Cur_Name, Cur_Code, Cur_Equal, IsBasic, cur_uuid) VALUES (2,'dinar','DN',3,'N',uuid());
INSERT INTO storage (Storage_ID, Storage_Name, Storage_father_ID, storage_uuid) VALUES
  (1,'main',0,uuid()),(2,'second',0,uuid());
INSERT INTO material_class (Material_Class_ID, Material_Class_Name, per_level, material_class_uuid)
  VALUES (1,'goods',0,uuid());
INSERT INTO material (Material_id, Material_code, Material_aname, Material_ename, cur_id, Material_Class_ID,
    per_level, mat_isfrez, Material_expired_Date, Material_Gift, Material_Gift_Num, material_hassn, mat_usevatper,
    mat_vatper, mat_usevat, material_uuid) VALUES
  (1,'I1','item one','item one',1,1,0,'N','N',0,0,'N','Y',15,'Y',uuid()),
  (2,'I2','gift item','gift item',1,1,0,'N','N',1,10,'N','Y',0,'N',uuid()),
  (3,'I3','dinar item','dinar item',2,1,0,'N','N',0,0,'N','Y',0,'N',uuid()),
  (4,'I4','serial item','serial item',1,1,0,'N','N',0,0,'Y','Y',0,'N',uuid()),
  (5,'I5','secret item','secret item',1,1,3,'N','N',0,0,'N','Y',0,'N',uuid());
INSERT INTO units (Ut_Id, ut_name, Ut_Mat_ID, Ut_Equal, Ut_Sell_Price, Ut_BuyPrice, ut_barcode, ut_uuid) VALUES
  (1,'piece',1,1,10,8,'',uuid()),(2,'piece',2,1,5,4,'',uuid()),(3,'piece',3,1,10,8,'',uuid()),
  (4,'piece',4,1,100,80,'',uuid()),(5,'piece',5,1,7,6,'',uuid());
INSERT INTO client (Client_ID, Client_Name, Client_Acc_ID, Cur_Id, per_level, Client_DisAcc_Acc, pr_type, client_uuid)
  VALUES (1,'client one',12,1,0,0,-1,uuid());
INSERT INTO client_accs (Client_accId, acc_id, client_acc_type, client_id, client_accs_uuid)
  VALUES (1,12,'main',1,uuid());
)sql";

class BillDbTest : public SessionDbTest {
 protected:
  static void SetUpTestSuite() {
    SessionDbTest::SetUpTestSuite();
    RegisterBranchSessionPart();
    RegisterFunctionsSessionPart();
    RegisterAccFunctionsSessionPart();
    RegisterStorFunctionsSessionPart();
    RegisterTaxesSessionPart();
    RawSql(CompanyDb()).Exec(kBillRows);
  }
  void SetUp() override {
    SetTermTranslator([](int term) { return "T" + std::to_string(term); });
    session = NewSuiteSession();
    ASSERT_TRUE(session->OpenCompanyConnection());
    session->user().UserID = 1;  // the administrator: every privilege
  }
  void TearDown() override {
    if (session) ExpectEveryVoucherBalances(db());
    session.reset();
    SetTermTranslator({});
  }

  Tconnection& db() { return session->Connection(); }
  void Exec(const std::string& sql) { db().execute_script(sql); }
  std::string Text(const std::string& sql) { return db().RunSelect(sql, Variant("")).ToString(); }
  double Num(const std::string& sql) { return db().RunSelect(sql, Variant(0)).ToFloat(); }

  // A saved bill type: a sale (outgoing, with store and voucher) shaped by `shape`.
  int MakeType(const std::function<void(TDC_bill_type&)>& shape = {}) {
    TDC_bill_type t(*session);
    t.Clear();
    t.BType_Name = "type";
    t.BType_iO = -1;
    t.BType_Madeen_Acc = 10;
    t.BType_Daen_Acc = 11;
    if (shape) shape(t);
    t.SaveData(MyInsert);
    return t.BType_ID;
  }
  // A new type on which the session's user (now user 5) holds no right at all.
  int TypeWithoutRights() {
    const int type = MakeType();
    session->user().UserID = 5;
    Exec("delete from permission_details where per_type=1 and per_type_det=" + std::to_string(type));
    Exec("insert into permission_details (per_type, per_type_det, user_id, permission) values (1," +
         std::to_string(type) + ",5,'" + std::string(100, '0') + "')");
    return type;
  }
  std::unique_ptr<TDc_bill> NewBill(int type, bool defaults = false) {
    return std::make_unique<TDc_bill>(*session, type, defaults);
  }
  // A line of item `item` in its unit, added to the bill's lines.
  static TDc_bill_detail& AddLine(TDc_bill& bill, int item, double amount, double price) {
    TDc_bill_detailsList& list = bill.bill_detailsList();
    std::unique_ptr<TDc_bill_detail> line(list.CreateBillDetail());
    line->Material_ID = item;
    line->Material_Class_ID = 1;
    line->SetUnit(item, 1, "piece");
    TDc_bill_detail& added = list.Add(line.release(), true, nullptr);
    added.SetAmount(amount);
    added.SetPrice(price);
    return added;
  }

  std::unique_ptr<Tu_session> session;
};

// Records the bill events a host receives: (sender, id) pairs in order.
struct EventLog {
  std::vector<std::pair<const TBillEventSource*, int>> events;
  void Attach(TDc_bill& bill) {
    bill.SetClassExternalEvents({}, {}, [this](const TBillEventSource* s, int id) { events.emplace_back(s, id); }, {},
                                {}, {}, {});
  }
  int Count(int id) const {
    int n = 0;
    for (const auto& e : events) n += e.second == id;
    return n;
  }
};

}  // namespace quenda::test
