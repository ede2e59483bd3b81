// Paper notes: their types, saving with their own voucher, state and remaining value, deletion,
// print variables and JSON; the notes of a voucher; operations on notes.
#include <boost/json.hpp>

#include <algorithm>
#include <atomic>
#include <latch>
#include <mutex>
#include <optional>

#include "common/sql_text.h"
#include "masterdata/custom_fields/custom_field.h"
#include "masterdata/custom_fields/custom_field_definition.h"

#include "stock/writers/voucher_deletes.h"
#include "vouchers/multi_paper.h"
#include "vouchers/paper_operation.h"
#include "vouchers/tests/vouchers_fixture.h"
#include "vouchers/voucher_error.h"
#include "testsupport/err_code.h"

namespace quenda::test {
namespace {

class PaperNoteTest : public VouchersDbTest {
 protected:
  // A note of type 1 from client Ahmad (account 20) dated today, made on `station` (or the
  // test's own session).
  std::unique_ptr<TBC_PaperNote> Note(double value, int in_out = 0, bool cash = false, Tu_session* station = nullptr) {
    Tu_session& s = station != nullptr ? *station : *session;
    auto n = std::make_unique<TBC_PaperNote>(s);
    FillNote(*n, s, value, in_out, cash);
    return n;
  }
  void FillNote(TBC_PaperNote& n, Tu_session& s, double value, int in_out = 0, bool cash = false) {
    n.SetPaperTypeId(1);
    n.pn_number = "CH-" + std::to_string(++numbers_);
    n.pn_value = value;
    n.pn_InOut = in_out;
    n.pn_iscache = cash;
    n.pn_fto_accid = 20;
    n.pn_ClientId = 1;
    n.pn_Client_accid = 1;
    n.pn_releasedate = s.Connection().NowServer().DateOnly();
    n.pn_MaturityDate = n.pn_releasedate.AddDays(30);
  }
  static bool SaveNote(TDC_PaperNote& n, bool check = false) {
    return n.SaveData(check, 0, nullptr, true, true, nullptr, true, false, false, true);
  }
  std::string State(int pn_id) {
    return Text("select concat(pn_remainVal,'/',pn_stat,'/',ifnull(pn_MaturityDate,'null')) from paper_note where "
                "pn_id=" + std::to_string(pn_id));
  }
  // An operation type that moves a note to cash (account 10).
  int Collect(int direction = -1, bool divisible = true, int voucher_type = 0) {
    TDC_OperationType op(*session);
    op.Pnop_name = "Collect " + std::to_string(direction) + std::to_string(divisible) + std::to_string(voucher_type);
    op.Pnop_direction = direction;
    op.Pnop_divisible = divisible;
    op.Pnop_FAccType = 0;
    op.Pnop_SAccType = 1;
    op.Pnop_SAccId = 10;
    op.Pnop_BnTypeId = voucher_type;
    op.SaveData();
    return op.Pnop_id();
  }
  // Received notes of 100 from Ahmad, of type 1 and dated with the voucher, in its own list.
  static void AddVoucherNotes(TDC_Bond& b, std::initializer_list<const char*> numbers) {
    b.MutiPaper->SetPaperTypeId(1);
    for (const char* number : numbers) {
      TBC_PaperNote* n = b.MutiPaper->CreatePaperNote();
      n->pn_number = number;
      n->pn_value = 100;
      n->pn_fto_accid = 20;
      n->pn_Client_accid = 1;
      n->pn_releasedate = b.Bn_Date;
    }
  }
  // Ids of `count` saved received notes of 1000.
  std::vector<int> SavedNotes(int count) {
    std::vector<int> ids;
    for (int i = 0; i < count; ++i) {
      auto n = Note(1000);
      EXPECT_TRUE(SaveNote(*n));
      ids.push_back(n->pn_id);
    }
    return ids;
  }
  // Grouped vouchers for stand-alone groups, set on the company as an installation sets it, for
  // as long as it lives.
  struct GroupedVouchers {
    explicit GroupedVouchers(TBC_Options& o) : options(o) { Set("1"); }
    ~GroupedVouchers() { Set("0"); }
    void Set(const char* value) {
      options.SaveOption("BuildGrpBnForMpn", value);
      options.LoadCompanyOptions(true);
    }
    TBC_Options& options;
  };
  // Another workstation, its company options read as a login reads them.
  std::unique_ptr<Tu_session> Station(bool grouped) {
    auto s = NewStation();
    s->Options().LoadCompanyOptions(false);
    EXPECT_EQ(s->Options().BuildGroupedBnForMultPn, grouped);
    return s;
  }
  std::unique_ptr<TDc_MutiPaper> LoadedGroup(Tu_session& s, int group_id) {
    auto g = std::make_unique<TDc_MutiPaper>(s);
    EXPECT_TRUE(g->LoadMultiPn(1, group_id));
    return g;
  }
  std::atomic<int> numbers_ = 0;
};

TEST_F(PaperNoteTest, TypesAreChecked) {
  TBC_PaperNoteType t(*session);
  EXPECT_EQ(ErrCodeOf([&] { t.CheckData(); }), 3002);  // both directions: the received account first
  t.pnt_recacc = 60;
  EXPECT_EQ(ErrCodeOf([&] { t.CheckData(); }), 3003);
  t.pnt_type = 0;
  EXPECT_EQ(ErrCodeOf([&] { t.CheckData(); }), 3004);  // a received-only type needs no paid account
  t.pnt_name = "Cheque";                                // the fixture's type 1 has it
  EXPECT_EQ(ErrCodeOf([&] { t.CheckData(); }), 3006);
  t.pnt_name = "Bill of exchange";
  EXPECT_TRUE(t.CheckData());  // the operation list "-" of a cleared type passes
  t.pnt_Optypes.clear();
  EXPECT_EQ(ErrCodeOf([&] { t.CheckData(); }), 3005);
  t.pnt_Optypes = "1";
  ASSERT_TRUE(t.SaveData(true));
  t.LoadPaperType(t.pnt_id);
  EXPECT_TRUE(t.CheckData());  // its own name again
  EXPECT_EQ(ErrCodeOf([&] { t.LoadPaperType(4242); }), 3000);
}

// The type and the user's right on it are saved together: a refused right leaves no type, and
// the same object saves afterwards.
TEST_F(PaperNoteTest, AFailedRightLeavesNoType) {
  Exec("DELIMITER $$\ncreate trigger permission_details_fail before insert on permission_details for each row "
       "begin signal sqlstate '45000' set message_text = 'no right'; end $$\nDELIMITER ;");
  TBC_PaperNoteType t(*session);
  t.pnt_recacc = 60;
  t.pnt_type = 0;
  t.pnt_name = "Promissory note";
  t.pnt_Optypes = "1";
  EXPECT_ANY_THROW(t.SaveData(true));
  Exec("drop trigger permission_details_fail");
  EXPECT_EQ(Int("select count(*) from paper_notetype where pnt_name='Promissory note'"), 0);
  EXPECT_EQ(t.pnt_id, 0);
  ASSERT_TRUE(t.SaveData(true));
  EXPECT_EQ(Int("select count(*) from paper_notetype where pnt_name='Promissory note'"), 1);
}

TEST_F(PaperNoteTest, SavedNotesBookTheirOwnVoucher) {
  auto received = Note(300);
  ASSERT_TRUE(SaveNote(*received));
  const int voucher = static_cast<int>(Int("select pb_bnid from paper_note where pn_id=" + std::to_string(received->pn_id)));
  ASSERT_GT(voucher, 0);
  EXPECT_EQ(StoredLines(voucher, "MM_Acc_Id,':',MM_Val,':',MM_BD_ID,':',Client_accid,':',IS_Basic"),
            "20:-300:" + std::to_string(received->pn_id) + ":1:N 60:300:-1:0:Y");
  EXPECT_EQ(Text("select concat(Bn_Orgin2,'/',Bn_OrginId,'/',Bn_Origin) from acc_bonds where Bn_Id=" +
                 std::to_string(voucher)),
            "57/" + std::to_string(received->pn_id) + "/" + std::to_string(received->pn_id));
  EXPECT_EQ(State(received->pn_id), "300/0/" + SqlDateStr(received->pn_MaturityDate, false));

  auto cash = Note(120, 0, true);
  ASSERT_TRUE(SaveNote(*cash));
  EXPECT_EQ(State(cash->pn_id), "0/1/null");

  auto paid = Note(80, 1);
  ASSERT_TRUE(SaveNote(*paid));
  const int paid_voucher = static_cast<int>(Int("select pb_bnid from paper_note where pn_id=" + std::to_string(paid->pn_id)));
  EXPECT_EQ(StoredLines(paid_voucher), "20:80 61:-80");  // an issued note credits its own account
}

// A note another workstation deleted after this one loaded it is not written again, nor is a
// voucher made for it.
TEST_F(PaperNoteTest, AnEditOfANoteDeletedMeanwhileIsRefused) {
  auto note = Note(300);
  ASSERT_TRUE(SaveNote(*note));
  const std::string id = std::to_string(note->pn_id);
  auto other = NewStation();
  TBC_PaperNote stale(*other);
  stale.LoadPaper(note->pn_id);
  ASSERT_TRUE(note->DeletePaperNot({}, false, true, "getnewuuid", false, true));
  stale.pn_value = 350;
  EXPECT_EQ(ErrCodeOf([&] { SaveNote(stale); }), 1403);
  EXPECT_EQ(Int("select count(*) from paper_note where pn_id=" + id), 0);
  EXPECT_EQ(Int("select count(*) from acc_bonds where Bn_Orgin2=57 and Bn_OrginId=" + id), 0);
}

TEST_F(PaperNoteTest, OperationsDecideRemainingValueAndState) {
  auto n = Note(1000);
  ASSERT_TRUE(SaveNote(*n));
  const int collect = Collect();
  TDC_GetPaper part(*session, n->pn_id, collect, 0, "");
  EXPECT_EQ(part.PaymentVal(), 1000);
  EXPECT_EQ(part.DaenAcc(), 60);  // where the note lies now
  EXPECT_EQ(part.MadeanAcc(), 10);
  part.SetPaymentVal(400);
  part.SetMaturityDate(db().NowServer());
  ASSERT_TRUE(part.Save());
  EXPECT_EQ(State(n->pn_id).substr(0, 6), "600/0/");  // value remains after a collection: still open
  EXPECT_EQ(StoredLines(part.LastInsertedBN(), "MM_Acc_Id,':',MM_Val,':',MM_BD_ID,':',IS_Basic"),
            "10:400:-1:N 60:-400:" + std::to_string(n->pn_id) + ":N");
  EXPECT_EQ(Int("select Bn_Origin from acc_bonds where Bn_Id=" + std::to_string(part.LastInsertedBN())), n->pn_id);

  const int give_back = Collect(1, false);
  TDC_GetPaper back(*session, n->pn_id, give_back, 0, "");
  EXPECT_EQ(back.PaymentVal(), 400);  // direction 1: what left the note is available
  back.SetPaymentVal(100);            // not divisible: stays at the whole value
  EXPECT_EQ(back.PaymentVal(), 400);

  TDC_GetPaper rest(*session, n->pn_id, collect, 0, "");
  rest.SetMaturityDate(db().NowServer());
  ASSERT_TRUE(rest.Save());
  EXPECT_EQ(State(n->pn_id).substr(0, 3 + std::to_string(collect).size()), "0/" + std::to_string(collect) + "/");
}

TEST_F(PaperNoteTest, OperationChecks) {
  auto n = Note(1000);
  ASSERT_TRUE(SaveNote(*n));
  Exec("update paper_note set pn_remainVal=400 where pn_id=" + std::to_string(n->pn_id));
  const int give_back = Collect(1);
  const TDateTime today = db().NowServer();
  struct Case {
    const char* what;
    std::function<void(TDC_GetPaper&)> change;
    int code;
  };
  const Case cases[] = {
      {"no debit account", [](TDC_GetPaper& p) { p.SetMadeanAcc(0); }, 1302},
      {"later day refused", [&](TDC_GetPaper& p) {
         session->Options().PreventSavelaterbn = true;
         p.SetMaturityDate(today.AddDays(2));
       }, 1310},
      {"earlier day refused", [&](TDC_GetPaper& p) {
         session->Options().PreventSaveBackbn = true;
         p.SetMaturityDate(today.AddDays(-2));
       }, 1310},
      {"evening of the file's last day", [&](TDC_GetPaper& p) {
         session->Options().AccFileEndDate = today.DateOnly();
         p.SetMaturityDate(today.DateOnly().AddDays(0.75));
       }, 0},
      {"after the file's last day", [&](TDC_GetPaper& p) {
         session->Options().AccFileEndDate = today.DateOnly().AddDays(-1);
       }, 1310},
      {"no credit account", [](TDC_GetPaper& p) { p.SetDaenAcc(0); }, 1303},
      {"no value", [](TDC_GetPaper& p) { p.SetPaymentVal(0); }, 1304},
      {"more than available", [](TDC_GetPaper& p) { p.SetPaymentVal(601); }, 1307},
      {"currency of the debit account", [](TDC_GetPaper& p) { p.SetMadeanAcc(25); }, 1308},
      {"currency of the credit account", [](TDC_GetPaper& p) { p.SetDaenAcc(25); }, 1309},
  };
  const TDateTime file_end = session->Options().AccFileEndDate;
  for (const Case& c : cases) {
    session->Options().PreventSavelaterbn = session->Options().PreventSaveBackbn = false;
    session->Options().AccFileEndDate = file_end;
    TDC_GetPaper op(*session, n->pn_id, give_back, 0, "");
    EXPECT_EQ(op.PaymentVal(), 600);  // direction 1 on 1000 with 400 remaining
    op.SetMaturityDate(today);
    c.change(op);
    EXPECT_EQ(ErrCodeOf([&] { op.CheckVaildData(); }), c.code) << c.what;
  }
  session->Options().AccFileEndDate = file_end;
  TDC_OperationType fee_type(*session);
  fee_type.Pnop_name = "Fee";
  fee_type.Pnop_direction = 1;
  fee_type.Pnop_Calccommision = true;
  fee_type.Pnop_SAccType = 1;
  fee_type.Pnop_SAccId = 10;
  fee_type.SaveData();
  TDC_GetPaper fee(*session, n->pn_id, fee_type.Pnop_id(), 0, "");
  fee.SetMaturityDate(today);
  fee.SetCommVal(5);
  EXPECT_EQ(ErrCodeOf([&] { fee.CheckVaildData(); }), 1305);
  fee.SetCommAcc(40);
  EXPECT_EQ(ErrCodeOf([&] { fee.CheckVaildData(); }), 1306);
  TDC_GetPaper no_fee(*session, n->pn_id, give_back, 0, "");
  no_fee.SetCommVal(5);  // the operation type books no commission
  EXPECT_EQ(no_fee.CommVal(), 0);

  TDC_GetPaper later(*session, n->pn_id, give_back, 0, "");
  later.SetMaturityDate(today.AddDays(3));  // no question callback: allowed
  EXPECT_TRUE(later.CheckVaildData());
  // A user who declines the later date gets nothing saved.
  const std::string vouchers = "select count(*) from acc_bonds where Bn_Orgin2=75 and Bn_OrginId=" +
                               std::to_string(n->pn_id);
  const auto before = Int(vouchers);
  int asked = 0;
  later.SetClassExternalEvents([&](const std::string&, bool) { return ++asked, false; });
  EXPECT_FALSE(later.Save());
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Int(vouchers), before);
  EXPECT_EQ(later.LastInsertedBN(), 0);
  EXPECT_EQ(ErrCodeOf([&] { TDC_GetPaper missing(*session, 4242, give_back, 0, ""); }), 1296);
}

TEST_F(PaperNoteTest, OperationTypes) {
  TDC_OperationType op(*session);
  EXPECT_EQ(ErrCodeOf([&] { op.CheckData(); }), 1460);
  op.Pnop_name = "   ";  // stored trimmed, so no name either
  EXPECT_EQ(ErrCodeOf([&] { op.CheckData(); }), 1460);
  op.loadRecord(2);
  TDC_OperationType copy(*session);
  copy.Pnop_name = op.Pnop_name;
  EXPECT_EQ(ErrCodeOf([&] { copy.CheckData(); }), 1461);
  op.loadRecord(1);
  EXPECT_EQ(ErrCodeOf([&] { op.deleteReocrd(); }), 1462);
  const int used = Collect();
  Exec("insert into acc_bonds (Bn_Orgin2,bn_extref1,bn_uuid) values (75," + std::to_string(used) + ",uuid())");
  op.loadRecord(used);
  EXPECT_EQ(ErrCodeOf([&] { op.deleteReocrd(); }), 1462);
  op.loadRecord(Collect(1));
  EXPECT_TRUE(op.deleteReocrd());
}

TEST_F(PaperNoteTest, DeletingANoteWithSeveralVouchersAsksFirst) {
  auto single = Note(50);
  ASSERT_TRUE(SaveNote(*single));
  std::vector<std::string> asked;
  single->SetClassExternalEvents({}, [&](const std::string& text, bool) { return asked.push_back(text), true; }, {},
                                 {}, {});
  EXPECT_TRUE(single->DeletePaperNot({}, false, true, "getnewuuid", false, true));
  EXPECT_TRUE(asked.empty());  // its own voucher alone: no question
  EXPECT_EQ(Int("select count(*) from acc_bonds"), 0);

  auto n = Note(500);
  ASSERT_TRUE(SaveNote(*n));
  TDC_GetPaper part(*session, n->pn_id, Collect(), 0, "");
  part.SetPaymentVal(100);
  part.SetMaturityDate(db().NowServer());
  part.Save();
  TBC_PaperNote stored(*session);
  stored.LoadPaper(n->pn_id);
  bool answer = true;
  stored.SetClassExternalEvents({}, [&](const std::string& text, bool) { return asked.push_back(text), answer; }, {},
                                {}, {});
  EXPECT_FALSE(stored.DeletePaperNot({}, false, true, "getnewuuid", false, true));  // yes, but not forced
  EXPECT_EQ(asked, std::vector<std::string>{"T4737"});
  EXPECT_EQ(Int("select count(*) from acc_bonds"), 2);
  int recycled = 0;
  EXPECT_TRUE(stored.DeletePaperNot([&] { ++recycled; }, true, true, "getnewuuid", false, true));
  EXPECT_EQ(recycled, 1);
  EXPECT_EQ(Int("select count(*) from acc_bonds") + Int("select count(*) from paper_note"), 0);
  EXPECT_EQ(ErrCodeOf([&] { stored.LoadPaper(n->pn_id); }), 2000);
}

// A delete that loses its locks to another workstation runs again; the copy the host's recycle
// procedure writes through the session's connection is kept once, by the run that committed.
TEST_F(PaperNoteTest, ADeleteRunTwiceKeepsOneRecycleCopy) {
  auto n = Note(70);
  ASSERT_TRUE(SaveNote(*n));
  const int recycled = Int("select count(*) from recycle");
  int runs = 0;
  const auto recycle = [&] {
    ++runs;
    db().execute_script("insert into recycle (Tablename) values ('paper_note')");
  };
  {
    // The note's voucher, deleted after the recycle copy is written.
    TBriefRowLock other(CompanyDb(), "select count(*) from acc_bonds where Bn_Id>=0 for update",
                        session->Connection());
    EXPECT_TRUE(n->DeletePaperNot(recycle, false, true, "getnewuuid", false, true));
  }
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(Int("select count(*) from recycle"), recycled + 1);
  EXPECT_EQ(Int("select count(*) from paper_note") + Int("select count(*) from acc_bonds"), 0);
}

TEST_F(PaperNoteTest, NoteChecks) {
  struct Case {
    const char* what;
    std::function<void(TBC_PaperNote&)> change;
    int code;
  };
  const Case cases[] = {
      {"no party account", [](TBC_PaperNote& n) { n.pn_fto_accid = 0; }, 2002},
      {"no value", [](TBC_PaperNote& n) { n.pn_value = 0; }, 2003},
      {"no number", [](TBC_PaperNote& n) { n.pn_number = "  "; }, 2004},
      {"client account without client", [](TBC_PaperNote& n) { n.pn_ClientId = 0; }, 2006},
      {"paid, due before issue", [](TBC_PaperNote& n) {
         n.pn_InOut = 1;
         n.pn_MaturityDate = n.pn_releasedate.AddDays(-1);
       }, 2007},
      {"received, due before issue", [](TBC_PaperNote& n) { n.pn_MaturityDate = n.pn_releasedate.AddDays(-1); }, 0},
  };
  for (const Case& c : cases) {
    auto n = Note(100);
    c.change(*n);
    EXPECT_EQ(ErrCodeOf([&] { n->CheckData(); }), c.code) << c.what;
  }
  TBC_PaperNote untyped(*session);
  EXPECT_EQ(ErrCodeOf([&] { untyped.CheckData(); }), 2008);

  session->Options().ReleasePnIds = true;
  auto first = Note(10);
  ASSERT_TRUE(SaveNote(*first, true));
  auto second = Note(10);
  second->pn_tid = first->pn_tid;  // taken: the next free number instead
  ASSERT_TRUE(SaveNote(*second, true));
  EXPECT_EQ(second->pn_tid, first->pn_tid + 1);
}

TEST_F(PaperNoteTest, PrintVariablesAndJson) {
  auto n = Note(1234.5);
  n->pn_payee = "Payee";
  std::vector<std::string> lines;
  n->AddPrintPaperInfo(lines);
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[0], "||T4374");
  EXPECT_EQ(lines[3], "T2593|" + n->pn_number);
  EXPECT_EQ(lines[9], "T2565|Payee");

