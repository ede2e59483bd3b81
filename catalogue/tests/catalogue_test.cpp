// The catalogue's tables, references, report clauses and id rules on a real company schema.
#include <gtest/gtest.h>

#include "agent/common/hash.h"
#include "agent/common/text_util.h"
#include "catalogue/tests/catalogue_fixture.h"
#include "core/db/connection.h"
#include "core/lang/languages.h"
#include "core/types/account_exception.h"
#include "helpers/accounts/acc_functions.h"

namespace quenda::test {
namespace {

TEST_F(CatalogueTest, DefaultItemSearchIsIdentifiedByTheCrc32OfItsName) {
  TMarluxDataBuliderTable* material = Tables().GetTableByName("material");
  ASSERT_NE(material, nullptr);
  // The standard CRC-32 of "Acc.material:Defualt" read as a signed 32-bit integer.
  EXPECT_EQ(material->DefSearchUniqueID(), -658043116);
  auto& ref = DefaultRef("material");
  EXPECT_EQ(ref.Name(), "Acc.material:Defualt");
  EXPECT_EQ(ref.UniqueID(), -658043116);
  EXPECT_EQ(&ref.OwnerTable(), material);
  EXPECT_EQ(material->DefSearchTagRef(), &ref);
  EXPECT_EQ(ref.SearchFrameParams().SearchTable, "material");
  EXPECT_EQ(ref.SearchFrameParams().KeyField, "Material_id as ID");
  EXPECT_EQ(ref.SearchFrameParams().MainSearchField, "Material_aname as Name");
}

TEST_F(CatalogueTest, LookupsIgnoreCaseAndAnswerNullForTheUnknown) {
  for (const char* name : {"MATERIAL", "Client", "acc_ACCOUNT", "comp_branchs"}) {
    TMarluxDataBuliderTable* table = Tables().GetTableByName(name);
    ASSERT_NE(table, nullptr) << name;
    EXPECT_TRUE(SameText(table->Name(), name)) << name;
  }
  EXPECT_EQ(Tables().GetTableByName(""), nullptr);
  EXPECT_EQ(Tables().GetTableByName("nosuch"), nullptr);
  EXPECT_EQ(Tables().GetSearchTagRefByUniqueID(12345), nullptr);
  EXPECT_EQ(Tables().GetSearchTagRefByName("Acc.MATERIAL:Defualt"), nullptr);  // names of references are exact

  EXPECT_TRUE(Tables().GetTableByName("acc_account")->HaveTreeTable());
  EXPECT_FALSE(Tables().GetTableByName("client")->HaveTreeTable());
  // Line tables are not searched: no default tag, hence no reference.
  for (const char* name : {"bill_detail", "acc_moneymoves"}) {
    EXPECT_EQ(Tables().GetTableByName(name)->DefSearchUniqueID(), 0) << name;
    EXPECT_EQ(Tables().GetTableByName(name)->DefSearchTagRef(), nullptr) << name;
  }
}

// The catalogue as a session in a Latin-script language sees it: names from the Latin columns.
class LatinNamesTables : public TQuendaTables {
 public:
  using TQuendaTables::TQuendaTables;
  std::string NameColumnSql(const std::string& ArabicColumn, const std::string& LatinColumn) const override {
    return TDC_Languages(1, "English").GetLangFieldName(ArabicColumn, LatinColumn, "", false, false);
  }
};

// Every reference's statements must run on the real schema, in either language: a misspelt
// key or name column of any declared table shows here.
TEST_F(CatalogueTest, EveryReferenceNamesRecordsAndJoinsOnTheCompanySchema) {
  LatinNamesTables latin(*session_);
  for (TQuendaTables* tables : {&Tables(), static_cast<TQuendaTables*>(&latin)}) {
    ASSERT_GE(tables->SearchTagRefs().size(), 26u);
    for (const auto& ref : tables->SearchTagRefs()) {
      SCOPED_TRACE(ref->Name());
      EXPECT_NO_THROW(tables->GetSearchTagName(ref->UniqueID(), 1));
      auto clauses = ref->GetReportSQLClauses("s.k", "");
      EXPECT_NO_THROW(tables->DB().RunSelect("select " + clauses.SelectClause + " from (select 1 as k) s" +
                                             clauses.JoinClause));
    }
  }
  EXPECT_EQ(latin.GetSearchTagName(latin.GetTableByName("client")->DefSearchUniqueID(), 7), "Nour");
  EXPECT_EQ(latin.GetTableByName("client")->MainStringViewColumn("c"),
            "if(c.Client_EName='',c.Client_Name,c.Client_EName)");
}

TEST_F(CatalogueTest, ReportClausesShowTheReferencedNameBesideTheJoinField) {
  auto& client = DefaultRef("client");
  auto clauses = client.GetReportSQLClauses("bill.Client_ID", "");
  EXPECT_EQ(clauses.FieldAsName, "client_bill_Client_ID");
  EXPECT_EQ(clauses.JoinClause, " left join client t_aaaaaaaaaa on t_aaaaaaaaaa.Client_ID = bill.Client_ID");
  EXPECT_EQ(clauses.SelectClause, "bill.Client_ID,t_aaaaaaaaaa.Client_Name as client_bill_Client_ID");
  EXPECT_EQ(clauses.FieldsCapArr, Tables().GetTableByName("client")->MainStringCaption());

  RawSql raw(*db_);
  auto rows = raw.Query("select " + clauses.SelectClause + " from bill" + clauses.JoinClause + " order by Bill_ID");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][1], "Nour");
  EXPECT_EQ(rows[1][1], std::nullopt);  // no client: the left join keeps the bill

