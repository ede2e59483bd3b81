// What single searches do beyond the shared rules: which records they offer, how their own
// parameters and options narrow them, and the sound forms of statements that could not run.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json.hpp>

#include "catalogue/lookup/tests/lookup_fixture.h"
#include "common/variant.h"
#include "core/db/transaction.h"
#include "session/base/options.h"
#include "stock/pricing/stor_pricing.h"

namespace quenda::test {
namespace {

using Rows = std::vector<std::string>;

// Nearly every check compares an exact list of ids, so the rows in the tables matter as much as
// the search itself. Tests that insert rows use fixed ids and delete them again; several also
// delete them first, so that rows left by a broken run cannot clash with the inserts.
class LookupTagsTest : public LookupTest {};

TEST_F(LookupTagsTest, AccountsOfferLeavesOfTheirKind) {
  // Column takes the search tag, the typed text and the column whose values it returns as strings,
  // compared here in row order. An optional last argument sets the search's own parameters. A
  // second form reads a column of a search that Find has already run.
  EXPECT_EQ(Column(0, "", "Acc_ID"), (Rows{"2", "3", "4", "5", "9"}));  // no parent, no type 1, 10 or 11
  EXPECT_EQ(Column(0, "", "Acc_ID", [](TBC_Find& f) { f.Set_STag_BondAccs_Params(20, ""); }), (Rows{"3", "4"}));
  EXPECT_EQ(Column(78, "", "Acc_ID"), (Rows{"8"}));
  // Type 1 accounts under the final account "02"; a code that names no account offers none.
  EXPECT_EQ(Column(83, "", "Acc_ID", [](TBC_Find& f) { f.Set_STag_FinallAcc_Params("02"); }), (Rows{"20", "21"}));
  // Tag 143 needs no code set on it and offers the same two accounts that tag 83 gives for "02".
  EXPECT_EQ(Column(143, "", "Acc_ID"), (Rows{"20", "21"}));
  EXPECT_EQ(Column(83, "", "Acc_ID", [](TBC_Find& f) { f.Set_STag_FinallAcc_Params("09"); }), Rows{});
  // The same unknown code, passed through tag 23's own setter, must also empty the list. Dropping
  // the condition would offer accounts instead.
  EXPECT_EQ(Column(23, "", "Acc_ID", [](TBC_Find& f) { f.Set_STag_OrdSumAccs_Params("09"); }), Rows{});
}

TEST_F(LookupTagsTest, TheFinalAccountBalanceIsTheTotalRole) {
  auto f = Find(83, "Trading sub", [](TBC_Find& f) { f.Set_STag_FinallAcc_Params("02"); });
  // The strings given to getjson name the keys of each row, which is how "id" and "total" can be
  // read back below. The object is copied into row, so it does not depend on the lifetime of the
  // value getjson returned. An empty result makes at(0) throw and fails the test.
  const boost::json::object row = f->getjson("id", "name", "code", "total").as_array().at(0).as_object();
  EXPECT_EQ(row.at("id").as_int64(), 21);
  EXPECT_TRUE(row.contains("total"));
}

TEST_F(LookupTagsTest, ACostCentreWhoseCodeIsTheTextComesFirst) {
  // Centre 2 leads although centre 1 has the lower id: a code equal to "12" goes before the rows
  // that match in some other way, and these follow as 1, 3.
  EXPECT_EQ(Column(1, "12", "CC_ID"), (Rows{"2", "1", "3"}));
}

TEST_F(LookupTagsTest, AllCostCentresLeaveTheSearchsOwnSettings) {
  // Centre 4 is a group, which tells the two tags apart: 163 lists it and 1 does not. If the first
  // search left its settings in the object, 4 would still be listed after the change of tag.
  DB().RunCommand("insert into acc_costcenter (CC_Id,cc_Code,CC_Name,cc_type,cc_Sons) values (4,'9','Group',1,1)");
  auto f = Find(163, "");
  EXPECT_EQ(Column(*f, "CC_ID"), (Rows{"1", "2", "3", "4"}));
  f->SetWhatToFind(1);  // the same search object, the leaves' tag
  f->find("", "");
  EXPECT_EQ(Column(*f, "CC_ID"), (Rows{"1", "2", "3"}));
  DB().RunCommand("delete from acc_costcenter where CC_Id=4");
}

TEST_F(LookupTagsTest, ClientsByTextIdBarcodeOrFullText) {
  struct Case {
    int match_type;
    const char* text;
    Rows ids;
  };
  // With match type 0 a part is enough, so "471" finds client 3, whose barcode is 4711, and "3"
  // finds the same client by id. With match type 1 whole words are looked up in whatever order, so
  // "Hadid Nour" finds Nour Hadid, while a single letter finds nobody.
  const Case cases[] = {{0, "nour", {"1"}}, {0, "471", {"3"}}, {0, "3", {"3"}}, {1, "Nour", {"1"}},
                        {1, "Hadid Nour", {"1"}}, {1, "n", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Column(5, c.text, "Client_ID", [&](TBC_Find& f) { f.SetMatchtype(c.match_type); }), c.ids);
  }
  auto f = Find(5, "ab c", [](TBC_Find& f) { f.SetMatchtype(1); });
  // In MySQL's boolean mode + makes the group required, > and < raise and lower a word's weight,
  // and * matches a prefix. The word "ab" is looked for as typed and, with less weight, with the
  // Arabic article in front. The expression closes right after that group, so the one-letter word
  // "c" adds no term.
  EXPECT_NE(f->QFind->SQL().Text().find("AGAINST  ('+(>ab* <الab*)' IN BOOLEAN mode)"), std::string::npos)
      << f->QFind->SQL().Text();
  f->SetMatchtype(0);
  // An id set on the search decides alone: client 2 comes back although the text "anything" has
  // nothing to do with it.
  EXPECT_EQ(Column(5, "anything", "Client_ID", [](TBC_Find& f) { f.SetId(2); }), (Rows{"2"}));
}

TEST_F(LookupTagsTest, AnyTextIsAFullTextSearchAndPunctuatedNamesAreFound) {
  Tconnection& c = session_->Connection();
  // The account link is deleted before the client it refers to. The same lambda serves before the
  // inserts, where id 4 must be free, and after the checks.
  const auto drop = [&c] {
    c.RunCommand("delete from client_accs where client_accid=4");
    c.RunCommand("delete from client where Client_ID=4");
  };
  drop();
  c.RunCommand("insert into client (Client_ID,Client_Name,Client_email,ClientBarcode,Client_Acc_ID,Cur_Id,Is_Active,"
               "IsSuplier,client_uuid) values (4,'Al-Sayed Trading','sayed@mail.com','',2,1,'Y','N',uuid())");
  c.RunCommand("insert into client_accs (client_accid,client_id,client_acc_type,Acc_ID,client_accs_uuid) values "
               "(4,4,'cash',2,uuid())");
  struct Case {
    int tag;
    const char* text;
    Rows ids;
  };
  // The characters - + ( ) " ~ * @ < > are operators in boolean mode, and an unbalanced bracket or
  // quote there is a syntax error, so they may not reach the expression as typed. "(Nour" must
  // still find client 1. "C++" shrinks to one letter and finds nothing. The e-mail address finds
  // client 4 through tag 112 but not through tag 5.
  const Case cases[] = {{5, "Al-Sayed", {"4"}}, {5, "al-sayed trad", {"4"}}, {5, "Sayed-", {"4"}},
                        {5, "(Nour", {"1"}},    {5, "(Ahmad", {}},          {5, "C++", {}},
                        {5, "Nour\"", {"1"}},   {5, "-Nour ~*@<>", {"1"}},   {112, "sayed@mail.com", {"4"}},
                        {5, "sayed@mail.com", {}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    EXPECT_EQ(Column(k.tag, k.text, "Client_ID", [](TBC_Find& f) { f.SetMatchtype(1); }), k.ids);
  }
  drop();
}

TEST_F(LookupTagsTest, AClientCardIsFoundByItsBarcodeWithOrWithoutTheReadersStartCharacter) {
  // One leading %, ^ or ? is ignored, so all four texts look for the barcode 4711 and give client
  // 3.
  for (const char* text : {"4711", "%4711", "^4711", "?4711"}) EXPECT_EQ(Column(30, text, "Client_ID"), Rows{"3"}) << text;
  EXPECT_EQ(Column(30, "", "Client_ID"), Rows{});  // an empty barcode never matches
}

TEST_F(LookupTagsTest, SerialNumbersCountWhatRemainsInTheChosenStoreAndUnit) {
  // The returned lambda copies getremain and unit, because it runs after in_store has returned and
  // its parameters are gone. Store 4 is fixed here; the unit is the number of pieces by which the
  // remaining amount is divided.
  const auto in_store = [](int getremain, double unit) {
    return [=](TBC_Find& f) { f.Set_Stag_MaterialSn_Params(1, 0, getremain, "", unit, 4, false, false, false, false); };
  };
  auto f = Find(72, "", in_store(0, 12));
  EXPECT_EQ(Column(*f, "m_sn"), Rows{"S1"});  // S2 never touched store 4, S3 left it again
  EXPECT_EQ(Column(*f, "s"), Rows{"2"});      // 36 in, 12 out: 24 pieces are 2 dozens
  // With getremain 1 the choice turns round: S3, which came to store 4 and left it again, is
  // listed, and S1, which still has stock, is not.
  EXPECT_EQ(Column(72, "", "m_sn", in_store(1, 12)), Rows{"S3"});
  EXPECT_EQ(Column(72, "", "m_sn", [](TBC_Find& f) {
              f.Set_Stag_MaterialSn_Params(1, 0, 0, "S2", 1, 0, false, false, false, false);
            }),
            Rows{"S1"});  // every store by the bill direction, S2 excepted
}

TEST_F(LookupTagsTest, AllBillsMatchClientNameAndNoteInHaving) {
  auto f = Find(105, "nour", [](TBC_Find& f) {
    f.Set_STag_AllBills_Params("", false, true, true, false, false, false, 0, "", false);
  });
  const std::string sql = f->QFind->SQL().Text();
  const size_t having = sql.find("having");
  ASSERT_NE(having, std::string::npos) << sql;
  // Both calls look for the first "like", one from the start of the statement and one from
  // "having" on. Equal positions mean that none stands earlier, in the where part.
  EXPECT_EQ(sql.find("like"), sql.find("like", having)) << sql;  // no text condition before it
  EXPECT_EQ(Column(*f, "Bill_ID"), Rows{"1"});
  EXPECT_EQ(Column(105, "delivery", "Bill_ID", [](TBC_Find& f) {
              f.Set_STag_AllBills_Params("", false, false, true, false, false, false, 0, "", false);
            }),
            Rows{"1"});
}

TEST_F(LookupTagsTest, ASectionOfTheLinesExtraColumn) {
  // Expected lists and section numbers pair up by index, and sections count from 0. The text has
  // the parts a, b and c, so section 3 is already past the end: the split returns the whole text,
  // whose last part is "c" again. Section 9 gives no row at all.
  const Rows expected[] = {{"a"}, {"b"}, {"c"}, {"c"}, {}};
  const int sections[] = {0, 1, 2, 3, 9};  // the inner split keeps the whole text; no section 9
  // The bound 5 is the length of both arrays, so a new case needs an entry in each of them and a
  // new bound.
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(Column(111, "", "Mat_Col", [&](TBC_Find& f) { f.Set_STag_MatSections_Params(sections[i], "part"); }),
              expected[i])
        << sections[i];
}

TEST_F(LookupTagsTest, RestaurantTablesQueryAgainOnAnExactCode) {
  EXPECT_EQ(Column(99, "7", "TB_ID"), (Rows{"1", "3"}));  // not "17", though it holds a 7
  EXPECT_EQ(Column(99, "1", "TB_ID"), Rows{"2"});
  EXPECT_EQ(Column(99, "", "TB_ID"), (Rows{"2", "1", "3"}));  // the inactive table never
  // From here on the option restricts the tables by section, so the unrestricted checks above have
  // to come first.
  Options().Cur_Use_PosProperty = "1";
  EXPECT_EQ(Column(99, "", "TB_ID"), Rows{});  // no allowed section: no table
  EXPECT_EQ(Options().Cur_TbSections, "-1");
  // Table 3 is the only active one in section 2, so replacing the list "-1" brings back that table
  // alone.
  Options().Cur_TbSections = "2";
  EXPECT_EQ(Column(99, "", "TB_ID"), Rows{"3"});
}

TEST_F(LookupTagsTest, DeliveryAddressesListTheDefaultFirstAndAtMostAHundred) {
  EXPECT_EQ(Column(136, "", "cap", [](TBC_Find& f) { f.Set_STag_DelvClientAddress(1); }), (Rows{"h3", "h1", "h2"}));
  // AddLimit is switched off to show that the cap of a hundred belongs to this search itself and
  // does not come from the general row limit.
  const auto many = [](TBC_Find& f) {
    f.Set_STag_DelvClientAddress(2);
    f.AddLimit = false;
  };
  const Rows caps = Column(136, "", "cap", many);
  // This has to be an ASSERT, since the lines below index up to 99. They also show that the
  // addresses are not sorted as text, which would put "c10" right after "c1".
  ASSERT_EQ(caps.size(), 100u);
  EXPECT_EQ(caps[1], "c2");
  EXPECT_EQ(caps[99], "c100");
  // The text matches a client's whole address list; all its cities are offered.
  EXPECT_EQ(Column(153, "h2", "f"), (Rows{"h1", "h2", "h3"}));
}

TEST_F(LookupTagsTest, PriceTypesAreIdentifiedByTheirIndexLessOne) {
  // The same arguments go to the search here and to FillListWithPrice below, so both build the
  // same list and can be compared entry by entry. The apostrophe in "Don't price" also checks that
  // the name is quoted properly inside the statement.
  const auto setup = [](TBC_Find& f) { f.Set_STag_custom_PriceType(0, false, true, false, false, false, true, "Don't price"); };
  TDc_StorPricing::TPriceKindList prices;
  TDc_StorPricing(*session_).FillListWithPrice(prices, 0, false, true, false, false, false, true, "Don't price",
                                               IntArray(), true);
  ASSERT_FALSE(prices.empty());
  auto f = Find(133, "", setup);
  const Rows ids = Column(*f, "id"), names = Column(*f, "prname");
  // Equal lengths are required before the loop, which uses one index for ids, names and prices.
  ASSERT_EQ(ids.size(), prices.size());
  for (size_t i = 0; i < prices.size(); ++i) {
    // The second member of a price entry is its index, and the search offers it less one. The
    // no-price entry has index -1 and so becomes -2, the id expected after the loop.
    EXPECT_EQ(ids[i], std::to_string(prices[i].second - 1));
    EXPECT_EQ(names[i], prices[i].first);
  }
  EXPECT_EQ(Column(133, "Don't", "id", setup), Rows{"-2"});  // the no-price entry, by its quoted name
}

// Offers the till adds by itself (145) and those the cashier picks (171) never overlap; only
// today's offers are kept on request, an empty bound limiting nothing; a name typed whole
// comes first.
TEST_F(LookupTagsTest, OffersByHowTheyAreAddedAndWhetherTheyHoldToday) {
  Tconnection& c = DB();
  // The lists below name every offer expected, so the table has to start empty.
  c.RunCommand("delete from pos_offers");
  c.RunCommand(
      "insert into pos_offers (poffer_id,poffer_name,poffer_autoinsert,poffer_sdate,poffer_edate,poffer_stime,"
      "poffer_etime) values (1,'Ended yesterday','Y',null,curdate() - interval 1 day,null,null),"
      "(2,'Always','Y',null,null,null,null),(3,'Picked','N',null,null,null,null),"
      "(4,'From tomorrow','Y',curdate() + interval 1 day,null,null,null),"
      "(5,'Always on','Y',curdate(),curdate(),'00:00:00','23:59:59')");
  // With this setup offer 1 drops out because it ended yesterday, and offer 4 because it starts
  // tomorrow. Offer 5 starts and ends today and stays, so both bounds are inclusive; offer 2 has
  // only null bounds and stays too. The dates are relative to curdate(), so the result is the same
  // on whatever day the test runs.
  const auto active = [](TBC_Find& f) { f.Set_STag_PosOffers(true); };
  EXPECT_EQ(Column(145, "", "poffer_id"), (Rows{"1", "2", "4", "5"}));
  EXPECT_EQ(Column(145, "", "poffer_id", active), (Rows{"2", "5"}));
  EXPECT_EQ(Column(171, "", "poffer_id"), Rows{"3"});
  EXPECT_EQ(Column(171, "", "poffer_id", active), Rows{"3"});
  EXPECT_EQ(Column(145, "Always", "poffer_id"), (Rows{"2", "5"}));
  c.RunCommand("delete from pos_offers");
}

TEST_F(LookupTagsTest, UsersOfABranchNeverIncludeTheAdministrator) {
  EXPECT_EQ(Column(73, "", "User_Permissions_ID", [](TBC_Find& f) { f.Set_Stag_users_Params(5); }), (Rows{"2", "3"}));
  // Without a branch four users are offered, so the two above are the result of the branch
  // parameter.
  EXPECT_EQ(Column(73, "", "User_Permissions_ID").size(), 4u);
  auto f = Find(73, "", [](TBC_Find& f) { f.GetAllFields = true; });
  // FindField gives a column's position, or a negative number when there is none. Finding
  // user_brid proves that the full set of columns was read, so the two password columns checked
  // next are missing by choice and not because the list is short.
  EXPECT_GE(f->QFind->FindField("user_brid"), 0);
  EXPECT_LT(f->QFind->FindField("Password"), 0);  // digests never leave
  EXPECT_LT(f->QFind->FindField("backup_password"), 0);
}

TEST_F(LookupTagsTest, ACustomSearchJoinsItsSearchColumnsWithBlanks) {
  // The list of search columns is captured by value, since the inner lambda is used after custom
  // has returned.
  const auto custom = [](TProgramSqlArray search) {
    return [search](TBC_Find& f) {
      f.Set_STag_custom_Params("client", "client.Client_ID as ID", {"client.Client_Name as Name"}, {"Client"}, search,
                               "client.Is_Active='Y'");
    };
  };
  auto f = Find(110, "hadid", custom({"Client_Name", "Client_EName"}));
  // The blank after each column keeps the end of one name from running into the start of the next,
  // which could match a text that neither column holds.
  EXPECT_NE(f->QFind->SQL().Text().find("CONCAT(Client_Name,space(1),Client_EName,space(1))  LIKE"), std::string::npos);
  EXPECT_EQ(Column(*f, "ID"), Rows{"1"});
  // The first field is the key, which is kept but not shown; the labels passed to the setter start
  // at the second field.
  EXPECT_FALSE(f->QFind->FieldDefs()[0].visible);
  EXPECT_EQ(f->QFind->FieldDefs()[1].display_label, "Client");
  f = Find(110, "hadid", custom({"Client_Name"}));
  // A single search column is used bare. The line break in the looked-for text ensures that
  // nothing, such as CONCAT(, stands before it on its line.
  EXPECT_NE(f->QFind->SQL().Text().find("\nClient_Name  LIKE"), std::string::npos);
  EXPECT_EQ(Column(110, "", "ID", custom({})), Rows{});  // nothing to search in, nothing found
}

TEST_F(LookupTagsTest, ACatalogueSearchReadsTheTablesViewThroughItsReference) {
  // The reference is asked from the catalogue at run time, because it is an id the catalogue gives
  // to the table's default search and not a fixed tag like those in the other tests.
  const int clients = session_->QuendaTables()->GetTableByName("client")->DefSearchUniqueID();
  EXPECT_EQ(Column(165, "hadid", "ID", [&](TBC_Find& f) { f.Set_Stag_TableSearchTag(clients); }), Rows{"1"});
}

TEST_F(LookupTagsTest, AnOrderWithTwoReferencesOffersBoth) {
  auto f = Find(93, "", [](TBC_Find& f) { f.Set_Stag_OrderRefMat_Params(1, 0, 0, true, 0); });
  // The search gives no order: compare the pairs sorted.
  const Rows refs = Column(*f, "RefId"), totals = Column(*f, "mtot");
  // Both columns must be equally long, since the loop reads totals with an index that runs over
  // refs. Joining each reference with its total before sorting keeps the two together.
  ASSERT_EQ(refs.size(), totals.size());
  Rows pairs;
  for (size_t i = 0; i < refs.size(); ++i) pairs.push_back(refs[i] + "=" + totals[i]);
  std::sort(pairs.begin(), pairs.end());
  EXPECT_EQ(pairs, (Rows{"R1=5", "R2=3"}));
  EXPECT_EQ(Column(93, "R", "RefId", [](TBC_Find& f) { f.Set_Stag_OrderRefMat_Params(1, 0, 0, true, 0); }).size(), 2u);
}

// A search may run while a document's save holds its transaction open on the same connection.
TEST_F(LookupTagsTest, AnOrdersReferencesSearchLeavesAnOpenTransactionOpen) {
  Tconnection& c = session_->Connection();
  {
    // Row 91 is the probe. If the search committed, explicitly or through a statement that implies
    // a commit, such as create table, the row would survive the rollback at the end of this block
    // and the count after it would be 1.
    TTransactionScope tx(c);
    c.RunCommand("insert into tbl_pockets (id,pocket_name) values (91,'uncommitted')");
    EXPECT_EQ(Column(93, "", "RefId", [](TBC_Find& f) { f.Set_Stag_OrderRefMat_Params(1, 0, 0, true, 0); }).size(), 2u);
  }  // left without Commit: rolled back
  EXPECT_EQ(c.RunSelect("select count(*) from tbl_pockets where id=91", Variant(int64_t{0})).ToInt64(), 0);
  // EXPECT does not stop the test, so this also removes the row when the check above has failed.
  c.RunCommand("delete from tbl_pockets where id=91");
}

// References of bill lines: a move between two stores counts out of one and into the other, so
// only the purchase and the sale change a reference's balance.
TEST_F(LookupTagsTest, ABillLinesReferenceKeepsWhatItsPurchaseLeftInStock) {
  Tconnection& c = session_->Connection();
  const auto drop = [&c] {
    c.RunCommand("delete from bill_detail where Bill_Detail_ID between 11 and 13");
    c.RunCommand("delete from bill where Bill_ID=3");
  };
  drop();
  // The ignore leaves a store alone that is already there, where a plain insert would stop on its
  // key.
  c.RunCommand("insert ignore into storage (Storage_ID,Storage_Name) values (4,'Four'),(5,'Five')");
  c.RunCommand("insert into bill (Bill_ID,bill_tid,Client_ID,Bill_Type_ID,Notes,R_ID,bill_uuid) values "
               "(3,3,1,2,'','',uuid())");
  c.RunCommand("insert into bill_detail (Bill_Detail_ID,Bill_ID,Process_Material_ID,RefId,Amount,Mat_Gift,"
               "Store_From_ID,Store_To_ID) values (11,1,1,'T1',10,0,0,4),(12,3,1,'T1',4,0,4,5),(13,2,1,'T1',2,1,4,0)");
  // The excluded bill goes into both exclusion parameters of the setter. Its 3 pieces may be given
  // back only once: without bill 2 the balance rises from 7 to 10, and not to 13. An empty result
  // reads "none", so that front() is not called on an empty list.
  const auto balance = [this](int except, int store) {
    auto f = Find(93, "T", [&](TBC_Find& f) { f.Set_Stag_OrderRefMat_Params(1, except, except, false, store); });
    const Rows refs = Column(*f, "RefId"), totals = Column(*f, "mtot");
    return refs.empty() ? std::string("none") : refs.front() + "=" + totals.front();
  };
  EXPECT_EQ(balance(0, 0), "T1=7");  // 10 in, the move nets 0, 3 out with the gift
  EXPECT_EQ(balance(2, 0), "T1=10");  // the sale being edited is left out, once
  // Store 4 received 10, passed on 4 and sold 3 with the gift, which leaves 3. Store 5 has just
  // the 4 that were moved.
  EXPECT_EQ(balance(0, 4), "T1=3");   // what stayed in store 4
  EXPECT_EQ(balance(0, 5), "T1=4");
  // The text "T" would match, but item 9 has no lines, so the item parameter narrows the
  // references too.
  EXPECT_EQ(Column(93, "T", "RefId", [](TBC_Find& f) { f.Set_Stag_OrderRefMat_Params(9, 0, 0, false, 0); }), Rows{});
  drop();
}

TEST_F(LookupTagsTest, APrintersClassesAreComparedWithItsNameAsStored) {
  const auto printer = [](bool items) {
    // After C++ has read its escapes the name is \\srv\kitchen. A backslash is an escape character
    // in a MySQL string as well, so the search has to escape the name again before it can equal
    // the stored one.
    return [items](TBC_Find& f) { f.Set_STag_MatClass_Params(items, 1, "\\\\srv\\kitchen"); };
  };
  EXPECT_EQ(Column(32, "", "Material_Class_ID", printer(false)), Rows{"11"});  // Drinks has that printer
}

TEST_F(LookupTagsTest, ADocumentsDescriptionKeepsTheBlankAfterTheNumberWord) {
  // "No." and the number stay apart: an order and an incoming bill.
  const auto info = [this](int tag, const std::string& column) {
    // Only the first row is read; without rows the empty string lets the checks below fail with a
    // message instead of crashing.
    const Rows rows = Column(tag, "", column);
    return rows.empty() ? std::string() : rows.front();
  };
  const std::string order = info(25, "orname"), bill = info(97, "billinfo");
  EXPECT_TRUE(order.starts_with("Order cash Nour Hadid ")) << order;
  // The blank belongs to the expected ending, so "No. 7" passes and "No.7" does not. The words in
  // between are left open.
  EXPECT_TRUE(order.ends_with(" 7")) << order;
  EXPECT_TRUE(bill.starts_with("Purchase ")) << bill;
  EXPECT_TRUE(bill.ends_with(" 1")) << bill;
}

TEST_F(LookupTagsTest, ClassSearchesWithAndWithoutGroups) {
  EXPECT_EQ(Column(14, "", "Material_Class_ID"), (Rows{"10", "11"}));
  EXPECT_EQ(Column(96, "", "Material_Class_ID"), (Rows{"10", "11", "12"}));  // the group too
}

// Bill types by direction, bond, store and return flags, the presets and a type list; bank
// and custom-field groups without the subtree being edited; banks by name, account and list;
// paper-note types by direction.
TEST_F(LookupTagsTest, DocumentTypesAndGroupsByTheirFlags) {
  Tconnection& c = DB();
  const auto drop = [&c] {
    c.RunCommand("delete from bill_type where BType_ID between 3 and 6");
    c.RunCommand("delete from bank_group where ID between 1 and 4");
    c.RunCommand("delete from paper_notetype where pnt_id between 1 and 3");
    c.RunCommand("delete from banks where bank_id between 1 and 2");
    c.RunCommand("delete from custom_fields_groups where CustomFieldsGroups_ID between 901 and 904");
  };
  drop();
  // Types 1 and 2 exist already; this gives their bond, return and exchange flags the values on
  // which the cases below rely.
  c.RunCommand("update bill_type set BType_Has_Bond=1,WorkasResturn='N',BType_exchange='N' where BType_ID in (1,2)");
  c.RunCommand(
      "insert into bill_type (BType_ID,BType_Name,BType_iO,BType_Has_Store,BType_Has_Bond,WorkasResturn,BType_exchange)"
      " values (3,'Sales return',1,1,1,'Y','N'),(4,'Exchange',0,1,1,'N','Y'),(5,'Service sale',-1,0,1,'N','N'),"
      "(6,'Purchase order',1,0,0,'N','N')");
  // Group 3 lies under 2, which lies under 1. Editing group 1 must therefore remove all three from
  // the offer and leave only 4, so the exclusion has to follow the whole branch and not just
  // direct children.
  c.RunCommand("insert into bank_group (ID,ID_PARENT,Group_Code,Group_Name) values (1,0,'1','North'),"
               "(2,1,'11','City'),(3,2,'111','Centre'),(4,0,'2','South')");
  c.RunCommand("insert into paper_notetype (pnt_id,pnt_name,pnt_ename,pnt_type) values (1,'Out note','',0),"
               "(2,'In note','',1),(3,'Both ways','',2)");
  // Each row tests one condition: 902 lies under 901, 903 belongs to another card and 904 has
  // another origin. For card 77 only 901 and 902 remain, and editing 901 removes both.
  c.RunCommand("insert into custom_fields_groups (CustomFieldsGroups_ID,CustomFieldsGroups_Name,"
               "CustomFieldsGroups_FatherGroupId,CustomFieldsGroups_CardID,CustomFieldsGroups_origin) values "
               "(901,'Size',0,77,0),(902,'Size detail',901,77,0),(903,'Other card',0,78,0),(904,'Copied',0,77,1)");
  c.RunCommand("insert into banks (bank_id,bank_name,bank_ename,bank_accno,bank_accid) values "
               "(1,'north bank','','77',3),(2,'Other','','',0)");
  struct Case {
    const char* what;
    int tag;
    Setup setup;
    const char* column;
    Rows ids;
  };
  // An empty setup leaves the tag's preset in force. Type 4 has direction 0 and so appears in
  // neither the in nor the out lists. Type 5 goes out without a store, so tag 168 offers it and
  // tag 85, which asks for stock movement, does not.
  const Case cases[] = {
      {"no direction: every type", 18, [](TBC_Find& f) { f.Set_STag_BillTypes_Params(0, 0); }, "BType_ID",
       {"1", "2", "3", "4", "5", "6"}},
      {"in without bond", 18, [](TBC_Find& f) { f.Set_STag_BillTypes_Params(1, 2); }, "BType_ID", {"6"}},
      {"-1 is no direction or an exchange", 18, [](TBC_Find& f) { f.Set_STag_BillTypes_Params(-1, 0); }, "BType_ID",
       {"4"}},
      {"every allowed type", 44,
       [](TBC_Find& f) { f.Set_STag_BillType_Params(false, -2, true, false, true, false, false, ""); }, "BType_ID",
       {"1", "2", "3", "4", "5", "6"}},
      {"a list", 44, [](TBC_Find& f) { f.Set_STag_BillType_Params(false, -2, true, false, true, false, true, "2,5"); },
       "BType_ID", {"2", "5"}},
      {"types that move no stock", 44,
       [](TBC_Find& f) { f.Set_STag_BillType_Params(false, -2, true, false, true, true, false, ""); }, "BType_ID",
       {"5", "6"}},
      {"out, no return", 81, {}, "BType_ID", {"2", "5"}},
      {"in returns", 82, {}, "BType_ID", {"3"}},
      {"out moving stock", 85, {}, "BType_ID", {"2"}},
      {"exchanges moving stock", 87, {}, "BType_ID", {"4"}},
      {"in, whatever stock", 167, {}, "BType_ID", {"1", "3", "6"}},
      {"out, whatever stock", 168, {}, "BType_ID", {"2", "5"}},
      {"out with bond", 43, {}, "BType_ID", {"2", "5"}},
      {"in without bond", 45, {}, "BType_ID", {"6"}},
      {"bank groups", 130, {}, "ID", {"1", "2", "3", "4"}},
      {"without the edited subtree", 130, [](TBC_Find& f) { f.Set_STag_bank_Groups_Params(1); }, "ID", {"4"}},
      {"banks", 98, {}, "bank_id", {"1", "2"}},
      {"banks with an account", 98, [](TBC_Find& f) { f.Set_Stag_Banks_Params(true, ""); }, "bank_id", {"1"}},
      {"listed banks", 98, [](TBC_Find& f) { f.Set_Stag_Banks_Params(false, "2"); }, "bank_id", {"2"}},
      {"custom-field groups of a card, origin 0", 155,
       [](TBC_Find& f) { f.Set_STag_CustomFields_Groups_Params(77, 0); }, "CustomFieldsGroups_ID", {"901", "902"}},
      {"without the edited group's subtree", 155,
       [](TBC_Find& f) { f.Set_STag_CustomFields_Groups_Params(77, 901); }, "CustomFieldsGroups_ID", {}},
      {"outgoing notes", 91, [](TBC_Find& f) { f.Set_Stag_PaperType_Params(-1); }, "pnt_id", {"3", "1"}},
      {"incoming notes", 91, [](TBC_Find& f) { f.Set_Stag_PaperType_Params(1); }, "pnt_id", {"3", "2"}},
      {"every note", 91, [](TBC_Find& f) { f.Set_Stag_PaperType_Params(0); }, "pnt_id", {"3", "2", "1"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Rows ids = Column(k.tag, "", k.column, k.setup);
    // Order is compared for tag 91 alone, where the note that serves both directions has to come
    // first. For the other tags only the set of ids counts.
    if (k.tag != 91) std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, k.ids);
  }
  EXPECT_EQ(Column(98, "NORTH", "bank_id"), (Rows{"1"}));  // both sides lowered
  EXPECT_EQ(Column(98, "77", "bank_id"), (Rows{"1"}));     // the account number
  drop();
}

// Voucher types by direction, and the simple and general vouchers offered before the stored
// types unless every column is asked for.
TEST_F(LookupTagsTest, VoucherTypesByDirectionAndTheConstantVouchers) {
  Tconnection& c = DB();
  const auto drop = [&c] { c.RunCommand("delete from bond_type where bn_typeid between 901 and 903"); };
  drop();
  // Bntype_io is 1 for the receipt, 2 for the payment and 0 for the journal type. The prefix "Zq"
  // lets the text keep other voucher types out of the cases below.
  c.RunCommand("insert into bond_type (bn_typeid,bn_name,bn_Ename,Bntype_io,WorkAsGeneralBn) values "
               "(901,'Zq receipt','',1,'Y'),(902,'Zq payment','',2,'N'),(903,'Zq journal','',0,'Y')");
  struct Case {
    const char* what;
    int tag;
    Setup setup;
    Rows ids;
  };
  // Without a setup tag 42 gives receipts only. The general vouchers are chosen by WorkAsGeneralBn
  // and not by direction, so 901 and 903 come back and 902 does not.
  const Case cases[] = {
      {"receipts", 42, {}, {"901"}},
      {"payments", 42, [](TBC_Find& f) { f.Set_STag_Bonds_Params(true, false); }, {"902"}},
      {"in and out", 42, [](TBC_Find& f) { f.Set_STag_Bonds_Params(false, true); }, {"901", "902"}},
      {"general ones", 113, [](TBC_Find& f) { f.Set_STag_DynamicBn_Params(true, false, true, false); }, {"901", "903"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Rows ids = Column(k.tag, "Zq", "bn_typeid", k.setup);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, k.ids);
  }
  const auto simple_and_general = [](TBC_Find& f) { f.Set_STag_DynamicBn_Params(false, false, false, true); };
  const Rows all = Column(113, "", "bn_typeid", simple_and_general);
  // The two constant vouchers and the three types inserted above make at least five rows. The
  // check also protects the next line, which takes the first two.
  ASSERT_GE(all.size(), 5u);
  EXPECT_EQ(Rows(all.begin(), all.begin() + 2), (Rows{"-10", "0"}));
  const Rows fields = Column(113, "", "bn_typeid", [&](TBC_Find& f) {
    simple_and_general(f);
    f.GetAllFields = true;
  });
  EXPECT_EQ(std::count(fields.begin(), fields.end(), "-10") + std::count(fields.begin(), fields.end(), "0"), 0);
  // Every column of the type comes with the row; the name is the one the session shows.
  auto f = Find(113, "Zq pay", [&](TBC_Find& f) {
    simple_and_general(f);
    f.GetAllFields = true;
  });
  // Exactly one row is required here, so the field values read below can only be those of type
  // 902.
  ASSERT_EQ(Column(*f, "bn_typeid"), (Rows{"902"}));
  EXPECT_EQ(f->QFind->FieldByName("bn_name").AsString(), "Zq payment");
  EXPECT_EQ(f->QFind->FieldByName("Bntype_io").AsInteger(), 2);
  drop();
}

TEST_F(LookupTagsTest, ATillClosingReadsAsItsUserCashAccountAndDate) {
  // Both words are matched against the composed name, whatever their case, and a date may be typed
  // in part. The two empty names passed to getjson leave the code and total out.
  auto f = Find(172, "cash 2024-05");
  const boost::json::array rows = f->getjson("id", "name", "", "").as_array();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].as_object().at("id").as_int64(), 1);
  EXPECT_EQ(rows[0].as_object().at("name").as_string(), "admin Cash 2024-05-02");
}

}  // namespace
}  // namespace quenda::test

namespace quenda::test {
namespace {

// Items found by code, name and barcode: bread with two barcoded units and stock, a production
// cake and two other items sharing the cake's alternative code, one of them out of stock.
class ItemSearchTest : public LookupTest {
 protected:
  // Runs once before the suite's first test, so both tests read the same database. The business
  // layer is started first, then these rows are added after the common ones from LookupRows.
  static void SetUpTestSuite() {
    StartBusinessLayer();
    db_ = new std::string(CreateCompanyDbWith(
        LookupRows() +
        "insert into material (Material_ID,Material_Code,Material_AName,Material_BarCode,is_pr,mat_alternatecode) "
        "values (2,'B2','Bread','111','N',''),(3,'C3','Cake','','Y','ALT'),(4,'D4','Donut','','N','ALT'),"
        "(5,'E5','Eclair','','N','ALT');"
        "insert into units (ut_id,Ut_Mat_ID,Ut_Name,UT_order,UT_Equal,ut_barcode) values "
        "(10,2,'piece',1,1,'2001'),(11,2,'box',2,10,'2002'),(12,3,'piece',1,1,'3001'),(13,4,'piece',1,1,''),"
        "(14,5,'piece',1,1,'');"
        "insert into mat_balancing (mat_id,storage_id,mat_amount,mat_posamount) values (2,4,5,0),(5,4,0,0);"));
  }
};

TEST_F(ItemSearchTest, ItemsByTextBarcodeKindAndAlternative) {
  struct Case {
    const char* name;
    int tag;
    const char* text;
    Setup setup;
    Rows ids;
  };
  // Item 2 has two units, so a join with units could list it twice; it must appear once. For "ALT"
  // item 3 is passed as the item in hand and left out, which leaves 4 and 5. The stock case keeps
  // item 2 with 5 pieces and item 3 as a production item, while item 5 has a balance of 0 and item
  // 4 has none.
  const Case cases[] = {
      {"a second unit's barcode finds its item once", 11, "2002", {}, {"2"}},
      {"production items only", 13, "", {}, {"3"}},
      {"production kind among document items", 16, "",
       [](TBC_Find& f) { f.Set_STag_MatsProcs_Params(false, 2, false, false, "", 0, 0); }, {"3"}},
      {"plain kind among document items", 16, "",
       [](TBC_Find& f) { f.Set_STag_MatsProcs_Params(false, 1, false, false, "", 0, 0); }, {"1", "2", "4", "5"}},
      {"the other items of an alternative code", 16, "",
       [](TBC_Find& f) { f.Set_STag_MatsProcs_Params(false, 0, false, true, "ALT", 3, 0); }, {"4", "5"}},
      {"items in stock and production items", 40, "",
       [](TBC_Find& f) { f.Set_STag_MatProcBarcode_Params("", true, false, false, 0, 0, true, 0, false, "", 0); },
       {"2", "3"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Column(c.tag, c.text, "Material_id", c.setup), c.ids) << c.name;
}

TEST_F(ItemSearchTest, APointOfSaleScanNamesTheScannedUnit) {
  auto scanned = Find(40, "2002");
  EXPECT_EQ(Column(*scanned, "Material_id"), (Rows{"2"}));
  // Unit 11 is the box, the second unit of the item. Getting 11 and not 10 shows that the unit
  // comes from the scanned barcode and not from the item's first unit.
  EXPECT_EQ(Column(*scanned, "utid"), (Rows{"11"}));
  EXPECT_EQ(Column(*scanned, "x"), (Rows{"1"}));
  // Without a text no row is an exact match.
  for (const std::string& x : Column(40, "", "x")) EXPECT_EQ(x, "0");
}

}  // namespace
}  // namespace quenda::test