  boost::json::object json;
  n->AsQuendaJson(json);
  EXPECT_EQ(json["pn_typeid"].as_int64(), 1);
  EXPECT_EQ(json.count("PaperNoteType"), 0u);
  json.erase("pn_brid");
  json.erase("pn_uid");
  TBC_PaperNote read(*session);
  read.FromQuendaJson(json);
  EXPECT_EQ(read.pn_number, n->pn_number);
  EXPECT_EQ(read.pn_MaturityDate, n->pn_MaturityDate.DateOnly());
  EXPECT_EQ(read.pn_uid, 1);   // the session user without "pn_userid"
  EXPECT_EQ(read.pn_brid, 0);  // the type's default branch without "pn_brid"
  json["pn_userid"] = 5;
  json["pn_fto_accid"] = 0;
  read.FromQuendaJson(json);
  EXPECT_EQ(read.pn_uid, 5);
  EXPECT_EQ(read.pn_fto_accid, 20);  // the client's account
}

TEST_F(PaperNoteTest, RenumberingKeepsLockedNotes) {
  auto dated = [&](int month, int day) {
    auto n = Note(10);
    n->pn_releasedate = TDateTime::FromDate(2025, month, day);
    SaveNote(*n);
    return n->pn_id;
  };
  const int march = dated(3, 20), may = dated(5, 2), april = dated(4, 9), april_too = dated(4, 9);
  Exec("update paper_note set pn_tid=pn_tid+40");
  session->Options().AccFileLockDate = TDateTime::FromDate(2025, 3, 31);
  TDC_PaperNote::ResortPaper(*session, TDateTime::FromDate(2025, 1, 1), TDateTime());
  auto tid = [&](int id) { return Int("select pn_tid from paper_note where pn_id=" + std::to_string(id)); };
  EXPECT_EQ(tid(march), 41);  // up to the lock date nothing changes
  EXPECT_EQ(tid(april), 42);  // then by release date, ties by id
  EXPECT_EQ(tid(april_too), 43);
  EXPECT_EQ(tid(may), 44);
}

