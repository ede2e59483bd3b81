/*
 * TGridShare is tested without its dialog: when sharing is allowed, how DoShareLink makes a link,
 * and which address each way of sharing opens. DoShareLink has the table or file generated, asks
 * OnGetLink for the link, encodes it and passes an address to the shell, with an overlay text on
 * the grid meanwhile. Where a step fails or has no handler, the result is an empty string and
 * nothing is opened. The callbacks set in Ready() record what they receive, and a recording shell
 * replaces the real one for the length of each test.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "grid/frames/dialogs/grid_share.h"
#include "grid/frames/dialogs/tests/dialogs_fixture.h"

namespace quenda {
namespace {

struct ShellRecorder : TGridShareShell {
  void OpenLink(const std::string& Url) override { opened.push_back(Url); }
  // Answers true only for the exact name WhatsApp.exe, so the name the share asks for is tested
  // too.
  bool IsProcessRunning(const std::string& Name) override { return app_running && Name == "WhatsApp.exe"; }
  std::vector<std::string> opened;
  bool app_running = false;
};

// Refuses the single right "Share" and grants every other, so a refusal can come only from that
// right.
struct DenyShare : TGridPrivileges {
  bool GetPrivilageStatus(const std::string& Name) override { return Name != "Share"; }
};

class GridShareTest : public ::testing::Test {
 protected:
  void SetUp() override { SetGridShareShell(&shell); }
  void TearDown() override { SetGridShareShell(nullptr); }
  // A share whose application gives a table, a file and a link that names the kept content.
  TGridShare& Ready() {
    // The share belongs to the grid, so a second call sets the same object up again and restores
    // handlers that a test has removed.
    TGridShare& s = GridShareOf(*grid);
    s.SetAllowShare(true);
    s.TempDir = "/tmp/share/";
    s.OnGenerateTableData = [this](TMarluxStringGrid&, TGridForm*, boost::json::object& data, bool& ok) {
      ++table_calls;
      data["rows"] = 2;
      ok = true;
    };
    s.OnGenerateFile = [this](TMarluxStringGrid&, TGridForm*, const std::string& path, bool& ok) {
      file_paths.push_back(path);
      ok = true;
    };
    s.OnGetLink = [this](TMarluxStringGrid& g, TGridForm*, TGridShareBy, TGridShareFormat, const std::string& file,
                         const std::string& table, bool notify, int days, const std::string& password,
                         TGridShareFeedBackControls&, bool& ok, std::string& link) {
      // The overlay is gone when DoShareLink returns, so its text can be seen only from inside
      // this callback.
      overlay_during_link = g.Overlay().Text();
      seen = {file, table, notify ? "notify" : "", std::to_string(days), password};
      ok = link_ok;
      // Holds a raw blank and a letter outside ASCII, both of which the share must encode.
      link = "https://s.example/v?id=7 x&t=ä";
    };
    return s;
  }
  std::unique_ptr<TMarluxStringGrid> grid = test::MakeDialogGrid({{"A"}}, {{"1"}});
  ShellRecorder shell;
  int table_calls = 0;
  std::vector<std::string> file_paths, seen;
  std::string overlay_during_link;
  bool link_ok = true;
};

TEST_F(GridShareTest, AllowedOnlyWithSwitchGeneratorAndRight) {
  TGridShare& s = GridShareOf(*grid);
  EXPECT_EQ(&s, &GridShareOf(*grid));  // one per grid
  EXPECT_FALSE(s.IsAllowShare());      // a new grid does not share
  s.SetAllowShare(true);
  EXPECT_FALSE(s.IsAllowShare());  // no generator yet
  s.OnGenerateTableData = [](TMarluxStringGrid&, TGridForm*, boost::json::object&, bool& ok) { ok = true; };
  EXPECT_TRUE(s.IsAllowShareTable());
  EXPECT_FALSE(s.IsAllowShareFile());
  EXPECT_TRUE(s.IsAllowBy(gsbWhatsapp, gsfTable));
  EXPECT_FALSE(s.IsAllowBy(gsbWhatsapp, gsfPDF));
  // A value outside the enumeration is refused like a way that is switched off.
  EXPECT_FALSE(s.IsAllowBy(static_cast<TGridShareBy>(9), gsfTable));
  s.MutableOptions().AllowShareBy.Exclude(gsbTelegram);
  EXPECT_FALSE(s.IsAllowBy(gsbTelegram, gsfTable));
  EXPECT_EQ(boost::json::serialize(s.ToJson()),
            R"({"TempDir":"","AllowShare":true,"AllowShareBy":["gsbCustom","gsbWhatsapp","gsbEMail","gsbLink"],)"
            R"("AllowShareFormat":["gsfTable","gsfPDF"]})");
  DenyShare deny;
  grid->UsersPrivilagesList = &deny;
  EXPECT_FALSE(s.IsAllowShare());
  EXPECT_FALSE(s.IsAllowBy(gsbLink, gsfTable));
  // The grid outlives deny, which is local to this test, so the pointer is cleared before the test
  // ends.
  grid->UsersPrivilagesList = nullptr;
}

TEST_F(GridShareTest, TableShareRunsCallbacksEncodesAndClearsOverlay) {
  TGridShare& s = Ready();
  std::string link = s.DoShareLink(gsbLink, gsfTable, 3, "pw", "");
  // The blank becomes %20 and ä its two UTF-8 bytes, %C3%A4. Characters that structure the
  // address, such as ? and &, stay as they are.
  EXPECT_EQ(link, "https://s.example/v?id=7%20x&t=%C3%A4");
  EXPECT_EQ(s.CurrSharedLink(), link);
  EXPECT_EQ(table_calls, 1);
  // A table share passes no file name, and the table travels as JSON text.
  EXPECT_EQ(seen, (std::vector<std::string>{"", R"({"rows":2})", "notify", "3", "pw"}));
  EXPECT_FALSE(overlay_during_link.empty());  // the waiting text shows while the link is made
  EXPECT_TRUE(grid->Overlay().Text().empty());
  EXPECT_TRUE(shell.opened.empty());  // a plain link opens nothing
}

TEST_F(GridShareTest, PdfShareGeneratesFileUnlessOneIsGiven) {
  TGridShare& s = Ready();
  s.DoShareLink(gsbCustom, gsfPDF, 1, "", "");
  EXPECT_EQ(file_paths, std::vector<std::string>{"/tmp/share/TempFile.pdf"});
  EXPECT_EQ(seen[0], "/tmp/share/TempFile.pdf");
  EXPECT_EQ(seen[2], "");  // only the link way notifies
  s.DoShareLink(gsbCustom, gsfPDF, 1, "", "/data/ready.pdf");
  // The count is still 1: a given file is passed on as it is and the generator does not run again.
  EXPECT_EQ(file_paths.size(), 1u);
  EXPECT_EQ(seen[0], "/data/ready.pdf");
}

TEST_F(GridShareTest, FailuresStopSilently) {
  TGridShare& s = Ready();
  link_ok = false;
  EXPECT_EQ(s.DoShareLink(gsbWhatsapp, gsfTable, 3, "", ""), "");
  EXPECT_TRUE(grid->Overlay().Text().empty());
  EXPECT_TRUE(shell.opened.empty());
  link_ok = true;
  s.OnGetLink = nullptr;
  EXPECT_EQ(s.DoShareLink(gsbLink, gsfTable, 3, "", ""), "");
  // Puts OnGetLink back, so that the next failure comes from the missing file generator alone.
  Ready();
  s.OnGenerateFile = nullptr;
  EXPECT_EQ(s.DoShareLink(gsbLink, gsfPDF, 3, "", ""), "");
  // While another share (or the please-wait text) shows, a share is refused.
  grid->ShowOverlayText("busy", clRed, 12);
  const int calls = table_calls;
  EXPECT_EQ(s.DoShareLink(gsbLink, gsfTable, 3, "", ""), "");
  EXPECT_EQ(grid->Overlay().Text(), "busy");
  // The refusal comes before the table is generated, and it leaves the other overlay text in
  // place.
  EXPECT_EQ(table_calls, calls);
}

TEST_F(GridShareTest, MessengerLinksCarryContact) {
  TGridShare& s = Ready();
  s.OnGetContact = [](TMarluxStringGrid&, TGridForm*, TGridShareContact& c) {
    c = {"Sam", "sam@x.org", "+49 170 555", "see & pay"};
  };
  s.PrepareSharing();
  // The link is encoded a second time as a parameter of another address, so the % of %20 turns
  // into %25 and gives %2520.
  const std::string enc = "https%3A%2F%2Fs.example%2Fv%3Fid%3D7%2520x%26t%3D%25C3%25A4";
  s.DoShareLink(gsbWhatsapp, gsfTable, 3, "", "");
  EXPECT_EQ(s.CurrContact().Mobile, "+49170555");
  s.DoShareLink(gsbTelegram, gsfTable, 3, "", "");
  s.DoShareLink(gsbEMail, gsfTable, 3, "", "");
  shell.app_running = true;
  // With no number and the application running, the share uses the whatsapp: scheme in place of
  // the web address.
  s.CurrContact().Mobile.clear();
  s.DoShareLink(gsbWhatsapp, gsfTable, 3, "", "");
  ASSERT_EQ(shell.opened.size(), 4u);
  EXPECT_EQ(shell.opened[0], "https://api.whatsapp.com/send/?phone=%2B49170555&text=" + enc + "%20%20see%20%26%20pay");
  EXPECT_EQ(shell.opened[1], "https://t.me/share/url?url=" + enc + "&text=see%20%26%20pay");
  EXPECT_EQ(shell.opened[2], "mailto:sam@x.org?&subject=see%20%26%20pay&body=" + enc);
  EXPECT_EQ(shell.opened[3], "whatsapp://send?text=" + enc + "%20%20see%20%26%20pay");
}

TEST_F(GridShareTest, PrepareEmptiesAndRefillsControls) {
  TGridShare& s = Ready();
  s.CurrFeedbackCtrls().AddButton("g0", "old", "", "");
  s.OnGetFeedBackControls = [](TMarluxStringGrid&, TGridForm*, TGridShareFeedBackControls& c) {
    c.AddString("g1", "comment", "Comment", "Your comment");
    c.AddList("g2", "rate", "Rate", "How was it", {"good", "fair", "bad"});
  };
  s.PrepareSharing();
  // The button g0 added above is gone: PrepareSharing empties the controls before the callback
  // adds its two.
  ASSERT_EQ(s.CurrFeedbackCtrls().Count(), 2);
  boost::json::array json = s.CurrFeedbackCtrls().AsJson();
  EXPECT_EQ(boost::json::serialize(json[1]),
            R"({"GUID":"g2","Name":"rate","Caption":"How was it","Enabled":true,"FeedBackType":"Dropdown",)"
            R"("List":["good","fair","bad"]})");
  EXPECT_EQ(json[0].at("FeedBackType"), "String");
  EXPECT_TRUE(json[0].at("List").as_array().empty());
}

}  // namespace
}  // namespace quenda
