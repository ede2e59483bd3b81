/*
 * Drives the report bridge against a recording library and then asks that library, through its
 * Test* exports, what it was handed. A print runs from Args() through PrintFastReport into the
 * library's DoReport, whose record comes back as JSON through LastJob(). The fixture and a bridge
 * using the full library open the same file, so they share one module and one state, and SetUp has
 * to clear that state between tests. Bridges read the library folder from the session, so
 * UseLibrary comes before Bridge(). LAN print servers join on the main thread, so those tests run
 * loop_ before they look at the lists.
 */
#include "reports/printing/marlux_rep.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <boost/json.hpp>

#include "common/code_page.h"
#include "common/hash.h"
#include "common/ini_file.h"
#include "common/main_thread.h"
#include "core/json/rep_variables.h"
#include "core/service/callback.h"
#include "grid/control/string_grid.h"
#include "helpers/functions/functions.h"
#include "reports/printing/rdp_channel.h"
#include "reports/printing/tests/print_server_standin.h"
#include "reports/printing/tests/printing_fixture.h"
#include "helpers/functions/exception_log.h"
#include "session/base/ini_option.h"
#include "session/base/options.h"
#include "admin/extensions/extension_settings.h"
#include "testsupport/services.h"

namespace quenda {
namespace {

namespace bj = boost::json;

// The trailing slash is needed: Library appends the file name straight to the directory.
const std::string kFullLibraryDir = QUENDA_TEST_REPORT_LIBRARY_DIR "/full/";
const std::string kMinimalLibraryDir = QUENDA_TEST_REPORT_LIBRARY_DIR "/minimal/";
const char kPrinters[] = R"({"PrintersList":[{"Name":"Laser"},{"Name":"Label"}]})";

// The recording library's own controls, reached through the module the bridge loaded.
struct Library {
  // Opening a file that is already loaded yields the same module, so this handle sees the state
  // the bridge's calls leave behind. The handle is held to the end, which lets a test still ask
  // for TestFreeCalls after its bridge has gone.
  explicit Library(const std::string& dir) : handle(dlopen((dir + kReportLibraryName).c_str(), RTLD_NOW)) {}
  // F must spell out the export's exact signature as a function pointer type; the cast checks
  // nothing. Lookup by plain name works because the exports have C linkage.
  template <class F>
  F Fn(const char* name) const {
    return reinterpret_cast<F>(dlsym(handle, name));
  }
  // A text sink that copies, because the library passes a temporary string that ends with the
  // call.
  static void Keep(void* c, const char* t, size_t n) { static_cast<std::string*>(c)->assign(t, n); }
  // The library calls the sink before the export returns, so the text is complete when it is
  // parsed. If the sink was never called, the result is an empty object rather than a parse error.
  bj::object Read(const char* name) const {
    std::string text;
    Fn<void (*)(void (*)(void*, const char*, size_t), void*)>(name)(&Keep, &text);
    return text.empty() ? bj::object() : bj::parse(text).as_object();
  }
  // Empty after Reset() until the next DoReport, so empty() tells that no print reached the
  // library.
  bj::object LastJob() const { return Read("TestLastJob"); }
  void Reset() const { Fn<void (*)()>("TestReset")(); }
  // Sets all four answers at once, overwriting earlier ones. Answers(2, 41, 0, 0) makes DoReport
  // return 2 copies and write back template 41.
  void Answers(int copies, int template_out, int job_state, int reports_count) const {
    Fn<void (*)(int, int, int, int)>("TestSetAnswers")(copies, template_out, job_state, reports_count);
  }
  void* handle;
};

class MarluxRepTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    test::RegisterPrintingSessionParts();
    db_ = test::CreateCompanyDbWith(test::kNoRightsUser);
  }
  // The main thread queue and the global printing settings are in place before the session and any
  // bridge exist. The reset at the end is needed because the library's state is static in the
  // module and would carry over from the previous test.
  void SetUp() override {
    SetMainThreadQueue(&loop_);
    // Aiming discovery at loopback also keeps print servers on the real network out of the lists
    // whose exact contents are checked.
    ReportPrintingSettings().Discovery = {0, 9, "127.0.0.1"};  // nothing answers on loopback port 9
    ReportPrintingSettings().ServerTimeOut = 2000;
    session_ = test::ReportSession(db_);
    UseLibrary(kFullLibraryDir);
    library_.Reset();
  }
  // The session goes while the queue is still set. The extension settings are global, so they
  // return to their defaults here for the tests that follow.
  void TearDown() override {
    session_.reset();
    SetMainThreadQueue(nullptr);
    ExtensionSettings() = TExtensionSettings{};
  }
  void UseLibrary(const std::string& dir) { session_->ini_option().SetApplicationFilesDir(dir); }
  // With remote set, the printers come over the remote desktop channel and PrintServers() is null;
  // otherwise the bridge works with LAN print servers. The bridge refers to *session_, so it must
  // not outlive that session.
  std::unique_ptr<TMarluxRep> Bridge(bool remote = false) {
    auto rep = std::make_unique<TMarluxRep>(*session_, remote);
    rep->InitMarluxRep();
    return rep;
  }
  // A print of a two-column grid with defaults otherwise.
  TPrintFastReportArgs Args() {
    // A test may call Args() several times on the one grid, so the columns are dropped first;
    // otherwise item and qty would be added again.
    grid_.SetColCount(0);
    grid_.AddCol("item", "Item", 80);
    grid_.AddCol("qty", "Qty", 40);
    // Header rows count towards the row count, so this leaves exactly two data rows.
    grid_.SetRowCount(grid_.FixedRows() + 2);
    grid_.SetCells(0, grid_.FirstDataRow(), "Rice");
    grid_.SetCells(1, grid_.FirstDataRow(), "2");
    grid_.SetCells(0, grid_.FirstDataRow() + 1, "Tea");
    TPrintFastReportArgs a;
    // The arguments point at the fixture's grid and do not own it; a later Args() call refills the
    // same grid under earlier arguments.
    a.StringGrid = &grid_;
    a.RepName = "ResturantRep";
    return a;
  }

