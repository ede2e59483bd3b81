/*
 * Checks the life of a user record: the rules tested before a save, what a save stores, how a
 * password is kept or hashed, and when a delete is refused. Tests fill a TEditedUser, either with
 * NewUser or by loading a seeded id with SetUserInfo, pass it to SaveData or DeleteRecord, and
 * compare the stored row through Stored. A second fixture adds a database trigger that makes one
 * statement fail, to show that a save or delete is undone as a whole.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <fstream>
#include <iterator>

#include "common/picture.h"
#include "core/db/connection.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "admin/users/user_admin.h"
#include "admin/users/user_json.h"
#include "admin/users/tests/users_fixture.h"

namespace quenda {
namespace {

using test::ErrCodeOf;

std::string WideJpeg() {  // 640 x 40
  std::ifstream in(std::string(WRITERS_TEST_DATA) + "/wide_640x40.jpg", std::ios::binary);
  // A file that cannot be opened gives an empty string and no error, so the caller has to check
  // for that.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class UserAdminTest : public test::UsersDbTest {
 protected:
  // Gives a user that passes every rule of CheckData and is not yet stored; tests change one field
  // to break one rule.
  TEditedUser NewUser() {
    TEditedUser u(*session_, true);
    u.Name = "Lina";
    u.Login_Name = "lina";
    u.Password = u.ConfirmPassword = "pw-lina";
    return u;
  }
  // Gives an empty string when the user has no row, which the delete test uses to see that the row
  // is gone.
  std::string Stored(int id, const char* column) {
    return session_->Connection()
        .RunSelect(std::string("select ") + column + " from user_permissions where User_Permissions_ID=" +
                   std::to_string(id))
        .ToString();
  }
  std::unique_ptr<Tu_session> session_ = NewSuiteSession();
};

TEST_F(UserAdminTest, CheckRefusesInRuleOrder) {
  struct Case {
    const char* name;
    void (*change)(TEditedUser&);
    int code;
  } cases[] = {
      {"no name", [](TEditedUser& u) { u.Name = " "; }, 4004},
      {"no password", [](TEditedUser& u) { u.Password = ""; }, 4003},
      {"no login name", [](TEditedUser& u) { u.Login_Name = ""; }, 4001},
      {"login name taken", [](TEditedUser& u) { u.Login_Name = "sara"; }, 4002},
      {"confirmation differs", [](TEditedUser& u) { u.ConfirmPassword = "other"; }, 4006},
  };
  for (const auto& c : cases) {
    // A fresh user for each case keeps one broken field from leaking into the next.
    TEditedUser u = NewUser();
    c.change(u);
    EXPECT_EQ(ErrCodeOf([&] { CheckData(u); }), c.code) << c.name;
  }
  // Two users may share a password unless users log in by password alone.
  TEditedUser same = NewUser();
  same.Password = same.ConfirmPassword = "pw-sara";
  EXPECT_TRUE(CheckData(same));
  // When the password alone names the user, two users with the same one could not be told apart,
  // so the data accepted just above now gives 4005.
  session_->Options().UsePasswordTologin = true;
  EXPECT_EQ(ErrCodeOf([&] { CheckData(same); }), 4005);
}

TEST_F(UserAdminTest, SavesANewUserWithHashedPasswordSupervisedUsersAndRights) {
  session_->Connection().execute_script(
      "delete from bill_type; insert into bill_type (BType_ID, BType_Name) values (5,'sale'),(6,'buy')");
  TEditedUser u = NewUser();
  // The 0 names no user and is dropped on save: {2, 0, 3} comes back as {2, 3}.
  u.SuperVisoirUsers = {2, 0, 3};
  u.user_sign = WideJpeg();
  ASSERT_FALSE(u.user_sign.empty());
  // Only this right is switched off; type 5 is left alone, so the reload can show that the two
  // types are stored apart.
  u.Permission_details().GetItemByType(1, 6)->SetPerVal(4, false);
  ASSERT_TRUE(SaveData(u, MyInsert));
  ASSERT_GT(u.UserID, 4);
  EXPECT_EQ(Stored(u.UserID, "Password"), Digest("pw-lina"));
  EXPECT_EQ(Stored(u.UserID, "Super_User"), "N");

  // A new object is loaded from the database, so nothing checked below can be left over from the
  // object that was saved.
  TEditedUser back(*session_, true);
  back.SetUserInfo(u.UserID);
  EXPECT_EQ(back.SuperVisoirUsers, (IntArray{2, 3}));
  // The signature is kept as every picture of a row is: narrowed to 300 pixels, its ratio kept.
  TPicture sign;
  ASSERT_TRUE(sign.LoadJpeg(back.user_sign));
  // 640 x 40 narrowed to 300 gives a height of 40 * 300 / 640 = 18.75, cut down to 18.
  EXPECT_EQ(sign.Width(), 300);
  EXPECT_EQ(sign.Height(), 18);
  EXPECT_FALSE(back.Permission_details().GetItemByType(1, 6)->GetPerVal(4));
  EXPECT_TRUE(back.Permission_details().GetItemByType(1, 5)->GetPerVal(4));
  // The same link read from the other end: user 2, listed above as supervised, now finds the new
  // user among its supervisors.
  TBC_user reader(*session_);
  reader.SetUserInfo(2);
  EXPECT_EQ(reader.SuperVisors, (IntArray{u.UserID}));
}

TEST_F(UserAdminTest, PasswordFormOnSave) {
  // Editing with the stored form sent back keeps it; a new 32-hex-digit text is hashed like
  // any other typed password, so a stored digest is always one of a typable password.
  TEditedUser sara(*session_, false);
  // Loading puts the stored digest into Password, so saving with only the phone changed must
  // recognise it and not hash it a second time.
  sara.SetUserInfo(2);
  sara.Phone = "555";
  ASSERT_TRUE(SaveData(sara, Myedit));
  EXPECT_EQ(Stored(2, "Password"), Digest("pw-sara"));
  const std::string hex = "0123456789abcdef0123456789abcdef";
  sara.Password = sara.ConfirmPassword = hex;
  ASSERT_TRUE(SaveData(sara, Myedit));
  EXPECT_EQ(Stored(2, "Password"), TDC_user::TypedPwdForm(hex));
  int branch = 0;
  EXPECT_EQ(session_->user().Authenticate("sara", hex, "pc", branch, 0, false, true, true), 2);
}

// A stored form written raw by an earlier version: typing that text again through the editor
// mends it, while the editor sending the stored form back leaves it as it is.
TEST_F(UserAdminTest, AnAdministratorWithARawHexPasswordLogsInAfterTypingItAgain) {
  const std::string hex = "0123456789abcdef0123456789abcdef";
  session_->Connection().execute_script("update user_permissions set Password='" + hex +
                                        "' where User_Permissions_ID=1");
  TEditedUser admin(*session_, false);
  admin.SetUserInfo(1);
  // Without a ConfirmPassword the text, which equals the stored form, counts as sent back by the
  // editor and is not hashed.
  FromQuendaJson(admin, boost::json::object{{"Password", hex}});
  ASSERT_TRUE(SaveData(admin, Myedit));
  EXPECT_EQ(Stored(1, "Password"), hex);
  // The same text with a confirmation counts as typed, so it is now hashed and the login below can
  // match it.
  FromQuendaJson(admin, boost::json::object{{"Password", hex}, {"ConfirmPassword", hex}});
  ASSERT_TRUE(SaveData(admin, Myedit));
  EXPECT_EQ(Stored(1, "Password"), TDC_user::TypedPwdForm(hex));
  int branch = 0;
  EXPECT_EQ(session_->user().Authenticate("admin", hex, "pc", branch, 0, false, true, true), 1);
  // sent back once more, the digest now stays
  FromQuendaJson(admin, boost::json::object{{"Password", admin.Password}});
  ASSERT_TRUE(SaveData(admin, Myedit));
  EXPECT_EQ(Stored(1, "Password"), TDC_user::TypedPwdForm(hex));
}

TEST_F(UserAdminTest, LoginByPasswordAloneStoresOneDigestAndRefusesASharedPassword) {
  session_->Options().UsePasswordTologin = true;
  TEditedUser u = NewUser();
  u.Password = u.ConfirmPassword = "p";
  ASSERT_TRUE(SaveData(u, MyInsert));
  EXPECT_EQ(Stored(u.UserID, "Password"), Digest("p"));
  int branch = 0;
  EXPECT_EQ(session_->user().Authenticate("", "p", "pc", branch, 0, true, true, true), u.UserID);
  u.Phone = "555";  // saved again with the stored form the editor holds
  ASSERT_TRUE(SaveData(u, Myedit));
  EXPECT_EQ(Stored(u.UserID, "Password"), Digest("p"));

  TEditedUser second = NewUser();
  // The login name must differ from the first user's, or the refusal could be 4002 for a taken
  // name and not 4005 for the shared password.
  second.Login_Name = "lina2";
  second.Password = second.ConfirmPassword = "p";
  EXPECT_EQ(ErrCodeOf([&] { SaveData(second, MyInsert); }), 4005);
}

// A statement the server refuses half-way through a save or a delete.
class UserAdminFailureTest : public UserAdminTest {
 protected:
  // The condition is SQL over the row's new or old values, so a test can pick the exact row that
  // fails. The signal makes the server reject that statement as a real error would, after earlier
  // statements of the same operation may have run. The trigger name is fixed, so only one can
  // exist at a time.
  void Fail(const std::string& table, const std::string& event, const std::string& condition) {
    test::RawSql(CompanyDb()).Exec("create trigger inject_failure before " + event + " on " + table +
                             " for each row begin if " + condition +
                             " then signal sqlstate '45000' set message_text='injected'; end if; end");
  }
  // The trigger lives in the database and outlasts the session, so it must go before later work on
  // the table would hit it.
  void TearDown() override {
    test::RawSql(CompanyDb()).Exec("drop trigger if exists inject_failure");
    UserAdminTest::TearDown();
  }
  // Lists the document type rights in a fixed order as type/detail=first four bits, for example
  // 1/5=0000,1/6=1000. With no rows group_concat gives null, which ifnull turns into an empty
  // string.
  std::string Rights(int id) {
    return session_->Connection()
        .RunSelect("select ifnull(group_concat(per_type,'/',per_type_det,'=',left(permission,4) order by per_type,"
                   "per_type_det),'') from permission_details where per_type=1 and user_id=" +
                   std::to_string(id))
        .ToString();
  }
};

TEST_F(UserAdminFailureTest, AUserSavesWithItsRightsWholeOrNotAtAll) {
  session_->Connection().execute_script(
      "delete from bill_type; insert into bill_type (BType_ID, BType_Name) values (5,'sale'),(6,'buy')");
  TEditedUser sara(*session_, true);
  sara.SetUserInfo(2);
  // One right is set, yet the save writes a row for each document type, so type 5 appears with
  // 0000.
  sara.Permission_details().GetItemByType(1, 6)->SetPerVal(1, true);
  ASSERT_TRUE(SaveData(sara, Myedit));
  const std::string rights = Rights(2);
  ASSERT_EQ(rights, "1/5=0000,1/6=1000");

  // Only the row for type 6 fails; the new phone and the right added to type 5 must be undone
  // along with it.
  Fail("permission_details", "insert", "new.per_type=1 and new.per_type_det=6");
  sara.Phone = "999";
  sara.Permission_details().GetItemByType(1, 5)->SetPerVal(2, true);
  EXPECT_THROW(SaveData(sara, Myedit), std::exception);
  EXPECT_EQ(Stored(2, "Phone"), "");
  EXPECT_EQ(Rights(2), rights);
}

TEST_F(UserAdminFailureTest, AUserIsDeletedWithItsRightsWholeOrNotAtAll) {
  session_->Connection().execute_script(
      "insert into permission_details (user_id,permission,per_type,per_type_det) values (3,'0101',1,5);"
      "insert into supervisor_users values (null,3,2)");
  // The failure comes from the supervisor link, a different table from the user's row and rights,
  // and both of those must still be there afterwards.
  Fail("supervisor_users", "delete", "old.Sup_Id=3");
  TEditedUser omar(*session_, false);
  omar.SetUserInfo(3);
  EXPECT_THROW(DeleteRecord(omar), std::exception);
  EXPECT_EQ(Stored(3, "Name"), "Omar");
  EXPECT_EQ(Rights(3), "1/5=0101");
}

TEST_F(UserAdminTest, EditingTheAdministratorRegrantsEverything) {
  session_->Connection().execute_script("update user_permissions set Permision='0010',user_tempid=3,"
                                        "checkworkingstimes='Y',workingdays='0000000' where User_Permissions_ID=1");
  TEditedUser admin(*session_, false);
  admin.SetUserInfo(1);
  // The saved string keeps the length of the edited one with every digit set to 1, so 000 becomes
  // 111 and the stored 0010 plays no part.
  admin.Permision = "000";
  // This is the stored digest, so the save keeps it as it is and root still passes the password
  // check at the end.
  admin.Password = admin.ConfirmPassword = admin.GetAdminPwd();
  ASSERT_TRUE(SaveData(admin, Myedit));
  EXPECT_EQ(Stored(1, "Permision"), "111");
  EXPECT_EQ(Stored(1, "user_tempid"), "0");
  EXPECT_EQ(Stored(1, "checkworkingstimes"), "N");
  EXPECT_EQ(Stored(1, "workingdays"), "1111111");
  EXPECT_EQ(Stored(1, "Super_User"), "Y");
  EXPECT_TRUE(admin.CheckIsAdminPwd("root"));
}

TEST_F(UserAdminTest, DeleteRefusesAdministratorAndReferencedUsers) {
  TEditedUser admin(*session_, false);
  admin.SetUserInfo(1);
  EXPECT_EQ(ErrCodeOf([&] { DeleteRecord(admin); }), 4007);
  // One account that carries the user's id in Acc_UId is enough to block the delete with 4008;
  // once it is removed the same call succeeds.
  session_->Connection().execute_script("insert into acc_account (Acc_Code, Acc_Name, Acc_UId) values ('9','x',3)");
  TEditedUser omar(*session_, false);
  omar.SetUserInfo(3);
  EXPECT_EQ(ErrCodeOf([&] { DeleteRecord(omar); }), 4008);
  session_->Connection().execute_script("delete from acc_account where Acc_UId=3");
  EXPECT_TRUE(DeleteRecord(omar));
  EXPECT_EQ(Stored(3, "Name"), "");
}

TEST_F(UserAdminTest, LookupsByUserId) {
  TBC_user& u = session_->user();
  EXPECT_EQ(TDC_user::GetUserName(*session_, 2), "Sara");
  EXPECT_EQ(TDC_user::GetUserLoginName(*session_, 99), "");
  EXPECT_EQ(u.GetAdminLoginName(), "admin");
  EXPECT_EQ(u.GetAdminPwd(), Digest("root"));  // upper-cased
  EXPECT_EQ(u.GetUserIdByPwd("pw-omar"), 3);
  // The lookup hashes what it is given, so a digest matches no one. A miss gives 0 for ids and an
  // empty string for names, with no exception.
  EXPECT_EQ(u.GetUserIdByPwd(Digest("pw-omar")), 0);
  EXPECT_EQ(u.GetUserBranch(99), 0);
}

}  // namespace
}  // namespace quenda