  // The cast name stays while the arguments stay, and changes with either of them.
  EXPECT_EQ(client.GetReportSQLClauses("bill.Client_ID", "").JoinClause, clauses.JoinClause);
  EXPECT_EQ(client.GetReportSQLClauses("bill.Bill_ID", "").JoinClause,
            " left join client t_bbbbbbbbbb on t_bbbbbbbbbb.Client_ID = bill.Bill_ID");
  auto aliased = client.GetReportSQLClauses("bill.Bill_ID", "x");
  EXPECT_EQ(aliased.FieldAsName, "x_client_bill_Bill_ID");
  EXPECT_EQ(aliased.SelectClause, "bill.Bill_ID,t_cccccccccc.Client_Name as x_client_bill_Bill_ID");
}

TEST_F(CatalogueTest, IdRulesOfTablesWithAndWithoutHandlers) {
  auto& material = DefaultRef("material");
  EXPECT_EQ(material.GetDefNewID(7), 0);  // the base catalogue proposes nothing
  EXPECT_TRUE(Tables().GetTableByName("material")->DoCheckIsAllowID(0));
  EXPECT_NO_THROW(material.CheckIsAllowID(0));

  auto& currency = DefaultRef("currency");
  EXPECT_EQ(currency.GetDefNewID(0), session_->AccFunctions()->GetBasicCurrencyId());
  EXPECT_EQ(currency.GetDefNewID(5), 5);
  EXPECT_NO_THROW(currency.CheckIsAllowID(3));
  try {
    currency.CheckIsAllowID(0);
    ADD_FAILURE() << "currency 0 was allowed";
  } catch (const EAccountException& e) {
    EXPECT_EQ(e.ErrCode(), 1410);
  }

  session_->Branch()->br_id = 4;
  auto& branch = DefaultRef("comp_branchs");
  EXPECT_EQ(branch.GetDefNewID(0), 4);
  EXPECT_EQ(branch.GetDefNewID(2), 2);
  EXPECT_NO_THROW(branch.CheckIsAllowID(0));

  // A handler of the caller's that refuses by raising.
  Tables().GetTableByName("client")->SetOnTableCheckIsAllowID([](TMarluxDataBuliderTable&, int id, bool& ok) {
    if (id == 9) throw EAccountException("refused", 77);
    ok = true;
  });
  EXPECT_NO_THROW(DefaultRef("client").CheckIsAllowID(8));
  EXPECT_THROW(DefaultRef("client").CheckIsAllowID(9), EAccountException);
}

TEST_F(CatalogueTest, AccountHelperNamesRecordsThroughTheCatalogue) {
  TBc_AccFunctions& acc = *session_->AccFunctions();
  const int client = Tables().GetTableByName("client")->DefSearchUniqueID();
  EXPECT_EQ(acc.GetSearchIdName(7, client), "Nour");
  EXPECT_EQ(acc.GetSearchIdName(99, client), "");
  EXPECT_EQ(acc.GetSearchIdName(0, client), "");
  EXPECT_EQ(acc.GetSearchIdName(7, 12345), "");

  // Without the catalogue's reader the helper knows no names.
  TDc_AccFunctions::SetSearchIdNameReader(nullptr);
  EXPECT_EQ(acc.GetSearchIdName(7, client), "");
  RegisterQuendaTablesSessionPart();
  EXPECT_EQ(acc.GetSearchIdName(7, client), "Nour");
}

TEST_F(CatalogueTest, AnotherGuidRebuildsTablesAndReferences) {
  std::string guid = "1_0_0";
  Tables().CreateTables(guid);
  const auto* before = &DefaultRef("client");
  Tables().CreateTables(guid);
  EXPECT_EQ(&DefaultRef("client"), before);  // same GUID, same database: kept

  std::string other = "2_0_0";
  Tables().CreateTables(other);
  EXPECT_EQ(Tables().Guid(), "2_0_0");
  auto& rebuilt = DefaultRef("client");
  EXPECT_EQ(rebuilt.UniqueID(), TextCrc32("Acc.client:Defualt"));
  EXPECT_EQ(rebuilt.OwnerTable().SearchTagRefs().size(), 1u);
  EXPECT_EQ(Tables().GetSearchTagName(rebuilt.UniqueID(), 7), "Nour");
}

}  // namespace
}  // namespace quenda::test