  static inline std::string db_;
  SimpleMainLoop loop_;
  TMarluxStringGrid grid_;
  // Opens the full build even when a test switches the bridge to the minimal one. Those are
  // separate modules, so these controls do not reach the minimal library's state.
  Library library_{kFullLibraryDir};
  std::unique_ptr<Tu_session> session_;
};

TEST_F(MarluxRepTest, WithoutTheLibraryNothingPrintsAndTheForwardersAnswerNeutrally) {
  UseLibrary(::testing::TempDir() + "no_such_folder/");
  std::vector<TExceptionLogEntry> logged;
  // The sink captures a local vector by reference, so it is taken out again as soon as the bridge
  // is built. Only what is logged while building it gets collected.
  SetExceptionLogSink([&](const TExceptionLogEntry& e) { logged.push_back(e); });
  auto rep = Bridge();
  SetExceptionLogSink(nullptr);
  EXPECT_FALSE(rep->LibraryLoaded());
  ASSERT_EQ(logged.size(), 1u);  // said, not skipped in silence
  EXPECT_NE(logged[0].Text.find(::testing::TempDir() + "no_such_folder/MarluxReport.so"), std::string::npos)
      << logged[0].Text;
  // Starts at 5 so that the 0 below shows the failed print resetting the count.
  rep->LastPrintCount = 5;
  EXPECT_EQ(rep->PrintFastReport(Args()), 0);
  EXPECT_EQ(rep->LastPrintCount, 0);
  std::string error = "x";
  EXPECT_FALSE(rep->GetPrintJobStatus("guid", error));
  EXPECT_EQ(error, "");
  EXPECT_FALSE(rep->IsImageAcquiringEnabled());
  EXPECT_EQ(rep->GetImagingDevicesList(), "");
  EXPECT_FALSE(rep->CheckAdvancedEditorUSe(true, "Rep", 0, 0, {}, true));
  EXPECT_EQ(rep->GetPrinterIndex("no printer of that name"), -1);
  EXPECT_TRUE(library_.LastJob().empty());
}

