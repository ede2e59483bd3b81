/*
 * Packs a small JSON image list, writes it to a scratch folder and restores it into two icon
 * collections. The fixture turns a refusal into its message text, so a test can compare either
 * "ok" or the reason. Damaged variants are made by unpacking a good stream, changing its text or
 * its extra lines, and packing it again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/files/packed_file.h"
#include "grid/control/images_file.h"

namespace quenda {
namespace {

// Two lists with one and two items; the names "Collection" and "Forms" are the keys that the
// fixture's lookup knows.
const char* kImagesJson =
    R"([{"ListName":"Collection","Items":[{"Name":"save","Category":"file","SVGText":"<svg/>"}]},)"
    R"({"ListName":"Forms","Items":[{"Name":"bill","Category":"forms","SVGText":"<svg id='b'/>"},)"
    R"({"Name":"client","Category":"forms","SVGText":"<svg id='c'/>"}]}])";

class ImagesFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    dir_ = std::filesystem::temp_directory_path() / ("images_file_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Write(const std::string& name, const std::string& bytes) {
    std::string path = (dir_ / name).string();
    // Binary mode keeps the packed bytes unchanged; the temporary stream closes at the end of the
    // statement, so the file is complete before it is read.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::string Restore(const std::string& path) {
    try {
      // The reader asks for a collection by list name; a name outside the two known ones gets
      // null.
      TMarluxImagesFile::DoRestoreFromFile(path, [this](const std::string& list) -> TSVGIconCollection* {
        return list == "Collection" ? &mono_ : list == "Forms" ? &forms_ : nullptr;
      });
    } catch (const EMarluxImagesFile& e) {
      return e.what();
    }
    return "ok";
  }
  std::filesystem::path dir_;
  TSVGIconCollection mono_, forms_;
};

TEST_F(ImagesFileTest, ReadsEachListIntoItsCollection) {
  ASSERT_EQ(Restore(Write("good.dll", TMarluxImagesFile::PackImages(kImagesJson))), "ok");
  ASSERT_EQ(mono_.Items.size(), 1u);
  EXPECT_EQ(mono_.Items[0].Name, "save");
  ASSERT_EQ(forms_.Items.size(), 2u);
  EXPECT_EQ(forms_.Items[1].SVGText, "<svg id='c'/>");
  EXPECT_EQ(forms_.IndexOf("client"), 1);
}

TEST_F(ImagesFileTest, RefusesAlteredBrokenAndMissingFiles) {
  std::string good = TMarluxImagesFile::PackImages(kImagesJson);
  std::vector<std::string> lines;
  std::string text;
  // The unpacked text and lines are the raw material for the variants below, so the test stops
  // here if unpacking fails.
  ASSERT_TRUE(LoadPackedStream(good, text, lines));
  std::string altered = text;
  altered.replace(altered.find("save"), 4, "load");  // changed after packing, digest kept
  EXPECT_EQ(Restore(Write("altered.dll", SavePackedStream(altered, lines))), "File not valid");
  EXPECT_EQ(Restore(Write("plain.dll", kImagesJson)), "File not valid");
  // The text is intact but the lines that carry the digest are gone, which is refused just like a
  // wrong digest.
  EXPECT_EQ(Restore(Write("nodigest.dll", SavePackedStream(text, {}))), "File not valid");
  EXPECT_EQ(Restore(Write("cut.dll", good.substr(0, good.size() - 5))), "File not valid");
  EXPECT_EQ(Restore((dir_ / "absent.dll").string()), "File not found");
  // A valid file without a lookup function is also an error, raised as the same exception type.
  EXPECT_THROW(TMarluxImagesFile::DoRestoreFromFile(Write("x.dll", good), nullptr), EMarluxImagesFile);
  EXPECT_TRUE(mono_.Items.empty());  // nothing was read from a refused file
}

}  // namespace
}  // namespace quenda
