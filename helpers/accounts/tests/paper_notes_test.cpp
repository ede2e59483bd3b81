// Paper notes from the ledger's side: the join text, and the note lookups on a small fixture.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "agent/common/variant.h"
#include "core/db/connection.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/tests/company_db.h"

namespace quenda {
namespace {

// Note 1 reached through a note voucher (origin 57, origin id 1), note 2 through a line's
// detail id; voucher 3 is no note voucher and its line names no note.
const char* kFixture = R"(
delete from paper_note; delete from paper_notetype; delete from acc_bonds; delete from acc_moneymoves;
insert into paper_notetype (pnt_id,pnt_name,pnt_ename) values (1,'Cheque-ar','Cheque');
insert into paper_note (pn_id,pn_number,pn_remainVal,pn_orgin,pn_type) values (1,'A-1',40,0,1),(2,'B''2',15,4,1);
insert into acc_bonds (Bn_Id,Bn_Orgin2,Bn_OrginId) values (1,57,1),(2,0,0),(3,0,0);
insert into acc_moneymoves (MM_Id,MM_Bn_Id,MM_BD_ID,MM_Acc_Id,MM_Val) values (1,1,0,1,40),(2,2,2,1,15),(3,3,0,1,9);
)";

class PaperNotes : public ::testing::Test {
 protected:
  void SetUp() override {
    static const std::string db = test::CreateCompanyDbWith(kFixture);
    conn_ = test::ConnectTo(db);
  }
  std::unique_ptr<Tconnection> conn_;
  SessionFilters filters_;
};

TEST(PaperJoin, TextAndNamesChecked) {
  EXPECT_EQ(TDc_AccFunctions::GetPaperJoinwithMMCondition("b", "m"),
            "( (b.Bn_Orgin2=57 or (paper_note.pn_orgin=4)) and if(m.MM_BD_ID<=0,b.Bn_OrginId,m.MM_BD_ID) = "
            "paper_note.pn_id)");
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
  EXPECT_EQ(acc.GetPaperNOteRemainValByPnNumber("B'2"), 15);
  EXPECT_EQ(acc.GetPaperNOteRemainValByPnNumber("x' or '1'='1"), 0);
  EXPECT_EQ(acc.GetPnname(1), "Cheque-ar");
  filters_.LanguageId = 1;
  EXPECT_EQ(acc.GetPnname(1), "Cheque");
}

}  // namespace
}  // namespace quenda