// Loading must follow LoadDlls and not the login alone, so the same login runs once without the
// flag and once with it.
TEST_F(MarluxRepTest, TheLoginOfAHostThatWantsTheLibraryInitialisesTheSessionsBridge) {
  RegisterReportPrintingSessionPart();
  // Gives the user a known password, stored in the upper-case MD5 form that the login below is
  // matched against.
  session_->Connection().execute_script("update user_permissions set Password='" + Md5HexUpper("pw") +
                                        "' where User_Permissions_ID=1");
  for (bool load : {false, true}) {
    SCOPED_TRACE(load);
    SessionSettings settings;
    settings.server = test::TestSettings();
    settings.company_database = settings.master_database = db_;
    settings.LoadDlls = load;
    settings.AppDir = kFullLibraryDir;
    Tu_session s(settings);
    ASSERT_TRUE(s.OpenCompanyConnection());
    // The cast shows that the registered session part, not some other report object, is what the
    // session hands out.
    auto* rep = dynamic_cast<TMarluxRep*>(s.Report());
    ASSERT_NE(rep, nullptr);
    ASSERT_TRUE(s.authenticate("admin", "pw", 0));
    EXPECT_EQ(rep->LibraryLoaded(), load);
  }
}

TEST_F(MarluxRepTest, InitialisingHandsTheLibraryTheSessionVariablesAndLanguage) {
  // Set before Bridge(), because the variables are handed over during initialisation and TestInit
  // shows only that moment.
  session_->company()->Comp_Name = "Acme";
  auto rep = Bridge();
  ASSERT_TRUE(rep->LibraryLoaded());
  const bj::object init = library_.Read("TestInit");
  EXPECT_EQ(init.at("language"), session_->lang_id());
  EXPECT_EQ(init.at("title").as_string(), ReportPrintingSettings().PrintTitle);  // the session's host object asks
  const std::string vars = bj::serialize(init.at("variables"));
  EXPECT_NE(vars.find("\"FirmaINfo\""), std::string::npos);
  EXPECT_NE(vars.find("\"Acme\""), std::string::npos);
  EXPECT_EQ(&rep->MarluxRepVariables(), &rep->MarluxRepVariables());
  // Compared as a difference: destroying the bridge must add exactly one FreeDll call to whatever
  // was counted before.
  const int freed = library_.Fn<int (*)()>("TestFreeCalls")();
  rep.reset();
  EXPECT_EQ(library_.Fn<int (*)()>("TestFreeCalls")(), freed + 1);
}

