// Address formats, delivery addresses, the SQL that reads them, and the address tree.
#include <boost/json.hpp>

#include <string>
#include <vector>

#include "common/sql_text.h"
#include "core/json/rep_variables.h"
#include "masterdata/addresses/address.h"
#include "masterdata/tests/helpers_fixture.h"

namespace quenda::test {
namespace {

using Addr = TDC_Address;

// Gives the tests a way to set the session's address format, on which many of the address methods
// depend, and to run the SQL fragments that other methods only return as text.
class AddressTest : public HelpersDbTest {
 protected:
  void SetFormat(const std::string& format) { session->Options().AddressFormat = format; }
  // For valid literals only: boost::json throws when the text can't be parsed or is not an object.
  static boost::json::object Obj(const std::string& text) { return boost::json::parse(text).as_object(); }
  // The value of an SQL expression over one JSON literal.
  std::string Eval(const std::string& expression, const std::string& json) {
    // The literal becomes a column named j of a derived table, so the expression under test must
    // be built with "j" as its field.
    const std::string sql = "select " + expression + " from (select " + SqlQuotedStr(json) + " as j) t";
    // SQL null is turned into a visible mark, so a missing value can't pass for an empty text.
    return db().RunSelect(sql, Variant("<null>")).ToString("<null>");
  }
};

TEST_F(AddressTest, ItemsOfAFormat) {
  // In "[a]x]" the first bracket closes the name a. The x is then added to the same running name,
  // and the second closing bracket yields ax.
  const struct {
    std::string format;
    StrArray names;
  } cases[] = {
      {"[city]-[street]", {"city", "street"}},
      {"[a]x]", {"a", "ax"}},  // "]" does not restart the running name
      {"[city] [city]\n[postcode]", {"city", "city", "postcode"}},
      {"no items", {}},
  };
  for (const auto& c : cases) {
    // The list starts with an old entry, so each case also shows that the method empties it first.
    StrArray names{"stale"};
    Addr::GetAddressItems(*session, c.format, names);
    EXPECT_EQ(names, c.names) << c.format;
  }
}

TEST_F(AddressTest, ItemTableCaptionsAndBasicFlags) {
  // Captions come out as T plus their term number here, which lets the tests name a term without
  // depending on a language.
  EXPECT_EQ(Addr::GetAddressItemCaption(*session, "city"), "T628");
  EXPECT_EQ(Addr::GetAddressItemCaption(*session, "latitude"), "");
  EXPECT_EQ(Addr::GetAddressItemCaption(*session, "nothing"), "");
  EXPECT_EQ(Addr::GetAddressItemField(*session, "T9408"), "streetnumber");
  EXPECT_EQ(Addr::GetAddressItemField(*session, ""), "");  // items without caption match nothing
  EXPECT_TRUE(Addr::IsBasicAddressField("postcode"));
  EXPECT_TRUE(Addr::IsBasicAddressField("country"));
  EXPECT_FALSE(Addr::IsBasicAddressField("taxnumber"));
  EXPECT_FALSE(Addr::IsBasicAddressField("nothing"));
  SetFormat("[street]\n[postcode] [city]\n[country]");
  // The format has three lines but two line breaks, and the expected value is 2.
  EXPECT_EQ(Addr::AddressRow(*session), 2);
}

TEST_F(AddressTest, FormatAndCaptionFormTravelBothWays) {
  // One caption is given a blank inside, to test that it survives the way back, where words are
  // told apart by their separators.
  SetTermTranslator([](int term) { return term == 627 ? std::string("Street name") : "T" + std::to_string(term); });
  const std::string format = "[street] [streetnumber]\n[postcode] - [city]";
  const std::string caps = Addr::AddressFormatToCap(*session, format);
  // The blank in the caption becomes an underscore, so the caption stays a single word and can be
  // matched as a whole below.
  EXPECT_EQ(caps, "Street_name T9408\nT9406 - T628");
  EXPECT_EQ(Addr::AddressCapToFromat(*session, caps), format);
  // A word that is no caption, even glued to one, stays as it is.
  EXPECT_EQ(Addr::AddressCapToFromat(*session, "T628-T625 T625"), "T628-T625 [region]");
}

TEST_F(AddressTest, AddressLaidOutByTheFormat) {
  const std::string address = R"({"city":"Oran","street":"Rue 1","postcode":"31000"})";
  // In the second case the missing street number leaves the blank before it, so "Rue 1 " ends in a
  // space. The floor line becomes empty and is dropped, and the remaining lines are joined by a
  // plain line feed.
  const struct {
    std::string format, text;
  } cases[] = {
      {"[street]\n[city]", "Rue 1\nOran"},
      {"[street] [streetnumber]\r\n[floor]\r\n[postcode] [city]", "Rue 1 \n31000 Oran"},  // empty lines go
      {"", ""},
  };
  for (const auto& c : cases) {
    SetFormat(c.format);
    EXPECT_EQ(Addr::ClientDelivaryJsonAddressToCaption(*session, address), c.text) << c.format;
  }
  SetFormat("[street]\n[city]");
  EXPECT_EQ(Addr::ClientDelivaryJsonAddressToCaption(*session, R"({"city":"Oran"})"), "Oran");
  // Unreadable text gives an empty caption and no exception.
  EXPECT_EQ(Addr::ClientDelivaryJsonAddressToCaption(*session, "not json"), "");
  EXPECT_EQ(Addr::GetAddressItemValue(*session, address, "city"), "Oran");
  EXPECT_EQ(Addr::GetAddressItemValue(*session, "not json", "city"), "");
}

TEST_F(AddressTest, ReportVariablesOfAnAddress) {
  SetFormat("[city]");
  TMarluxRepVariables vars;
  Addr::AddressToReport(*session, R"({"city":"Oran","latitude":"1"})", vars);
  // Stops the test if the variable is missing, since the next lines dereference the pointer.
  ASSERT_NE(vars.Find("DelInfo_city"), nullptr);
  EXPECT_EQ(vars.Find("DelInfo_city")->Caption, "T628");
  EXPECT_EQ(vars.Find("DelInfo_city")->Val.AsString(), "Oran");
  // The address has no alias and the format doesn't name one, yet the variable exists with an
  // empty value, so a report can refer to it for any address.
  EXPECT_EQ(vars.Find("DelInfo_alias")->Val.AsString(), "");
  // Latitude has no caption, so it gets no variable although the address holds a value for it.
  EXPECT_EQ(vars.Find("DelInfo_latitude"), nullptr);
  EXPECT_EQ(vars.Find("DelInfo_Address")->Caption, "T3747 T1949");
  // The combined variable follows the format, which names just the city.
  EXPECT_EQ(vars.Find("DelInfo_Address")->Val.AsString(), "Oran");
  EXPECT_EQ(vars.Root().Vars.size(), 17u);
}

TEST_F(AddressTest, ClientColumnsAsOneAddress) {
  const StrArray fields{"phone", "city", "details", "country"};
  // The field list decides what is written: 666 and 31000 are passed but not listed, so they are
  // left out. The country is listed but empty, and is left out as well.
  EXPECT_EQ(Addr::GetAddressAsString("555", "666", "31000", "", "Oran", "", "", "", "", "", "", "", "near the port",
                                     fields),
            R"({"phone":"555","city":"Oran","details":"near the port"})");
  EXPECT_EQ(Addr::GetAddressAsString("555", "", "", "", "", "", "", "", "", "", "", "", "", {}), "{}");
}

TEST_F(AddressTest, DefaultDeliveryAddress) {
  // The empty entry is skipped but the default stays as given. Index 1 therefore means the second
  // item of the finished list, B, and not the second entry passed in.
  const std::string built = Addr::BuildClientDeliveryAddressesJson({R"({"city":"A"})", "", R"({"city":"B"})"}, 1);
  EXPECT_EQ(built, R"({"items":[{"city":"A"},{"city":"B"}],"default":1})");
  // A default out of range, such as 5 for one item, or no default at all falls back to the first
  // item. No items, items that are not an array, and unreadable text give an empty address.
  const struct {
    std::string addresses, address;
  } cases[] = {
      {built, R"({"city":"B"})"},
      {R"({"items":[{"city":"A"}],"default":5})", R"({"city":"A"})"},
      {R"({"items":[{"city":"A"}]})", R"({"city":"A"})"},
      {R"({"items":[],"default":0})", ""},
      {R"({"items":{"city":"A"}})", ""},
      {"", ""},
      {"garbage", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Addr::GetClientDefalutDeliveryAddress(c.addresses), c.address) << c.addresses;
}

TEST_F(AddressTest, BillAddressIsTheMarkedItemOrTheFirstOnRequest) {
  auto marked = Obj(R"({"items":[{"city":"A"},{"city":"B","billaddress":1}]})");
  EXPECT_EQ(Addr::GetBillAddressFromDeliveryAddresses(*session, marked, true), R"({"city":"B","billaddress":1})");

  // The first item carries the text "1" where the mark is the number 1, so it doesn't count as
  // marked and the call without fallback finds nothing.
  auto unmarked = Obj(R"({"items":[{"city":"A","billaddress":"1"},{"city":"B"},{"city":"C"}]})");
  EXPECT_EQ(Addr::GetBillAddressFromDeliveryAddresses(*session, unmarked, false), "");
  // This call changes the object passed in: the first item is marked with the number 1 in place of
  // the text. The call without fallback has to come before it, or it would find that mark.
  EXPECT_EQ(Addr::GetBillAddressFromDeliveryAddresses(*session, unmarked, true), R"({"city":"A","billaddress":1})");
  EXPECT_EQ(boost::json::serialize(unmarked),
            R"({"items":[{"city":"A","billaddress":1},{"city":"B"},{"city":"C"}]})");

  auto none = Obj(R"({"default":0})");
  EXPECT_EQ(Addr::GetBillAddressFromDeliveryAddresses(*session, none, true), "");
}

TEST_F(AddressTest, IndexOfAnAddressEqualOnTheGivenItems) {
  const auto addresses = Obj(R"({"items":[{"city":"A","street":"1"},{"city":"A","street":"2"}]})");
  const std::string wanted = R"({"city":"A","street":"2","phone":"9"})";
  // The phone of the wanted address is in neither stored one, but it is not among the compared
  // items, so the second address still matches.
  EXPECT_EQ(Addr::GetDeliveryAddressIndex(*session, addresses, wanted, {"city", "street"}), 1);
  // Now the phone is compared, and an item that one side lacks counts as a difference.
  EXPECT_EQ(Addr::GetDeliveryAddressIndex(*session, addresses, wanted, {"city", "phone"}), -1);
  // With no items to compare nothing can differ, so the first address matches.
  EXPECT_EQ(Addr::GetDeliveryAddressIndex(*session, addresses, wanted, {}), 0);
  EXPECT_EQ(Addr::GetDeliveryAddressIndex(*session, addresses, "", {}), -1);
  EXPECT_EQ(Addr::GetDeliveryAddressIndex(*session, Obj("{}"), wanted, {}), -1);
}

TEST_F(AddressTest, AddingADeliveryAddressSkipsOneEqualOnTheFormatItems) {
  SetFormat("[city] [street]");
  // The items are a text instead of an array. The first accepted address replaces it with a proper
  // list.
  auto addresses = Obj(R"({"items":"broken"})");
  EXPECT_FALSE(Addr::AddDeliveryAddress(*session, addresses, ""));
  EXPECT_FALSE(Addr::AddDeliveryAddress(*session, addresses, "{}"));
  EXPECT_TRUE(Addr::AddDeliveryAddress(*session, addresses, R"({"city":"A","street":"1"})"));
  // The phone is not part of the format, so this address equals the stored one and its phone is
  // not taken over.
  EXPECT_FALSE(Addr::AddDeliveryAddress(*session, addresses, R"({"city":"A","street":"1","phone":"2"})"));
  EXPECT_TRUE(Addr::AddDeliveryAddress(*session, addresses, R"({"city":"A","street":"2"})"));
  EXPECT_EQ(boost::json::serialize(addresses), R"({"items":[{"city":"A","street":"1"},{"city":"A","street":"2"}]})");

  SetFormat("");  // no items to compare: any address equals the first one
  EXPECT_FALSE(Addr::AddDeliveryAddress(*session, addresses, R"({"city":"Z"})"));
  auto empty = Obj("{}");
  // Even without items to compare, an empty list has no first address to be equal to, so the
  // address is added.
  EXPECT_TRUE(Addr::AddDeliveryAddress(*session, empty, R"({"city":"Z"})"));
}

TEST_F(AddressTest, BillAddressPutIntoTheDeliveryAddresses) {
  const std::string bill = R"({"city":"N","billaddress":1})";
  const StrArray fields{"city"};
  // A marked item is looked for first and replaced where it stands; failing that, an item equal on
  // the given fields is replaced, and lastly the address is appended. A replacement is not a
  // merge: the phone of the equal item is lost. An empty bill address only removes a marked item
  // and is not compared, so an item with an empty city stays.
  const struct {
    const char* what;
    std::string bill, addresses, result;
  } cases[] = {
      {"replaces the marked", bill, R"({"items":[{"city":"A"},{"city":"B","billaddress":1}],"default":0})",
       R"({"items":[{"city":"A"},{"city":"N","billaddress":1}],"default":0})"},
      {"empty removes the marked", "", R"({"items":[{"city":"A"},{"city":"B","billaddress":1}]})",
       R"({"items":[{"city":"A"}]})"},
      {"replaces an equal one", bill, R"({"items":[{"city":"A"},{"city":"N","phone":"1"}]})",
       R"({"items":[{"city":"A"},{"city":"N","billaddress":1}]})"},
      {"appended", bill, R"({"items":[{"city":"A"}]})", R"({"items":[{"city":"A"},{"city":"N","billaddress":1}]})"},
      {"no items", bill, R"({"default":3})", R"({"items":[{"city":"N","billaddress":1}]})"},
      {"empty keeps unmarked ones", "", R"({"items":[{"city":""}]})", R"({"items":[{"city":""}]})"},
      {"unreadable", "", "garbage", R"({"items":[]})"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Addr::AddBillAddressToDeliveryAddresses(*session, c.bill, c.addresses, fields), c.result) << c.what;
}

TEST_F(AddressTest, SqlReadsOneAddressOrADeliveryAddressByIndex) {
  const std::string one = R"({"city":"Oran","CustomField_3":"x"})";
  EXPECT_EQ(Eval(Addr::GetSQlDelivaryAddressCity("j", "", ""), one), "Oran");
  // The post code as the address writer stores it; an address stored with "zipcode" still reads.
  const std::string written = Addr::GetAddressAsString("", "", "31000", "", "Oran", "", "", "", "", "", "", "", "",
                                                       {"postcode", "city"});
  EXPECT_EQ(Eval(Addr::GetSQlDelivaryAddressZipCode("j", "", ""), written), "31000");
  EXPECT_EQ(Eval(Addr::GetSQlDelivaryAddressZipCode("j", "", ""), R"({"zipcode":"16000"})"), "16000");
  // The second and third arguments name the array and the position in it, counted from 0, so this
  // reads the postcode of the second item.
  EXPECT_EQ(Eval(Addr::GetSQlDelivaryAddressZipCode("j", "items", "1"), R"({"items":[{},{"postcode":"9"}]})"), "9");
  // The number is part of the key: 3 reads CustomField_3.
  EXPECT_EQ(Eval(Addr::GetSQlDelivaryAddressCustomFiels(3, "j", "", ""), one), "x");
  // A key the address lacks gives SQL null, not an empty text.
  EXPECT_EQ(Eval(Addr::GetSQlDelivaryAddressStreet("j", "", ""), one), "<null>");
  const std::string many = R"({"items":[{"street":"S0"},{"street":"S1","region":"R1","details":"D1"}]})";
  // The index is an SQL expression worked out by the server, so a column or a calculation can
  // stand there as well as a number.
  EXPECT_EQ(Eval(Addr::GetSQlDelivaryAddressbyIndex(1, "j", "items", "2 - 1"), many), "S1");
  EXPECT_EQ(Eval(Addr::GetSQlDelivaryAddressbyIndex(2, "j", "items", "1"), many), "R1");
  EXPECT_EQ(Eval(Addr::GetSQlDelivaryAddressbyIndex(3, "j", "items", "1"), many), "D1");
  // Only 1, 2 and 3, for street, region and details, give an expression. Callers must expect an
  // empty text for other numbers.
  EXPECT_EQ(Addr::GetSQlDelivaryAddressbyIndex(4, "j", "", ""), "");
  EXPECT_EQ(Addr::GetSQlDelivaryAddressCity("j", "", ""), "cast(JSON_UNQUOTE(JSON_EXTRACT(j,'$.city'))as char(512))");
}

TEST_F(AddressTest, SqlOneLineAddressSkipsEmptyParts) {
  // Missing and empty parts are both skipped together with their separator, so no separator is
  // doubled or left at an end. An address without parts gives an empty text and not null.
  const struct {
    std::string json, line;
  } cases[] = {
      {R"({"city":"Oran"})", "Oran"},
      {R"({"city":"Oran","street":"","region":"Centre","details":"D"})", "Oran, Centre, D"},
      {R"({"street":"S"})", "S"},
      {"{}", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Eval(Addr::GetSQlDelivaryAddressCap(", ", "j", "", ""), c.json), c.line) << c.json;
  // The separator is itself a quote and must be quoted when put into the SQL. City O'k, the
  // separator and street S make O'k'S.
  EXPECT_EQ(Eval(Addr::GetSQlDelivaryAddressCap("'", "j", "items", "0"), R"({"items":[{"city":"O'k","street":"S"}]})"),
            "O'k'S");
}

TEST_F(AddressTest, CorrectedPartsFollowTheOptions) {
  session->Options().HaveClientCity = true;
  session->Options().HaveClientStreet = true;
  std::string country = "c", city = "c", region = "r", street = "s";
  Addr::CorrectClientAddress(*session, 0, country, city, region, street, "Full country", "Full city", "Full region", "");
  // Just the city changes: its option is on and a full name is given. The street's option is on
  // but its full name is empty, and the options of country and region are not switched on here.
  EXPECT_EQ(country + "|" + city + "|" + region + "|" + street, "c|Full city|r|s");
}

TEST_F(AddressTest, PointInPolygonByTheEvenOddRule) {
  const FloatArray xs{0, 1, 1, 0}, ys{0, 0, 1, 1};
  // A point on the left edge counts as outside and one on the right edge as inside, so of two
  // squares side by side only one claims a point on their common edge.
  const struct {
    double x, y;
    bool inside;
  } cases[] = {{0.5, 0.5, true}, {0, 0.5, false}, {1, 0.5, true}, {1.5, 0.5, false}, {0.5, 1.5, false}};
  for (const auto& c : cases) EXPECT_EQ(Addr::pointInPolygon(xs, ys, c.x, c.y), c.inside) << c.x << "," << c.y;
  // A concave polygon (a U): the notch is outside.
  const FloatArray ux{0, 3, 3, 2, 2, 1, 1, 0}, uy{0, 0, 3, 3, 1, 1, 3, 3};
  // The left arm of the U covers x from 0 to 1, so 0.5 lies in it, while 1.5 lies between the arms
  // above the floor, which ends at y = 1.
  EXPECT_TRUE(Addr::pointInPolygon(ux, uy, 0.5, 2));
  EXPECT_FALSE(Addr::pointInPolygon(ux, uy, 1.5, 2));
  EXPECT_FALSE(Addr::pointInPolygon({}, {}, 0, 0));
}

// Adds a small address tree. The type of a node is its level: 0 country, 1 city, 2 region, 3
// street. Countries have father 0.
class AddressTreeTest : public AddressTest {
 protected:
  void SetUp() override {
    AddressTest::SetUp();
    Exec("delete from client_address");
    // Algeria > Oran > Centre > Rue 1, and a second country; squares as polygons.
    Node(1, 0, "Algeria", 0, "0,10,10,0", "0,0,10,10");
    Node(2, 1, "Oran", 1, "0,4,4,0", "0,0,4,4");
    Node(3, 2, "Centre", 2, "", "");
    Node(4, 3, "Rue 1", 3, "1,2,2,1", "1,1,2,2");
    Node(5, 0, "Tunisia", 0, "20,30,30,20", "0,0,10,10");
    // A second Oran, under Tunisia and without a polygon, makes the name alone ambiguous, so
    // lookups must go by the parent too.
    Node(6, 1, "Oran", 5, "", "");
  }
  void Node(int id, int type, const std::string& name, int father, const std::string& lat, const std::string& lng) {
    Exec("insert into client_address (ca_id, ca_type, ca_name, ca_fatherid, ca_lat, ca_long) values (" +
         std::to_string(id) + "," + std::to_string(type) + "," + SqlQuotedStr(name) + "," + std::to_string(father) +
         "," + SqlQuotedStr(lat) + "," + SqlQuotedStr(lng) + ")");
  }
  std::string Place(const std::string& lat, const std::string& lng) {
    std::string country, city, street, region;
    // The method takes the street before the region, while the returned text has the region first,
    // as in the tree. All are strings, so the compiler would not notice a swap.
    if (!Addr::CoordinatesToAddress(*session, lat, lng, country, city, street, region)) return "-";
    return country + "/" + city + "/" + region + "/" + street;
  }
  std::string Polygon(const std::string& country, const std::string& city, const std::string& region,
                      const std::string& street) {
    // The outputs start as "x", so a lookup that finds nothing must also clear them to give "-::".
    std::string lat = "x", lng = "x", name = "x";
    const bool found = Addr::GetPolygon(*session, country, city, street, region, lat, lng, name);
    return (found ? "" : "-") + name + ":" + lat + ":" + lng;
  }
};

TEST_F(AddressTreeTest, NamesOfANodeAndItsAncestors) {
  std::string country = "x", city = "x", street = "x", region = "x";
  EXPECT_TRUE(Addr::GetClientAddressDetails(*session, country, city, street, region, 4));
  EXPECT_EQ(country + "/" + city + "/" + region + "/" + street, "Algeria/Oran/Centre/Rue 1");
  EXPECT_FALSE(Addr::GetClientAddressDetails(*session, country, city, street, region, 99));
  // The names of the former call were still in the variables, so an unknown id must empty all
  // four.
  EXPECT_EQ(country + city + street + region, "");
  EXPECT_EQ(Addr::GetClientAddressFull(*session, 3), "Algeria Oran Centre");
  EXPECT_EQ(Addr::GetClientAddressFull(*session, 6), "Tunisia Oran");

  // Node 1 now points to its own descendant 4, so going up from 4 passes 3, 2 and 1 and comes back
  // to 4. Without a stop the walk would never end.
  Exec("update client_address set ca_fatherid=4 where ca_id=1");  // a loop ends the walk
  EXPECT_TRUE(Addr::GetClientAddressDetails(*session, country, city, street, region, 4));
  EXPECT_EQ(country, "Algeria");
}

TEST_F(AddressTreeTest, CoordinatesFindTheDeepestNodeAroundThem) {
  // Centre has no polygon but doesn't block the search: the point lies in the squares of Algeria,
  // Oran and Rue 1, and the region is named because it is the street's parent.
  EXPECT_EQ(Place("1.5", "1.5"), "Algeria/Oran/Centre/Rue 1");
  // The point lies in Oran's square, which reaches to 4, but not in that of Rue 1, which ends at
  // 2. Region and street stay empty.
  EXPECT_EQ(Place("3", "3"), "Algeria/Oran//");
  EXPECT_EQ(Place("8", "8"), "Algeria///");
  EXPECT_EQ(Place("25", "5"), "Tunisia///");
  EXPECT_EQ(Place("50", "50"), "-");
  EXPECT_EQ(Place("", "1"), "-");
}

TEST_F(AddressTreeTest, TheDatabaseAndTheProgramAgreeOnPointsInAPolygon) {
  // The arrays and the texts below must describe the same U, corner by corner, or the comparison
  // means nothing.
  const FloatArray ux{0, 3, 3, 2, 2, 1, 1, 0}, uy{0, 0, 3, 3, 1, 1, 3, 3};
  const std::string lats = "0,3,3,2,2,1,1,0", lngs = "0,0,3,3,1,1,3,3";
  // The grid includes x = 0, 1, 2 and 3, where the vertical edges lie. There the two
  // implementations could most easily differ, and a place would then depend on which one was
  // asked.
  for (double x : {-1.0, 0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0})
    for (double y : {0.0, 0.5, 1.0, 2.0, 3.0}) {
      const std::string sql = "select Acc_IsPositionInPolygon('" + std::to_string(x) + "','" + std::to_string(y) +
                              "','" + lats + "','" + lngs + "')";
      EXPECT_EQ(Int(sql) == 1, Addr::pointInPolygon(ux, uy, x, y)) << x << "," << y;
    }
}

TEST_F(AddressTreeTest, PolygonOfTheMostSpecificNamedNodeThatHasOne) {
  EXPECT_EQ(Polygon("Algeria", "Oran", "Centre", "Rue 1"), "Rue 1:1,2,2,1:1,1,2,2");
  EXPECT_EQ(Polygon("Algeria", "Oran", "Centre", ""), "Oran:0,4,4,0:0,0,4,4");  // Centre has none
  EXPECT_EQ(Polygon("Algeria", "", "", ""), "Algeria:0,10,10,0:0,0,10,10");
  // Tunisia's Oran has no polygon, so the answer moves up to Tunisia. The Oran of Algeria has one,
  // but is not used in its place.
  EXPECT_EQ(Polygon("Tunisia", "Oran", "", ""), "Tunisia:20,30,30,20:0,0,10,10");
  // An unknown city ends the descent, and the last node that was found supplies the polygon.
  EXPECT_EQ(Polygon("Algeria", "Nowhere", "", ""), "Algeria:0,10,10,0:0,0,10,10");
  EXPECT_EQ(Polygon("", "", "", ""), "-::");
  EXPECT_EQ(Polygon("Atlantis", "", "", ""), "-::");
  Node(7, 0, "Côte d'Ivoire", 0, "5,6,6,5", "5,5,6,6");
  // The name has an apostrophe, so it must be quoted when it is looked up, as it is when Node
  // stores it.
  EXPECT_EQ(Polygon("Côte d'Ivoire", "", "", ""), "Côte d'Ivoire:5,6,6,5:5,5,6,6");
}

TEST_F(AddressTreeTest, TreeIdsOfTheNamedPlaces) {
  session->Options().HaveClientCountry = session->Options().HaveClientCity = true;
  session->Options().HaveClientRegion = session->Options().HaveClientStreet = true;
  int country = -1, city = -1, region = -1;
  bool all_cities = true, all_regions = true, all_streets = true;
  Addr::InitClientAddress(*session, 3, country, "Tunisia", all_cities, city, "Oran", all_regions, region, "Centre",
                          all_streets);
  // Oran is node 6, the one under Tunisia. Centre exists only under the other Oran, so the region
  // stays 0.
  EXPECT_EQ(std::vector<int>({country, city, region}), std::vector<int>({5, 6, 0}));
  // The flag that is set belongs to the level below the first name not found: the region is
  // missing here, so it is the streets' flag.
  EXPECT_EQ(std::vector<bool>({all_cities, all_regions, all_streets}), std::vector<bool>({false, false, true}));

  Addr::InitClientAddress(*session, 1, country, "Atlantis", all_cities, city, "Oran", all_regions, region, "",
                          all_streets);
  // The names below an unknown country are not searched for elsewhere, so Oran gives 0 although
  // the tree has two. The ids of the first call must be overwritten too.
  EXPECT_EQ(std::vector<int>({country, city, region}), std::vector<int>({0, 0, 0}));
  EXPECT_EQ(std::vector<bool>({all_cities, all_regions, all_streets}), std::vector<bool>({true, false, false}));
}

}  // namespace
}  // namespace quenda::test
