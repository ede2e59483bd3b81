// DC_company / TBC_company: one company of the master database (a row of its table `company`)
// and the operations on the company's own database: create it from a template file, check its
// administrator, read its options and backup password, delete it.
//
// What callers may rely on:
// - SetcompanyInfo and SaveData read and write the columns the master table has; fields of
//   columns that an older master database lacks keep their values and are not written.
// - Database names reach SQL only when made of letters, digits and "_", and then in
//   backquotes; DeleteCompany refuses (false, nothing deleted or dropped) any other name, and
//   reports a failing statement as false. With the drop it takes the company's restore lock
//   (TRestoreLock) first: while a restore of the company runs, from any workstation, it raises
//   EAccountException 211 with nothing deleted.
// - CheckAdminUser compares the typed password's digest with the stored one: a stored digest
//   typed as the password does not pass.
// - The session's company object is made by the factory that RegisterCompanySessionPart
//   installs; Tu_session::ConnectToCompany then loads it through SetcompanyInfo.
#pragma once

#include <functional>
#include <string>

#include "common/datetime.h"

namespace quenda {

class Tconnection;
class Tu_session;

class DC_company {
 public:
  using TRestorProgress = std::function<void(int percent)>;

  DC_company(Tconnection& MConnection, Tu_session& Session);
  virtual ~DC_company() = default;

  int Comp_Id = 0;  // 0 for a company not yet saved
  std::string Comp_Name, Comp_DataBase, Comp_Owner, Comp_Work, Comp_Tel1, Comp_Tel2, Com_Mob, Comp_Fax, Comp_Box,
      Comp_Add, Comp_Notes, Comp_Email, Comp_WebSite, comp_cr, comp_TaxId, comp_ir, comp_alias_name, comp_type,
      comp_options, comp_uniqueoptions;
  bool comp_AlternateDb = false;  // an alternate database: some stock checks are skipped
  bool comp_RepDb = false;        // a replication or report database
  int comp_sort_num = 0;
  TDateTime comp_create_date, comp_begin_date, comp_end_date;

  Tconnection& Connection() const { return *FConnection; }  // the master connection
  Tu_session& ParentSession() const { return *FParentSession; }

  // Empties every field (Comp_Id 0).
  void Clear();
  // Loads company CompID; false, with the fields unchanged, when there is no such row.
  bool SetcompanyInfo(int CompID);
  // Inserts the row (Comp_Id 0: a new id and the next sort number) or updates it.
  bool SaveData();
  // True when another company has the same name.
  bool CheckAlreadyExistCompany();
  // The company database's administrator (user 1) has this login name (exactly) and password.
  bool CheckAdminUser(const std::string& UserName, const std::string& Pwd);
  // Empties the activity log on the object's connection; errors are ignored.
  void ClearActivityLog();
  // The type index 0..6 of comp_type (6 the general kind); 0 for an unknown text.
  int CompanyTypeToIndex() const;
  static const std::string& CompanyTypeText(int index);  // the text of an index 0..6
  // Makes a new company database "Account_<n>" from the template file of the template folder;
  // answers its name, or empty when it could not be made.
  // The name stays locked on this connection, so that no other workstation takes the database
  // for a restored one while its company is not saved: EndDatabaseCreation once it is (the lock
  // also ends with the connection).
  std::string CreateCompanyDatabase(const std::string& TemplateFileName, const TRestorProgress& onRestor);
  void EndDatabaseCreation(const std::string& database);
  // Deletes the company row and, with ADropDb, its database (triggers first); false for a company
  // not saved, a database name that is not plain, or a failing statement. The company's link to
  // its previous year, and every link to it as another company's previous year, go with it.
  bool DeleteCompany(bool ADropDb);
  // The password of the company's backup archives: the prefix setting followed by the
  // administrator's stored backup password.
  std::string GetBackupPwd();
  // A company option ("a_options") of the session's company database.
  std::string GetOption(const std::string& FieldKey, const std::string& DefaultValue);

  // Process-wide settings. The prefix of backup passwords ("Qbk" by default); the folder of
  // the template files (the program's folder by default).
  static void SetBackupPasswordPrefix(const std::string& prefix);
  static const std::string& BackupPasswordPrefix();
  // The folder of the company templates: the installation's application files folder unless a
  // host names another.
  static void SetTemplateFolder(const std::string& folder);
  static std::string TemplateFolder();

 protected:
  Tconnection* FConnection;
  Tu_session* FParentSession;

 private:
  bool DatabaseNameUsed(const std::string& name);
  // Drops every previous-year link from or to `database` (company_year_files).
  void DropYearLinks(const std::string& database);
  void RegisterRestoredDatabase(const std::string& name, int n);
  // The server-wide lock on a new database's name; false when another connection holds it.
  bool TakeCreationLock(const std::string& database);
};

class TBC_company : public DC_company {
 public:
  explicit TBC_company(Tu_session& Session);

  // Checks and saves the row: EAccountException 201 for an empty name, 202 for a name another
  // company has.
  bool update();
  // Country code of the chart index, type letter of the type index and "Acc.pft". With
  // GetGeneralFileIfNotExits, a type other than 6 whose file is not in the template folder
  // gives the country's general name instead.
  static std::string GetAccountTemplateFileName(int AccChatIndex, int CompTypeIndex, bool GetGeneralFileIfNotExits);
};

// Makes every new session own a TBC_company on its master connection and lets
// ConnectToCompany load it. Call once at program start (tests: in their set-up).
void RegisterCompanySessionPart();

}  // namespace quenda
