// A company database for the voucher tests with a small chart of accounts, and a session on it
// acting as the administrator with every helper part and the voucher side registered.
//
// Accounts (all in riyals, currency 1, except 25 in dollars, currency 2 at 3.75):
//   10 cash, 20 client Ahmad (client 1, client account 1), 21 supplier Badr (client 2, client
//   account 2), 25 dollar client (client 3, client account 3), 30 revenue, 40 VAT, 50 fast-payment
//   discounts, 60 cheques received, 61 cheques issued, 70 expenses spread 30 % / 30 % over cost
//   centres 1 and 2, 80 a father spread 50 % / 50 % over its sub-accounts 81 and 82.
// Paper-note type 1 takes received and paid notes on 60 and 61 and books a voucher for each note.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/datetime.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "masterdata/custom_fields/custom_field_definition.h"
#include "masterdata/tests/helpers_fixture.h"
#include "session/base/options.h"
#include "session/base/user.h"
#include "admin/extensions/register.h"
#include "vouchers/bc_bond.h"
#include "vouchers/tests/balanced_vouchers.h"
#include "vouchers/voucher_side.h"

namespace quenda::test {

inline const char* kVoucherChart = R"(
delete from acc_account; delete from acc_costcenter; delete from currency; delete from client; delete from client_accs;
delete from cc_acc; delete from acc_sons; delete from paper_notetype;
insert into currency (Cur_id,Cur_Name,Cur_Code,Cur_Equal,IsBasic) values (1,'Riyal','SAR',1,'Y'),(2,'Dollar','USD',3.75,'N');
insert into acc_account (Acc_Id,Acc_Code,Acc_Name,cur_id,acc_domain,acc_uuid) values
 (10,'10','Cash',1,'10',uuid()),(20,'20','Ahmad',1,'20',uuid()),(21,'21','Badr',1,'21',uuid()),
 (25,'25','Dollar client',2,'25',uuid()),(30,'30','Revenue',1,'30',uuid()),(40,'40','VAT',1,'40',uuid()),
 (50,'50','Discounts',1,'50',uuid()),(60,'60','Cheques received',1,'60',uuid()),
 (61,'61','Cheques issued',1,'61',uuid()),(70,'70','Expenses',1,'70',uuid()),(80,'80','Father',1,'80',uuid()),
 (81,'81','Son A',1,'80.81',uuid()),(82,'82','Son B',1,'80.82',uuid());
insert into acc_costcenter (CC_Id,CC_Name,cc_uuid) values (1,'North',uuid()),(2,'South',uuid()),(3,'West',uuid());
insert into cc_acc (Acc_Id,cc_id,Persent) values (70,1,30),(70,2,30);
insert into acc_sons (Acc_FId,Acc_Id,Acc_Per,acc_ccid,accson_uuid) values (80,81,50,0,uuid()),(80,82,50,3,uuid());
insert into client (Client_ID,Client_Name,Client_Acc_ID,IsSuplier,Cur_Id,client_uuid) values
 (1,'Ahmad',20,'N',1,uuid()),(2,'Badr',21,'Y',1,uuid()),(3,'Carl',25,'N',2,uuid());
insert into client_accs (Client_accId,acc_id,client_id,IsSuplier,client_accs_uuid) values
 (1,20,1,'N',uuid()),(2,21,2,'Y',uuid()),(3,25,3,'N',uuid());
insert into paper_notetype (pnt_id,pnt_name,pnt_recacc,pnt_payacc,pnt_genbn,pnt_type,pnt_defcurid,pnt_Optypes,
 pnt_autocollect,paper_notetype_uuid) values (1,'Cheque',60,61,'Y',2,1,'1,2,3','Y',uuid());
)";

inline const char* kVoucherTables[] = {"acc_bonds",  "acc_moneymoves",  "acc_mmdet",       "bond_relations",
                                       "paper_note", "payment_conditions", "bond_type",     "transactions_log",
                                       "bill",       "bill_type",       "installment",      "installment_details",
                                       "attachments", "acc_conformity"};