TEST_F(MarluxRepTest, APrintHandsTheLibraryTheCallersArgumentsAndKeepsItsAnswer) {
  auto rep = Bridge();
  session_->Options().DefPrinterName = "Default printer";
  // DoReport will answer 2 copies and template 41. The 2 becomes both the result and
  // LastPrintCount, while 41 goes to LastTemplateID and leaves the requested TemplateID at 7.
  library_.Answers(2, 41, 0, 0);
  rep->TemplateID = 7;

  TMarluxRepVariables vars;
  vars.AddVar("BillNo", "No", std::string("15"));
  TReportTables tables(1);
  tables[0].TableCaption = "Payments";
  // The rows exist only once this runs, so finding Cash and 10 in the recorded job proves that the
  // bridge called it before handing over the tables.
  tables[0].ExecProc = [](TReportTable& t) { t.TableArray = {{"Cash", "10"}}; };
  std::string bitmap;
  TMarluxStringGrid extra;
  TPrintFastReportArgs a = Args();
  a.Variables = &vars;
  a.ReportTables = &tables;
  a.ExceptCol = {1};
  a.RepCurId = 3;
  a.RepCurCode = "USD";
  a.PrintGuild = "uuid-1";
  a.MaxCopiesAllowed = 4;
  // Additional grids follow the main one, so this becomes grids[1]. The excluded columns belong to
  // the main grid alone, hence the empty list there.
  a.AStringGridArr = {&extra};
  a.BitmapStream = &bitmap;
  a.BitmapResolution = 94;
  a.APhysicalPrinterOnly = true;
  a.APrintJobGuid = "job-1";
  a.AllowExportPDF = false;  // the user's privilege decides, not the caller
  EXPECT_EQ(rep->PrintFastReport(a), 2);
  EXPECT_EQ(rep->LastPrintCount, 2);
  EXPECT_EQ(rep->LastTemplateID, 41);
  EXPECT_EQ(rep->TemplateID, 7);
  EXPECT_EQ(bitmap, "BMP");
  EXPECT_EQ(session_->Functions()->LastTafkitCurid, 3);
  EXPECT_EQ(session_->Functions()->LastTafkitCurCode, "USD");

  const bj::object job = library_.LastJob();
  EXPECT_EQ(job.at("printer_name"), "Default printer");  // printer id 0 and no name: the default
  EXPECT_EQ(job.at("template_id"), 7);
  EXPECT_EQ(job.at("print_report"), 1);
  EXPECT_EQ(job.at("send_as_html"), 1);
  EXPECT_EQ(job.at("allow_export_pdf"), 1);
  EXPECT_EQ(job.at("allow_share"), 1);
  EXPECT_EQ(job.at("physical_printer_only"), 1);
  EXPECT_EQ(job.at("halt_on_no_printer"), 1);
  EXPECT_EQ(job.at("only_print_server_printers"), 0);
  EXPECT_EQ(job.at("allow_multi_datasource"), 1);
  EXPECT_EQ(job.at("print_guide"), "uuid-1");
  EXPECT_EQ(job.at("print_job_guid"), "job-1");
  EXPECT_EQ(job.at("max_copies_allowed"), 4);
  EXPECT_EQ(job.at("tables"), bj::parse(R"([{"TableCaption":"Payments","TableArray":[["Cash","10"]]}])"));
  EXPECT_EQ(job.at("variables").as_array()[0].at("Name"), "BillNo");
  const bj::array& grids = job.at("grids").as_array();
  ASSERT_EQ(grids.size(), 2u);
  // Excluding column 1 only names it here; the qty column and its cells are still sent, as the
  // next two checks show.
  EXPECT_EQ(grids[0].at("ExcpetCols"), bj::parse("[1]"));
  EXPECT_EQ(grids[0].at("Columns"), bj::parse(R"([{"Name":"item","Title":"Item"},{"Name":"qty","Title":"Qty"}])"));
  EXPECT_EQ(grids[0].at("Rows").as_array()[0], bj::parse(R"(["Rice","2"])"));
  EXPECT_EQ(grids[0].at("Rows").as_array().size(), 2u);
  EXPECT_EQ(grids[1].at("ExcpetCols"), bj::parse("[]"));
  // The bridge's own providers, built for the print.
  const bj::array& providers = job.at("providers").as_array();
  ASSERT_EQ(providers.size(), 4u);
  EXPECT_EQ(providers[0].at("Name"), "acc_account");
}

// User 1 holds the rights and user 2 does not, so the same print is expected to give all ones for
// the first and all zeros for the second.
TEST_F(MarluxRepTest, TemplateRightsAndExportFollowTheUsersPrivileges) {
  for (int user : {1, 2}) {
    SCOPED_TRACE(user);
    session_->user().SetUserInfo(user);
    auto rep = Bridge();
    TPrintFastReportArgs a = Args();
    a.GetDefaultPrivilages = true;
    rep->PrintFastReport(a);
    const bj::object job = library_.LastJob();
    const int expected = user == 1 ? 1 : 0;
    for (const char* key : {"allow_new", "allow_edit", "allow_delete", "allow_export_pdf", "allow_export_others"})
      EXPECT_EQ(job.at(key), expected) << key;
    // Without the default privileges the caller's own flags decide: edit is allowed even for user
    // 2, and new stays off even for user 1.
    a.GetDefaultPrivilages = false;
    a.AllowEdit = true;
    rep->PrintFastReport(a);
    EXPECT_EQ(library_.LastJob().at("allow_edit"), 1);
    EXPECT_EQ(library_.LastJob().at("allow_new"), 0);
  }
}