TEST_F(PaperNoteTest, ARenumberingRefusedHalfWayChangesNoNumber) {
  const auto saved = [&] {
    auto n = Note(10);
    SaveNote(*n);
    return n->pn_id;
  };
  saved();
  const int last = saved();
  Exec("update paper_note set pn_tid=pn_tid+40");
  const std::string numbers = "select group_concat(pn_tid order by pn_id) from paper_note";
  const std::string before = Text(numbers);
  Exec("DELIMITER $$\ncreate trigger renumber_fail before update on paper_note for each row begin if new.pn_id = " +
       std::to_string(last) + " and new.pn_tid is not null then "
       "signal sqlstate '45000' set message_text = 'refused'; end if; end $$\nDELIMITER ;");
  EXPECT_ANY_THROW(TDC_PaperNote::ResortPaper(*session, TDateTime(), TDateTime()));
  Exec("drop trigger renumber_fail");
  EXPECT_EQ(Text(numbers), before);
}

TEST_F(PaperNoteTest, IssuedNoteForADocument) {
  TBC_PaperNote n(*session);
  ASSERT_TRUE(n.AddVoucher(1, 75, 0, 0, 1, 1, 2, 44, 1, "", 0));
  EXPECT_EQ(n.pn_fto_accid, 20);
  EXPECT_EQ(n.pn_InOut, 1);
  EXPECT_EQ(n.pn_number, "1-" + FormatDateTime("yymmdd", db().NowServer()) + "1-0-1");
  EXPECT_EQ(Text("select concat(pn_orgin,'/',pn_orginid,'/',pn_value) from paper_note"), "2/44/75");
}

