// Point-of-sale modifiers, the activity log, bill side rows, users, specifications.
#include "stock/writers/bill_side_writers.h"
#include "stock/writers/master_writers.h"
#include "stock/writers/pos_writers.h"
#include "stock/writers/tests/writers_fixture.h"

namespace quenda::test {
namespace {


// Covers the smaller writers around bills and the point of sale, along with cost centres,
// specification values and price changes. They differ in how they treat a caller's id on insert:
// some keep it, some take a new one and one refuses an id in use, so the tests carry on with the
// id that was returned. Some point-of-sale writers can hand back their SQL instead of running it,
// and then the table must stay untouched until the caller executes the text. Updates are checked
// mostly for what they preserve, such as uuids and opening times.
TEST_F(WritersTest, ModifierRowsInsertWhenNotAnUpdateAndKeepTheTemplateUuid) {
  const int64_t t = insup_modifiertemplate(db(), false, 0, "drinks", "");
  const std::string uuid = Text("select modifiertemplate_uuid from modifiertemplate where modifiertemplate_id=" + N(t));
  ASSERT_EQ(uuid.size(), 36u);
  EXPECT_EQ(insup_modifiertemplate(db(), true, t, "cold drinks", "other"), t);
  EXPECT_EQ(Text("select concat(modifiertemplate_name,'|',modifiertemplate_uuid) from modifiertemplate where "
                 "modifiertemplate_id=" + N(t)),
            "cold drinks|" + uuid);

  // The rows build on each other: the group and the question belong to the template, the modifier
  // to the group, and the last row links modifier and question with a price of its own.
  const int64_t g = insup_modifiergroup(db(), false, 0, t, "size", 1);
  EXPECT_NE(insup_modifiergroup(db(), false, g, t, "size", 1), g);  // IsUpdate false: a new row
  const int64_t m = insup_modifier(db(), false, 0, g, "large", 2, 1.25);
  const int64_t q = insup_modifiertemplatequestion(db(), false, 0, t, "ice?", 1);
  const int64_t mq = insup_modifierquestion(db(), false, 0, m, q, 0.5);
  EXPECT_EQ(Text("select concat(modifier_id,'|',modifiertemplatequestion_id,'|',modifierquestion_price) from "
                 "modifierquestion where modifierquestion_id=" + N(mq)),
            N(m) + "|" + N(q) + "|0.5");
}

TEST_F(WritersTest, ActivityLogDropsASupervisorWhoIsTheUserAndRestampsOnUpdate) {
  TResActivity a;
  a.recordtype = 2;
  a.userid = 7;
  // User and supervisor are both 7, so the supervisor is stored as 0. Later, supervisor 3 differs
  // from the user and is kept.
  a.adminid = 7;
  a.newbillid = 15;
  const int64_t id = insup_Res_ActivityLog(session(), 1, 44, a);
  EXPECT_EQ(Text("select concat(rml_adminid,'|',rml_newbillid,'|',rml_datetime is not null) from Res_ActivityLog "
                 "where ral_id=" + N(id)),
            "0|15|1");
  // The old date makes the new stamp visible; without it, the insert's own time from today would
  // pass the check as well.
  db().execute_script("update Res_ActivityLog set rml_datetime='2000-01-01' where ral_id=" + N(id));
  a.adminid = 3;
  EXPECT_EQ(insup_Res_ActivityLog(session(), 2, id, a), id);
  EXPECT_EQ(Text("select concat(rml_adminid,'|',date(rml_datetime)=curdate()) from Res_ActivityLog where ral_id=" +
                 N(id)),
            "3|1");
}

TEST_F(WritersTest, BillSideRows) {
  // A hotel operation of value 0 writes nothing.
  THotelOperation h;
  h.ho_date = TDateTime::FromDate(2024, 2, 1);
  EXPECT_EQ(insup_hotel_operation(session(), 1, 0, h), 0);
  h.ho_value = 80;
  const int64_t ho = insup_hotel_operation(session(), 1, 0, h);
  EXPECT_GT(ho, 0);
  EXPECT_EQ(insup_hotel_operation(session(), 2, ho, h), ho);
  // Mode 1 with an id in use is refused with -1 here, whereas the delivery record below simply
  // takes a new id.
  EXPECT_EQ(insup_hotel_operation(session(), 1, ho, h), -1);  // the id is taken

  // A delivery record of mode 1 is always a new row.
  TBillDelivery d;
  d.bill_id = 9;
  const int64_t del = insup_bill_Delivery(db(), 1, 0, d);
  EXPECT_GT(insup_bill_Delivery(db(), 1, del, d), del);
  // concat gives null as soon as one part is null, so both columns go through ifnull. The unset
  // address and request time are stored as null, not as empty text or a zero date.
  EXPECT_EQ(Text("select concat(ifnull(Bdel_clientaddress,'null'),'|',ifnull(Bdel_requestdatetime,'null')) from "
                 "bill_Delivery where bdel_id=" + N(del)),
            "null|null");
  std::string sql;
  // The last two arguments work together. With true the statement is returned in sql and not run;
  // with false it is run and sql receives the new row's id as text, which the count below uses.
  insup_pos_bill_Delivery(db(), 1, 0, d, true, sql);
  EXPECT_EQ(sql.rfind("insert pos_bill_Delivery set bdel_id = null,", 0), 0u);
  insup_pos_bill_Delivery(db(), 1, 0, d, false, sql);
  EXPECT_EQ(Count("pos_bill_Delivery", "bdel_id=" + sql), 1);

  // Discounts keep a caller's id.
  TBillDiscount bd;
  bd.bd_bill_id = 9;
  bd.bd_percent = 12.5;
  // The id 25 is kept although this is an insert, and the percentage 12.5 is stored with its
  // fraction.
  EXPECT_EQ(insup_bill_discounts(db(), false, 25, bd), 25);
  EXPECT_EQ(Text("select bd_percent from bill_discounts where bd_id=25"), "12.5");
  EXPECT_GT(insup_pos_bill_discounts(db(), false, 0, bd), 0);
}

TEST_F(WritersTest, TableDataUpdateKeepsOpeningAndUnsetClosingTimes) {
  TAddTbRow r;
  r.Person_num = 4;
  r.tb_opendt = TDateTime::FromDateTime(2024, 2, 1, 12, 0, 0);
  r.tb_Closedt = TDateTime::FromDateTime(2024, 2, 1, 13, 0, 0);
  ASSERT_TRUE(insert_add_tb(session(), 610, r));
  // The insert returns just success or failure, so the row's own id has to be looked up through
  // the bill before the update.
  const int64_t row = Value("select Addtb_id from add_tb where Bill_id=610").AsInt64();
  r.Person_num = 6;
  // The update gets a new opening time and a closing time of zero. The opening time never changes
  // after the insert, and zero means not set, so both stored times survive while the person count
  // becomes 6.
  r.tb_opendt = TDateTime::FromDateTime(2024, 3, 1, 9, 0, 0);
  r.tb_Closedt = TDateTime(0);
  ASSERT_TRUE(update_add_tb(session(), row, r));
  EXPECT_EQ(Text("select concat_ws('|',Person_num,tb_opendt,tb_Closedt) from add_tb where Addtb_id=" + N(row)),
            "6|2024-02-01 12:00:00|2024-02-01 13:00:00");

  std::string sql;
  // In script mode the table stays empty until the returned text is executed. On an insert there
  // is no earlier closing time to keep, so the zero becomes null.
  ASSERT_TRUE(insert_pos_add_tb(session(), 611, r, true, sql));
  EXPECT_EQ(Count("pos_add_tb", "Bill_id=611"), 0);
  db().execute_script(sql);
  EXPECT_EQ(Text("select ifnull(tb_Closedt,'null') from pos_add_tb where Bill_id=611"), "null");
}

TEST_F(WritersTest, SpecificationValuesAreJournaledUnderTheirUuid) {
  TMatSpecRow s;
  s.msd_sectionid = 1;
  s.msd_name = "XL";
  const int64_t id = insup_mat_specdef(session(), false, 0, s, true);
  const std::string uuid = Text("select msd_uuid from mat_specdef where msd_id=" + N(id));
  ASSERT_EQ(uuid.size(), 36u);
  // The caller passes the stored uuid back with the update, and both journal entries, operation 1
  // and operation 2, must show it.
  s.msd_uuid = uuid;
  s.msd_name = "XXL";
  insup_mat_specdef(session(), true, id, s, true);
  EXPECT_EQ(JournalRows(), "11/" + N(id) + "/1/" + uuid + ";11/" + N(id) + "/2/" + uuid);
}

TEST_F(WritersTest, PriceChangeWithoutAChangeWritesNothing) {
  TRepriceDetail d;
  // The twelve values form six pairs, each with an old and a new price. Here the two sides of each
  // pair are equal, so nothing is written and 0 is returned.
  d.prices = {1, 1, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(insup_mat_reprice_det(session(), false, 0, d), 0);
  // This changes the last pair to 0 and 3; one differing pair is enough for a row.
  d.prices[11] = 3;
  EXPECT_GT(insup_mat_reprice_det(session(), false, 0, d), 0);
}

}  // namespace
}  // namespace quenda::test

namespace quenda::test {
namespace {

TEST_F(WritersTest, CostCentreMoveIsCountedAtBothParents) {
  db().execute_script("delete from acc_costcenter");
  TCostCenterRow r;
  r.CC_Name = "root A";
  const int64_t a = insup_acc_costcenter(session(), false, 0, r);
  r.CC_Name = "root B";
  const int64_t b = insup_acc_costcenter(session(), false, 0, r);
  r.CC_Name = "child";
  // From here on r carries parent A, so the next two inserts both count there.
  r.cc_Fatherid = a;
  const int64_t child = insup_acc_costcenter(session(), false, 0, r);
  insup_acc_costcenter(session(), false, 0, r);  // a second child of A
  // Reads the child counters of A and B in id order, so 2,0 means two children under A and none
  // under B.
  const auto sons = [&] {
    return Text("select group_concat(cc_Sons order by CC_Id) from acc_costcenter where CC_Id in (" + N(a) + "," +
                N(b) + ")");
  };
  EXPECT_EQ(sons(), "2,0");
  // The move must touch both parents: A goes from 2 to 1 and B from 0 to 1. Adjusting just the new
  // parent would leave 2,1.
  r.cc_Fatherid = b;
  EXPECT_EQ(insup_acc_costcenter(session(), true, child, r), child);
  EXPECT_EQ(sons(), "1,1");
  // The parent is unchanged this time, so neither counter may move; adding on each save would give
  // B a second child that does not exist.
  insup_acc_costcenter(session(), true, child, r);  // saved again under the same parent
  EXPECT_EQ(sons(), "1,1");
}

}  // namespace
}  // namespace quenda::test

namespace quenda::test {
namespace {

TEST_F(WritersTest, PointOfSaleMoneyMoveCanBeReturnedForTheBillsScript) {
  TBillAddMoneyMove m;
  m.bill_id = 42;
  m.val = 7.5;
  m.effect_cost = true;
  m.note = "tip";
  std::string sql;
  insup_pos_bill_addmmdetails(session(), true, 0, m, true, sql);
  EXPECT_EQ(Count("pos_bill_addmmdetails", "bamm_bill_id=42"), 0);
  // The closing separator lets the returned statement be joined with others in one script.
  EXPECT_EQ(sql.substr(sql.size() - 2), " ;");
  db().execute_script(sql);
  // Running directly must store the same row as the returned text did, which is why the list below
  // shows 7.5Ytip twice.
  insup_pos_bill_addmmdetails(session(), true, 0, m, false, sql);
  EXPECT_EQ(Text("select group_concat(concat(bamm_val,bamm_effect_cost,bamm_note)) from pos_bill_addmmdetails where "
                 "bamm_bill_id=42"),
            "7.5Ytip,7.5Ytip");
}

TEST_F(WritersTest, BillMoneyMovesCarryTheirVatFlagAndUpdateInPlace) {
  TBillAddMoneyMove m;
  m.bill_id = 43;
  m.acc_id = 5;
  m.val = -6;
  m.effect_cost = true;
  m.date = TDateTime::FromDate(2024, 2, 3);
  // The given id 99 is not used for an insert. The last argument is the VAT flag, stored as N here
  // and turned to Y by the update, and the negative value keeps its sign.
  const int64_t id = insup_bill_addmmdetails(session(), 1, 99, m, false);
  EXPECT_NE(id, 99);
  EXPECT_EQ(Text("select concat(bamm_val,bamm_effect_cost,bamm_effect_vat,bamm_date) from bill_addmmdetails where "
                 "bamm_id=" + std::to_string(id)),
            "-6YN2024-02-03");
  m.val = 4;
  EXPECT_EQ(insup_bill_addmmdetails(session(), 2, id, m, true), id);
  EXPECT_EQ(Text("select concat(bamm_val,bamm_effect_vat) from bill_addmmdetails where bamm_id=" + std::to_string(id)),
            "4Y");
}

TEST_F(WritersTest, PointOfSaleHeadersInsertUnderTheirIdOrANewOne) {
  TBillHeaderRow h;
  h.Bill_Type_ID = 3;
  h.Notes = "table 4";
  h.bill_uuid = "getnewuuid";
  const int64_t fresh = insup_pos_bill(session(), false, 0, h);
  EXPECT_GT(fresh, 0);
  // The writer has filled in the uuid and the creation time. The check asks whether they are
  // present, since their values differ on each run.
  EXPECT_EQ(Text("select concat(Notes,'/',length(bill_uuid)>0,'/',bill_cdatetime is not null) from pos_bill "
                 "where Bill_ID=" + std::to_string(fresh)),
            "table 4/1/1");
  // Unlike 0, which asks for a new id, 700 is kept on insert, and the update that follows finds
  // the row under it.
  EXPECT_EQ(insup_pos_bill(session(), false, 700, h), 700);
  h.Notes = "moved";
  EXPECT_EQ(insup_pos_bill(session(), true, 700, h), 700);
  EXPECT_EQ(Count("pos_bill", "Bill_ID=700 and Notes='moved'"), 1);
}

}  // namespace
}  // namespace quenda::test