TEST_F(MarluxRepTest, TheQuestionBeforePrintingCanCancelOrTurnPrintingOff) {
  int asked = 0, answer = 0;
  // The handler takes the place of the message box. It captures answer by reference, so the loop
  // below changes the reply without registering it again.
  session_->SetClassExternalEvents({}, {}, {}, {}, {}, {},
                                   [&](TMsgDlgType, int buttons, const std::string&, bool focus_ok, auto&&...) {
                                     ++asked;
                                     EXPECT_EQ(buttons, 3);
                                     EXPECT_TRUE(focus_ok);
                                     return answer;
                                   });
  auto rep = Bridge();
  TPrintFastReportArgs a = Args();
  a.AskBe4Print = true;
  struct Case {
    int answer;
    int result;
    bool called;
    int printed;
  };
  // Answer 2 cancels: the library is not called and the result is 0. Answer 6 prints. Answer 7
  // still calls the library, with print_report 0, and the result stays 1 because that is the
  // library's copies answer.
  for (const Case& c : {Case{2, 0, false, 0}, Case{6, 1, true, 1}, Case{7, 1, true, 0}}) {
    SCOPED_TRACE(c.answer);
    // Clears the previous case's job, so a cancelled print shows up as an empty record. It also
    // drops the callbacks from initialisation, which DoReport does not use.
    library_.Reset();
    answer = c.answer;
    EXPECT_EQ(rep->PrintFastReport(a), c.result);
    EXPECT_EQ(!library_.LastJob().empty(), c.called);
    if (c.called) {
      EXPECT_EQ(library_.LastJob().at("print_report"), c.printed);
    }
  }
  EXPECT_EQ(asked, 3);
  // Neither a mail job nor a chosen template is asked about.
  a.EMailTo = "a@b.c";
  a.EMailSubject = "Bill";
  rep->PrintFastReport(a);
  a.EMailTo.clear();
  rep->TemplateID = 3;
  rep->PrintFastReport(a);
  EXPECT_EQ(asked, 3);
}

TEST_F(MarluxRepTest, TheLibraryReachesTheDataProvidersOfThePrint) {
  auto rep = Bridge();
  // The request reads provider, element, SQL flag, then values. DoReport puts it to the bridge in
  // the middle of the print, while the providers exist. The provider is found although its name is
  // in capitals here and is acc_account in the list.
  library_.Fn<void (*)(const char*)>("TestAskElement")(R"(["ACC_ACCOUNT","Acc_Code",1,"x"])");
  rep->PrintFastReport(Args());
  EXPECT_EQ(library_.LastJob().at("element_answer"),
            "select Acc_Code from acc_account where Acc_Code=cast(x as char) limit 1");
  // A rebuilt provider list after DestroyProviders is a new one.
  TMarluxDataProviders* first = rep->DataProviders();
  // After this there is no list at all until the next print builds one.
  rep->DestroyProviders();
  EXPECT_EQ(rep->DataProviders(), nullptr);
  rep->PrintFastReport(Args());
  EXPECT_NE(rep->DataProviders(), nullptr);
  (void)first;
}

TEST_F(MarluxRepTest, PrintJobStatesBecomeTexts) {
  auto rep = Bridge();
  // The index is the state number. State 0 alone counts as success and must still overwrite the
  // old text with an empty one.
  const char* texts[] = {"",       "In Progress",    "In queue",        "Denied",       "Unknown Error",
                         "Out Of paper", "Out Of Cartidge", "Printer OffLine", "Check Printer"};
  for (int state = 0; state < 9; ++state) {
    library_.Answers(1, 0, state, 0);
    std::string error = "old";
    EXPECT_EQ(rep->GetPrintJobStatus("unknown-guid", error), state == 0);
    EXPECT_EQ(error, texts[state]);
  }
}

// The minimal library exports DoReport alone, so even the initialising and freeing exports are
// absent, and the bridge still counts as loaded.
TEST_F(MarluxRepTest, AMissingExportLeavesItsOperationDoingNothing) {
  UseLibrary(kMinimalLibraryDir);
  auto rep = Bridge();
  ASSERT_TRUE(rep->LibraryLoaded());
  std::string error = "old";
  EXPECT_FALSE(rep->GetPrintJobStatus("guid", error));
  EXPECT_EQ(error, "");
  std::vector<std::string> printers{"old"};
  rep->GetPrinterList(printers, false);
  EXPECT_TRUE(printers.empty());
  // Chooses the advanced editor, so that the missing template count is what makes the answer
  // false.
  session_->Options().PrintEditorType = 1;
  EXPECT_FALSE(rep->CheckAdvancedEditorUSe(true, "Rep", 0, 0, {}, true));  // no template count to ask
  // The 1 is the minimal module's own default for copies.
  EXPECT_EQ(rep->PrintFastReport(Args()), 1);                               // DoReport is there
}

