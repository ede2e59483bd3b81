// Paper notes from the ledger's side: the join text, and the note lookups on a small fixture.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/variant.h"
#include "common/datetime.h"
#include "core/db/connection.h"
#include "core/db/sql_lines.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/tests/company_db.h"

namespace quenda {
namespace {

// Remaining values: account 50 has a received note 3 (100 riyal, client 7, branch 1, Jan 10), a
// paid note 4 (30 dollars at 4, client 8, branch 2, Feb 1) and a settled note 5; 51 has note 6.
// Note 1 reached through a note voucher (origin 57, origin id 1), note 2 through a line's
// detail id; voucher 3 is no note voucher and its line names no note.
constexpr char kPaperNotesFixture[] = R"(
delete from paper_note; delete from paper_notetype; delete from acc_bonds; delete from acc_moneymoves;
insert into paper_notetype (pnt_id,pnt_name,pnt_ename) values (1,'Cheque-ar','Cheque');
insert into paper_note (pn_id,pn_number,pn_remainVal,pn_orgin,pn_type) values (1,'A-1',40,0,1),(2,'B''2',15,4,1);
insert into paper_note (pn_id,pn_type,pn_fto_accid,pn_InOut,pn_remainVal,pn_curid,pn_curequal,pn_releasedate,
 pn_ClientId,pn_brid) values (3,1,50,0,100,1,1,'2026-01-10',7,1),(4,1,50,1,30,2,4,'2026-02-01',8,2),
 (5,1,50,0,0,1,1,'2026-01-01',7,1),(6,1,51,0,10,1,1,'2026-01-01',7,1);
insert into acc_bonds (Bn_Id,Bn_Orgin2,Bn_OrginId,bn_uuid) values (1,57,1,uuid()),(2,0,0,uuid()),(3,0,0,uuid());
insert into acc_moneymoves (MM_Id,MM_Bn_Id,MM_BD_ID,MM_Acc_Id,MM_Val) values (1,1,0,1,40),(2,2,2,1,15),(3,3,0,1,9);
)";

// The base class takes the fixture text as a template argument, which is why the text is a
// constexpr array at namespace level and not a string. The tests use the conn_ and filters_ it
// provides.
class PaperNotes : public test::CompanyRowsTest<kPaperNotesFixture> {};

TEST(PaperJoin, TextAndNamesChecked) {
  // The note's id is the line's detail id when that is above zero, and otherwise the origin id of
  // the voucher.
  EXPECT_EQ(TDc_AccFunctions::GetPaperJoinwithMMCondition("b", "m"),
            "( (b.Bn_Orgin2=57 or (paper_note.pn_orgin=4)) and if(m.MM_BD_ID<=0,b.Bn_OrginId,m.MM_BD_ID) = "
            "paper_note.pn_id)");
  // Both arguments become prefixes in the SQL text, so anything but a plain name is refused.
  EXPECT_ANY_THROW(TDc_AccFunctions::GetPaperJoinwithMMCondition("b where 1=1 --", "m"));
}

TEST_F(PaperNotes, JoinFindsEachLinesNote) {
  const std::string pairs =
      conn_->RunSelect("select group_concat(MM_Id,':',pn_id order by MM_Id) from acc_moneymoves inner join "
                       "acc_bonds on (acc_moneymoves.MM_Bn_Id=acc_bonds.Bn_Id) inner join paper_note on " +
                       TDc_AccFunctions::GetPaperJoinwithMMCondition())
          .ToString();
  EXPECT_EQ(pairs, "1:1,2:2");
}

TEST_F(PaperNotes, RemainValueByNumberAndTypeName) {
  TBc_AccFunctions acc(conn_.get(), filters_);
  EXPECT_EQ(acc.GetPaperNOteRemainValByPnNumber("A-1"), 40);
  // The stored number contains a quote, so it is found only if the lookup escapes it.
  EXPECT_EQ(acc.GetPaperNOteRemainValByPnNumber("B'2"), 15);
  // The quotes here are part of the number looked for; no note bears it, and a number not found
  // gives 0.
  EXPECT_EQ(acc.GetPaperNOteRemainValByPnNumber("x' or '1'='1"), 0);
  EXPECT_EQ(acc.GetPnname(1), "Cheque-ar");
  filters_.LanguageId = 1;
  EXPECT_EQ(acc.GetPnname(1), "Cheque");
}

TEST_F(PaperNotes, RemainingNoteValuesEqualTheHandSums) {
  TBc_AccFunctions acc(conn_.get(), filters_);
  // Received notes count as negative and paid ones as positive, each converted by its own rate and
  // divided by the rate asked for. In currency 2 at 4 this makes 100*1/4 = 25 and 30*4/4 = 30. The
  // end date of January 31 shuts out note 4 of February 1, and account 0 takes in all accounts,
  // which adds note 6 with -10.
  struct Case {
    int acc, client, cur, br;
    double rate;
    TDateTime to;
    double expected;
  } cases[] = {
      {50, 0, 1, 0, 1, TDateTime(), -100 + 120},
      {50, 0, 2, 0, 4, TDateTime(), -25 + 30},
      {50, 7, 1, 0, 1, TDateTime(), -100},
      {50, 0, 1, 2, 1, TDateTime(), 120},
      {50, 0, 1, 0, 1, TDateTime::FromDate(2026, 1, 31), -100},
      {0, 0, 1, 0, 1, TDateTime(), -100 + 120 - 10},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(acc.GetAccRemainPaperNote(c.acc, c.client, c.cur, c.br, c.rate, c.to), c.expected)
        << c.acc << "/" << c.client << "/" << c.cur << "/" << c.br;
}

TEST_F(PaperNotes, RemainTableGroupsByClientAndCurrency) {
  TBc_AccFunctions acc(conn_.get(), filters_);
  SqlLines sql;
  // The call only writes the statements and returns the table's name, so the script has to run
  // before the select, on the same connection.
  const std::string table = acc.GetAccRemainPaperNoteTbl(sql, 50, 0, 1, 0, 1, true, true, TDateTime());
  conn_->RunCommand(sql);
  // The third value is in the note's own currency and the fourth in the currency asked for: 30
  // dollars at 4 become 120. Note 6 is missing because it belongs to account 51.
  EXPECT_EQ(conn_->RunSelect("select group_concat(concat_ws(':',Client_id,Cur_Id,RemainPnVal,CurRemainPnVal) "
                             "order by Client_id) from " + table).ToString(),
            "7:1:-100.0000:-100.0000,8:2:30.0000:120.0000");
}

}  // namespace
}  // namespace quenda
