// The bill origin pieces that reports splice in, over bills and vouchers saved through their
// objects.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/db/connection.h"
#include "core/db/sql_lines.h"
#include "helpers/functions/bill_sql.h"
#include "reports/framework/tests/report_documents.h"
#include "reports/framework/tests/report_fixture.h"

namespace quenda {
namespace {

// Accounts for the bill types, and one item in store 1.
const char kOriginCompany[] = R"(
delete from currency; delete from acc_account; delete from storage; delete from bill_type;
delete from material; delete from material_class; delete from units;
insert into currency (Cur_id,Cur_Name,Cur_Code,Cur_Equal,IsBasic) values (1,'Riyal','SAR',1,'Y');
insert into acc_account (Acc_Id,Acc_Code,Acc_Name,Acc_FatherAcc,acc_domain,Acc_Type,Cur_id,per_level,acc_uuid) values
 (8,'8','Sales',0,'8',1,1,0,uuid()),(9,'9','Cash',0,'9',1,1,0,uuid()),(10,'10','Bank',0,'10',1,1,0,uuid());
insert into storage (Storage_ID,Storage_Name,Storage_father_ID,storage_uuid) values (1,'main',0,uuid());
insert into material_class (Material_Class_ID,Material_Class_Name,Material_Class_Father,per_level,material_class_uuid) values (1,'goods',0,0,uuid());
insert into material (Material_id,Material_code,Material_aname,Material_ename,Material_Class_ID,per_level,cur_id,mat_isfrez,
 Material_expired_Date,material_hassn,is_pr,material_uuid) values (1,'P1','Pen','Pen',1,0,1,'N','N','N','N',uuid());
insert into units (Ut_Id,ut_name,Ut_Equal,UT_order,Ut_Mat_ID,ut_barcode,ut_uuid) values (1,'piece',1,1,1,'',uuid());
)";

// Bills numbered as saved. Without vouchers: 1 and 2 are reservations (origin 11) coming in and
// going out, 3 an ordinary input bill, 4 made from reservation 2 and 5 from bill 3 (both origin
// 17). Then general voucher 1 on cash, and bills with vouchers of their own (2 to 4): 6 and 8
// paid in cash, 7 through the bank, all crediting sales.
void SaveOriginBills(Tu_session& s) {
  test::ReportDocuments docs(s);
  const auto type = [&](int io) {
    return docs.BillType(9, 8, [&](TDC_bill_type& t) {
      t.BType_iO = io;
      t.BType_Has_Bond = t.BType_autogeneratebn = false;
    });
  };
  const int in = type(1), out = type(-1);
  const auto bill = [&](int t, int origin, int from) {
    auto b = docs.Bill(t, TDateTime::FromDate(2026, 3, 2), {{.item = 1, .unit = 1, .amount = 1, .price = 10}});
    b->Bill_Orgin = origin;
    b->Bill_OrginId = from;
    return test::ReportDocuments::Save(*b);
  };
  std::vector<int> ids{bill(in, 11, 0), bill(out, 11, 0), bill(in, 0, 0), bill(out, 17, 2), bill(out, 17, 3)};
  docs.Voucher(TDateTime::FromDate(2026, 3, 1), {{.acc = 9, .val = 5}, {.acc = 8, .val = -5}});
  const int cash = docs.BillType(9, 8), bank = docs.BillType(10, 8);
  for (int t : {cash, bank, cash}) ids.push_back(bill(t, 0, 0));
  if (ids != std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}) throw std::runtime_error("bills not numbered 1 to 8");
}

class BillOriginPieces : public test::ReportSuite {
 protected:
  static void SetUpTestSuite() {
    test::RegisterDocumentParts();
    StartSuite(kOriginCompany);
    SaveOriginBills(*test::ReportSession(db_));
  }
  Tconnection& Conn() { return session_->Connection(); }
  // The ids of the rows that `select` (ending in a WHERE clause) keeps with `lines` added.
  std::string Kept(const std::string& select, const SqlLines& lines) {
    return Conn().RunSelect(select + "\n" + lines.Text()).ToString();
  }
};

TEST_F(BillOriginPieces, ReservationBillsLeftOutByTheFlags) {
  const char* select =
      "select group_concat(bill.bill_id order by bill.bill_id) from bill inner join bill_type on "
      "bill.Bill_Type_ID=bill_type.BType_ID where 1=1";
  struct Case {
    bool input, output;
    const char* kept;
  } cases[] = {
      {false, false, "1,2,3,4,5,6,7,8"},
      {true, true, "3,5,6,7,8"},    // every reservation and the bill made from one
      {true, false, "2,3,4,5,6,7,8"},  // input reservations
      {false, true, "1,3,5,6,7,8"},    // output reservations and the bill made from one
  };
  for (const Case& c : cases) {
    SqlLines sql;
    AddBillOriginConditionsToSql(*session_, sql, c.input, "", true, 11, c.output, true);
    EXPECT_EQ(Kept(select, sql), c.kept) << c.input << c.output << "\n" << sql.Text();
  }
}

TEST_F(BillOriginPieces, ReservationLinesKeepTheirTextAndPrefix) {
  SqlLines both;
  AddBillOriginConditionsToSql(*session_, both, true, "b.", false, 11, true);
  EXPECT_EQ(both.Text(), "(b.Bill_Orgin!= 11)\n and !(b.Bill_id in (4)) ");
  SqlLines input;
  AddBillOriginConditionsToSql(*session_, input, true, "", true, 11, false);
  EXPECT_EQ(input.Text(),
            "and \n( ((bill.Bill_Orgin= 11)\nand (bill_type.BType_iO!= 1))\nor (bill.Bill_Orgin!= 11))");
  SqlLines none;
  AddBillOriginConditionsToSql(*session_, none, false, "", true, 12, true);  // no bill follows origin 12
  EXPECT_EQ(none.Text(), "and \n( ((bill.Bill_Orgin= 12)\nand (bill_type.BType_iO= 1))\nor (bill.Bill_Orgin!= 12))");
  EXPECT_THROW(AddBillOriginConditionsToSql(*session_, none, true, "bill", true, 11, false), std::invalid_argument);
}

// The bills whose payment vouchers move an account: the bill ids, not the vouchers' numbers.
TEST_F(BillOriginPieces, BillsWhoseVouchersMoveAnAccount) {
  const auto bills = [&](int kind, int acc) {
    SqlLines sql;
    AddBondOriginBillsTempTableSql(sql, "orginbilllist", kind, acc);
    Conn().execute_script(sql.Text());
    return Conn().RunSelect("select group_concat(bill_id order by bill_id) from orginbilllist", Variant("")).ToString();
  };
  EXPECT_EQ(bills(65, 9), "6,8");
  EXPECT_EQ(bills(65, 10), "7");
  EXPECT_EQ(bills(65, 8), "6,7,8");
  EXPECT_EQ(bills(3, 9), "");  // no voucher of that kind
}

}  // namespace
}  // namespace quenda