TEST_F(MarluxRepTest, TheAdvancedEditorIsUsedOnlyWhenChosenAndATemplateExists) {
  auto rep = Bridge();
  // Three templates exist, yet the first check is refused because the editor type has not been
  // chosen yet.
  library_.Answers(1, 0, 0, 3);
  EXPECT_FALSE(rep->CheckAdvancedEditorUSe(true, "Rep", 0, 0, {}, true));
  session_->Options().PrintEditorType = 1;
  EXPECT_TRUE(rep->CheckAdvancedEditorUSe(true, "", 0, 0, {}, true));
  EXPECT_TRUE(rep->CheckAdvancedEditorUSe(false, "Rep", 0, 0, {}, false));
  int ran = 0;
  // An accepted check runs the caller's callback, once.
  EXPECT_TRUE(rep->CheckAdvancedEditorUSe(true, "Rep", 0, 0, [&] { ++ran; }, true));
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(rep->CheckAdvancedEditorUSe(true, "Rep", 0, 0, {}, true));
  // Differs from the accepted call with false, "Rep" and false above only in its first argument.
  EXPECT_FALSE(rep->CheckAdvancedEditorUSe(true, "Rep", 0, 0, {}, false));
  // With no templates, the call that was accepted two checks earlier is refused.
  library_.Answers(1, 0, 0, 0);
  EXPECT_FALSE(rep->CheckAdvancedEditorUSe(true, "Rep", 0, 0, {}, true));
}

TEST_F(MarluxRepTest, LanServerPrintersAreListedUnderTheirServerAndPrintedOnThroughTheirAddress) {
  // All three run on loopback. The third connects but returns an empty printers text, which is how
  // a server without printers is played.
  test::PrintServerStandIn one("AA", "PC1", kPrinters), two("BB", "PC2", kPrinters), bare("CC", "PC3", "");
  auto rep = Bridge();
  library_.Fn<void (*)(const char*)>("TestSetPrinters")(R"({"PrintersList":[{"Name":"Desk"}]})");
  TNetPrintServers& servers = *rep->PrintServers();
  // Servers join once connected, on the main thread.
  auto announce = [&](const test::PrintServerStandIn& server, const char* ip, const char* mac, const char* name) {
    servers.AddOrUpdateServer(server.tcp_port(), ip, mac, name);
    ASSERT_TRUE(loop_.RunUntil([&] { return servers.Connecting() == 0; }, std::chrono::seconds(10)));
  };
  announce(one, "127.0.0.1", "AA", "PC1");
  ASSERT_EQ(rep->ServerPrinters().size(), 1u);  // an announced server refreshes the list
  // Using localhost here gives this server an address text different from the first one's, so the
  // two can be told apart by address.
  announce(two, "localhost", "BB", "PC2");
  announce(bare, "localhost", "CC", "PC3");
  ASSERT_EQ(rep->ServerPrinters().size(), 2u);  // a server without printers gives no record

  std::vector<std::string> printers;
  rep->GetPrinterList(printers, true);
  // Local printers come first and bare, then each server's printers in the order the servers
  // joined, marked with the server's name.
  EXPECT_EQ(printers, (std::vector<std::string>{"Desk", "Laser@PC1", "Label@PC1", "Laser@PC2", "Label@PC2"}));
  // Counts through that combined list: Desk 0, Laser@PC1 1, Label@PC1 2, Laser@PC2 3. A server
  // printer is not found by its bare name.
  EXPECT_EQ(rep->GetPrinterIndex("Laser@PC2"), 3);
  EXPECT_EQ(rep->GetPrinterIndex("Laser"), -1);
  EXPECT_EQ(rep->GetPrinterIndex("Desk"), 0);

  std::string records;
  library_.Fn<void (*)(void (*)(void*, const char*, size_t), void*)>("TestServerPrinters")(&Library::Keep, &records);
  EXPECT_EQ(bj::parse(records).as_array()[1].at("ServerIP"), "localhost");

  // The library prints on a server printer through the server's address; the name is not used.
  library_.Fn<void (*)(const char*, const char*, const char*)>("TestPrintToServer")("stream", "PC2", "127.0.0.1");
  // The call named PC2 but gave the address of PC1, and PC1 printed it.
  EXPECT_EQ(one.Printed(), std::vector<std::string>{"stream"});
  EXPECT_TRUE(two.Printed().empty());
  // No server has this address, so the call must simply return.
  library_.Fn<void (*)(const char*, const char*, const char*)>("TestPrintToServer")("lost", "PC9", "10.9.9.9");

  // The hooks take over both.
  std::vector<std::string> hooked;
  rep->CustomPrintServerFunc = [&](const std::string& s, const std::string& n, const std::string& ip) {
    hooked.push_back(s + "|" + n + "|" + ip);
  };
  rep->CustomGetServerPrintersFunc = [](TServerPrintersArr& list) { list = {{"Hub", "1.2.3.4", kPrinters}}; };
  library_.Fn<void (*)(const char*, const char*, const char*)>("TestPrintToServer")("s2", "PC1", "127.0.0.1");
  EXPECT_EQ(hooked, std::vector<std::string>{"s2|PC1|127.0.0.1"});
  // Still the one stream from before: with the hook set, the server itself receives nothing.
  EXPECT_EQ(one.Printed().size(), 1u);
  records.clear();
  library_.Fn<void (*)(void (*)(void*, const char*, size_t), void*)>("TestServerPrinters")(&Library::Keep, &records);
  EXPECT_EQ(bj::parse(records).as_array()[0].at("ServerName"), "Hub");
}

