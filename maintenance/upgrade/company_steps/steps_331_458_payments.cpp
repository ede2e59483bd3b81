// Step 446: a bill's payment moves from two bill columns (cash paid and the part paid by pay
// type) into payment parts, one row each, and pay type 1 becomes plain cash.
//
// The conversion of the bills and the renumbering of the pay types form one transaction: the
// only mark that the conversion happened is the cash pay type, so a run that stopped halfway
// and left its parts behind would write them again on the next upgrade.
#include <string>

#include "common/numbers.h"
#include "common/sql_text.h"
#include "common/variant.h"
#include "core/db/connection.h"
#include "core/db/dataset.h"
#include "core/db/transaction.h"
#include "maintenance/upgrade/company_steps/steps_331_458_p.h"

namespace quenda::company_steps {
namespace {

struct PaymentPart {
  int64_t bill = 0;
  double value = 0;
  int64_t currency = 0;
  double rate = 0;
  std::string card_number;
  int64_t kind = 0;
  double percent = 0;
  int64_t account = 0;
};

void WritePart(Tconnection& c, const PaymentPart& p) {
  c.ExecuteInsert("insert bill_paymentsdet set bp_id=null ,bp_bill_id=" + std::to_string(p.bill) +
                  " ,bp_val=" + FloatToStr(p.value) + " ,bp_curid=" + std::to_string(p.currency) +
                  " ,bp_cur_equal=" + FloatToStr(p.rate) + " ,bp_cardSn=" + SqlQuotedStr(p.card_number, true) +
                  " ,bp_expdate=" + "null" + " ,bp_cardowner=" + SqlQuotedStr("", true) +
                  " ,bp_type=" + std::to_string(p.kind) + " ,bp_per=" + FloatToStr(p.percent) +
                  " ,bp_acc_id=" + std::to_string(p.account) + " ;commit");
}


// One bill: the part paid by pay type, the cash part, and the bill's paid total.
void ConvertBill(Tconnection& c, const TDataSet& bill) {
  auto field = [&](const char* name) { return bill.FieldByName(name); };
  const int64_t id = field("bill_id").AsLargeInt();
  const double paid = field("Payment_Val").AsFloat();
  const int64_t pay_type = field("cashtype").AsLargeInt();
  PaymentPart part;
  part.bill = id;
  part.currency = field("Cur_Id").AsLargeInt();
  part.rate = field("Cur_Equal").AsFloat();
  const double by_type =
      pay_type != 0 && field("Pay_Type").AsString() == "Y" ? Round8(field("Total").AsFloat() - paid) : 0;
  if (by_type != 0) {
    PaymentPart typed = part;
    typed.value = by_type;
    typed.card_number = field("bill_prepaidsn").AsString();
    typed.kind = pay_type + 1;
    typed.percent = RoundToDigit(field("cashper").AsFloat(), 0, 1);
    typed.account = c.RunSelect("select pt_accid from paytype where pt_id=" + std::to_string(pay_type), Variant(0))
                        .ToInt64();
    WritePart(c, typed);
  }
  if (paid != 0) {
    PaymentPart cash = part;
    cash.value = paid;
    cash.kind = 1;
    cash.account = field(field("BType_iO").AsLargeInt() == -1 ? "BType_Madeen_Acc" : "BType_Daen_Acc").AsLargeInt();
    WritePart(c, cash);
  }
  if (by_type != 0)
    c.RunCommand("update bill set Payment_Val=" + FloatToStr(Round8(paid + by_type)) + " where bill_id=" +
                 std::to_string(id));
}

// Pay types move up by one, highest first, to free id 1 for cash.
void InsertCashPayType(Tconnection& c) {
  TClientDataSet ids;
  c.execute_query("select pt_id from paytype order by pt_id desc", ids);
  for (ids.First(); !ids.Eof(); ids.Next())
    c.RunCommand("update paytype set pt_id=pt_id+1 where pt_id=" + std::to_string(ids.FieldByName("pt_id").AsLargeInt()));
  c.RunCommand("insert into paytype VALUES(1,'Cash',0,0,0,0," + std::to_string(0) + ") ");
}

}  // namespace

void BillPayments(TDC_Account_update& u) {
  Tconnection& c = u.Connection();
  Run(u,
      "CREATE TABLE IF NOT EXISTS `bill_paymentsdet` (\n"
      "  `bp_id` int(11) NOT NULL auto_increment,\n"
      "  `bp_bill_id` int(11) NOT NULL default 0,\n"
      "  `bp_val` Double NOT NULL default 0,\n"
      "  `bp_curid` int(11) NOT NULL default 0,\n"
      "  `bp_cur_equal` Double NOT NULL default 0,\n"
      "  `bp_cardSn` varchar(255) DEFAULT NULL,\n"
      "  `bp_expdate` date DEFAULT NULL,\n"
      "  `bp_cardowner` varchar(255) DEFAULT NULL,\n"
      "  `bp_type` int(11) NOT NULL default 0,\n"
      "  `bp_per` Double NOT NULL default 0,\n"
      "  `bp_acc_id` int(11) NOT NULL default 0,\n"
      "  PRIMARY KEY (`bp_id`)\n"
      ") ENGINE=InnoDB;");
  AddColumn(u, "paytype", "pt_type", " int  DEFAULT  " + std::to_string(1));
  if (c.RunSelect("select pt_id from paytype where pt_type=" + std::to_string(0), Variant(0)).ToInt64() != 0) return;

  TTransactionScope transaction(c);
  TClientDataSet bills;
  c.execute_query(
      "select bill_id,Payment_Val,Cur_Id,Cur_Equal,bill_prepaidsn,cashtype,cashper,Total,Pay_Type,"
      "BType_Madeen_Acc,BType_Daen_Acc,BType_iO from Bill inner join bill_type on "
      "(Bill.Bill_Type_ID=bill_type.BType_ID) where (Payment_Val<>0) or (cashtype<>0)",
      bills);
  for (bills.First(); !bills.Eof(); bills.Next()) ConvertBill(c, bills);
  InsertCashPayType(c);
  transaction.Commit();
  Run(u, "Alter table bill_paymentsdet add index(bp_bill_id);");
}

}  // namespace quenda::company_steps