class VouchersDbTest : public HelpersDbTest {
 protected:
  static void SetUpTestSuite() {
    HelpersDbTest::SetUpTestSuite();
    RegisterExtensionSessionParts();
    RegisterVoucherSide();
    NewSession(CompanyDb(), MasterDb())->Connection().execute_script(kVoucherChart);
  }
  void SetUp() override {
    HelpersDbTest::SetUp();
    session->user().UserID = 1;
    std::string wipe;
    for (const char* t : kVoucherTables) wipe += std::string("delete from ") + t + ";";
    Exec(wipe);
    TDC_Bond::ClearCachBondType();
  }
  void TearDown() override {
    ExpectEveryVoucherBalances(db());
    HelpersDbTest::TearDown();
  }

  // Runs `work` on `count` stations at once, each on a session of its own; answers what each
  // station raised ("" for none).
  std::vector<std::string> AtOnce(int count, const std::function<void(Tu_session&, int)>& work) {
    std::vector<std::unique_ptr<Tu_session>> stations;
    for (int i = 0; i < count; ++i) stations.push_back(NewStation());
    std::vector<std::string> errors(static_cast<size_t>(count));
    {
      std::vector<std::jthread> workers;
      for (int i = 0; i < count; ++i)
        workers.emplace_back([&, i] {
          try {
            work(*stations[static_cast<size_t>(i)], i);
          } catch (const std::exception& e) {
            errors[static_cast<size_t>(i)] = e.what();
          }
        });
    }
    return errors;
  }

  // A general voucher of the given lines (account, value), dated 2025-03-10, not yet saved.
  std::unique_ptr<TBC_Bond> Voucher(std::initializer_list<std::pair<int, double>> lines, int type = 0) {
    auto b = std::make_unique<TBC_Bond>(*session, true);
    b->SetBond_Type_ID(type);
    b->Bn_Date = TDateTime::FromDate(2025, 3, 10);
    for (const auto& [acc, val] : lines) AddLine(*b, acc, val);
    return b;
  }
  static TDc_Acc_moneymoves* AddLine(TDC_Bond& b, int acc, double val, int client_acc = 0, int cc = 0,
                                     const std::string& note = "") {
    return b.Acc_moneymovesList->Add(acc, val, cc, note, 0, b.Cur_Id, b.Cur_Equal, client_acc, "N", 0, b.Bn_Date, "",
                                     0, 0, 0, true, 0, 0);
  }
  // Saves as a new voucher the way documents do (after-save processing on, journaled).
  static int Save(TDC_Bond& b, TBnPostType post = BEA_Default) {
    b.SaveData(MyInsert, true, false, true, "getnewuuid", false, false, false, post, true);
    return b.Bn_Id;
  }
  // A voucher type with these settings; answers its id.
  int BondType(const std::string& name, const std::string& format = "", int start = 1,
               const std::function<void(TDC_bond_type&)>& more = {}) {
    TDC_bond_type t(session.get());
    t.Clear();
    t.bn_name = name;
    t.WorkAsGeneralBn = true;
    t.Bntype_idformat = format;
    t.bn_startbnid = start;
    if (more) more(t);
    t.SaveData(false);
    return t.bn_typeid();
  }
  // A text field of custom-field card `card`: its id and its column.
  std::pair<std::string, std::string> TextField(int card, const char* name) {
    TDc_CustomField f(*session);
    f.CustomFields_Name = name;
    f.CustomFields_CardID = card;
    f.CustomFields_Type = 1;
    EXPECT_TRUE(f.SaveData(MyInsert));
    return {std::to_string(f.CustomFields_ID), f.CustomFields_FieldName};
  }
  // "account:value" of every stored line of the voucher, in id order.
  std::string StoredLines(int bn_id, const std::string& columns = "MM_Acc_Id,':',MM_Val") {
    return Text("select group_concat(concat(" + columns + ") order by MM_Id separator ' ') from acc_moneymoves "
                "where MM_Bn_Id=" + std::to_string(bn_id));
  }
};

}  // namespace quenda::test
