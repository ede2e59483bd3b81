// Voucher types: the id-format grammar, cleared values, the copy a voucher works with, the save
// rules, deletion and the process-wide cache.
#include "vouchers/tests/vouchers_fixture.h"

namespace quenda::test {
namespace {

// Runs TDC_bond_type against the test database: a type is filled in memory, checked by CheckData,
// written by SaveData or the fixture's BondType, and read back by LoadBondType or through
// TDC_Bond's cache. Refusals are compared as numeric codes from ErrCodeOf, where 0 means accepted.
// Several tests change rows by direct SQL, which goes round the save rules and leaves a type
// already in the cache as it was.
class BondTypeTest : public VouchersDbTest {
 protected:
  // A general type passes CheckData without a default account, so a test starting from here meets
  // only the rule it breaks itself.
  TDC_bond_type General(const std::string& name) {
    TDC_bond_type t(session.get());
    t.Clear();
    t.bn_name = name;
    t.WorkAsGeneralBn = true;
    return t;
  }
};

TEST_F(BondTypeTest, IdFormatsFollowTheLetterOrder) {
  struct Case {
    std::string format;
    int code;  // 0: accepted
  };
  // B may stand before or after the year, but not twice. The month may not precede the year, no
  // letters may follow the # signs, and a separator such as "-" is refused.
  const Case cases[] = {{"", 0},          {"##", 0},    {"yymmdd####", 0}, {"BYY####", 0},   {"YYB####", 0},
                        {"  YYMM##  ", 0}, {"BB##", 1604}, {"MY##", 1604},    {"YY##MM", 1604}, {"YY-MM##", 1604}};
  for (const Case& c : cases) {
    TDC_bond_type t = General("Type " + c.format);
    t.Bntype_idformat = c.format;
    EXPECT_EQ(ErrCodeOf([&] { t.CheckData(); }), c.code) << "'" << c.format << "'";
    // CheckData trims the format in place: "  YYMM##  " is left as "YYMM##".
    if (c.code == 0 && !c.format.empty()) {
      EXPECT_EQ(t.Bntype_idformat, std::string(TrimView(c.format)));
    }
  }
}

TEST_F(BondTypeTest, ClearedAndMissingTypesStartFresh) {
  TDC_bond_type t(session.get());
  // Neither id has a row; both must give a fresh type with id 0, not an error.
  for (int id : {0, 999}) {
    t.LoadBondType(id, false);
    EXPECT_EQ(t.bn_typeid(), 0);
    EXPECT_TRUE(t.bn_makebn4col);
    EXPECT_TRUE(t.Bntype_autopost);
    EXPECT_EQ(t.bn_startbnid, 1);
    EXPECT_EQ(t.bn_color1, kWindowBackgroundColour);
    // The second colour is tested by range, not value: each of its three low bytes lies in
    // 155..254. For 0x00FE9BC8, shifts 0, 8 and 16 give 200, 155 and 254.
    for (int shift : {0, 8, 16}) {
      const int part = (t.bn_color2 >> shift) & 0xFF;
      EXPECT_GE(part, 155);
      EXPECT_LE(part, 254);
    }
    EXPECT_EQ((t.bn_color2 >> 24) & 0xFF, 0);
    EXPECT_EQ(t.bntype_uuid.size(), 36u);
  }
}

TEST_F(BondTypeTest, VoucherCopySwitchesOffWhatTheTypeCannotUse) {
  const int id = BondType("Receipts", "", 1, [](TDC_bond_type& t) {
    t.WorkAsGeneralBn = false;
    t.bn_defacc = 10;
    t.Bntype_io = 1;
    t.bn_usevat = true;  // but no VAT account
    t.Bntype_ShowPN = false;
  });
  // Set by SQL because a save can clear the note settings, as the save-rules test shows for a
  // general type. The NULL must read as false.
  Exec("update bond_type set Bntype_ShowPN='Y',Bntype_Pntid=1,Bntype_EnforceRid=NULL where "
       "bn_typeid=" + std::to_string(id));
  session->Options().EnableVat = true;
  TDC_bond_type copy(session.get());
  copy.LoadBondType(id, true);
  EXPECT_FALSE(copy.bn_usevat);
  EXPECT_FALSE(copy.Bntype_ShowPN);  // not a client-payment type
  EXPECT_EQ(copy.Bntype_Pntid, 0);
  EXPECT_FALSE(copy.Bntype_EnforceRid);
  // The switching-off happens in the voucher's copy alone; the cached type keeps the stored
  // values.
  const auto cached = TDC_Bond::GetCachBondType(*session, id);
  EXPECT_TRUE(cached->bn_usevat);
  EXPECT_TRUE(cached->Bntype_ShowPN);

  // VAT needs the type's flag, a VAT account and the session option together. The new account is
  // seen although the type is already cached, so LoadBondType reads the row itself.
  Exec("update bond_type set bn_vat_Acc=40 where bn_typeid=" + std::to_string(id));
  session->Options().EnableVat = false;
  copy.LoadBondType(id, true);
  EXPECT_FALSE(copy.bn_usevat);
  session->Options().EnableVat = true;
  copy.LoadBondType(id, true);
  EXPECT_TRUE(copy.bn_usevat);
}

TEST_F(BondTypeTest, SaveRulesRunBeforeTheDirectionIsCleared) {
  TDC_bond_type pay = General("Client payments");
  pay.WorkAsclientpayment = true;
  // This flag alone sets the type apart from an accepted general one, so the check has to see it
  // before the save clears payment settings.
  EXPECT_EQ(ErrCodeOf([&] { pay.SaveData(true); }), 1602);

  TDC_bond_type t = General("Daily");
  t.Bntype_io = 1;
  t.WorkAsbillpayment = true;
  t.Bntype_ShowPN = true;
  t.Bntype_Pntid = 1;
  ASSERT_TRUE(t.SaveData(false));
  // A general type keeps no direction or note settings: Bntype_io 1 is stored as 0, the
  // bill-payment and ShowPN flags as N, and Bntype_Pntid 1 as 0.
  EXPECT_EQ(Text("select concat(Bntype_io,WorkAsclientpayment,WorkAsbillpayment,Bntype_MultiPayments,Bntype_ShowPN,"
                 "Bntype_Pntid) from bond_type where bn_typeid=" + std::to_string(t.bn_typeid())),
            "0NNNN0");
  EXPECT_EQ(Int("select count(*) from bond_type where length(bntype_uuid)=36"), 1);

  TDC_bond_type other = General("Other");
  other.bn_Ename = "Journal";
  ASSERT_TRUE(other.SaveData(true));
  t.bn_name = "Journal";  // the other type's Latin name
  EXPECT_EQ(ErrCodeOf([&] { t.CheckData(); }), 1601);
  t.bn_name = " Journal ";  // stored trimmed, so the same name
  EXPECT_EQ(ErrCodeOf([&] { t.SaveData(true); }), 1601);
  // The type's own stored row does not count as a duplicate name.
  t.bn_name = "Daily";
  EXPECT_TRUE(t.CheckData());

  TDC_bond_type no_account = General("Payments");
  no_account.WorkAsGeneralBn = false;
  EXPECT_EQ(ErrCodeOf([&] { no_account.CheckData(); }), 1600);
}

TEST_F(BondTypeTest, AFailedRightLeavesNoType) {
  // The trigger makes the insert of the user's right fail, so the type's row must be undone with
  // it.
  Exec("DELIMITER $$\ncreate trigger permission_details_fail before insert on permission_details for each row "
       "begin signal sqlstate '45000' set message_text = 'no right'; end $$\nDELIMITER ;");
  const int64_t before = Int("select count(*) from bond_type");
  TDC_bond_type t = General("Journal");
  EXPECT_ANY_THROW(t.SaveData(true));
  Exec("drop trigger permission_details_fail");
  EXPECT_EQ(Int("select count(*) from bond_type"), before);
  EXPECT_EQ(Int("select count(*) from bond_type where bn_name='Journal'"), 0);
  // Were the object left in edit mode, the retry below would be an edit of a row that does not
  // exist.
  EXPECT_FALSE(t.IsEditMode());
  ASSERT_TRUE(t.SaveData(true));
  EXPECT_EQ(Int("select count(*) from bond_type where bn_name='Journal'"), 1);
}

TEST_F(BondTypeTest, DeleteCountsOnlyGeneralLedgerVouchersAndLeavesTheCache) {
  const int id = BondType("Transfers");
  Exec("insert into acc_bonds (Bn_Type,Bond_Type_ID,bn_uuid) values (3," + std::to_string(id) + ",uuid())");
  TDC_bond_type t(session.get());
  t.LoadBondType(id, false);
  // Fills the cache before the delete, so the lookup afterwards can still find the name.
  ASSERT_NE(TDC_Bond::GetCachBondType(*session, id), nullptr);
  EXPECT_TRUE(t.Delete());
  EXPECT_EQ(Int("select count(*) from bond_type"), 0);
  EXPECT_EQ(TDC_Bond::GetCachBondType(*session, id)->bn_name, "Transfers");  // until the next save of a type

  const int used = BondType("Used");
  // Saving "Used" emptied the cache. The deleted id must still yield an object, not null, but
  // without the old name.
  EXPECT_NE(TDC_Bond::GetCachBondType(*session, id)->bn_name, "Transfers");
  // Bn_Type 1 blocks the delete, where the voucher with Bn_Type 3 above did not.
  Exec("insert into acc_bonds (Bn_Type,Bond_Type_ID,bn_uuid) values (1," + std::to_string(used) + ",uuid())");
  t.LoadBondType(used, false);
  EXPECT_EQ(ErrCodeOf([&] { t.Delete(); }), 1603);
}

TEST_F(BondTypeTest, CacheLookups) {
  EXPECT_EQ(TDC_Bond::GetCachBondType(*session, 0), nullptr);
  // An unknown type starts numbering at 1, like a fresh one.
  EXPECT_EQ(TDC_Bond::GetBondStartNum(*session, 4242), 1);
  const int id = BondType("Numbered", "", 70);
  EXPECT_EQ(TDC_Bond::GetBondStartNum(*session, id), 70);
  const auto before = TDC_Bond::GetCachBondType(*session, id);
  EXPECT_EQ(TDC_Bond::GetCachBondType(*session, id), before);  // not reloaded
  BondType("Another");                                          // any save empties the cache
  const auto after = TDC_Bond::GetCachBondType(*session, id);
  // The old object is still held here, so a reloaded type cannot reuse its address and the
  // comparison is reliable.
  EXPECT_NE(after, before);
  EXPECT_EQ(before->bn_startbnid, 70);  // a type handed out stays valid
}

}  // namespace
}  // namespace quenda::test
