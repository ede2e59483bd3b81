// Attachments: the stored file and its row, refusals, names from data, and the deletes that
// take attachments with their record.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "masterdata/attachments/attachments.h"
#include "masterdata/costcentres/cost_centre.h"
#include "masterdata/tests/helpers_fixture.h"

namespace quenda::test {
namespace {

namespace fs = std::filesystem;

class AttachmentsTest : public HelpersDbTest {
 protected:
  static void SetUpTestSuite() {
    HelpersDbTest::SetUpTestSuite();
    RegisterAttachmentsStore();
  }
  void SetUp() override {
    HelpersDbTest::SetUp();
    root_ = fs::path(::testing::TempDir()) /
            ("att_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    session->Options().AttachmentsFolder = (root_ / "store").string();
    Exec("delete from attachments; delete from acc_costcenter; delete from transactions_log");
  }
  void TearDown() override {
    fs::remove_all(root_);
    HelpersDbTest::TearDown();
  }
  // A source file of the test with the given name and content.
  std::string Source(const std::string& name, const std::string& content = "data") {
    const fs::path p = root_ / name;
    std::ofstream(p) << content;
    return p.string();
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // A new attachment of record `id` of origin `origin`, saved.
  TDC_Attachments Attach(int origin, int id, const std::string& name, const std::string& source) {
    TDC_Attachments a(*session);
    a.AttFileOrigin = origin;
    a.AttFileOrginID = id;
    a.AttFileName = name;
    a.AttFullPath = source;
    a.SaveData();
    return a;
  }

  // A new cost centre saved through its card, which then holds its id.
  void SaveCentre(TDC_cc& cc, const std::string& name) {
    cc.Clear(true);
    cc.CC_Name = name;
    ASSERT_TRUE(cc.SaveData(MyInsert, true));
  }

  fs::path root_;
};

TEST_F(AttachmentsTest, TheFileIsStoredUnderTheRowsUuidBesideItsRow) {
  const TDC_Attachments a = Attach(1, 5, " manual ", Source("manual.pdf", "pdf bytes"));
  ASSERT_GT(a.AttId, 0);
  EXPECT_EQ(a.AttFileName, "manual");
  EXPECT_EQ(a.AttFileUUID, Text("select att_uuid from attachments where att_id=" + std::to_string(a.AttId)) + ".pdf");
  EXPECT_EQ(a.AttFullPath, (root_ / "store" / a.AttFileUUID).string());
  EXPECT_EQ(Read(a.AttFullPath), "pdf bytes");
  EXPECT_EQ(TDC_Attachments::GetAttachmetFileslist(*session, 1, 5), (StrArray{a.AttFullPath}));

  // Another source of another kind renames the stored file in the row; the old file stays.
  TDC_Attachments edit(*session);
  edit.LoadAttachment(a.AttId);
  edit.AttFullPath = Source("scan.png", "png bytes");
  ASSERT_TRUE(edit.SaveData());
  EXPECT_EQ(edit.AttFileUUID.substr(36), ".png");
  EXPECT_EQ(Read(edit.AttFullPath), "png bytes");
  EXPECT_TRUE(fs::exists(a.AttFullPath));

  // Bytes given by the caller are the content.
  TDC_Attachments sent(*session);
  sent.AttFileOrigin = 1, sent.AttFileOrginID = 5, sent.AttFileName = "sent", sent.AttFullPath = "photo.jpg";
  const std::string bytes = "jpeg bytes";
  ASSERT_TRUE(sent.SaveData(&bytes));
  EXPECT_EQ(Read(sent.AttFullPath), "jpeg bytes");
}

TEST_F(AttachmentsTest, RefusalsComeBeforeAnythingIsWritten) {
  Attach(1, 5, "manual", Source("manual.pdf"));
  const std::string source = Source("other.pdf");
  struct Case {
    const char* what;
    std::string name, path, folder;
  } cases[] = {
      {"the record has that name", "manual", source, "store"},
      {"no name", "  ", source, "store"},
      {"no source", "x", "", "store"},
      {"a source that is not there", "x", (root_ / "gone.pdf").string(), "store"},
      {"an extension that is no plain name", "x", Source("odd.p'f"), "store"},
      {"no attachments folder", "x", source, ""},
  };
  for (const Case& c : cases) {
    session->Options().AttachmentsFolder = c.folder.empty() ? " " : (root_ / c.folder).string();
    TDC_Attachments a(*session);
    a.AttFileOrigin = 1, a.AttFileOrginID = 5, a.AttFileName = c.name, a.AttFullPath = c.path;
    EXPECT_EQ(ErrCodeOf([&] { a.SaveData(); }), 11001) << c.what;
    EXPECT_EQ(a.AttId, 0) << c.what;
  }
  EXPECT_EQ(Int("select count(*) from attachments"), 1);
  session->Options().AttachmentsFolder = (root_ / "store").string();
  EXPECT_GT(Attach(1, 6, "manual", source).AttId, 0);  // the same name on another record
}

TEST_F(AttachmentsTest, ACopyThatFailsLeavesNoRow) {
  session->Options().AttachmentsFolder = "/proc";  // a folder where nobody can create a file
  TDC_Attachments a(*session);
  a.AttFileOrigin = 1, a.AttFileOrginID = 5, a.AttFileName = "manual", a.AttFullPath = Source("manual.pdf");
  EXPECT_EQ(ErrCodeOf([&] { a.SaveData(); }), 11001);
  EXPECT_EQ(a.AttId, 0);
  EXPECT_EQ(Int("select count(*) from attachments"), 0);
  EXPECT_EQ(Int("select count(*) from transactions_log"), 0);
}

TEST_F(AttachmentsTest, StoredNamesThatLeaveTheFolderNameNoFile) {
  fs::create_directories(root_ / "store");
  const std::string outside = Source("keep.txt", "keep");
  Exec("insert into attachments (att_id, att_filename, att_uuid, att_fileuuid, att_fileorigin, att_fileoriginid)"
       " values (70, 'bad', 'u70', '../keep.txt', 1, 9)");
  TDC_Attachments a(*session);
  a.LoadAttachment(70);
  EXPECT_EQ(a.AttFileUUID, "../keep.txt");
  EXPECT_EQ(a.AttFullPath, "");
  EXPECT_TRUE(TDC_Attachments::GetAttachmetFileslist(*session, 1, 9).empty());
  EXPECT_TRUE(TDC_Attachments::Del_Attachments(*session, 0, 1, 9, 0, 0, true, "getnewuuid"));
  EXPECT_EQ(Int("select count(*) from attachments"), 0);
  EXPECT_EQ(Read(outside), "keep");
}

TEST_F(AttachmentsTest, RecordsAreFoundByUuidAndBack) {
  Exec("delete from material where Material_id=41; insert into material (Material_id, material_uuid) values (41, 'm-41')");
  EXPECT_EQ(TDC_Attachments::GetOriginUUid(*session, 1, 41, 0, 0), "m-41");
  EXPECT_EQ(TDC_Attachments::GetOriginId(*session, 1, 0, 0, "m-41"), 41);
  EXPECT_EQ(TDC_Attachments::GetOriginUUid(*session, 11, 41, 0, 0), "");  // a kind without records
  EXPECT_EQ(TDC_Attachments::GetOriginId(*session, 9, 0, 0, "m-41"), 0);
  Exec("delete from material where Material_id=41");
}

// A cost centre goes with its attachments, or stays with them when one cannot be removed.
TEST_F(AttachmentsTest, ACostCentreTakesItsAttachmentsOrStays) {
  TDC_cc cc(*session);
  SaveCentre(cc, "north");
  const int id = cc.CC_Id;
  const TDC_Attachments a = Attach(13, id, "plan", Source("plan.pdf"));
  const TDC_Attachments b = Attach(13, id, "map", Source("map.pdf"));

  // Something the program cannot remove stands where the second file was (the tests run with
  // rights that remove any plain file).
  fs::remove(b.AttFullPath);
  fs::create_directories(fs::path(b.AttFullPath) / "busy");
  EXPECT_EQ(ErrCodeOf([&] { cc.Delete(); }), 11001);
  EXPECT_EQ(Int("select count(*) from acc_costcenter where CC_Id=" + std::to_string(id)), 1);
  EXPECT_EQ(Int("select count(*) from attachments"), 2);
  EXPECT_TRUE(fs::is_regular_file(a.AttFullPath));

  fs::remove_all(b.AttFullPath);  // now only missing, which a delete ignores
  ASSERT_TRUE(cc.Load(id));
  ASSERT_TRUE(cc.Delete());
  EXPECT_EQ(Int("select count(*) from acc_costcenter where CC_Id=" + std::to_string(id)), 0);
  EXPECT_EQ(Int("select count(*) from attachments"), 0);
  EXPECT_FALSE(fs::exists(a.AttFullPath));
  EXPECT_TRUE(fs::is_empty(root_ / "store"));
}

// A record whose delete is rolled back after its attachments went keeps their rows and files.
TEST_F(AttachmentsTest, ARecordWhoseDeleteIsRolledBackKeepsItsFiles) {
  TDC_cc cc(*session);
  SaveCentre(cc, "south");
  const int id = cc.CC_Id;
  const TDC_Attachments a = Attach(13, id, "plan", Source("plan.pdf"));
  Exec("DELIMITER $$\ncreate trigger centre_keep before delete on acc_costcenter for each row "
       "begin signal sqlstate '45000' set message_text = 'kept'; end $$\nDELIMITER ;");
  EXPECT_ANY_THROW(cc.Delete());
  Exec("drop trigger centre_keep");
  EXPECT_EQ(Int("select count(*) from attachments"), 1);
  EXPECT_TRUE(fs::is_regular_file(a.AttFullPath));
  ASSERT_TRUE(cc.Load(id));
  ASSERT_TRUE(cc.Delete());
  EXPECT_FALSE(fs::exists(a.AttFullPath));
  EXPECT_TRUE(fs::is_empty(root_ / "store"));
}

}  // namespace
}  // namespace quenda::test