TEST_F(PaperNoteTest, NotesOfAGroupAndOfAVoucher) {
  TDc_MutiPaper group(*session);
  group.SetPaperTypeId(1);
  EXPECT_TRUE(group.LoadMultiPn(1, 999));
  EXPECT_EQ(group.Count(), 0);
  for (int i = 0; i < 2; ++i) {
    TBC_PaperNote* n = group.CreatePaperNote();
    n->SetPaperTypeId(1);
    n->pn_value = 100;
    n->pn_fto_accid = 20;
    n->pn_ClientId = 1;
    n->pn_releasedate = db().NowServer().DateOnly();
    n->pn_MaturityDate = n->pn_releasedate.AddDays(10);
  }
  // Every note is checked, the first one too; the failing note is the sender.
  auto refusal = [&](int code, int note) {
    try {
      group.CheckData(true);
      ADD_FAILURE() << "note " << note << " passed";
    } catch (const EAccountSubException& e) {
      EXPECT_EQ(e.ErrCode(), code) << note;
      EXPECT_EQ(e.SubObject, group.GetItem(note)) << note;
    }
  };
  group.GetItem(0)->pn_number = "G-1";
  refusal(6007, 1);
  group.GetItem(0)->pn_number.clear();
  group.GetItem(1)->pn_number = "G-2";
  refusal(6007, 0);
  group.GetItem(0)->pn_number = "G-1";
  const TDateTime due = group.GetItem(0)->pn_MaturityDate;
  group.GetItem(0)->pn_MaturityDate = TDateTime::FromDate(1999, 12, 31);
  refusal(6009, 0);
  group.GetItem(0)->pn_MaturityDate = due;
  EXPECT_TRUE(group.CheckData(true));

  auto b = Voucher({{10, 200}, {30, -200}});
  AddVoucherNotes(*b, {"V-1", "V-2"});
  const int id = Save(*b);
  EXPECT_EQ(Int("select count(*) from paper_note where pn_orgin=4 and pn_orginid=" + std::to_string(id)), 2);
  EXPECT_EQ(Int("select count(*) from acc_moneymoves where MM_Acc_Id=60 and MM_Bn_Id=" + std::to_string(id)), 2);
  TBC_Bond loaded(*session, true);
  ASSERT_TRUE(loaded.LoadBond(id));
  EXPECT_EQ(loaded.MutiPaper->Count(), 2);
  EXPECT_EQ(loaded.MutiPaper->GetTotal(), 200);
}

