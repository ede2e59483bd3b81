// The suite's catalogue on a real company schema: its views, references, report clauses, id
// rules and the lifetime of views across sessions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "common/hash.h"
#include "common/text_util.h"
#include "catalogue/tests/catalogue_fixture.h"
#include "core/db/db_error.h"
#include "core/types/account_exception.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "session/base/user.h"

namespace quenda::test {
namespace {

// Every view of the whole catalogue is made and answers a query, and every reference's
// statements run: a table or column the schema lacks shows here, whatever table it is.
TEST_F(CatalogueTest, EveryViewAndEveryReferenceRunsOnTheCompanySchema) {
  // Without this lower bound an empty catalogue would pass, since the loop below would have
  // nothing to check.
  ASSERT_GE(Tables().Count(), 30);
  for (const auto& table : Tables().Tables()) {
    SCOPED_TRACE(table->DBViewName());
    EXPECT_TRUE(table->IsPrepared());
    // The server resolves the view's tables and columns even when there are no rows, so tables may
    // be empty and a limit of 1 is enough.
    EXPECT_NO_THROW(DB().RunSelect("select * from " + table->DBViewName() + " limit 1"));
    if (table->HaveTreeTable()) {
      EXPECT_NO_THROW(DB().RunSelect("select * from " + table->ViewName2() + " limit 1"));
    }
  }
  // 30 tables less bill_detail and acc_moneymoves, which have no search reference, leave 28.
  ASSERT_GE(Tables().SearchTagRefs().size(), 28u);
  for (const auto& ref : Tables().SearchTagRefs()) {
    SCOPED_TRACE(ref->Name());
    const auto& p = ref->SearchFrameParams();
    // The list starts with the key field, so each further field can be appended with a comma in
    // front.
    std::string fields = p.KeyField;
    for (const std::string& f : p.FieldsArr) fields += "," + f;
    EXPECT_NO_THROW(DB().RunSelect("select " + fields + " from " + p.SearchTable + " limit 1"));
    // Record 1 need not exist in each table; what counts is that the statement runs.
    EXPECT_NO_THROW(Tables().GetSearchTagName(ref->UniqueID(), 1));
    // The join field s.k belongs to a derived table with one row, k = 1. That way the clauses of
    // each reference can run without a document table that really holds such a key.
    auto clauses = ref->GetReportSQLClauses("s.k", "");
    EXPECT_NO_THROW(DB().RunSelect("select " + clauses.SelectClause + " from (select 1 as k) s" + clauses.JoinClause));
  }
}

TEST_F(CatalogueTest, ViewsAreNamedByCatalogueTableAndSessionKey) {
  EXPECT_EQ(Tables().Guid(), "0_0_0");  // nobody logged in, no branch, first language
  EXPECT_EQ(Table("material").DBViewName(), "DB_Acc_material_0_0_0");
  EXPECT_EQ(Table("acc_account").ViewName2(), "DB_Acc_acc_account_Orgin_0_0_0");
  EXPECT_EQ(Table("acc_account").RelatedTableTree()->DBViewName(), "DB_Acc_acc_account_Tree_0_0_0");
  // 30 + 2 * 7 = 44: one view per built-in table, and for each of the seven trees the two extra
  // ones with "Orgin" and "Tree" in their names, as seen just above.
  EXPECT_EQ(ViewCount("_0_0_0"), 30 + 2 * 7);  // seven tables have a group tree

  // A new random key replaces the session's: 10 letters and digits, views made anew.
  std::string guid;
  Tables().SetGuidGenerator(RandomGuidGenerator());
  // The key is passed empty and by reference: CreateTables draws a new one and writes it back, and
  // the checks below use that value.
  Tables().CreateTables(guid);
  EXPECT_EQ(guid.size(), 10u);
  // isalnum is only defined for values of unsigned char and EOF, hence the parameter type; a
  // negative char would be undefined behaviour.
  EXPECT_TRUE(std::all_of(guid.begin(), guid.end(), [](unsigned char c) { return std::isalnum(c) != 0; })) << guid;
  EXPECT_EQ(Table("material").DBViewName(), "DB_Acc_material_" + guid);
  EXPECT_EQ(ViewCount("db_acc_material_" + guid), 1);
  EXPECT_EQ(ViewCount("_0_0_0"), 0);  // the reset let the old views go

  // The same key on the same database keeps tables, references and views.
  const auto* before = &DefaultRef("client");
  Tables().CreateTables(guid);
  // The address is compared, not the content: an unchanged pointer shows that the reference was
  // not built anew for the same key.
  EXPECT_EQ(&DefaultRef("client"), before);
}

TEST_F(CatalogueTest, AGroupRowShowsItselfAndAtMostSixAncestors) {
  RawSql raw(*db_);
  raw.Exec("delete from cust_group");
  // The rows form a chain in which each group's parent is the id before it, so 1 has parent 0 and
  // counts as a root, and 8 has seven ancestors, one more than the view shows.
  for (int id = 1; id <= 8; ++id)
    raw.Exec("insert into cust_group (ID,ID_PARENT,Group_Name,Group_Code) values (" + std::to_string(id) + "," +
             std::to_string(id - 1) + ",'g" + std::to_string(id) + "','" + std::to_string(id) + "')");
  auto rows = raw.Query("select v_ID,_GroupsIDs,_OrderGroupsIDs,_UnDirectGroupID,_UnDirectGroup,_AllGroups,"
                        "_ParentGroupsCount from " + Table("cust_group").DBViewName() + " where v_ID in (1,8) order by v_ID");
  ASSERT_EQ(rows.size(), 2u);
  // A root lists only itself: no direct parent (0 and an empty name) and a count of 1, because the
  // group itself is counted.
  EXPECT_EQ(rows[0][1], "1");
  EXPECT_EQ(rows[0][3], "0");
  EXPECT_EQ(rows[0][4], "");
  EXPECT_EQ(rows[0][6], "1");
  // From the group upwards: 8 and its six nearest ancestors 7 to 2, seven in all. Group 1 is the
  // seventh ancestor and falls off the end. The ordered list holds the same ids with the oldest
  // first.
  EXPECT_EQ(rows[1][1], "8,7,6,5,4,3,2");
  EXPECT_EQ(rows[1][2], "2,3,4,5,6,7,8");
  EXPECT_EQ(rows[1][3], "7");
  EXPECT_EQ(rows[1][4], "g7");
  EXPECT_EQ(rows[1][5], "g8,g7,g6,g5,g4,g3,g2");
  EXPECT_EQ(rows[1][6], "7");
}

TEST_F(CatalogueTest, FieldsAreFoundByAnyNameAndGroupFieldsOnlyOnTrees) {
  TMarluxDataBuliderTable& material = Table("material");
  ASSERT_NE(material.GetFieldByName("Cur_Id"), nullptr);
  EXPECT_EQ(material.GetFieldByName("Cur_Id")->ViewName(), "v_Cur_Id");
  // An alternative name leads to the very same field object as the key, so callers may compare
  // pointers.
  EXPECT_EQ(material.GetFieldByName("process_material_id"), material.KeyMasterField());
  // material has no group tree, so the group columns do not exist for it.
  EXPECT_EQ(material.GetFieldByName("_AllGroups"), nullptr);
  EXPECT_EQ(Tables().GetTableByName("MATERIAL"), &material);
  EXPECT_EQ(Tables().GetTableByName(""), nullptr);
  EXPECT_EQ(Tables().GetTableByPrimaryKeyName("V_MATERIAL_ID"), &material);
  // The table id is the CRC-32 of the table name, so it stays the same from run to run, and
  // renaming a table changes it.
  EXPECT_EQ(Tables().GetTableByID(TextCrc32("material")), &material);
  EXPECT_EQ(Tables().GetTableByTag(2), &material);

  TMarluxDataBuliderTable& storage = Table("storage");
  // The lookup by name ignores case for group fields as well. The select-part check further down
  // does not, so the two can disagree about the same spelling.
  ASSERT_NE(storage.GetFieldByName("_groupsids"), nullptr);
  EXPECT_EQ(storage.GetFieldByName("_AllGroups")->Caption, TermText(10006) + " " + storage.Caption());
  EXPECT_TRUE(storage.IsFieldExistsInSelectPart("_GroupsIDs"));
  EXPECT_FALSE(storage.IsFieldExistsInSelectPart("_groupsids"));  // exact for the group fields
  EXPECT_EQ(storage.AllGroupsOrderIDsField()->FieldType, TMarluxDataBuliderSQL::ftAllGroupsIDs);
}

TEST_F(CatalogueTest, RecordsAreFoundByIdAndGuid) {
  TMarluxDataBuliderTable& bill = Table("bill");
  const std::string guid = bill.GetGUIDByID(3);
  // 36 is the length of a UUID as text, 32 hex digits and 4 hyphens, which is what uuid() gave the
  // fixture's bills.
  ASSERT_EQ(guid.size(), 36u);
  EXPECT_EQ(bill.GetIDByGUID(guid), 3);
  EXPECT_EQ(bill.GetIDByGUID("x' or '1'='1"), 0);  // a quoted literal, never SQL
  EXPECT_EQ(bill.GetIDByGUID(""), 0);
  EXPECT_EQ(bill.GetGUIDByID(0), "");
  try {
    // A missing record is answered with an empty value, but a table without a GUID column is an
    // error of the caller and throws, naming the table.
    Table("cust_group").GetGUIDByID(1);
    ADD_FAILURE() << "a table without GUID column answered";
  } catch (const EMarluxDataBuilder& e) {
    EXPECT_STREQ(e.what(), "There is no GUID field in table \"cust_group\"");
  }
  EXPECT_THROW(bill.FillSimpleSQL(nullptr), EMarluxDataBuilder);
}

TEST_F(CatalogueTest, DefaultReferencesAndTheirSearchTables) {
  auto& material = DefaultRef("material");
  // The standard CRC-32 of "Acc.material:Defualt" read as a signed 32-bit integer.
  EXPECT_EQ(material.UniqueID(), -658043116);
  EXPECT_EQ(material.Name(), "Acc.material:Defualt");
  EXPECT_EQ(material.SearchFrameParams().KeyField, "DB_Acc_material_0_0_0.v_Material_id as ID");
  EXPECT_EQ(material.SearchFrameParams().MainSearchField, "DB_Acc_material_0_0_0.v_name as Name");
  EXPECT_EQ(material.SearchFrameParams().FieldsForSearch,
            (StrArray{"DB_Acc_material_0_0_0.v_Material_code", "DB_Acc_material_0_0_0.v_name"}));

  // A searched foreign key joins the related view; its name column is shown and searched.
  const auto& bill = DefaultRef("bill").SearchFrameParams();
  EXPECT_EQ(bill.SearchTable,
            "DB_Acc_bill_0_0_0 left join DB_Acc_client_0_0_0 J1 on J1.v_Client_ID = DB_Acc_bill_0_0_0.v_Client_ID");
  EXPECT_EQ(bill.FieldsArr.back(), "J1.v_name as client_v_name");
  EXPECT_EQ(bill.FieldsForSearch.back(), "J1.v_name");
  // A bill is shown by its bill_tid: the fixture's bill 1 carries the number 11.
  EXPECT_EQ(Tables().GetSearchTagName(DefaultRef("bill").UniqueID(), 1), "11");

  // Line tables are not searched on their own. Id 0 and a null reference both stand for this, so
  // callers must check before they follow the pointer.
  for (const char* lines : {"bill_detail", "acc_moneymoves"}) {
    EXPECT_EQ(Table(lines).DefSearchUniqueID(), 0) << lines;
    EXPECT_EQ(Table(lines).DefSearchTagRef(), nullptr) << lines;
  }
  EXPECT_EQ(Tables().GetSearchTagRefByName("Acc.MATERIAL:Defualt"), nullptr);  // names of references are exact
  EXPECT_FALSE(Tables().IsSearchTagRefExisits(12345));
}

TEST_F(CatalogueTest, ReportClausesShowTheReferencedNameBesideTheJoinField) {
  auto& client = DefaultRef("client");
  auto clauses = client.GetReportSQLClauses("bill.Client_ID", "");
  // The name is built from the table and the join field, with the dot turned into an underscore:
  // "bill.Client_ID" becomes client_bill_Client_ID.
  EXPECT_EQ(clauses.FieldAsName, "client_bill_Client_ID");
  // The alias comes from the fixture's generator, whose first draw is ten times "a". It fits only
  // as long as building the catalogue under the session key draws nothing itself.
  EXPECT_EQ(clauses.JoinClause, " left join DB_Acc_client_0_0_0 t_aaaaaaaaaa on t_aaaaaaaaaa.v_Client_ID = bill.Client_ID");
  EXPECT_EQ(clauses.SelectClause, "bill.Client_ID,t_aaaaaaaaaa.v_name as client_bill_Client_ID");
  EXPECT_EQ(clauses.FieldsCapArr, Table("client").MainStringField()->Caption);

  auto rows = RawSql(*db_).Query("select " + clauses.SelectClause + " from bill" + clauses.JoinClause +
                                 " order by Bill_ID");
  ASSERT_EQ(rows.size(), 3u);
  // Column 0 is the join field and column 1 the referenced name; bill 1 belongs to client 7.
  EXPECT_EQ(rows[0][1], "Nour");
  EXPECT_EQ(rows[1][1], std::nullopt);  // no client: the left join keeps the bill

  // The cast name stays while the arguments stay, and changes with either of them.
  EXPECT_EQ(client.GetReportSQLClauses("bill.Client_ID", "").JoinClause, clauses.JoinClause);
  // The alias moves from a to b, so exactly one name was drawn since the first call: repeating the
  // same arguments drew none.
  EXPECT_NE(client.GetReportSQLClauses("bill.Bill_ID", "").JoinClause.find("t_bbbbbbbbbb"), std::string::npos);
  // The second argument, when not empty, goes in front of the column name with an underscore,
  // which keeps two uses of one reference apart in a single select.
  EXPECT_EQ(client.GetReportSQLClauses("bill.Bill_ID", "x").FieldAsName, "x_client_bill_Bill_ID");
}

TEST_F(CatalogueTest, IdRulesOfCurrenciesBranchesAndOtherTables) {
  auto& material = DefaultRef("material");
  EXPECT_EQ(material.GetDefNewID(7), 0);  // the base catalogue proposes nothing
  EXPECT_TRUE(material.CheckIsAllowID(0));

  auto& currency = DefaultRef("currency");
  // Only id 0 is replaced, by the session's basic currency; an id that is already set comes back
  // unchanged.
  EXPECT_EQ(currency.GetDefNewID(0), session_->AccFunctions()->GetBasicCurrencyId());
  EXPECT_EQ(currency.GetDefNewID(5), 5);
  EXPECT_NO_THROW(currency.CheckIsAllowID(3));
  // Currency refuses 0 by throwing an account error, not by returning false, so the code has to be
  // read from the exception.
  EXPECT_EQ(ErrCodeOf([&] { currency.CheckIsAllowID(0); }), 1410);

  // Set after the catalogue was built, which shows that the rule reads the session's branch at the
  // time of the call and not at build time. Unlike currency, branch 0 is allowed.
  session_->Branch()->br_id = 4;
  auto& branch = DefaultRef("comp_branchs");
  EXPECT_EQ(branch.GetDefNewID(0), 4);
  EXPECT_EQ(branch.GetDefNewID(2), 2);
  EXPECT_NO_THROW(branch.CheckIsAllowID(0));
}

TEST_F(CatalogueTest, DocumentTablesPointAtTheirRelatedTables) {
  // A bill's "subbillid" key is the key column of the origin bills, and its "orginbillid" that of the sub-bills.
  TMarluxDataBuliderTable& bill = Table("bill");
  EXPECT_EQ(Tables().GetForeignTable(*bill.GetFieldByName("subbillid")), &Table("orginbills"));
  EXPECT_EQ(Tables().GetForeignTable(*bill.GetFieldByName("orginbillid")), &Table("subbills"));
  // The key is found although the name is written in lower case here.
  EXPECT_EQ(Tables().GetForeignTable(*bill.GetFieldByName("btype_id")), &Table("bill_type"));
  // The two group tables share the key name "ID": each card reaches its own.
  EXPECT_EQ(Tables().GetForeignTable(*Table("client").GetFieldByName("ID_GROUP")), &Table("cust_group"));
  EXPECT_EQ(Tables().GetForeignTable(*Table("delegate").GetFieldByName("del_group_id")), &Table("del_group"));
  // Amounts of bill lines convert at their bill's rate, journal lines at their own.
  EXPECT_EQ(Table("bill_detail").GetFieldByName("Price")->RelatedEqualField, "bill.Cur_Equal");
  EXPECT_EQ(Table("acc_moneymoves").GetFieldByName("Debit_Val")->RelatedEqualField, "Cur_Equal");

  // The two entries differ in kind: the main currency holds a pointer to a catalogue table, the
  // bulletin only the name of a database table.
  EXPECT_EQ(Tables().MainCurrencyTable().Table, &Table("currency"));
  EXPECT_EQ(Tables().BulletinCurrencyTable().Table, "currency_bulletin");
  // ASSERT instead of EXPECT, because the next check indexes the list and must not run on an empty
  // one.
  ASSERT_EQ(bill.ApprovalProcessList().size(), 4u);
  EXPECT_EQ(bill.ApprovalProcessList()[0]->ProcessName, "AllowGenerateBond");
  EXPECT_EQ(Table("acc_bonds").ApprovalProcessList().at(0)->ProcessName, "TransferAcc");
  // A process for an unknown table is not added; the null result is the only sign of it.
  EXPECT_EQ(Tables().AddApprovalProcess("nosuch", "x", "", ""), nullptr);
}

TEST_F(CatalogueTest, EveryKeyedTableDeclaresAGridReference) {
  TMG_DynamicData::TReferance* ref = Table("material").GridRef();
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(ref->RefName, "Acc_material");
  EXPECT_EQ(ref->RefCaption, Table("material").Caption());
  // These are the names of the key field in their stored order, the view's column first and then
  // the alternatives.
  EXPECT_EQ(ref->AutoLookupFields, (std::vector<std::string>{"v_Material_id", "Material_id", "process_material_id"}));
  EXPECT_EQ(ref->UsedByObjects, (std::vector<TMarluxDataBuliderObject*>{&Table("material")}));
  for (const auto& table : Tables().Tables())
    if (table->KeyMasterField()) {
      EXPECT_NE(table->GridRef(), nullptr) << table->Name();
    }

  // A table that goes away leaves the registry without a pointer to it.
  Tables().ResetTables();
  ASSERT_NE(TMG_DynamicData::Global().GetRefByName("Acc_material"), nullptr);
  EXPECT_TRUE(TMG_DynamicData::Global().GetRefByName("Acc_material")->UsedByObjects.empty());
}

TEST_F(CatalogueTest, AccountHelperNamesRecordsThroughTheCatalogue) {
  TBc_AccFunctions& acc = *session_->AccFunctions();
  const int client = Table("client").DefSearchUniqueID();
  // An unknown record, id 0 and an unknown reference all give an empty string and no exception, so
  // a caller cannot tell these cases apart.
  EXPECT_EQ(acc.GetSearchIdName(7, client), "Nour");
  EXPECT_EQ(acc.GetSearchIdName(99, client), "");
  EXPECT_EQ(acc.GetSearchIdName(0, client), "");
  EXPECT_EQ(acc.GetSearchIdName(7, 12345), "");
}

TEST_F(CatalogueTest, CustomColumnsAndFormsWithNamesThatAreNotPlainAreLeftOut) {
  std::vector<std::string> log;
  // The sources are set for the whole process, not for one session, so they have to be put back
  // before other tests build a catalogue.
  SetQuendaTablesSources(
      {[](Tu_session&, int card) {
         std::vector<TCatalogueCustomField> fields;
         // The source is asked once per card, and card 1 is the client table; without this test
         // other tables would get columns of client too.
         if (card == 1) {
           fields.push_back({"client.Client_Notes", "Remark", "remark", 0, false, TMarluxDataBuliderSQL::ftStringField});
           // The first entry after the good one has an expression that is not a plain column, the
           // next one an alias with a blank. Each breaks a single rule, so each check is exercised
           // separately.
           fields.push_back({"client.Client_Notes`,(select 1)", "x", "bad", 0, false, TMarluxDataBuliderSQL::ftNone});
           fields.push_back({"client.Client_Notes", "y z", "bad", 0, false, TMarluxDataBuliderSQL::ftNone});
         }
         return fields;
       },
       [](Tu_session&) {
         TCatalogueCustomForm bad;
         bad.fm_id = 201;
         bad.fm_tbname = "customtbl_1;drop table bill";
         bad.field_id = "tbl_id";
         // Copied and then given a plain table name, so that the key column alone is the reason
         // for leaving this form out.
         TCatalogueCustomForm bad_key = bad;
         bad_key.fm_id = 202;
         bad_key.fm_tbname = "customtbl_2";
         bad_key.field_id = "tbl_id) or (1";
         return std::vector<TCatalogueCustomForm>{bad, bad_key};
       }});
  // The logger is set before the build, since that is when the entries are checked and reported.
  Tables().SetLogger([&log](const std::string& message) { log.push_back(message); });
  Tables().LoadQuendaTables(true);
  // Put back straight after the build and not at the end, because a failing ASSERT further down
  // would leave the function early.
  SetQuendaTablesSources({});
  EXPECT_EQ(Table("client").GetFieldByName("Remark")->Caption, "remark");
  EXPECT_NO_THROW(DB().RunSelect("select v_Remark from " + Table("client").DBViewName() + " limit 1"));
  EXPECT_EQ(Tables().Count(), 30 + 7);  // the built-in tables and their trees only
  // Two fields and two forms give four messages, fields first, so log[0] is the first refused
  // field and log[3] the second form.
  ASSERT_EQ(log.size(), 4u);
  EXPECT_NE(log[0].find("custom field \"x\" of table client"), std::string::npos) << log[0];
  EXPECT_NE(log[3].find("custom form 202"), std::string::npos) << log[3];
}

// A view the server refuses fails the build as the server's error; nothing of it stays, and the
// next build declares every table once and makes every view.
TEST_F(CatalogueTest, AViewTheServerRefusesFailsTheBuildAndTheNextBuildStartsAfresh) {
  // The column has a plain name and so passes the check on names; it is the server that refuses
  // it, when the view of client is made.
  SetQuendaTablesSources({[](Tu_session&, int card) {
                            std::vector<TCatalogueCustomField> fields;
                            if (card == 1)
                              fields.push_back({"client.no_such_column", "Gone", "gone", 0, false,
                                                TMarluxDataBuliderSQL::ftStringField});
                            return fields;
                          },
                          {}});
  // true forces a new build although SetUp has already built the catalogue under the same key.
  EXPECT_THROW(Tables().LoadQuendaTables(true), EDatabaseError);
  SetQuendaTablesSources({});
  EXPECT_FALSE(Tables().TablesCreated());
  EXPECT_EQ(ViewCount("_0_0_0"), 0);  // the views made before the refused one went with it

  // false is enough here: the failed build left the catalogue marked as not created, so this call
  // builds it in full.
  Tables().LoadQuendaTables(false);
  EXPECT_TRUE(Tables().TablesCreated());
  EXPECT_EQ(Tables().Count(), 30 + 7);
  EXPECT_EQ(ViewCount("_0_0_0"), 44);
  EXPECT_EQ(Table("client").GetFieldByName("Gone"), nullptr);
}

// ---- views across sessions ---------------------------------------------------------------

TEST_F(CatalogueTest, SessionsOfOtherUsersAndBranchesSeeTheirOwnViews) {
  RawSql raw(*db_);
  // The branch row may already exist, hence "insert ignore". Branch 2 is limited to storage 2, and
  // storage is refilled so that the counts below are exact.
  raw.Exec("insert ignore into comp_branchs (br_id,br_name,br_fatherid,br_sotre) values (2,'North',0,'2');"
           "delete from storage;"
           "insert into storage (Storage_ID,Storage_Name) values (1,'Main'),(2,'North store')");
  auto clerk = NewSession();
  // User and branch must be set before the catalogue is loaded, because the view names are made
  // from them: "2_2_0" is user, branch and language.
  clerk->user().UserID = 2;
  ASSERT_TRUE(clerk->Branch()->SetBranshInfo(2));
  clerk->QuendaTables()->LoadQuendaTables(false);
  EXPECT_EQ(clerk->QuendaTables()->Guid(), "2_2_0");
  const std::string mine = Table("storage").DBViewName();
  const std::string theirs = clerk->QuendaTables()->GetTableByName("storage")->DBViewName();
  EXPECT_NE(mine, theirs);
  // The fixture's session has no branch and sees both storages; the clerk's view of the same table
  // holds only storage 2.
  EXPECT_EQ(raw.Scalar("select count(*) from " + mine), "2");
  EXPECT_EQ(raw.Scalar("select group_concat(v_Storage_ID) from " + theirs), "2");

  // Ending a session drops its views, and leaves the others'.
  clerk.reset();
  EXPECT_EQ(ViewCount("_2_2_0"), 0);
  EXPECT_EQ(raw.Scalar("select count(*) from " + mine), "2");
}

TEST_F(CatalogueTest, ViewsOfOneKeyStayWhileOneSessionHoldsThem) {
  auto twin = NewSession();
  twin->QuendaTables()->LoadQuendaTables(false);  // the same user, branch and language
  // Ending the twin must not drop the views, because the fixture's session still uses the same key
  // and the same 44 names.
  twin.reset();
  EXPECT_EQ(ViewCount("_0_0_0"), 44);
  EXPECT_NO_THROW(DB().RunSelect("select * from " + Table("material").DBViewName() + " limit 1"));
}

TEST_F(CatalogueTest, ViewsOfAKilledSessionGoAtTheNextLogin) {
  auto dead = NewSession();
  dead->user().UserID = 9;
  dead->QuendaTables()->LoadQuendaTables(false);
  ASSERT_EQ(ViewCount("_9_0_0"), 44);
  // The server's own id of this connection, so that the kill hits the dead session and none of the
  // others.
  const std::string id = dead->Connection().RunSelect("select connection_id()").ToString();
  // Sent over a separate connection. The server ends the session without any clean-up by the
  // client, so its 44 views stay behind.
  RawSql(*db_).Exec("kill " + id);

  auto next = NewSession();
  // A different user gives a different key, so a drop to 0 for "_9_0_0" can only come from
  // clearing up and not from the views being taken over.
  next->user().UserID = 3;
  next->QuendaTables()->LoadQuendaTables(false);
  EXPECT_EQ(ViewCount("_9_0_0"), 0);
  EXPECT_EQ(ViewCount("_3_0_0"), 44);
  // Its connection is gone: letting its views go fails, and is only logged.
  std::vector<std::string> log;
  dead->QuendaTables()->SetLogger([&log](const std::string& message) { log.push_back(message); });
  // The destructor still tries to drop its views over the lost connection. An exception leaving it
  // would normally end the program, so the failure has to end in the log.
  EXPECT_NO_THROW(dead.reset());
  // One message covers the whole set; 44 failed drops are not reported one by one.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("left for the next login"), std::string::npos);
}

}  // namespace
}  // namespace quenda::test
