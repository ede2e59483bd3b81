// Pictures written into a row's blob column.
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "common/picture.h"
#include "stock/writers/item_writers.h"
#include "stock/writers/picture_blob.h"
#include "stock/writers/tests/writers_fixture.h"

namespace quenda::test {
namespace {

// Writes pictures into a blob column and compares the stored bytes with what the caller's string
// holds afterwards. That string is both input and output: a JPEG wider than 300 is scaled down and
// handed back in its stored form, while narrower JPEGs and other picture formats pass through
// unchanged. Data that is not a picture leaves the column null, and table names are checked before
// use. The wide sample comes from a data file and is the source of the narrow one too.
std::string WideJpeg() {  // 640 x 40
  std::ifstream in(std::string(WRITERS_TEST_DATA) + "/wide_640x40.jpg", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class PictureBlobTest : public WritersTest {
 protected:
  int64_t NewItem() { return insup_material(session(), 1, 0, TMaterialRow{}); }
  std::string Stored(int64_t id) { return Text("select Material_Pic from material where Material_id=" + N(id)); }
};

TEST_F(PictureBlobTest, WideJpegIsNarrowedTo300AndStoredEvenWhereNoRowIsFound) {
  const std::string wide = WideJpeg();
  // A data file that cannot be opened yields an empty string, so this stops the test with a clear
  // cause.
  ASSERT_FALSE(wide.empty());
  const int64_t id = NewItem();
  std::string picture = wide;
  SavePictureToBlob(session(), picture, "material", id, "Material_Pic", "Material_id");
  TPicture stored;
  ASSERT_TRUE(stored.LoadJpeg(Stored(id)));
  EXPECT_EQ(stored.Width(), 300);
  // The exact result is 18.75, so the height is cut off and not rounded up to 19.
  EXPECT_EQ(stored.Height(), 18);  // 40 * 300 / 640, ratio kept
  EXPECT_EQ(picture, Stored(id));  // the caller's picture is the stored one

  // Scaling does not depend on the row: for an id that matches nothing the caller still gets the
  // same narrowed picture, and no row is created.
  std::string for_missing_row = wide;
  SavePictureToBlob(session(), for_missing_row, "material", 990001, "Material_Pic", "Material_id");
  EXPECT_EQ(for_missing_row, picture);
  EXPECT_EQ(Count("material", "Material_id=990001"), 0);
}

TEST_F(PictureBlobTest, NarrowOrNonJpegPicturesAreStoredByteForByteAndNonPicturesNotAtAll) {
  std::string narrow;
  {
    TPicture p;
    ASSERT_TRUE(p.LoadJpeg(WideJpeg()));
    // A width of 120 is below the limit of 300. Encoding a JPEG again would normally alter its
    // bytes, so the exact match below shows that it was stored as given.
    ShrinkPictureWidth(p, 120);
    narrow = p.Jpeg();
  }
  // A PNG with quote, backslash and NUL bytes: only hex digits reach the statement.
  const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("'\\\0;x", 5) + "IEND";
  for (const std::string& given : {narrow, png}) {
    const int64_t id = NewItem();
    std::string picture = given;
    SavePictureToBlob(session(), picture, "material", id, "Material_Pic", "Material_id");
    EXPECT_EQ(picture, given);
    EXPECT_EQ(Stored(id), given);
  }
  const int64_t id = NewItem();
  std::string nothing = "not a picture";
  SavePictureToBlob(session(), nothing, "material", id, "Material_Pic", "Material_id");
  // The column must still be null, which differs from holding an empty value.
  EXPECT_EQ(Value("select Material_Pic from material where Material_id=" + N(id)).IsNull(), true);
  std::string zero_id = png;
  EXPECT_NO_THROW(SavePictureToBlob(session(), zero_id, "no such table", 0, "x", "y"));  // nothing to do
  // With a real id the table name is checked, since names become part of the statement text. The
  // call before it, with id 0, returned without looking at its unusable name.
  EXPECT_THROW(SavePictureToBlob(session(), zero_id, "material;drop", id, "Material_Pic", "Material_id"),
               std::invalid_argument);
}

}  // namespace
}  // namespace quenda::test
