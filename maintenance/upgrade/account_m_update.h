// TDC_Account_m_update: the upgrade of the master database. It records applied steps in its
// own table update_company, runs its fixed registry of steps, makes the record-lock account
// (at every run: the account is made for the host the server sees this station from), loads
// the shipped term texts when they are newer than the ones it loaded last, and then runs the
// master's two packaged template files. A step runs when its id is not recorded yet, so a missing id below recorded
// ones still runs. Callers may rely on every failure being an
// exception (a raising step ends the upgrade before the packaged files) and on the connection
// being used as given.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "core/service/service_settings.h"

namespace quenda {

class Tconnection;

class TDC_Account_m_update {
 public:
  using Routine = void (TDC_Account_m_update::*)();
  struct Step {
    int Id;
    const char* Date;
    Routine routine;
  };

  // `MySqlServiceName` is the database server's service as the business settings name it;
  // `EntityAccount` the record-lock account as the installation's settings give it.
  explicit TDC_Account_m_update(Tconnection& Mconnection, std::string MySqlServiceName = "",
                                TServiceAccount EntityAccount = TServerServiceSettings().entity_account);

  void UpdateProject_Account_m(const std::string& ApplicationFilesDir);
  void RunUpdateStep(int Id, const std::string& Description, const std::string& Date, const std::string& AuthorTag,
                     Routine routine);
  // The program's term texts, loaded again when the shipped file is newer than the stored
  // option "termsver".
  void UpdateTermTexts();
  void UpdatePackagedFile(const std::string& FileName, const std::string& FileHeader, const std::string& OptionName,
                          const std::string& ApplicationFilesDir);

  // The registry in run order.
  static const std::vector<Step>& Registry();

 private:
  void Step1();
  void Step2();
  void Step3();
  void Step4();
  void Step5();
  void Step6();
  void Step11();
  void Step12();
  void Step13();
  void Step14() {}
  void Step15();
  void Step16();
  void Step17();
  void Step18();
  void Step19();
  void Step20();
  void Step21();
  void Step22();
  void Step23();
  void Step24();
  void Step25();
  void Step26();
  void Step27();
  void Step28();
  void Step29();
  void Step30();

  void CreateTable(const std::vector<std::string>& lines);
  // Steps 5 and 12: every text column, every table and the database to `charset`.
  void ConvertCharset(const std::string& charset, bool via_binary);

  Tconnection& Fconnection;
  std::string FMySqlServiceName;
  TServiceAccount FEntityAccount;
  std::set<int> FDt_update_Co;  // ids recorded before the registry ran
};

}  // namespace quenda
