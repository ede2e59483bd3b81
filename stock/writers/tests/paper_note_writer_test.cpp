// Paper notes: the row, its voucher link and its journal entry.
#include "stock/writers/paper_note_writer.h"
#include "stock/writers/tests/writers_fixture.h"

namespace quenda::test {
namespace {


// Numbers vouchers from 500 and records the calls.
class RecordingVouchers : public TPaperNoteVouchers {
 public:
  std::optional<int64_t> SaveVoucher(Tu_session&, OPerationMode mode, int64_t note_id, const TPaperNote& note,
                                     const TPaperNoteWrite&) override {
    // The voucher number logged is the one in the note handed over by the writer. This shows
    // whether the writer filled in the stored voucher or passed on the caller's value.
    log += "save " + N(note_id) + " mode " + N(mode) + " voucher " + N(note.pb_bnid) + ";";
    // The increment comes first, so the first voucher gets number 501.
    return ++last;
  }
  void DeleteVoucher(Tu_session&, int64_t voucher_id) override { log += "delete " + N(voucher_id) + ";"; }
  std::string log;
  int64_t last = 500;
};

// Registers the recording vouchers for the length of one test, so calls made by the writer can be
// checked as text in their exact order. The pointer is cleared afterwards because vouchers_ is
// destroyed with the fixture.
class PaperNoteTest : public WritersTest {
 protected:
  void SetUp() override {
    WritersTest::SetUp();
    SetPaperNoteVouchers(&vouchers_);
  }
  void TearDown() override { SetPaperNoteVouchers(nullptr); }
  // The maturity date is left unset, which the first test expects to find stored as null. The
  // fixed uuid makes the journal text predictable.
  TPaperNote Note() {
    TPaperNote n;
    n.pn_type = 2;
    n.pn_number = "CH-1";
    n.pn_value = 300;
    n.pn_releasedate = TDateTime::FromDate(2024, 4, 1);
    n.pn_stat = 1;
    n.pn_orgin = 5;
    n.pn_ComValue = 3;
    n.pn_uuid = "pn-uuid";
    return n;
  }
  std::string Row(int64_t id, const std::string& columns) {
    return Text("select concat_ws('|'," + columns + ") from paper_note where pn_id=" + N(id));
  }
  RecordingVouchers vouchers_;
};

TEST_F(PaperNoteTest, UpdateNeverChangesWhatCreationFixed) {
  const int64_t id = insup_paper_note(session(), MyInsert, 0, Note());
  // ifnull is needed here because concat_ws would drop a null date and shift the other values.
  EXPECT_EQ(Row(id, "ifnull(pn_MaturityDate,'null'),pn_stat,pn_orgin,pn_ComValue,pn_uuid"), "null|1|5|3|pn-uuid");
  TPaperNote edit = Note();
  edit.pn_number = "CH-2";
  edit.pn_stat = 4;
  edit.pn_orgin = 6;
  edit.pn_ComValue = 9;
  edit.pn_uuid = "other";
  edit.pn_MaturityDate = TDateTime::FromDate(2024, 9, 1);
  EXPECT_EQ(insup_paper_note(session(), Myedit, id, edit), id);
  // Number and maturity date follow the edit. State, origin, commission value and uuid keep what
  // the insert stored, though the edit carried 4, 6, 9 and another uuid.
  EXPECT_EQ(Row(id, "pn_number,pn_MaturityDate,pn_stat,pn_orgin,pn_ComValue,pn_uuid"),
            "CH-2|2024-09-01|1|5|3|pn-uuid");
  EXPECT_EQ(JournalRows(), "4/" + N(id) + "/1/pn-uuid;4/" + N(id) + "/2/pn-uuid");
}

TEST_F(PaperNoteTest, VoucherIsLinkedAndDroppedWhenNoLongerWanted) {
  TPaperNoteWrite make;
  make.MakeVoucher = true;
  const int64_t id = insup_paper_note(session(), MyInsert, 0, Note(), make);
  EXPECT_EQ(Row(id, "pb_bnid"), "501");
  // No write options are passed, so no voucher is wanted any more. The writer takes 501 from the
  // stored row, has it deleted and sets the link back to 0.
  insup_paper_note(session(), Myedit, id, Note());  // edited without a voucher
  EXPECT_EQ(Row(id, "pb_bnid"), "0");
  EXPECT_EQ(vouchers_.log, "save " + N(id) + " mode 0 voucher 0;delete 501;");

  TPaperNote no_voucher = Note();
  // An origin of -1 suppresses the voucher even though the options ask for one, so the log stays
  // empty.
  no_voucher.pn_orgin = -1;
  vouchers_.log.clear();
  insup_paper_note(session(), MyInsert, 0, no_voucher, make);
  EXPECT_EQ(vouchers_.log, "");
}

TEST_F(PaperNoteTest, EditRebuildsTheStoredVoucher) {
  TPaperNoteWrite make;
  make.MakeVoucher = true;
  const int64_t id = insup_paper_note(session(), MyInsert, 0, Note(), make);
  vouchers_.log.clear();
  insup_paper_note(session(), Myedit, id, Note(), make);  // the caller's row still says voucher 0
  // The number 501 can only come from the stored row. Passing on the caller's 0 would make the
  // voucher code treat the edit as if no voucher existed.
  EXPECT_EQ(vouchers_.log, "save " + N(id) + " mode 1 voucher 501;");
}

}  // namespace
}  // namespace quenda::test
