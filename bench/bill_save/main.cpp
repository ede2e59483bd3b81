// bench bill_save: 1,000 five-line cash sales saved through the bill business object (checks,
// header, lines, stock postings with their cost, the voucher and its journal lines, each bill
// in its own transaction), against the mariadb client inserting the same rows with one INSERT
// script into a second database prepared the same way. Both are timed in the same run.
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bills/model/bill_detail.h"
#include "bills/model/bill_details_list.h"
#include "bills/model/bill_type.h"
#include "bills/rules/bc_bill.h"
#include "bills/rules/register.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "helpers/accounts/acc_session.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/session_binding.h"
#include "maintenance/upgrade/testing/company_session.h"
#include "maintenance/upgrade/testing/template_db.h"
#include "masterdata/taxes/taxes.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "admin/extensions/register.h"
#include "stock/service/stor_functions.h"
#include "testsupport/mariadb_client.h"
#include "testsupport/scratch_db.h"
#include "vouchers/voucher_side.h"

namespace {

using namespace quenda;
using Clock = std::chrono::steady_clock;

constexpr int kBills = 1000;
constexpr int kLines = 5;

// Cash 10, goods 20; store 1; items 1..5 with a unit each and stock enough for every sale.
constexpr const char* kRows = R"sql(
INSERT INTO acc_account (Acc_Id, Acc_Type, Acc_Code, Acc_Name, cur_id, acc_uuid) VALUES
  (10,1,'10','cash',1,uuid()),(20,1,'20','goods',1,uuid());
INSERT INTO storage (Storage_ID, Storage_Name, Storage_father_ID, storage_uuid) VALUES (1,'main',0,uuid());
INSERT INTO material_class (Material_Class_ID, Material_Class_Name, per_level, material_class_uuid)
  VALUES (1,'goods',0,uuid());
INSERT INTO material (Material_id, Material_code, Material_aname, cur_id, Material_Class_ID, per_level, mat_isfrez,
    material_uuid) VALUES
  (1,'B1','item 1',1,1,0,'N',uuid()),(2,'B2','item 2',1,1,0,'N',uuid()),(3,'B3','item 3',1,1,0,'N',uuid()),
  (4,'B4','item 4',1,1,0,'N',uuid()),(5,'B5','item 5',1,1,0,'N',uuid());
INSERT INTO units (Ut_Id, ut_name, Ut_Mat_ID, Ut_Equal, Ut_Sell_Price, Ut_BuyPrice, ut_barcode, ut_uuid) VALUES
  (1,'piece',1,1,10,8,'',uuid()),(2,'piece',2,1,11,8,'',uuid()),(3,'piece',3,1,12,8,'',uuid()),
  (4,'piece',4,1,13,8,'',uuid()),(5,'piece',5,1,14,8,'',uuid());
INSERT INTO mat_balancing (mat_id, storage_id, mat_amount) VALUES (1,1,100000),(2,1,100000),(3,1,100000),
  (4,1,100000),(5,1,100000);
)sql";

// A cash sale type that books its voucher and moves its stock by itself.
int SaleType(Tu_session& session) {
  TDC_bill_type t(session);
  t.Clear();
  t.BType_Name = "bench sale";
  t.BType_iO = -1;
  t.BType_Madeen_Acc = 10;
  t.BType_Daen_Acc = 20;
  t.BType_Def_Store = 1;
  t.BType_Has_Bond = true;
  t.BType_Has_Store = true;
  t.BType_autogeneratebn = true;
  t.BType_autoeffectstor = true;
  t.IsCashBill = true;
  t.SaveData(MyInsert);
  return t.BType_ID;
}

std::unique_ptr<Tu_session> Prepared(const std::string& db, int& type) {
  auto session = test::CompanySession(db);
  session->Connection().execute_script(kRows);
  type = SaleType(*session);
  return session;
}

// The integer primary key of every table that has one, with its largest value now.
std::map<std::string, std::pair<std::string, long long>> KeyMarks(Tconnection& c) {
  std::map<std::string, std::pair<std::string, long long>> marks;
  auto q = c.CreateQuery();
  q->SQL().Add(
      "select k.TABLE_NAME, min(k.COLUMN_NAME) from information_schema.KEY_COLUMN_USAGE k "
      "join information_schema.COLUMNS col on col.TABLE_SCHEMA=k.TABLE_SCHEMA and col.TABLE_NAME=k.TABLE_NAME "
      "and col.COLUMN_NAME=k.COLUMN_NAME where k.TABLE_SCHEMA=database() and k.CONSTRAINT_NAME='PRIMARY' "
      "and col.DATA_TYPE in ('int','bigint') group by k.TABLE_NAME having count(*)=1");
  q->Open();
  for (; !q->Eof(); q->Next()) marks[q->Fields(0).AsString()] = {q->Fields(1).AsString(), 0};
  for (auto& [table, mark] : marks)
    mark.second = c.RunSelect("select ifnull(max(`" + mark.first + "`),0) from `" + table + "`", Variant(0)).ToInt64(0);
  return marks;
}