// A voucher with cheques V-1 and V-2 that a second station changed since the first loaded it (a
// column of its header, a line, a cheque collected or renumbered, the voucher deleted): the
// first station's save and delete are refused and leave the second station's work whole, so
// that no cheque is ever written twice. A copy loaded afterwards saves and deletes.
TEST_F(PaperNoteTest, AStaleCopyOfAVoucherKeepsWhatAnotherStationChanged) {
  const int collect = Collect();
  // A field of the vouchers' own, defined after the stamps of vouchers were first read.
  ASSERT_GT(Save(*Voucher({{10, 5}, {30, -5}})), 0);
  TDc_CustomField field(*session);
  field.CustomFields_Name = "project";
  field.CustomFields_CardID = 3;
  field.CustomFields_Type = 1;
  ASSERT_TRUE(field.SaveData(MyInsert));
  const int other_type = BondType("other vouchers");
  // Every column of the voucher's rows.
  const auto stored = [&](int id) {
    const std::string i = std::to_string(id);
    return EveryColumn(db(), {"select * from acc_bonds where Bn_Id=" + i,
                              "select * from acc_moneymoves where MM_Bn_Id=" + i + " order by 1",
                              "select * from paper_note where pn_orgin=4 and pn_orginid=" + i + " order by 1"});
  };
  const auto loaded = [](Tu_session& s, int id) {
    auto b = std::make_unique<TBC_Bond>(s, true);
    EXPECT_TRUE(b->LoadBond(id));
    return b;
  };
  const auto save = [](TBC_Bond& b) {
    return ErrCodeOf([&] { b.SaveData(Myedit, true, false, true, "getnewuuid", false, false, false, BEA_Default, true); });
  };
  using Change = std::function<void(TBC_Bond&, Tu_session&)>;
  const auto saved = [&save](const std::function<void(TBC_Bond&)>& change) -> Change {
    return [&save, change](TBC_Bond& b, Tu_session&) {
      change(b);
      ASSERT_EQ(save(b), 0);
    };
  };
  const auto note = [](TBC_Bond& b, const char* number) {
    for (int i = 0; i < b.MutiPaper->Count(); ++i)
      if (b.MutiPaper->GetItem(i)->pn_number == number) return b.MutiPaper->GetItem(i);
    return static_cast<TBC_PaperNote*>(nullptr);
  };
  struct Case {
    const char* what;
    Change change;
    bool deleted = false;
  };
  const Case cases[] = {
      {"moves the day", saved([](TBC_Bond& b) { b.Bn_Date = b.Bn_Date.AddDays(4); })},
      {"changes the type", saved([&](TBC_Bond& b) { b.SetBond_Type_ID(other_type); })},
      {"changes the note", saved([](TBC_Bond& b) { b.Bn_Note = "by the second station"; })},
      {"changes a field of its own", saved([](TBC_Bond& b) { (*b.BondCustomFieldsVal)[0].Value = "harbour"; })},
      {"changes the rate", saved([](TBC_Bond& b) { b.Cur_Equal = 1.5; })},
      {"changes the branch", saved([](TBC_Bond& b) { b.bond_brid = 2; })},
      {"changes a line's cost centre", saved([](TBC_Bond& b) { b.Acc_moneymovesList->GetItem(0)->SetMM_CC(2); })},
      {"renumbers cheque V-2", saved([&note](TBC_Bond& b) { note(b, "V-2")->pn_number = "V-3"; })},
      {"collects cheque V-1",
       [&](TBC_Bond& b, Tu_session& s) {
         TDC_GetPaper all(s, note(b, "V-1")->pn_id, collect, 0, "");
         all.SetMaturityDate(s.Connection().NowServer());
         ASSERT_TRUE(all.Save());
       }},
      {"deletes the voucher", [](TBC_Bond& b, Tu_session&) { ASSERT_TRUE(b.DelBond(false, true, true, "getnewuuid")); },
       true},
  };
  auto one = NewStation(), two = NewStation();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto b = Voucher({{10, 200}, {30, -200}});
    AddVoucherNotes(*b, {"V-1", "V-2"});
    const int id = Save(*b);
    auto stale_save = loaded(*one, id), stale_delete = loaded(*one, id);
    c.change(*loaded(*two, id), *two);
    const std::string theirs = stored(id);
    ASSERT_EQ(theirs.empty(), c.deleted);

    note(*stale_save, "V-2")->pn_value = 90;
    EXPECT_EQ(save(*stale_save), 1403);
    EXPECT_EQ(ErrCodeOf([&] { EXPECT_FALSE(stale_delete->DelBond(false, true, true, "getnewuuid")); }),
              c.deleted ? 0 : 1403);
    EXPECT_EQ(stored(id), theirs);
    EXPECT_EQ(Int("select count(*) from paper_note where pn_number='V-1'"), c.deleted ? 0 : 1);
    if (c.deleted) continue;

    auto fresh = loaded(*one, id);
    fresh->Bn_Note = "saved from a fresh copy";
    EXPECT_EQ(save(*fresh), 0);
    EXPECT_TRUE(loaded(*one, id)->DelBond(false, true, true, "getnewuuid"));
    EXPECT_EQ(Int("select count(*) from acc_bonds where Bn_Id=" + std::to_string(id)), 0);
    Exec("delete from paper_note; delete from acc_bonds; delete from acc_moneymoves");
  }
}

// A note loaded on its own is saved and deleted only over what was loaded: after a second
// station changed its maturity, collected it or deleted it, the first station's save and delete
// are refused and leave that work whole. Deleted twice by one object, it answers false the
// second time and keeps one recycle copy.
TEST_F(PaperNoteTest, AStaleCopyOfANoteIsRefusedAndADeleteRepeatedAnswersFalse) {
  const int collect = Collect();
  const auto loaded = [](Tu_session& s, int id) {
    auto n = std::make_unique<TBC_PaperNote>(s);
    n->LoadPaper(id);
    return n;
  };
  const auto stored = [&](int id) {
    return EveryColumn(db(), {"select * from paper_note where pn_id=" + std::to_string(id)});
  };
  struct Case {
    const char* what;
    std::function<void(Tu_session&, int)> change;
    bool deleted = false;
  };
  const Case cases[] = {
      {"moves the maturity",
       [&](Tu_session& s, int id) {
         auto n = loaded(s, id);
         n->pn_MaturityDate = n->pn_MaturityDate.AddDays(10);
         ASSERT_TRUE(SaveNote(*n));
       }},
      {"collects it",
       [&](Tu_session& s, int id) {
         TDC_GetPaper all(s, id, collect, 0, "");
         all.SetMaturityDate(s.Connection().NowServer());
         ASSERT_TRUE(all.Save());
       }},
      {"deletes it", [&](Tu_session& s, int id) { ASSERT_TRUE(loaded(s, id)->DeletePaperNot({}, true, true, "", false, true)); },
       true},
  };
  auto one = NewStation(), two = NewStation();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto n = Note(70);
    ASSERT_TRUE(SaveNote(*n));
    auto stale_save = loaded(*one, n->pn_id), stale_delete = loaded(*one, n->pn_id);
    // Asked whether a collected note goes with its vouchers: yes.
    stale_delete->SetClassExternalEvents({}, [](const std::string&, bool) { return true; }, {}, {}, {});
    c.change(*two, n->pn_id);
    const std::string theirs = stored(n->pn_id);
    stale_save->pn_value = 80;
    EXPECT_EQ(ErrCodeOf([&] { SaveNote(*stale_save); }), 1403);
    EXPECT_EQ(ErrCodeOf([&] { EXPECT_FALSE(stale_delete->DeletePaperNot({}, true, true, "", false, true)); }),
              c.deleted ? 0 : 1403);
    EXPECT_EQ(stored(n->pn_id), theirs);
  }

  auto n = Note(70);
  ASSERT_TRUE(SaveNote(*n));
  auto fresh = loaded(*one, n->pn_id);
  const int recycled = Int("select count(*) from recycle");
  const auto recycle = [&] { one->Connection().execute_script("insert into recycle (Tablename) values ('paper_note')"); };
  EXPECT_TRUE(fresh->DeletePaperNot(recycle, false, true, "getnewuuid", false, true));
  EXPECT_FALSE(fresh->DeletePaperNot(recycle, false, true, "getnewuuid", false, true));
  EXPECT_EQ(Int("select count(*) from recycle"), recycled + 1);
}

