/*
 * The share dialog is run through DoCustomShare with a runner that fills its fields and clicks its
 * buttons in place of a user. A click takes the file from the file function or, without one, from
 * OnGenerateFile, passes it with days and password to OnGetLink, and hands the resulting address
 * to the shell. The fixture's callbacks and shell record each of these steps, so nothing is really
 * opened or sent. Shell and runner are shared by all tests and are put back in TearDown.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "grid/frames/dialogs/share_dialog.h"
#include "grid/frames/dialogs/tests/dialogs_fixture.h"

namespace quenda {
namespace {

// Keeps the addresses in place of opening them. Since no process is ever reported as running, the
// WhatsApp share goes to the web address.
struct OpenedLinks : TGridShareShell {
  void OpenLink(const std::string& Url) override { urls.push_back(Url); }
  bool IsProcessRunning(const std::string&) override { return false; }
  std::vector<std::string> urls;
};

class ShareDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::DialogsApp();
    SetGridShareShell(&shell);
    TGridShare& s = GridShareOf(*grid);
    s.SetAllowShare(true);
    s.TempDir = "/tmp/q/";
    s.OnGenerateFile = [this](TMarluxStringGrid&, TGridForm*, const std::string& path, bool& ok) {
      generated.push_back(path);
      ok = true;
    };
    s.OnGetLink = [this](TMarluxStringGrid&, TGridForm*, TGridShareBy, TGridShareFormat, const std::string& file,
                         const std::string&, bool, int days, const std::string& password,
                         TGridShareFeedBackControls&, bool& ok, std::string& link) {
      got = {file, std::to_string(days), password};
      ok = true;
      link = "https://l.example/1";
    };
    s.OnGetContact = [](TMarluxStringGrid&, TGridForm*, TGridShareContact& c) { c = {"Ann", "a@x.org", "0500", "hi"}; };
    // Fetches the contact through OnGetContact, so it has to come after the callback is set.
    s.PrepareSharing();
  }
  void TearDown() override {
    // The shell is a member of the fixture and ends with it, so the shared pointer to it is
    // cleared first.
    SetGridShareShell(nullptr);
    TfrmMgSharing::Runner() = [](TfrmMgSharing& D) { D.exec(); };
  }
  std::unique_ptr<TMarluxStringGrid> grid = test::MakeDialogGrid({{"A"}}, {{"1"}});
  OpenedLinks shell;
  std::vector<std::string> generated, got;
};

TEST_F(ShareDialogTest, EditedContactDaysAndPasswordReachTheShare) {
  TfrmMgSharing::Runner() = [](TfrmMgSharing& D) {
    EXPECT_EQ(TfrmMgSharing::Current(), &D);
    EXPECT_EQ(D.edtContact->text().toStdString(), "Ann");
    EXPECT_EQ(D.edtMobile->text().toStdString(), "0500");
    EXPECT_EQ(D.edtExpirDays->value(), 3);
    D.edtExpirDays->setValue(90);  // the validity stays within 1 to 60
    EXPECT_EQ(D.edtExpirDays->value(), 60);
    D.edtExpirDays->setValue(0);
    EXPECT_EQ(D.edtExpirDays->value(), 1);
    D.edtExpirDays->setValue(7);
    D.edtMobile->setText("0555 123");
    D.edtNote->setText("bill");
    D.edtPassword->setText("s3cret");
    // The click does the whole share before it returns, so the result and the panel can be checked
    // right after it.
    D.btnByWhatsup->click();
    EXPECT_EQ(D.result(), QDialog::Accepted);
    EXPECT_TRUE(D.pnlMain->isEnabled());
  };
  TfrmMgSharing::DoCustomShare(grid.get(), gsfPDF, nullptr);
  EXPECT_EQ(TfrmMgSharing::Current(), nullptr);
  EXPECT_EQ(generated, std::vector<std::string>{"/tmp/q/TempFile.pdf"});  // no file function: generated
  EXPECT_EQ(got, (std::vector<std::string>{"/tmp/q/TempFile.pdf", "7", "s3cret"}));
  ASSERT_EQ(shell.urls.size(), 1u);
  // The number loses its blank, "0555 123" becoming 0555123. The text is the encoded link, two
  // blanks and the note.
  EXPECT_NE(shell.urls[0].find("phone=0555123&text=https%3A%2F%2Fl.example%2F1%20%20bill"), std::string::npos);
  EXPECT_EQ(GridShareOf(*grid).CurrContact().Name, "Ann");
}

TEST_F(ShareDialogTest, FileFunctionAndClose) {
  TfrmMgSharing::Runner() = [](TfrmMgSharing& D) { D.btnByEMail->click(); };
  // A given file function replaces the generator, so OnGenerateFile is not called.
  TfrmMgSharing::DoCustomShare(grid.get(), gsfPDF, [] { return std::string("/data/ready.pdf"); });
  EXPECT_TRUE(generated.empty());
  EXPECT_EQ(got[0], "/data/ready.pdf");
  EXPECT_EQ(shell.urls.at(0), "mailto:a@x.org?&subject=hi&body=https%3A%2F%2Fl.example%2F1");
  // A file function that fails shows why and closes the dialog all the same, its panel enabled again.
  got.clear();
  // The dialog is gone once DoCustomShare returns, so its state is copied out while the runner
  // still has it.
  bool closed = false, enabled = false;
  std::string shown;
  SetGridMessageDialog([&](TMsgDlgType, int, const std::string& text) {
    shown = text;
    return mrYes;
  });
  TfrmMgSharing::Runner() = [&](TfrmMgSharing& D) {
    D.btnLink->click();
    closed = D.result() == QDialog::Accepted;
    enabled = D.pnlMain->isEnabled();
  };
  // The exception does not leave DoCustomShare. Its text reaches the message dialog, and OnGetLink
  // is never asked for a link.
  TfrmMgSharing::DoCustomShare(grid.get(), gsfPDF, []() -> std::string { throw std::runtime_error("no file"); });
  SetGridMessageDialog(nullptr);
  EXPECT_TRUE(closed);
  EXPECT_TRUE(enabled);
  EXPECT_EQ(shown, "no file");
  EXPECT_TRUE(got.empty());
  TfrmMgSharing::Runner() = [](TfrmMgSharing& D) { D.btnClose->click(); };
  TfrmMgSharing::DoCustomShare(grid.get(), gsfPDF, nullptr);
  EXPECT_TRUE(got.empty());
}

}  // namespace
}  // namespace quenda