// The rows the saves added (keys above the marks), as one INSERT script in one transaction.
std::string InsertScript(Tconnection& c, const std::map<std::string, std::pair<std::string, long long>>& before,
                         size_t& rows) {
  std::string script = "START TRANSACTION;\n";
  rows = 0;
  for (const auto& [table, mark] : before) {
    const std::string where = " from `" + table + "` where `" + mark.first + "`>" + std::to_string(mark.second);
    if (c.RunSelect("select count(*)" + where, Variant(0)).ToInt64(0) == 0) continue;
    const std::string columns =
        c.RunSelect("select group_concat(concat('`',COLUMN_NAME,'`') order by ORDINAL_POSITION) from "
                    "information_schema.COLUMNS where TABLE_SCHEMA=database() and TABLE_NAME='" + table + "'",
                    Variant(""))
            .ToString();
    const std::string quoted =
        c.RunSelect("select group_concat(concat('quote(`',COLUMN_NAME,'`)') order by ORDINAL_POSITION) from "
                    "information_schema.COLUMNS where TABLE_SCHEMA=database() and TABLE_NAME='" + table + "'",
                    Variant(""))
            .ToString();
    auto q = c.CreateQuery();
    q->SQL().Add("select concat('(', concat_ws(','," + quoted + "), ')')" + where);
    q->Open();
    int in_statement = 0;
    for (; !q->Eof(); q->Next(), ++rows) {
      if (in_statement == 0) script += "INSERT INTO `" + table + "` (" + columns + ") VALUES\n";
      else script += ",\n";
      script += q->Fields(0).AsString();
      if (++in_statement == 500) {
        script += ";\n";
        in_statement = 0;
      }
    }
    if (in_statement != 0) script += ";\n";
  }
  return script + "COMMIT;\n";
}

}  // namespace

int main() {
  try {
    RegisterBranchSessionPart();
    RegisterFunctionsSessionPart();
    RegisterAccFunctionsSessionPart();
    RegisterStorFunctionsSessionPart();
    RegisterTaxesSessionPart();
    RegisterExtensionSessionParts();
    RegisterVoucherSide();
    RegisterBillRules();
    const std::string db = test::CompanyDatabase("bench"), reference_db = test::CompanyDatabase("benchref");
    int type = 0, reference_type = 0;
    auto session = Prepared(db, type);
    Prepared(reference_db, reference_type).reset();
    if (reference_type != type) throw std::runtime_error("the two databases differ");
    const auto marks = KeyMarks(session->Connection());

    double ours = 0;
    int saved = 0;
    for (int i = 0; i < kBills; ++i) {
      TBC_bill bill(*session, type, true);
      bill.SetStorId(1);
      for (int k = 1; k <= kLines; ++k) {
        TDc_bill_detailsList& list = bill.bill_detailsList();
        std::unique_ptr<TDc_bill_detail> line(list.CreateBillDetail());
        line->Material_ID = k;
        line->Material_Class_ID = 1;
        line->SetUnit(k, 1, "piece");
        TDc_bill_detail& added = list.Add(line.release(), true, nullptr);
        added.SetAmount(1 + (i + k) % 4);
        added.SetPrice(9 + k);
      }
      const auto start = Clock::now();
      if (bill.SaveData(true, false, false, true, true, false, true, true, false, false)) ++saved;
      ours += std::chrono::duration<double>(Clock::now() - start).count();
    }
    if (saved != kBills) throw std::runtime_error("only " + std::to_string(saved) + " bills were saved");

    size_t rows = 0;
    const std::string script = InsertScript(session->Connection(), marks, rows);
    session.reset();
    const double reference = test::TimeMariadbClient(reference_db, script);
    test::DropScratchDatabases();
    std::printf("bills %d, rows %zu\nours %.3f s\nmariadb client %.3f s\n", saved, rows, ours, reference);
    std::printf("bench bill_save ratio %.2f\n", ours / reference);
    return 0;
  } catch (const std::exception& e) {
    test::DropScratchDatabases();
    std::fprintf(stderr, "bench bill_save failed: %s\n", e.what());
    return 1;
  }
}
