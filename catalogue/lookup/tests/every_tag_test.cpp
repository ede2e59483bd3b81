// Every search tag runs on the company schema, with an ordinary text and with one holding a
// quote, a backslash and a percent sign; the rows come back as JSON and the text never leaves
// the string literals of the statement the server received.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "common/variant.h"
#include "catalogue/lookup/tests/lookup_fixture.h"

namespace quenda::test {
namespace {

// The statement split into its code and its decoded string literals, by the server's rules:
// quotes doubled or escaped by a backslash, comments to the end of their line.
struct StatementParts {
  // The text outside literals and comments, with one space in place of each literal.
  std::string code;
  // The contents without their quotes, in the order of the statement.
  std::vector<std::string> literals;
};

// For example, a='it''s' -- note gives the code "a=" followed by two spaces, and the single
// literal it's.
StatementParts SplitStatement(const std::string& sql) {
  StatementParts parts;
  // The loop has no step of its own; each branch must move i forward or it would never end.
  for (size_t i = 0; i < sql.size();) {
    const char c = sql[i];
    if (c == '\'' || c == '"') {
      std::string literal;
      for (++i; i < sql.size(); ++i) {
        // Tested before the quotes, so that an escaped quote does not close the literal. Decoding
        // just drops the backslash: an escaped n becomes the letter n, not a line break.
        if (sql[i] == '\\' && i + 1 < sql.size()) {
          literal += sql[++i];
        } else if (sql[i] == c && i + 1 < sql.size() && sql[i + 1] == c) {
          // Moves to the second quote of the pair and keeps that one; the loop's own step then
          // passes it.
          literal += sql[++i];
        } else if (sql[i] == c) {
          // The break skips the loop's step, so the closing quote is passed here. Otherwise it
          // would be read as the start of a new literal.
          ++i;
          break;
        } else {
          literal += sql[i];
        }
      }
      parts.literals.push_back(literal);
      // The space keeps the words on both sides of a literal from running together.
      parts.code += ' ';
    } else if (sql.compare(i, 3, "-- ") == 0 || c == '#') {
      while (i < sql.size() && sql[i] != '\n') ++i;
    } else {
      parts.code += c;
      ++i;
    }
  }
  return parts;
}

// An empty setup is allowed, since Find calls it only when it is set; the case then runs with the
// defaults of a new search.
struct TagCase {
  int tag;
  const char* what;
  LookupTest::Setup setup;
};

class EveryTagTest : public LookupTest {
 protected:
  std::vector<TagCase> Cases() {
    // Read from the catalogue that SetUp loaded. The setup for tag 165 captures it by value,
    // because it runs after this method has returned.
    const int client_search = session_->QuendaTables()->GetTableByName("client")->DefSearchUniqueID();
    std::vector<TagCase> cases;
    // Tags 67, 110, 116 and 165 are not in this list. They appear only below, with a setup that
    // names their table, fields or catalogue search.
    for (int tag : {0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   11,  13,  14,  16,  17,  18,  20,  21,  22,
                    23,  24,  25,  26,  28,  30,  32,  33,  35,  37,  38,  39,  40,  41,  42,  43,  44,  45,  46,
                    50,  53,  60,  61,  63,  64,  66,  70,  72,  73,  74,  75,  78,  79,  80,  81,  82,  83,
                    84,  85,  86,  87,  88,  89,  90,  91,  92,  93,  94,  95,  96,  97,  98,  99,  100, 101, 102,
                    103, 104, 105, 106, 107, 108, 109, 111, 112, 113, 115, 117, 119, 120, 121, 122, 123, 124,
                    128, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143, 144, 145, 146, 147,
                    148, 149, 150, 151, 152, 153, 154, 155, 157, 158, 160, 161, 162, 163, 164, 166, 167, 168, 170,
                    171, 172})
      cases.push_back({tag, "defaults", {}});
    cases.push_back({67, "notes of a bill", [](TBC_Find& f) {
                       f.Set_Stag_Notes_Params("bill", "Notes", "Bill_ID", Variant(int64_t{1}), "");
                     }});
    cases.push_back({110, "clients", [](TBC_Find& f) {
                       f.Set_STag_custom_Params("client", "client.Client_ID as ID", {"Client_Name"}, {"Name"},
                                                {"Client_Name", "Client_EName"}, "client.Is_Active='Y'");
                     }});
    cases.push_back({116, "client cities", [](TBC_Find& f) {
                       f.Set_Stag_StringFieldSearch_Params("client", "Client_city", "City", "");
                     }});
    cases.push_back({165, "catalogue clients", [client_search](TBC_Find& f) { f.Set_Stag_TableSearchTag(client_search); }});
    // The match type is saved for the tag, not for the search object, and the session lasts for
    // the whole test. The default runs of tags 5 and 9 must therefore come before these two cases,
    // and the later case of tag 5 still runs with match type 1.
    cases.push_back({5, "full text", [](TBC_Find& f) { f.SetMatchtype(1); }});
    cases.push_back({9, "full text", [](TBC_Find& f) { f.SetMatchtype(1); }});
    cases.push_back({5, "address and currencies", [](TBC_Find& f) {
                       f.Set_STag_ClientAdv_Params(true, true, true, false, 0, 0, "1", true);
                     }});
    cases.push_back({24, "by name and code, equal", [](TBC_Find& f) { f.Set_STag_AccWD_Params(true, true, true, 0); }});
    cases.push_back({23, "under a final account", [](TBC_Find& f) { f.Set_STag_OrdSumAccs_Params("02"); }});
    cases.push_back({40, "balance and price", [](TBC_Find& f) {
                       f.Set_STag_MatProcBarcode_Params("1", true, false, true, 0, 1, true, 1, true, "1", 0);
                     }});
    cases.push_back({16, "alternatives of sold classes", [](TBC_Find& f) {
                       f.Set_STag_MatsProcs_Params(true, 2, false, true, "x", 1, 1);
                     }});
    cases.push_back({72, "one store, unit of 12", [](TBC_Find& f) {
                       f.Set_Stag_MaterialSn_Params(1, 1, 0, "s1,s2", 12, 4, true, true, true, true);
                     }});
    cases.push_back({93, "from orders", [](TBC_Find& f) { f.Set_Stag_OrderRefMat_Params(1, 2, 3, true, 0); }});
    cases.push_back({93, "from bill lines", [](TBC_Find& f) { f.Set_Stag_OrderRefMat_Params(1, 2, 3, false, 4); }});
    cases.push_back({105, "client name and note in having", [](TBC_Find& f) {
                       f.Set_STag_AllBills_Params("1", true, true, true, true, true, false, 2, "Store_From_ID<>0",
                                                  true);
                     }});
    cases.push_back({132, "of one item", [](TBC_Find& f) {
                       f.Set_STag_BillsbyMaT_Params(true, true, false, "bill.bill_status=0", 1, 1, false);
                     }});
    cases.push_back({74, "defined values with amounts", [](TBC_Find& f) {
                       f.Set_Stag_MatSpecification_Params(1, true, false, false, {"red"}, true, 1, 1);
                     }});
    cases.push_back({74, "exact values", [](TBC_Find& f) {
                       f.Set_Stag_MatSpecification_Params(1, true, false, true, {}, false, 0, 0);
                     }});
    // The option is changed inside the setup and not while the list is built, because ResetOptions
    // clears it just before each search.
    cases.push_back({137, "address branches", [this](TBC_Find& f) {
                       Options().HaveClientRegion = true;
                       f.Set_STag_ClientAddressRegion(false, true, 0);
                     }});
    // Region is on in each round and one level is added to it: country, city, region again, then
    // street. Round 2 thus runs with region alone.
    for (int level = 0; level < 4; ++level)
      cases.push_back({137, "all addresses from one level", [this, level](TBC_Find& f) {
                         // The level is captured by value, as the loop is long over when the setup
                         // runs.
                         Options().HaveClientRegion = true;
                         bool* levels[] = {&Options().HaveClientCountry, &Options().HaveClientCity,
                                           &Options().HaveClientRegion, &Options().HaveClientStreet};
                         *levels[level] = true;
                         f.Set_STag_ClientAddressRegion(true, false, 0);
                       }});
    cases.push_back({139, "cities of a country", [this](TBC_Find& f) {
                       Options().HaveClientCity = true;
                       f.Set_STag_ClientAddressRegion(false, false, 1);
                     }});
    cases.push_back({113, "with both constant rows", [](TBC_Find& f) { f.Set_STag_DynamicBn_Params(true, true, false, true); }});
    // Changes only a session option, so the search object is not used.
    cases.push_back({21, "inverse rates", [this](TBC_Find&) { Options().ShowCurEqualInsedOfRate = true; }});
    cases.push_back({88, "listed branches", [](TBC_Find& f) { f.Set_STag_Branches_Params("(0,1)", false); }});
    cases.push_back({73, "every user column", [](TBC_Find& f) {
                       f.GetAllFields = true;
                       f.Set_Stag_users_Params(1);
                     }});
    return cases;
  }