// A group whose save loses its locks to another workstation is saved by its second run: each
// note once, under the group number and ids the object holds.
TEST_F(PaperNoteTest, AGroupThatLostItsLocksIsSavedOnceByItsSecondRun) {
  TDc_MutiPaper group(*session);
  group.SetPaperTypeId(1);
  group.pn_orgin = 1;
  for (int i = 0; i < 2; ++i) FillNote(*group.CreatePaperNote(), *session, 100);
  {
    // The notes' own vouchers wait for the end of the voucher table.
    TBriefRowLock other(CompanyDb(), "select count(*) from acc_bonds where Bn_Id>=0 for update",
                        session->Connection());
    ASSERT_TRUE(group.SaveData(MyInsert, true, nullptr));
  }
  EXPECT_EQ(Int("select count(*) from paper_note"), 2);
  EXPECT_EQ(Int("select count(*) from paper_note where pn_orgin=1 and pn_orginid=" + std::to_string(group.pn_orginid)),
            2);
  for (int i = 0; i < 2; ++i) {
    const TBC_PaperNote& n = *group.GetItem(i);
    EXPECT_EQ(Int("select pn_tid from paper_note where pn_id=" + std::to_string(n.pn_id)), n.pn_tid);
    EXPECT_EQ(Int("select count(*) from acc_bonds where Bn_Id=" + std::to_string(n.pb_bnid)), 1);
  }
}

// With grouped vouchers on (set on the company, as an installation does), a stand-alone group
// books one voucher for all its notes. An edit writes the notes and that voucher again as edited;
// an edit of a group that another station wrote anew or deleted since it was loaded is refused,
// and nothing is written.
TEST_F(PaperNoteTest, AGroupWithOneVoucherIsEditedWholeAndAStaleEditIsRefused) {
  GroupedVouchers grouped(session->Options());
  auto editor = Station(true), stale = Station(true), late = Station(true);

  TDc_MutiPaper group(*session);
  group.SetPaperTypeId(1);
  group.Clear(true);
  FillNote(*group.CreatePaperNote(), *session, 100);
  FillNote(*group.CreatePaperNote(), *session, 150);
  FillNote(*group.CreatePaperNote(), *session, 50, 0, true);
  ASSERT_TRUE(group.SaveData(MyInsert, true, nullptr));
  const std::string of_group = " from paper_note where pn_orgin=1 and pn_orginid=" + std::to_string(group.pn_orginid);
  // The group as stored: its notes (number, value, cash), the one voucher they name (its id,
  // series and total) and that voucher's lines.
  const auto stored = [&] {
    EXPECT_EQ(Int("select count(distinct pb_bnid)" + of_group), 1);
    EXPECT_EQ(Int("select count(*) from acc_bonds"), 1);
    const std::string voucher = std::to_string(Int("select max(pb_bnid)" + of_group));
    return Text("select group_concat(concat(pn_number,'=',pn_value+0,pn_iscache) order by pn_number separator ' ')" +
                of_group) +
           " | " + Text("select concat(Bn_Id,'/',bn_series,'/',bn_total+0) from acc_bonds where Bn_Id=" + voucher) +
           " | " + StoredLines(std::stoi(voucher));
  };
  const std::string voucher = std::to_string(Int("select max(pb_bnid)" + of_group));
  const std::string series = std::to_string(Int("select bn_series from acc_bonds where Bn_Id=" + voucher));
  ASSERT_EQ(stored(), "CH-1=100N CH-2=150N CH-3=50Y | " + voucher + "/" + series +
                          "/300 | 20:-100 60:100 20:-150 60:150 20:-50 60:50");
  const auto copy = [&](Tu_session& s, int notes) {
    auto g = LoadedGroup(s, group.pn_orginid);
    EXPECT_EQ(g->Count(), notes);
    return g;
  };
  auto edited = copy(*editor, 3), outdated = copy(*stale, 3);
  edited->GetItem(0)->pn_value = 120;
  FillNote(*edited->CreatePaperNote(), *editor, 30);
  EXPECT_EQ(ErrCodeOf([&] { EXPECT_TRUE(edited->SaveData(Myedit, true, nullptr)); }), 0);
  const std::string after = stored();
  EXPECT_EQ(after, "CH-1=120N CH-2=150N CH-3=50Y CH-4=30N | " + voucher + "/" + series +
                       "/350 | 20:-120 60:120 20:-150 60:150 20:-50 60:50 20:-30 60:30");

  outdated->GetItem(1)->pn_value = 175;
  EXPECT_EQ(ErrCodeOf([&] { outdated->SaveData(Myedit, true, nullptr); }), 1403);
  EXPECT_EQ(stored(), after);

  auto deleted = copy(*late, 4);
  ASSERT_TRUE(DeletePaperNotesByOrigin(*session, 1, group.pn_orginid, true, {}, {}));
  EXPECT_EQ(ErrCodeOf([&] { deleted->SaveData(Myedit, true, nullptr); }), 1403);
  EXPECT_EQ(Int("select count(*) from paper_note") + Int("select count(*) from acc_bonds"), 0);
}

// Notes with operations keep their ids across saves of their group, so a stale copy is told by
// what the stored notes hold: station 1's copy of a group that station 2 saved or operated on
// since is refused, and what station 2 did stays. A copy loaded afterwards is taken, also when
// the same object saves it again.
TEST_F(PaperNoteTest, AStaleCopyOfAGroupWithOperatedNotesKeepsTheOtherStationsWork) {
  const int collect = Collect();
  const auto collect_whole = [&](Tu_session& s, int pn_id) {
    TDC_GetPaper all(s, pn_id, collect, 0, "");
    all.SetMaturityDate(s.Connection().NowServer());
    ASSERT_TRUE(all.Save());
  };
  // Station 2 edits its copy and saves it.
  const auto edit = [this](std::function<void(TDc_MutiPaper&, Tu_session&)> change) {
    return [this, change](Tu_session& s, int group_id) {
      auto g = LoadedGroup(s, group_id);
      change(*g, s);
      EXPECT_EQ(ErrCodeOf([&] { EXPECT_TRUE(g->SaveData(Myedit, true, nullptr)); }), 0);
    };
  };
  struct Case {
    const char* what;
    // The group: cheques A (100) and B (150), both collected, and with `open` cheque P (50)
    // without operations.
    bool open;
    // What station 2 does, and the group it leaves (values, '+' for a note with operations).
    std::function<void(Tu_session&, int)> change;
    const char* left;
    bool voucher = false;  // station 2 wrote the note on a voucher of the group's notes
  };
  const Case cases[] = {
      {"adds cheque C", false,
       edit([this](TDc_MutiPaper& g, Tu_session& s) { FillNote(*g.CreatePaperNote(), s, 30); }), "30- 100+ 150+"},
      {"removes cheque P", true, edit([](TDc_MutiPaper& g, Tu_session&) { g.DeleteItem(2); }), "100+ 150+"},
      {"changes the amount of P", true, edit([](TDc_MutiPaper& g, Tu_session&) { g.GetItem(2)->pn_value = 45; }),
       "45- 100+ 150+"},
      {"collects P", true,
       [&](Tu_session& s, int group_id) { collect_whole(s, LoadedGroup(s, group_id)->GetItem(2)->pn_id); },
       "50+ 100+ 150+"},
      {"changes the note of P's voucher", true,
       [&](Tu_session& s, int group_id) {
         TBC_Bond v(s, true);
         ASSERT_TRUE(v.LoadBond(LoadedGroup(s, group_id)->GetItem(2)->pb_bnid));
         v.Bn_Note = "by the second station";
         EXPECT_EQ(ErrCodeOf([&] { v.SaveData(Myedit, true, false, true, "getnewuuid", false, false, false, BEA_Default, true); }),
                   0);
       },
       "50- 100+ 150+", true},
  };
  for (const bool grouped : {false, true}) {
    std::optional<GroupedVouchers> option;
    if (grouped) option.emplace(session->Options());
    auto one = Station(grouped), two = Station(grouped);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (grouped ? ", grouped vouchers" : ""));
      TDc_MutiPaper group(*session);
      group.SetPaperTypeId(1);
      group.Clear(true);
      for (const double value : {100, 150, 50})
        if (value != 50 || c.open) FillNote(*group.CreatePaperNote(), *session, value);
      ASSERT_TRUE(group.SaveData(MyInsert, true, nullptr));
      for (int i = 0; i < 2; ++i) collect_whole(*session, group.GetItem(i)->pn_id);
      const auto stored = [&] {
        return Text("select group_concat(concat(pn_value+0,if(pn_stat<>0,'+','-')) order by pn_value separator ' ') "
                    "from paper_note where pn_orgin=1 and pn_orginid=" + std::to_string(group.pn_orginid));
      };
      ASSERT_EQ(stored(), c.open ? "50- 100+ 150+" : "100+ 150+");

      auto stale = LoadedGroup(*one, group.pn_orginid);
      c.change(*two, group.pn_orginid);
      EXPECT_EQ(stored(), c.left);
      EXPECT_EQ(ErrCodeOf([&] { stale->SaveData(Myedit, true, nullptr); }), 1403);
      EXPECT_EQ(stored(), c.left);
      EXPECT_EQ(Int("select count(*) from acc_bonds where Bn_Note='by the second station'"), c.voucher ? 1 : 0);

      auto fresh = LoadedGroup(*one, group.pn_orginid);
      for (int save = 0; save < 2; ++save)
        EXPECT_EQ(ErrCodeOf([&] { EXPECT_TRUE(fresh->SaveData(Myedit, true, nullptr)); }), 0) << "save " << save;
      EXPECT_EQ(stored(), c.left);
    }
  }
}