TEST_F(MarluxRepTest, AClearedLibraryCacheIsToldToTheOtherStations) {
  const test::MqttServer& mq = test::RequireMqtt();
  TServerServiceSettings service;
  service.broker_host = mq.host, service.broker_port = mq.port, service.ca_file = mq.ca_file;
  service.channel_account = {mq.user, mq.password};
  ExtensionSettings().ServerService = service;
  auto rep = Bridge();
  std::vector<TDataSnapMsg> got;
  // Plays a second station on the same broker, under its own name.
  TBC_CallBack station(service, {"PC-9", 1, "other", 0, ""}, [&](const TDataSnapMsg& m) { got.push_back(m); }, false);
  // The station must be listening before the cache is cleared, since it waits for a message sent
  // afterwards.
  station.CreateDataSnapReciver("QuendaCallack");
  library_.Fn<void (*)()>("TestClearCache")();
  // Other test programs share the broker and its callback channel: look for our message only.
  auto cleared = [&] {
    // Searches afresh on each call, because got grows while the loop runs and an iterator kept
    // from before could be invalid.
    return std::find_if(got.begin(), got.end(), [](const TDataSnapMsg& m) { return m.Intval == 10; });
  };
  ASSERT_TRUE(loop_.RunUntil([&] { return cleared() != got.end(); }, std::chrono::seconds(5)));
  EXPECT_EQ(cleared()->Strval, "");
  // Without a broker the library is not troubled.
  ExtensionSettings().ServerService.broker_port = 1;
  // The bridge is called from inside the library here, so an exception would have to pass through
  // the library's C interface.
  EXPECT_NO_THROW(library_.Fn<void (*)()>("TestClearCache")());
}

// The companion answers every order with its printers JSON once.
struct CompanionChannel : TVirtualChannel {
  explicit CompanionChannel(std::string printers = R"({"PrintersList":[{"Name":"Home"}]})")
      : printers(std::move(printers)) {}
  // The order's content is ignored; each write replaces whatever was left unread with a full new
  // reply.
  bool Write(const std::string& bytes, size_t& written) override {
    written = bytes.size();
    pending = printers;
    return true;
  }
  // Hands out at most size bytes and removes them, so a long reply takes several reads: 10 bytes
  // read 4 at a time come as 4, 4 and 2. After that it succeeds with 0 bytes, meaning nothing more
  // to read rather than a failure.
  bool Read(int, char* buffer, size_t size, size_t& read) override {
    read = std::min(size, pending.size());
    pending.copy(buffer, read);
    pending.erase(0, read);
    return true;
  }
  bool Close() override { return true; }
  std::string printers, pending;
};

