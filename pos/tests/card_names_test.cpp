// Two workstations saving a card of the same new name at once: the second waits for the first
// and is then refused, so the name is stored once.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "admin/extensions/webhook.h"
#include "admin/users/user_admin.h"
#include "bills/model/modifiers.h"
#include "common/sql_text.h"
#include "core/db/transaction.h"
#include "masterdata/accounts/acc_chart.h"
#include "masterdata/clients/client.h"
#include "masterdata/costcentres/cost_centre.h"
#include "masterdata/currency/bc_currency.h"
#include "masterdata/custom_forms/custom_form.h"
#include "masterdata/items/material.h"
#include "masterdata/pockets/pocket.h"
#include "pos/tests/pos_fixture.h"
#include "stock/service/mat_spec.h"

namespace quenda::test {
namespace {

// One row of the list both tests run through: how to save a card of this kind, what a clash of
// names returns and how to count the result.
struct CardKind {
  const char* what;
  // Must match the lock the save really waits on, or the simultaneous test no longer holds the two
  // stations back.
  const char* lock;  // the lock row the save takes
  // The error code expected from ErrCodeOf when the name is already used.
  int refusal;
  // Saves a card named `name` through the card's own object; `own` is what `prepare` made for
  // the station beforehand.
  std::function<void(Tu_session&, const std::string& name, int hall, int own)> save;
  // Has to end right after the equals sign, because Stored appends the quoted name.
  std::string count;  // counts the stored cards of the name given after it
  // Kinds that insert a new card need no preparation: the default returns 0 and their save ignores
  // the value.
  std::function<int(Tu_session&, const std::string& name)> prepare = [](Tu_session&, const std::string&) { return 0; };
};

// An account of its own for a station to rename.
int NewAccount(Tu_session& s, const std::string& name) {
  // The account goes under parent 23 with a code generated for that same parent. The result of
  // insert is the id that the rename later passes to SetAccInfo.
  TBC_acc_chart acc(s);
  acc.Acc_Name = name;
  acc.Acc_FatherAcc = 23;
  acc.Acc_Code = TDC_acc_chart::GeneratCode(23, s.Connection());
  return acc.insert(false, true, false, false, false, "");
}

// Each save fills in the fields its card is given here besides the name, and puts the name in the
// column its count query reads. A new kind needs both to agree, or Stored would count 0 after a
// successful save.
std::vector<CardKind> Kinds() {
  return {
      {"item", "names:material", 4207,
       [](Tu_session& s, const std::string& name, int, int) {
         TDC_material m(s);
         m.Clear(false);
         // The name serves as code and as name; the count goes by the code.
         m.Material_code = name, m.Material_aname = name;
         m.Material_Class_ID = 1, m.Material_Class_List = {1}, m.Cur_Id = 1;
         m.Funits.AddItem(0, "piece", 1, 5, 4, 0, 0, 0, 0, 3, "", "", 0);
         m.SaveData(MyInsert, true, false, "");
       },
       "select count(*) from material where Material_code="},
      {"renamed account", "acc_codes", 429,
       [](Tu_session& s, const std::string& name, int, int own) {
         TBC_acc_chart acc(s);
         // Loads an existing account and updates it, so this row covers a clash caused by
         // renaming, not by inserting.
         acc.SetAccInfo(own);
         acc.Acc_Name = name;
         acc.update(false, true, false, false, false, "");
       },
       "select count(*) from acc_account where Acc_Name=", NewAccount},
      {"client", "names:client", 1500,
       [](Tu_session& s, const std::string& name, int, int) {
         TDC_Client c(s);
         c.Client_Name = name;
         c.FatherAccId = 23;
         c.SaveData(true);
       },
       "select count(*) from client where Client_Name="},
      {"cost centre", "names:acc_costcenter", 4302,
       [](Tu_session& s, const std::string& name, int, int) {
         TDC_cc cc(s);
         cc.Clear(false);
         // Name and code are both set to the tested name, while the count looks at the name alone.
         cc.CC_Name = name, cc.cc_Code = name;
         cc.SaveData(MyInsert, true);
       },
       "select count(*) from acc_costcenter where CC_Name="},
      {"voucher type", "names:bond_type", 1601,
       [](Tu_session& s, const std::string& name, int, int) {
         TDC_bond_type t(&s);
         t.Clear();
         t.bn_name = name;
         t.WorkAsGeneralBn = true;
         t.SaveData(true);
       },
       "select count(*) from bond_type where bn_name="},
      {"paper-note type", "names:paper_notetype", 3006,
       [](Tu_session& s, const std::string& name, int, int) {
         TDC_PaperNoteType t(s);
         t.pnt_name = name;
         t.pnt_recacc = 20, t.pnt_payacc = 21, t.pnt_defcurid = 1;
         t.pnt_Optypes = "1";
         t.SaveData(true);
       },
       "select count(*) from paper_notetype where pnt_name="},
      {"item specification", "names:mat_specdef", 4403,
       [](Tu_session& s, const std::string& name, int, int) {
         TDc_MatSpec spec(s);
         spec.msd_name = name;
         spec.msd_sectionid = 1;
         spec.SaveData(MyInsert, true);
       },
       "select count(*) from mat_specdef where msd_name="},
      {"hall", "names:section", 16402,
       [](Tu_session& s, const std::string& name, int, int) {
         TDC_HallCard h(s);
         h.Sec_Name = name;
         h.SaveData(MyInsert, true, false, "getnewuuid");
       },
       "select count(*) from section where Sec_Name="},
      {"table", "names:tb", 16412,
       [](Tu_session& s, const std::string& name, int hall, int) {
         TDC_TableCard t(s);
         t.TB_Code = name;
         // A table belongs to a hall, so this is the one save that uses the `hall` argument.
         t.TB_SecID = hall;
         t.TB_IsActive = true;
         t.SaveData(MyInsert, true, false, "getnewuuid");
       },
       "select count(*) from tb where TB_Code="},
      {"currency", "names:currency", 510,
       [](Tu_session& s, const std::string& name, int, int) {
         TBC_currency c(s.Connection(), &s);
         c.Clear();
         // The code is what gets counted, and its length limit is why the tests keep their names
         // short.
         c.Cur_Code = name, c.Cur_Name = name;
         c.Cur_Equal = 3;
         c.IsBasic = "N";
         c.Save();
       },
       "select count(*) from currency where Cur_Code="},
      {"modifier template", "names:modifiertemplate", 1700,
       [](Tu_session& s, const std::string& name, int, int) {
         TDC_ModifierTemplate t(s);
         t.SetModifierTemplate_Name(name);
         t.SaveData(true);
       },
       "select count(*) from modifiertemplate where modifiertemplate_name="},
      {"user", "names:user_permissions", 4002,
       [](Tu_session& s, const std::string& name, int, int) {
         TEditedUser u(s, false);
         u.Name = u.Login_Name = name;
         // The password is derived from the name and repeated as its own confirmation.
         u.Password = u.ConfirmPassword = "pw-" + name;
         SaveData(u, MyInsert);
       },
       "select count(*) from user_permissions where User_Name="},
      {"sales device", "names:tbl_pockets", 1488,
       [](Tu_session& s, const std::string& name, int, int) {
         TBC_Pocket p(s);
         p.Pocket_id = name, p.Pocket_name = name;
         p.Bill_type_id = p.Return_type_id = p.Voucher_id = p.Transfer_id = p.stor_id = 1;
         p.Save(true, false, "");
       },
       "select count(*) from tbl_pockets where pocket_id="},
      {"webhook", "names:webhook", 16302,
       [](Tu_session& s, const std::string& name, int, int) {
         TDc_WebHook h(s);
         h.wh_name = name;
         h.wh_url = "https://hooks.example/" + std::to_string(name.size());
         h.SaveData(MyInsert, true);
       },
       "select count(*) from webhook where wh_name="},
      {"custom form", "names:custom_forms", 16102,
       [](Tu_session& s, const std::string& name, int, int) {
         TDc_CustomForm f(s, false);
         f.Clear(true);
         f.fm_name = name;
         f.SaveData(MyInsert, true, true);
       },
       "select count(*) from custom_forms where fm_name="},
  };
}

class CardNamesTest : public PosDbTest {
 protected:
  // The name is quoted here, so the count texts in Kinds carry no quotes of their own.
  int Stored(const CardKind& kind, const std::string& name) { return Count(kind.count + SqlQuotedStr(name)); }
};

TEST_F(CardNamesTest, ASecondCardOfAUsedNameIsRefused) {
  int k = 0;
  for (const CardKind& kind : Kinds()) {
    // The running number gives each kind its own name, and the letter differs from the one in the
    // other test, so the two tests do not meet on a name.
    const std::string name = prefix + "o" + std::to_string(++k);  // a currency's code holds 20
    // This save runs outside ErrCodeOf, so an error in it fails the test instead of passing for a
    // refusal. For the renamed account, the suffixed name is what the account is called before the
    // save gives it the tested name.
    kind.save(*session, name, hall, kind.prepare(*session, name + " 1"));
    EXPECT_EQ(ErrCodeOf([&] { kind.save(*session, name, hall, kind.prepare(*session, name + " 2")); }), kind.refusal)
        << kind.what;
    EXPECT_EQ(Stored(kind, name), 1) << kind.what;
  }
}

TEST_F(CardNamesTest, TwoStationsSavingOneNewNameAtOnceStoreItOnce) {
  int k = 0;
  for (const CardKind& kind : Kinds()) {
    const std::string name = prefix + "r" + std::to_string(++k);
    // The stations need sessions of their own, since their saves run on separate threads and must
    // compete for the lock; the third only holds it.
    auto first = NewStation(), second = NewStation(), holder = NewStation();
    // Preparation comes before the lock is taken. Done later, it might wait for a row that this
    // same thread is to release.
    const int own[2] = {kind.prepare(*first, name + " 1"), kind.prepare(*second, name + " 2")};
    // A third connection holds the lock until both saves have started, so that they meet at
    // the check instead of one finishing before the other begins.
    TTransactionScope held(holder->Connection());
    // Whether or not the lock row exists yet, this statement leaves it locked until the
    // transaction ends; the assignment itself changes nothing.
    holder->Connection().RunCommand("insert into acc_numbering_locks (lock_name) values (" + SqlQuotedStr(kind.lock) +
                                    ") on duplicate key update lock_name=lock_name");
    // Three parties meet here: both stations and this thread.
    std::latch started(3);
    // -1 marks a save that gave no code, so it can be mistaken neither for success (0) nor for a
    // refusal.
    int codes[2] = {-1, -1};
    std::string errors[2];
    {
      // The threads are joined at the end of this inner block, so the codes and errors are
      // complete when the checks below read them.
      std::vector<std::jthread> stations;
      Tu_session* sessions[2] = {first.get(), second.get()};
      for (int i = 0; i < 2; ++i)
        stations.emplace_back([&, i] {
          started.arrive_and_wait();
          try {
            codes[i] = ErrCodeOf([&] { kind.save(*sessions[i], name, hall, own[i]); });
          } catch (const std::exception& e) {
            // An exception leaving a thread's function would end the whole program, so its text is
            // kept and checked after the join.
            errors[i] = e.what();
          }
        });
      started.arrive_and_wait();
      // The latch only proves that the threads have started; the pause gives both saves time to
      // reach the lock.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      // The commit has to come before the block ends: the join would otherwise wait for stations
      // that are themselves waiting for this lock.
      held.Commit();
    }
    EXPECT_EQ(errors[0] + errors[1], "") << kind.what;
    EXPECT_EQ(Stored(kind, name), 1) << kind.what;
    // Either station may win, so the codes are compared by size: for two items, 0 and 4207 pass in
    // either order.
    EXPECT_EQ(std::min(codes[0], codes[1]), 0) << kind.what;
    EXPECT_EQ(std::max(codes[0], codes[1]), kind.refusal) << kind.what;
  }
}

}  // namespace
}  // namespace quenda::test
