/*
 * Checks the pictures the grid draws and, at the end, the month names taken from locale data.
 * Built-in pictures are asked for by id and size and come back as cached images, while SVG icons
 * are read from a packed file that the test writes to a temporary folder. The picture store, the
 * icon list and the calendars are reached through global accessors, so what a test sets there
 * stays until it is set again.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>

#include "grid/control/forms/icons.h"
#include "grid/control/forms/tests/forms_app.h"
#include "grid/control/grid_icons.h"

namespace quenda {
namespace {

TEST(GridIcons, ResourceNamesAndCachedPictures) {
  test::FormsApp();
  EXPECT_EQ(PngResourceName(pngAdvance, 16), "Advance_16");
  // The base name need not follow the id's own name, as here; only the size suffix is regular.
  EXPECT_EQ(PngResourceName(pngBookmark2, 24), "BookmarkRibbon_24");
  EXPECT_EQ(PngResourceName(pngCIRCLED3, 32), "circled-3_32");
  EXPECT_EQ(PngResourceName(pngSTARFILLED, 64), "star-filled_64");
  EXPECT_EQ(PngResourceName(pngNone, 16), "");

  TMarluxResource& r = MarluxResource();
  EXPECT_EQ(r.GetPNG(pngNone, size16), nullptr);
  EXPECT_EQ(r.GetBitmap(pngNone, size24), nullptr);
  const QImage* checked = r.GetPNG(pngCheckedCheckbox, size24);
  ASSERT_NE(checked, nullptr);
  // Comparing pointers shows that the same image object is returned; the comparison of two icons
  // below dereferences them and so compares pixels.
  EXPECT_EQ(checked, r.GetPNG(pngCheckedCheckbox, size24));  // cached
  EXPECT_EQ(checked->width(), 24);
  EXPECT_NE(*checked, *r.GetPNG(pngUncheckedCheckbox, size24));
  // There is no image list for 20 pixels, hence -1. For 32, asking twice gives the same index, so
  // the picture is not added again.
  EXPECT_EQ(r.GetImageListIndex(pngSave, 20), -1);
  int index = r.GetImageListIndex(pngSave, 32);
  EXPECT_EQ(r.GetImageListIndex(pngSave, 32), index);
  EXPECT_EQ(r.GetImageList(size32)[index].width(), 32);
}

TEST(GridIcons, SvgListsFromTheImagesFile) {
  test::FormsApp();
  QTemporaryDir dir;
  std::string file = dir.filePath("marluximages.dll").toStdString();
  const char* json =
      R"([{"ListName":"Collection","Items":[{"Name":"save","Category":"","SVGText":)"
      R"("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 8 8'><rect width='8' height='8'/></svg>"}]},)"
      R"({"ListName":"Forms","Items":[]}])";
  {
    std::string packed = TMarluxImagesFile::PackImages(json);
    // Binary mode and an explicit size keep the packed bytes as they are, zero bytes and line ends
    // included.
    FILE* f = fopen(file.c_str(), "wb");
    fwrite(packed.data(), 1, packed.size(), f);
    fclose(f);
  }
  TSVGIconsList& list = SVGIconsList();
  list.ImagesFileName = file;
  QLabel label;
  TSVGIconsList::SetColorImage(&label, "save", 16);  // only among the monochrome icons
  ASSERT_FALSE(label.pixmap().isNull());
  // The square fills the whole view box and names no colour, so the centre pixel shows the tint
  // the list applies and not SVG's default black. rgb() leaves alpha out of the comparison.
  QColor pixel = label.pixmap().toImage().pixelColor(8, 8);
  EXPECT_EQ(pixel.rgb(), QColor(0x26, 0x32, 0x38).rgb());
  EXPECT_THROW(TSVGIconsList::SetMonoImage(&label, "missing", 16), ESVGIconsList);
}

}  // namespace
}  // namespace quenda

#include "grid/control/serial_gen.h"

namespace quenda {
namespace {

TEST(GridLocaleNames, NamedCalendarsComeFromTheLocaleData) {
  RegisterGridLocaleNames();
  const TMarluxCalenderStrings& french = MarluxCalenders()[7];
  EXPECT_EQ(french.LocalName, "fr-FR");
  EXPECT_EQ(french.LongMonthNames[0], "janvier");
  TMarluxSerialGen gen;
  gen.AddString("décembre");
  // The last month is followed by the first: the series wraps round within the locale's month
  // names.
  EXPECT_EQ(gen.GetNextStr(0, 1), "janvier");
  // The source is cleared before the reset, so calendars built later do not take their names from
  // it. The reference french must not be used after this.
  CalendarNamesSource() = nullptr;
  ResetMarluxCalenders();
}

}  // namespace
}  // namespace quenda
