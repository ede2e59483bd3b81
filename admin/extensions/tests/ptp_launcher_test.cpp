/*
 * Checks when the branch synchronisation program may start, what a branch server may edit, and how
 * last synchronisation times are kept. A start passes several gates: the session's options and
 * servers, a machine-wide guard per company, and a question on the server channel for a program on
 * another computer. A shell script stands in for the real program, so the tests can read the
 * arguments it was given. The guard tests need a runtime folder of their own, set before the suite
 * is prepared.
 */
#include "admin/extensions/ptp_launcher.h"

#include <sys/stat.h>

#include <cstdlib>

#include <chrono>
#include <fstream>
#include <thread>

#include "core/service/callback.h"
#include "helpers/company/company.h"
#include "session/base/options.h"
#include "session/sync/ptp.h"
#include "admin/extensions/tests/extensions_fixture.h"

namespace quenda {
namespace {

class PtpLauncherTest : public test::ExtensionsTest {
 protected:
  // The single-instance guards are machine-wide names: keep this program's in a folder of its
  // own, so that other test runs on the machine cannot hold them.
  static void SetUpTestSuite() {
    // Made once per process; mkdtemp replaces the X's in d itself, which is why it needs a
    // writable string.
    static std::string dir = [] {
      std::string d = "/tmp/quenda-guards.XXXXXX";
      return std::string(mkdtemp(d.data()));
    }();
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    ExtensionsTest::SetUpTestSuite();
  }
  // A stand-in synchronisation program that writes its arguments to a file.
  std::string FakeProgram() {
    const std::string path = session_->ini_option().ApplicationFilesDir() + "Sync.exe";
    // "$0.args" puts the arguments in a file beside the script. The unnamed stream closes at the
    // end of this statement, before the script is run.
    std::ofstream(path) << "#!/bin/sh\necho \"$@\" > \"$0.args\"\n";
    chmod(path.c_str(), 0755);
    return path;
  }
  // The program runs on its own, so its output is polled for: 100 tries 20 ms apart, about two
  // seconds, then an empty string.
  static std::string WaitForText(const std::string& path) {
    for (int i = 0; i < 100; ++i) {
      std::ifstream in(path);
      std::string line;
      if (std::getline(in, line)) return line;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return "";
  }
};

TEST_F(PtpLauncherTest, NamesTheCompanysGuardAndCommandLine) {
  EXPECT_EQ(TBc_Ptp::GetPtpSyncMemoryName(12), "quenda_accounting_sync12");
  EXPECT_EQ(TBc_Ptp::SyncCommandLine(12, true, true), " -companyid=12 -showexceptions=TRUE -servicemode=TRUE");
  EXPECT_EQ(TBc_Ptp::SyncCommandLine(12, false, true), " -companyid=12 -servicemode=TRUE");
}

// Ids are matched as whole numbers: with "3,17" exported, bill 17 may be edited but bill 1 may
// not. Kinds are compared with case, and an unrecognised kind such as "@bill" or "@Other" is not
// restricted.
TEST_F(PtpLauncherTest, ABranchServerEditsOnlyWhatItExportsAndAddsOnlyCardsItDoesNotImport) {
  TBc_Ptp& p = *session_->Ptp();
  EXPECT_TRUE(p.CheckIfTableEditable("@Bill", 9));  // no synchronisation
  EXPECT_TRUE(p.AllowPcToAddCard(0));
  p.HaveSync = true;
  p.Expbills = "3,17";
  p.Exppn = "4";
  p.ImpTbls = "5,7";
  struct Case {
    const char* kind;
    int id;
    bool editable;
  } cases[] = {{"@Bill", 17, true}, {"@Bill", 1, false}, {"@bill", 1, true}, {"@PaperNote", 4, true},
               {"@Bond", 4, false}, {"@Other", 1, true}};
  for (const Case& k : cases) EXPECT_EQ(p.CheckIfTableEditable(k.kind, k.id), k.editable) << k.kind << k.id;
  EXPECT_FALSE(p.AllowPcToAddCard(5));
  EXPECT_TRUE(p.AllowPcToAddCard(6));
  // Kind 0 was allowed without synchronisation but is refused once it is on. An import list of "-"
  // refuses kind 6 too, and the main server is free of all these limits.
  EXPECT_FALSE(p.AllowPcToAddCard(0));
  p.ImpTbls = "-";
  EXPECT_FALSE(p.AllowPcToAddCard(6));
  p.ISMainSyncServer = true;
  EXPECT_TRUE(p.CheckIfTableEditable("@Bill", 1));
  EXPECT_TRUE(p.AllowPcToAddCard(5));
}

TEST_F(PtpLauncherTest, LastSyncTimesByBranch) {
  // A new branch's time is read as UTC and shown in local time, and unreadable text becomes the
  // zero date. Adding a known branch replaces its text unconverted and adds no second entry.
  // Branch names are compared with case.
  TBranchLastSyncList list;
  list.Add("A", "2024-01-02 03:04:05");
  list.Add("b", "not a date");
  EXPECT_EQ(list.GetSyncDAte("A"),
            FormatDateTime("yyyy-mm-dd hh:nn:ss", UtcToLocalDateTime(TDateTime::FromDateTime(2024, 1, 2, 3, 4, 5))));
  EXPECT_EQ(list.GetSyncDAte("b"), FormatDateTime("yyyy-mm-dd hh:nn:ss", TDateTime()));
  list.Add("A", "as given");
  EXPECT_EQ(list.GetSyncDAte("A"), "as given");
  EXPECT_EQ(list.GetBranchIndex("a"), -1);
  EXPECT_EQ(list.count(), 2);
}

TEST_F(PtpLauncherTest, StartsTheProgramOnceAndNotWhileOneRuns) {
  ExtensionSettings().ServerService = test::TestServiceSettings();
  const std::string program = FakeProgram();
  const std::string host = ExtensionSettings().ServerService.broker_host;

  // A failed start must not keep the guard, or the real start on the next line would be refused.
  EXPECT_FALSE(TBc_Ptp::ExecuteSyncApp(program + ".missing", 12, false, true, false));
  ASSERT_TRUE(TBc_Ptp::ExecuteSyncApp(program, 12, false, true, false));
  EXPECT_EQ(WaitForText(program + ".args"), "-companyid=12 -showexceptions=TRUE");

  // This process now holds company 12's guard: no second start.
  EXPECT_FALSE(TBc_Ptp::CheckIfPtpSyncAlreadyRuning(12, host, true));
  // With true as the last argument a guard held by this very process is not counted as running;
  // with false it is.
  EXPECT_TRUE(TBc_Ptp::CheckIfPtpSyncAlreadyRuning(12, host, false));
  EXPECT_FALSE(TBc_Ptp::ExecuteSyncApp(program, 12, false, false, false));

  // A synchronisation program of company 13 on another computer answers on the channel.
  EXPECT_FALSE(TBc_Ptp::CheckIfPtpSyncAlreadyRuning(13, host, false));
  TBC_CallBack elsewhere(ExtensionSettings().ServerService, {"PC9", 13, "sync", 3, ""}, {}, true);
  elsewhere.CreateDataSnapReciver("SyncCallack");
  EXPECT_TRUE(TBc_Ptp::CheckIfPtpSyncAlreadyRuning(13, host, false));
  EXPECT_FALSE(TBc_Ptp::CheckIfPtpSyncAlreadyRuning(14, host, false));

  // A server that cannot be asked counts as running.
  ExtensionSettings().ServerService.broker_port = 1;
  EXPECT_TRUE(TBc_Ptp::CheckIfPtpSyncAlreadyRuning(15, host, false));
}

TEST_F(PtpLauncherTest, ASessionWithoutSynchronisationStartsNothing) {
  // The program is put in place so that the refusal below cannot come from a missing file.
  FakeProgram();
  EXPECT_FALSE(session_->Ptp()->RunPtpSyncApp(true, 21, false, false, false));
  EXPECT_EQ(session_->Ptp()->GetPtpTempDir(), session_->ini_option().GetPcDataDir() + "Ptptemp/0/");
}

TEST_F(PtpLauncherTest, RunsTheSynchronisationOnlyBesideTheServerServiceOfACompanyOfItsOwn) {
  RegisterCompanySessionPart();
  auto s = NewSuiteSession();
  ASSERT_NE(s->company(), nullptr);
  TDC_Options::SaveOption_account(s->Connection(), "ptp_enabled", "1", "a_options");
  TDC_Options::SaveOption_account(s->Connection(), "ptp_syncid", "2", "a_options");
  // The session reads the options only here, so the rows must be saved first.
  s->Ptp()->GetPtpOptions();
  ASSERT_TRUE(s->Ptp()->JournalingOn());
  // The server service on this computer, the database elsewhere. (The host is set under
  // UseAlternateServer, which keeps it out of the suite's shared settings file.)
  auto service_on = [&](const std::string& host) {
    s->UseAlternateServer = true;
    s->SetServerService(host);
    s->UseAlternateServer = false;
  };
  service_on("localhost");
  // The database's address differs from this computer, yet the first case runs: what counts is
  // where the server service is.
  s->SetServerDB("10.9.8.7");
  struct Case {
    const char* what;
    bool report_db, closed, alternate, runs;
  } cases[] = {{"own company", false, false, false, true},
               {"replication or report database", true, false, false, false},
               {"closed file", false, true, false, false},
               {"alternate server", false, false, true, false}};
  // All three flags are set anew in each round, so a case differs from the first, permitted one by
  // a single condition.
  for (const Case& k : cases) {
    s->company()->comp_RepDb = k.report_db;
    s->Options().IsClosedFile = k.closed;
    s->UseAlternateServer = k.alternate;
    EXPECT_EQ(s->Ptp()->CheckRunSync(), k.runs) << k.what;
  }
  s->company()->comp_RepDb = s->Options().IsClosedFile = false;
  // service_on also leaves UseAlternateServer false, which clears the last case's flag; the
  // service's address is then the one reason left to refuse.
  service_on("10.9.8.6");
  EXPECT_FALSE(s->Ptp()->CheckRunSync()) << "service on another computer";
  // The option lives in the suite's shared database and would switch synchronisation on for later
  // tests.
  TDC_Options::SaveOption_account(s->Connection(), "ptp_enabled", "0", "a_options");
}

}  // namespace
}  // namespace quenda
