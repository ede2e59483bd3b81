/*
 * Brings the master database up to date, with update_company as the record of what has been
 * applied. UpdateProject_Account_m makes that table, reads its ids into FDt_update_Co and hands
 * each registry entry to RunUpdateStep, which consults that set. The record-lock account, term
 * texts and template files follow, in that order, so an exception in a step keeps them from being
 * reached. Terms and templates are tracked apart from the steps, by version numbers in
 * company_options.
 */
#include "maintenance/upgrade/account_m_update.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/lang/shipped_terms.h"
#include "core/service/entity_client.h"
#include "core/types/account_exception.h"
#include "maintenance/upgrade/packaged_file.h"

namespace quenda {

namespace {

// The unsigned char parameter matters: std::tolower is undefined for negative values, which bytes
// above 127 become where char is signed.
std::string LowerText(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The master's option writer: the key is kept in lower case.
void SetCompanyOption(Tconnection& connection, const std::string& key, const std::string& value) {
  // The update branch depends on a unique key that covers op_var; without one the server would add
  // a second row for the same option.
  connection.RunCommand("INSERT INTO company_options (op_var, op_value) VALUES (" + SqlQuotedStr(LowerText(key)) + "," +
                        SqlQuotedStr(value) + ") ON DUPLICATE KEY UPDATE op_value=VALUES(op_value);COMMIT;");
}

}  // namespace

TDC_Account_m_update::TDC_Account_m_update(Tconnection& Mconnection, std::string MySqlServiceName,
                                           TServiceAccount EntityAccount)
    : Fconnection(Mconnection),
      FMySqlServiceName(std::move(MySqlServiceName)),
      FEntityAccount(std::move(EntityAccount)) {}

const std::vector<TDC_Account_m_update::Step>& TDC_Account_m_update::Registry() {
  using T = TDC_Account_m_update;
  // List order is run order, and nothing sorts it later. The ids are what databases have recorded,
  // so renumbering an entry would make its step run again there; the gap from 7 to 10 is harmless
  // because ids are looked up singly.
  static const std::vector<Step> steps = {
      {1, "2008-01-01", &T::Step1},   {2, "2008-01-01", &T::Step2},   {3, "2008-01-01", &T::Step3},
      {4, "2008-01-01", &T::Step4},   {5, "2008-12-26", &T::Step5},   {6, "2009-05-24", &T::Step6},
      {11, "2012-01-03", &T::Step11}, {12, "2017-04-15", &T::Step12}, {13, "2018-09-08", &T::Step13},
      {14, "2018-10-30", &T::Step14}, {15, "2019-04-03", &T::Step15}, {16, "2019-05-02", &T::Step16},
      {17, "2020-02-24", &T::Step17}, {18, "2020-02-28", &T::Step18}, {19, "2020-03-03", &T::Step19},
      {20, "2020-03-03", &T::Step20}, {21, "2020-03-08", &T::Step21}, {22, "2020-11-08", &T::Step22},
      {23, "2020-12-26", &T::Step23}, {24, "2021-02-01", &T::Step24}, {25, "2021-04-11", &T::Step25},
      {26, "2021-12-02", &T::Step26}, {27, "2022-04-20", &T::Step27}, {28, "2022-09-22", &T::Step28},
      {29, "2026-12-18", &T::Step29}, {30, "2026-12-28", &T::Step30},
  };
  return steps;
}

void TDC_Account_m_update::UpdateProject_Account_m(const std::string& ApplicationFilesDir) {
  CreateTable({"CREATE TABLE IF NOT EXISTS `update_company` (",
               "  `ID` int(10) unsigned NOT NULL auto_increment,",
               "  `update_id` int(10) unsigned default NULL,",
               "  `update_name` varchar(100) NOT NULL default '',",
               "  `update_desc` varchar(255) NOT NULL default '',",
               "  `update_date` date NOT NULL default '0000-00-00',",
               "  `create_date` date NOT NULL default '0000-00-00',",
               "  PRIMARY KEY  (`ID`)",
               ") ENGINE=InnoDB DEFAULT CHARSET=latin1;"});
  // A second call on the same object must see what the first one recorded, so the set is rebuilt
  // from the table.
  FDt_update_Co.clear();
  auto query = Fconnection.CreateQuery();
  query->SQL().Add("SELECT * FROM update_company");
  query->Open();
  for (query->First(); !query->Eof(); query->Next())
    FDt_update_Co.insert(query->FieldByName("update_id").AsInteger());
  for (const Step& step : Registry()) RunUpdateStep(step.Id, "", step.Date, "", step.routine);
  TQuendaEntityMethodsClient::PrepareMaster(Fconnection, Fconnection.database(), FEntityAccount);
  UpdateTermTexts();
  UpdatePackagedFile("HtmlTemplate.dll", "Acc_HtmlTemplateFile", "htmltemplatedllver", ApplicationFilesDir);
  UpdatePackagedFile("DashBoardTemplate.dll", "Acc_DashBoardTemplateFile", "dashboardtemplatedllver",
                     ApplicationFilesDir);
}

void TDC_Account_m_update::RunUpdateStep(int Id, const std::string& Description, const std::string& Date,
                                         const std::string& AuthorTag, Routine routine) {
  // The set is a snapshot from the start of the upgrade and is not extended here. With 1 to 6 and
  // 12 recorded, 11 runs and 12 is passed over.
  if (FDt_update_Co.count(Id)) return;
  (this->*routine)();
  // The row is written only after the routine returns. A step that raises halfway stays unrecorded
  // and starts from its beginning next time, so its statements must bear being repeated.
  std::string values = Tconnection::CorrectSQL({std::to_string(Id), SqlQuotedStr(Description, true),
                                                SqlQuotedStr(AuthorTag, true), SqlQuotedStr(Date, true), "CURDATE()"});
  Fconnection.RunCommand(std::vector<std::string>{
      "INSERT INTO update_company(update_id,update_name,update_desc,update_date,create_date)", "VALUES(", values,
      ");COMMIT;"});
}

void TDC_Account_m_update::UpdatePackagedFile(const std::string& FileName, const std::string& FileHeader,
                                              const std::string& OptionName, const std::string& ApplicationFilesDir) {
  // Plain concatenation: the folder has to end with a separator.
  std::string path = ApplicationFilesDir + FileName;
  // Checked outside the try block, so a missing file reaches the caller while errors from running
  // the script do not.
  if (!std::filesystem::exists(path)) throw EAccountException("يوجد ملفات ناقصة", 300);
  try {
    int stored = StoredFileVersion(
        Fconnection
            .RunSelect("select OP_Value from company_options where lower(OP_Var)=" + SqlQuotedStr(LowerText(OptionName)),
                       Variant(std::string("0")))
            .ToString());
    int version = 0;
    // The version is stored only when ExecuteScriptFile returns true, so otherwise the option
    // keeps its old value.
    if (ExecuteScriptFile(Fconnection, path, FileHeader, stored, false, version))
      SetCompanyOption(Fconnection, OptionName, std::to_string(version));
  } catch (const std::exception&) {
    // a failing statement ends the run; the version stays, so the whole file runs next time
  }
}

void TDC_Account_m_update::UpdateTermTexts() {
  const int version = ShippedTermTexts().version;
  const int stored = StoredFileVersion(
      Fconnection.RunSelect("select OP_Value from company_options where lower(OP_Var)='termsver'", Variant(std::string("0")))
          .ToString());
  // Equal versions count as current: shipped 7 against stored 7 does nothing, 8 against 7 loads.
  // The option is saved after loading, so a load that raises is tried again at the next upgrade.
  if (version <= stored) return;
  LoadShippedTerms(Fconnection);
  SetCompanyOption(Fconnection, "termsver", std::to_string(version));
}

void TDC_Account_m_update::CreateTable(const std::vector<std::string>& lines) { Fconnection.RunCommand(lines); }

}  // namespace quenda