  // Clears the options that the setups in Cases() turn on. The cases share one session, so without
  // this a level switched on for one address search would remain on for those after it. A setup
  // that changes another option needs it added here.
  void ResetOptions() {
    Options().HaveClientCountry = Options().HaveClientCity = Options().HaveClientRegion = Options().HaveClientStreet =
        false;
    Options().ShowCurEqualInsedOfRate = false;
  }
};

TEST_F(EveryTagTest, RunsWithAnOrdinaryTextAndKeepsAHostileOneInsideItsLiterals) {
  // The text begins with "zq" as a marker: the check below looks for it in the code of the
  // statement, so it must be a pair of letters that the searches' own SQL does not contain.
  const std::string hostile = "zq'x\\y%";
  for (const TagCase& c : Cases()) {
    for (const std::string& text : {std::string("a"), hostile}) {
      SCOPED_TRACE("tag " + std::to_string(c.tag) + " (" + c.what + ") with " + text);
      // Must come before Find, which runs the setup that may turn options on again.
      ResetOptions();
      std::unique_ptr<TBC_Find> f;
      // A search that throws is recorded as a failure and the loop goes on, so one run reports
      // every such tag.
      try {
        f = Find(c.tag, text, c.setup);
      } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
        continue;
      }
      // An assertion, unlike the expectations below, ends the whole test, as there would be no
      // rows to read.
      ASSERT_TRUE(f->QFind->Active());
      const boost::json::value json = f->getjson("id", "name", "", "");
      // An array is expected even when no row matches; a search that has not run gives an empty
      // object instead.
      EXPECT_TRUE(json.is_array()) << json;
      const std::string statement = f->QFind->PreparedText();
      const StatementParts parts = SplitStatement(statement);
      // This matters for the second text only, since "a" does not contain the marker. A quote that
      // ended its literal early would leave part of the text in the code.
      EXPECT_EQ(parts.code.find("zq"), std::string::npos) << statement;
      // Tag 132 is exempt only from having to show the text in a literal; the check of the code
      // above applies to it as well.
      if (text == hostile && c.tag != 132) {
        // One literal with the decoded start zq'x is enough, so the check does not depend on how
        // the backslash and percent sign were written. In the full-text form the marks are gone
        // and the words stand as the quoted phrase "zq x y".
        bool inside = false;
        // a full-text search keeps only the text's words, as a phrase
        for (const std::string& literal : parts.literals)
          inside = inside || literal.find("zq'x") != std::string::npos || literal.find("\"zq x y\"") != std::string::npos;
        EXPECT_TRUE(inside) << statement;
      }
    }
  }
}

}  // namespace
}  // namespace quenda::test