// The group is checked as one document: party accounts, its total, and its client's rules
// for paper notes.
TEST_F(PaperNoteTest, GroupChecksAsOneDocument) {
  struct Case {
    const char* what;
    const char* allowed;  // the client's paper-note settings
    int days;
    std::function<void(TDc_MutiPaper&)> change;
    int code;
  };
  const Case cases[] = {
      {"a note without party account", "Y", 0, [](TDc_MutiPaper& g) { g.GetItem(1)->pn_fto_accid = 0; }, 6001},
      {"nothing to pay", "Y", 0, [](TDc_MutiPaper& g) { g.GetItem(0)->pn_value = g.GetItem(1)->pn_value = 0; }, 6004},
      {"a client without paper notes", "N", 0, [](TDc_MutiPaper&) {}, 6006},
      {"due beyond the client's days", "Y", 10, [](TDc_MutiPaper&) {}, 6009},
      {"due within the client's days", "Y", 40, [](TDc_MutiPaper&) {}, 0},
  };
  for (const Case& c : cases) {
    Exec(std::string("update client set client_pc_AllowPaperNote='") + c.allowed +
         "',client_pc_PaperNoteDayslimit=" + std::to_string(c.days) + " where client_id=1");
    TDc_MutiPaper group(*session);
    group.SetPaperTypeId(1);
    for (int i = 0; i < 2; ++i) FillNote(*group.CreatePaperNote(), *session, 100);
    c.change(group);
    EXPECT_EQ(ErrCodeOf([&] { group.CheckData(true); }), c.code) << c.what;
  }
  Exec("update client set client_pc_AllowPaperNote='Y',client_pc_PaperNoteDayslimit=0 where client_id=1");
}

// A group saves its notes under its own type: a note entered under another type keeps the value
// of each field that type shares, in that field's column.
TEST_F(PaperNoteTest, AGroupOfAnotherTypeKeepsEachNoteFieldsValue) {
  const auto bank_branch = TextField(14, "bank branch");
  const auto drawer_id = TextField(14, "drawer id");
  const auto type = [&](const char* name, const std::string& fields) {
    TBC_PaperNoteType t(*session);
    t.pnt_name = name;
    t.pnt_recacc = t.pnt_payacc = 60;
    t.Pnt_customfields = fields;
    EXPECT_TRUE(t.SaveData(true));
    return t.pnt_id;
  };
  const int entered = type("Cheque with drawer", drawer_id.first);
  const int group_type = type("Cheque in full", bank_branch.first + "," + drawer_id.first);
  TDc_MutiPaper group(*session);
  group.InitForInsert();
  TBC_PaperNote& n = *group.CreatePaperNote();
  FillNote(n, *session, 100);
  n.SetPaperTypeId(entered);
  ASSERT_EQ(n.paperCustomField->Count(), 1);
  (*n.PaperCustomFieldsVal)[0].Value = "D-77";
  group.SetPaperTypeId(group_type);
  ASSERT_TRUE(group.SaveData(MyInsert, false, nullptr));
  EXPECT_EQ(Text("select concat(ifnull(" + bank_branch.second + ",''),'|'," + drawer_id.second +
                 ") from paper_note where pn_id=" + std::to_string(n.pn_id)),
            "|D-77");
}

TEST_F(PaperNoteTest, SavingALoadedVoucherAgainWritesItsNotesLinesOnce) {
  auto b = Voucher({{10, 50}, {30, -50}});
  AddVoucherNotes(*b, {"R-1", "R-2"});
  const int id = Save(*b);
  const std::string where = " from acc_moneymoves where MM_Bn_Id=" + std::to_string(id);
  auto lines = [&] {
    return Text("select group_concat(concat(MM_Acc_Id,':',MM_Val) order by MM_Acc_Id,MM_Val separator ' ')" + where);
  };
  auto balances = [&] {
    std::vector<double> out;
    for (int acc : {10, 20, 30, 60}) {
      TeacherBookParams p;
      p.Acc_ID = acc;
      p.Pr_Id = 1;
      p.Pr_equal = 1;
      out.push_back(session->AccFunctions()->Teacher_BookF(p));
    }
    return out;
  };
  const std::string first_lines = lines();
  const std::vector<double> first_balances = balances();
  ASSERT_EQ(first_balances, (std::vector<double>{50, -200, -50, 200}));
  ASSERT_EQ(first_lines, "10:50 20:-100 20:-100 30:-50 60:100 60:100");
  ASSERT_EQ(Text("select sum(MM_Val)" + where), "0");

  auto save_again = [&](const std::function<void(TBC_Bond&)>& edit) {
    TBC_Bond loaded(*session, true);
    ASSERT_TRUE(loaded.LoadBond(id));
    ASSERT_EQ(loaded.MutiPaper->Count(), 2);
    if (edit) edit(loaded);
    loaded.SaveData(Myedit, true, false, true, "getnewuuid", false, false, false, BEA_Default, true);
  };
  save_again({});
  EXPECT_EQ(lines(), first_lines);
  EXPECT_EQ(balances(), first_balances);
  EXPECT_EQ(Int("select count(*) from paper_note where pn_orgin=4 and pn_orginid=" + std::to_string(id)), 2);

  // A changed note leaves none of its old lines behind.
  save_again([](TBC_Bond& v) { v.MutiPaper->GetItem(0)->pn_value = 150; });
  const std::string edited = "10:50 20:-150 20:-100 30:-50 60:100 60:150";
  EXPECT_EQ(lines(), edited);
  EXPECT_EQ(Text("select sum(MM_Val)" + where), "0");

  // A collected note left out of the list stays stored, and so do its lines.
  const int collected = static_cast<int>(Int("select pn_id from paper_note where pn_number='R-2'"));
  TDC_GetPaper collect(*session, collected, Collect(), 0, "");
  collect.SetMaturityDate(db().NowServer());
  ASSERT_TRUE(collect.Save());
  save_again([&](TBC_Bond& v) {
    v.MutiPaper->DeleteItem(v.MutiPaper->GetItemById(collected) == v.MutiPaper->GetItem(0) ? 0 : 1);
  });
  EXPECT_EQ(lines(), edited);
  EXPECT_EQ(Int("select count(*) from paper_note where pn_id=" + std::to_string(collected)), 1);
}