TEST_F(MarluxRepTest, OverTheRemoteDesktopTheClientsPrintersAreListedBare) {
  // Set before the bridge is built, because the client's printers are already expected right after
  // initialising.
  SetVirtualChannelOpener([](const std::string&) { return std::make_unique<CompanionChannel>(); });
  auto rep = Bridge(true);
  EXPECT_EQ(rep->PrintServers(), nullptr);
  ASSERT_EQ(rep->ServerPrinters().size(), 1u);
  EXPECT_EQ(rep->ServerPrinters()[0].ServerName, "Local");
  EXPECT_EQ(rep->ServerPrinters()[0].ServerIP, "-");
  std::vector<std::string> printers;
  // The library now has local printers of its own, so their absence from the list below is the
  // bridge's doing.
  library_.Fn<void (*)(const char*)>("TestSetPrinters")(kPrinters);
  rep->GetPrinterList(printers, false);
  EXPECT_EQ(printers, std::vector<std::string>{"Home"});  // no local printers over the channel
  rep->PrintFastReport(Args());
  EXPECT_EQ(library_.LastJob().at("only_print_server_printers"), 1);
  SetVirtualChannelOpener({});
}

// LAN print servers and the remote-desktop companion are Windows programs: the printers they
// list come in the workstation's ANSI code page (the settings' "codepage", windows-1256 unless
// set), and the bridge lists them in UTF-8.
TEST_F(MarluxRepTest, ServerPrintersAreReadInTheWorkstationsCodePage) {
  struct Case {
    const char* codepage;  // "": not set
    std::string printer;
  };
  // Writes the setting to the config.ini in the program's temp folder, which outlives the session.
  // An empty code page removes the key, so the default applies.
  const auto set_codepage = [](const char* codepage) {
    IniFile ini(TIni_option::GetProgramTempDir() + "config.ini");
    if (*codepage)
      ini.WriteString("Account", "codepage", codepage);
    else
      ini.DeleteKey("Account", "codepage");
    ini.UpdateFile();
  };
  for (const Case& c : {Case{"", "طابعة المطبخ"}, Case{"windows-1251", "Принтер"}}) {
    set_codepage(c.codepage);
    // A new session is needed to pick up the changed setting, and with it the library folder has
    // to be set again. The bridges of the previous round are already gone by then.
    session_ = test::ReportSession(db_);
    UseLibrary(kFullLibraryDir);
    const std::string ansi = Utf8ToAnsi(R"({"PrintersList":[{"Name":")" + c.printer + R"("}]})",
                                        *c.codepage ? c.codepage : "windows-1256");
    ASSERT_EQ(ansi.find(c.printer), std::string::npos);  // other bytes than UTF-8's

    test::PrintServerStandIn server("AA", "PC1", ansi);
    auto lan = Bridge();
    lan->PrintServers()->AddOrUpdateServer(server.tcp_port(), "127.0.0.1", "AA", "PC1");
    ASSERT_TRUE(loop_.RunUntil([&] { return lan->PrintServers()->Connecting() == 0; }, std::chrono::seconds(10)));
    std::vector<std::string> printers;
    // No local printers, so the server's printer is the only entry expected.
    library_.Fn<void (*)(const char*)>("TestSetPrinters")(R"({"PrintersList":[]})");
    lan->GetPrinterList(printers, true);
    EXPECT_EQ(printers, std::vector<std::string>{c.printer + "@PC1"}) << c.printer;

    // The opener refers to this round's ansi text, so it is cleared before the round ends.
    SetVirtualChannelOpener([&](const std::string&) { return std::make_unique<CompanionChannel>(ansi); });
    auto remote = Bridge(true);
    // The vector still holds the LAN result; the single entry expected below shows that the list
    // is replaced, not extended.
    remote->GetPrinterList(printers, false);
    EXPECT_EQ(printers, std::vector<std::string>{c.printer}) << c.printer;
    SetVirtualChannelOpener({});
  }
  // Removes the key again so that later tests do not inherit the last code page.
  set_codepage("");
}

}  // namespace
}  // namespace quenda
