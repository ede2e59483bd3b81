// Item and class picture files.
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "stock/writers/item_pictures.h"
#include "stock/writers/tests/writers_fixture.h"

namespace quenda::test {
namespace {

namespace fs = std::filesystem;

// Runs the picture path lookup and the loaders against small files in a scratch folder, steered by
// two session options: the picture folder and the switch for keeping pictures in the database. The
// loaders write into a string owned by the caller, so the tests put known content in it first to
// tell whether a call replaced it, cleared it or left it alone. The bytes below stand for a good
// picture throughout and are compared whole after loading.
const std::string kJpeg = std::string("\xFF\xD8\xFF\xE0", 4) + "body" + std::string("\xFF\xD9", 2);

class ItemPicturesTest : public WritersTest {
 protected:
  void SetUp() override {
    WritersTest::SetUp();
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    folder_ = fs::temp_directory_path() / ("quenda_pics_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    session().Options().MPIcPath = folder_.string();
    session().Options().SAveMPicInDB = false;
  }
  void TearDown() override { fs::remove_all(folder_); }
  // The stream is a temporary, so it is flushed and closed at the end of the statement and the
  // file is complete before the next call reads it.
  void File(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }
  fs::path folder_;
};

TEST_F(ItemPicturesTest, FullSizeCopyIsUsedOnlyWhenItExists) {
  // With no org_ file present, a request for the full size falls back to the plain path. Once
  // org_a.jpg exists it wins, but only when the full size is asked for.
  File("a.jpg", kJpeg);
  EXPECT_EQ(GetMatPicPAth(session(), true, "a.jpg"), (folder_ / "a.jpg").string());
  File("org_a.jpg", kJpeg);
  EXPECT_EQ(GetMatPicPAth(session(), true, "a.jpg"), (folder_ / "org_a.jpg").string());
  EXPECT_EQ(GetMatPicPAth(session(), false, "a.jpg"), (folder_ / "a.jpg").string());
}

TEST_F(ItemPicturesTest, DamagedMissingOrOutsideFilesLoadNoPicture) {
  File("good.jpg", kJpeg);
  File("bad.jpg", "not a picture");
  std::string picture = "old";
  EXPECT_TRUE(LoadMatPic(session(), "good.jpg", nullptr, picture, false));
  EXPECT_EQ(picture, kJpeg);
  // The string still holds the good picture from the load before, so finding it empty shows that a
  // failed load clears it.
  EXPECT_FALSE(LoadMatPic(session(), "bad.jpg", nullptr, picture, false));
  EXPECT_TRUE(picture.empty());
  EXPECT_FALSE(LoadMatPic(session(), "missing.jpg", nullptr, picture, false));
  fs::create_directories(folder_ / "in");
  File("in/x.jpg", kJpeg);
  // The folder moves one level down, so ../good.jpg names a file that exists and loaded a moment
  // ago. The load fails because of where the file lies, not because it is absent or damaged.
  session().Options().MPIcPath = (folder_ / "in").string();
  EXPECT_FALSE(LoadMatPic(session(), "../good.jpg", nullptr, picture, false));
}

TEST_F(ItemPicturesTest, PicturesKeptInTheDatabase) {
  session().Options().SAveMPicInDB = true;
  std::string picture;
  // In database mode the bytes come through the pointer argument, and the empty file name does not
  // matter.
  EXPECT_TRUE(LoadMatPic(session(), "", &kJpeg, picture, false));
  picture = "kept";
  db().execute_script("delete from material_class; insert into material_class (Material_Class_ID, "
                      "material_class_PicFileName) values (3, 'c.jpg')");
  File("c.jpg", kJpeg);
  LoaClassPic(session(), picture, 3, false);  // class pictures exist only as files
  EXPECT_EQ(picture, "kept");
  session().Options().SAveMPicInDB = false;
  // The same call now finds c.jpg through the class row and replaces the text that database mode
  // had left untouched.
  LoaClassPic(session(), picture, 3, false);
  EXPECT_EQ(picture, kJpeg);
}

}  // namespace
}  // namespace quenda::test