TEST_F(PaperNoteTest, StationsSavingNotesOfOneTypeAtOnceGetDistinctNumbers) {
  const std::vector<std::string> errors = AtOnce(6, [&](Tu_session& s, int) {
    for (int i = 0; i < 30; ++i)
      if (!SaveNote(*Note(100, 0, false, &s))) throw std::runtime_error("a note was refused");
  });
  for (const std::string& e : errors) EXPECT_EQ(e, "");
  EXPECT_EQ(Int("select count(*) from paper_note"), 180);
  EXPECT_EQ(Int("select count(distinct pn_tid) from paper_note"), 180);
  EXPECT_EQ(Int("select max(pn_tid) from paper_note"), 180);
}

// Stations issuing notes for documents at once: the number each note is given after the notes
// stored is never one another station gives too.
TEST_F(PaperNoteTest, StationsIssuingNotesForDocumentsAtOnceGetDistinctNumbers) {
  const std::vector<std::string> errors = AtOnce(6, [&](Tu_session& s, int station) {
    for (int i = 0; i < 10; ++i) {
      TBC_PaperNote n(s);
      if (!n.AddVoucher(1, 75, 0, 0, 1, 1, 2, 100 + station, 1, "", 0)) throw std::runtime_error("a note was refused");
    }
  });
  for (const std::string& e : errors) EXPECT_EQ(e, "");
  EXPECT_EQ(Int("select count(*) from paper_note"), 60);
  EXPECT_EQ(Int("select count(distinct pn_number) from paper_note"), 60);
}

// Half the stations save vouchers with two notes while the others save lone notes of the same
// type: every note and every voucher's group of notes takes a number of its own, and no two
// stations wait for each other's locks.
TEST_F(PaperNoteTest, VoucherNotesAndLoneNotesSavedAtOnceGetDistinctNumbers) {
  const std::vector<std::string> errors = AtOnce(6, [&](Tu_session& s, int station) {
    for (int i = 0; i < 10; ++i) {
      if (station % 2 == 0) {
        TBC_Bond b(s, true);
        b.Bn_Date = TDateTime::FromDate(2025, 3, 10);
        AddLine(b, 10, 200);
        AddLine(b, 30, -200);
        AddVoucherNotes(b, {"V-A", "V-B"});
        Save(b);
      } else if (!SaveNote(*Note(100, 0, false, &s))) {
        throw std::runtime_error("a note was refused");
      }
    }
  });
  for (const std::string& e : errors) EXPECT_EQ(e, "");
  EXPECT_EQ(Int("select count(*) from paper_note"), 90);
  EXPECT_EQ(Int("select count(distinct pn_tid) from paper_note"), 90);
  EXPECT_EQ(Int("select count(distinct pn_mseries) from paper_note where pn_orgin=4"), 30);
}

// Stand-alone groups of two notes saved by several stations at once: every group takes a group
// id of its own and its notes share it.
TEST_F(PaperNoteTest, StandAloneGroupsSavedAtOnceGetDistinctGroupIds) {
  const std::vector<std::string> errors = AtOnce(6, [&](Tu_session& s, int) {
    for (int i = 0; i < 10; ++i) {
      TDc_MutiPaper group(s);
      group.SetPaperTypeId(1);
      group.Clear(true);
      for (int k = 0; k < 2; ++k) FillNote(*group.CreatePaperNote(), s, 100);
      group.SaveData(MyInsert, false, nullptr);
    }
  });
  for (const std::string& e : errors) EXPECT_EQ(e, "");
  EXPECT_EQ(Int("select count(*) from paper_note where pn_orgin=1"), 120);
  EXPECT_EQ(Int("select count(distinct pn_orginid) from paper_note where pn_orgin=1"), 60);
  EXPECT_EQ(Int("select count(*) from (select pn_orginid from paper_note where pn_orgin=1 group by pn_orginid "
                "having count(*)=2) g"),
            60);
}

// Eight stations open the collection of the same ten notes, then all save at once: the note's
// remaining value is checked again when the operation is saved.
TEST_F(PaperNoteTest, StationsCollectingOneNoteAtOnceCollectItOnce) {
  const std::vector<int> notes = SavedNotes(10);
  const int collect = Collect(-1, false, BondType("Collections"));
  std::latch opened(8);
  std::mutex guard;
  std::vector<int> codes;
  const std::vector<std::string> errors = AtOnce(8, [&](Tu_session& s, int) {
    std::vector<std::unique_ptr<TDC_GetPaper>> operations;
    for (int id : notes) operations.push_back(std::make_unique<TDC_GetPaper>(s, id, collect, 0, ""));
    opened.arrive_and_wait();
    for (auto& op : operations) {
      const int code = ErrCodeOf([&] { op->Save(); });
      std::lock_guard<std::mutex> lock(guard);
      codes.push_back(code);
    }
  });
  for (const std::string& e : errors) EXPECT_EQ(e, "");
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 0), 10);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 1307), 70);  // more than the note still holds
  for (int id : notes) {
    const std::string n = std::to_string(id);
    EXPECT_EQ(Int("select count(*) from acc_bonds where Bn_Orgin2=75 and Bn_OrginId=" + n), 1) << id;
    EXPECT_EQ(Int("select pn_remainVal from paper_note where pn_id=" + n), 0) << id;
  }
  EXPECT_EQ(Int("select sum(MM_Val) from acc_moneymoves inner join acc_bonds on Bn_Id=MM_Bn_Id "
                "where Bn_Orgin2=75 and MM_Acc_Id=10"),
            10000);
  EXPECT_EQ(Int("select count(distinct Bn_Origin) from acc_bonds where Bn_Orgin2=75"), 10);
}

// Eight stations collect parts of notes of their own at once: each operation's voucher takes
// its own number of the operation's voucher type.
TEST_F(PaperNoteTest, OperationVouchersOfStationsAtOnceGetDistinctNumbers) {
  const std::vector<int> notes = SavedNotes(8);
  const int collect = Collect(-1, true, BondType("Collections"));
  const std::vector<std::string> errors = AtOnce(8, [&](Tu_session& s, int station) {
    for (int i = 0; i < 10; ++i) {
      TDC_GetPaper part(s, notes[static_cast<size_t>(station)], collect, 0, "");
      part.SetPaymentVal(10);
      part.Save();
    }
  });
  for (const std::string& e : errors) EXPECT_EQ(e, "");
  EXPECT_EQ(Int("select count(*) from acc_bonds where Bn_Orgin2=75"), 80);
  EXPECT_EQ(Int("select count(distinct Bn_Origin) from acc_bonds where Bn_Orgin2=75"), 80);
  for (int id : notes) EXPECT_EQ(Int("select pn_remainVal from paper_note where pn_id=" + std::to_string(id)), 900);
}

}  // namespace
}  // namespace quenda::test
