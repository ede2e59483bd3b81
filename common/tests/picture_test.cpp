#include "common/picture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "common/variant.h"

namespace quenda {
namespace {

std::string Fixture() {
  std::ifstream in(std::string(COMMON_TEST_DATA) + "/gradient_64x32.jpg", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(LoadJpegFromField, SetsOnlyValidPictures) {
  const std::string jpeg = Fixture();
  ASSERT_FALSE(jpeg.empty());
  TPicture picture;
  ASSERT_TRUE(LoadJpegFromField(Variant(jpeg), picture));
  EXPECT_EQ(picture.Width(), 64);
  EXPECT_EQ(picture.Height(), 32);
  for (const Variant& bad : {Variant(), Variant(""), Variant("GIF89a"), Variant(jpeg.substr(0, jpeg.size() / 2)),
                            Variant(jpeg.substr(0, jpeg.size() - 40))}) {
    TPicture p = picture;
    EXPECT_FALSE(LoadJpegFromField(bad, p));
    EXPECT_FALSE(p.HasGraphic());  // cleared, not left with the old picture
  }
}

TEST(ShrinkPictureWidth, NarrowsWidePicturesKeepingTheRatio) {
  TPicture picture;
  ASSERT_TRUE(picture.LoadJpeg(Fixture()));
  TPicture same = picture;
  ShrinkPictureWidth(same, 64);
  EXPECT_EQ(same.Jpeg(), picture.Jpeg());
  ShrinkPictureWidth(picture, 16);
  EXPECT_EQ(picture.Width(), 16);
  EXPECT_EQ(picture.Height(), 8);
  TPicture reread;
  EXPECT_TRUE(reread.LoadJpeg(picture.Jpeg()));  // stored back as a JPEG that decodes
}

}  // namespace
}  // namespace quenda
