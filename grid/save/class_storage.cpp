/*
 * Stores named setting texts and detail rows in MySQL tables that it creates and upgrades itself.
 * A class storage call passes through PrepareStorage, which checks the parameters and readies the
 * table, then SearchValue, which looks in a cache and loads or adds an entry on a miss;
 * SaveValueToDB writes a changed entry back. The details storage has no cache and builds its SQL
 * straight from the arguments. Both consult a process-wide register of examined tables, so a later
 * object for the same table skips that work.
 */
#include "grid/save/class_storage.h"

#include <mutex>
#include <set>

#include "common/sql_text.h"
#include "common/variant.h"
#include "core/db/connection.h"
#include "core/db/dataset.h"
#include "core/db/sql_lines.h"
#include "core/db/transaction.h"

namespace quenda {

namespace detail_class_storage {

// The tables already examined in this process: "<class>_General" for class storages,
// "<class>_<storage>" for details storages.
struct TmsClassContainers {
  // Guards both sets, since storages may be constructed on several threads at once.
  std::mutex mutex;
  std::set<std::string> classes, details;
};
// A function-local static is built on first use, so a storage created during static initialisation
// elsewhere still finds the register ready.
TmsClassContainers& Containers() {
  static TmsClassContainers containers;
  return containers;
}

// True when the entry is new, so of two objects for one table the first gets the job of examining
// it. Test and insertion are a single step under the lock; split in two, both objects could be
// told they came first.
bool AddClassToContainer(std::set<std::string>& Container, const std::string& Entry) {
  std::lock_guard lock(Containers().mutex);
  return Container.insert(Entry).second;
}

// Table names come from class names and settings: plain names only, then backquoted.
std::string CheckedTable(const std::string& Name) {
  // An empty name fails at once, and so does any character outside letters, digits and underscore:
  // Grid_Options passes, Grid-Options throws. As no backquote gets through, Bq can wrap the result
  // without escaping.
  bool ok = !Name.empty();
  for (char c : Name)
    ok = ok && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_');
  if (!ok) throw EMarluxStorage("Storage table name is not valid: " + Name);
  return Name;
}

std::string Bq(const std::string& Table) { return "`" + Table + "`"; }

// An empty name is reported as std::logic_error, a mistake in the calling code, whereas unusable
// settings raise EMarluxStorage.
void RequireName(const std::string& Value, const char* What) {
  if (Value.empty()) throw std::logic_error(std::string(What) + " is \"\"");
}

void RequireNames(const std::string& FormName, const std::string& CompnentName, const std::string& KeyName) {
  RequireName(FormName, "Form Name");
  RequireName(CompnentName, "Compnent Name");
  RequireName(KeyName, "Key Name");
}

// SHOW COLUMNS gives a row when the column exists and none otherwise. The table itself must exist
// or the statement fails, which is why CreateOptionsTable asks after its CREATE.
bool HasColumn(Tconnection& Connection, const std::string& Table, const std::string& Column) {
  TClientDataSet data;
  Connection.execute_query("SHOW COLUMNS FROM " + Bq(Table) + " WHERE FIELD = " + SqlQuotedStr(Column), data);
  return !data.IsEmpty();
}

// Tables made by older versions were MyISAM, which takes no part in a transaction.
void ConvertToInnoDB(Tconnection& Connection, const std::string& Table) {
  Variant engine = Connection.RunSelect(
      "select ENGINE from information_schema.TABLES where TABLE_SCHEMA = database() and TABLE_NAME = " +
      SqlQuotedStr(Table));
  // MySQL rebuilds a table on ALTER ... ENGINE even if the engine stays the same, so a table that
  // is InnoDB already is left alone.
  if (!engine.IsNull() && engine.AsString() != "InnoDB")
    Connection.execute_script("ALTER TABLE " + Bq(Table) + " ENGINE = InnoDB;");
}

// Creates a new table and upgrades an old one along the same path: CREATE gives the base columns,
// and later steps run when their marker column is absent. A further column needs its own HasColumn
// step, because CREATE TABLE IF NOT EXISTS changes nothing in a table that is already there.
void CreateOptionsTable(Tconnection& Connection, const std::string& Table) {
  // Already backquoted for use in the SQL lines; ConvertToInnoDB and HasColumn take the bare name
  // and quote it themselves.
  const std::string t = Bq(Table);
  Connection.execute_script(SqlLines{"CREATE TABLE if not exists " + t + " (",
                                     "  ID int(11) NOT NULL AUTO_INCREMENT,",
                                     "  ClassName varchar(50) DEFAULT NULL,",
                                     "  ComponentName varchar(50) DEFAULT NULL,",
                                     "  WindowName varchar(50) DEFAULT NULL,",
                                     "  AppID int(11) DEFAULT NULL,",
                                     "  UserID int(11) DEFAULT NULL,",
                                     "  WindowID int(11) DEFAULT NULL,",
                                     "  SubWindowID int(11) DEFAULT NULL,",
                                     "  ParamID int(11) DEFAULT NULL,",
                                     "  ComputerName varchar(50) DEFAULT NULL,",
                                     "  KeyName varchar(100) DEFAULT NULL,",
                                     "  KeyValue longtext DEFAULT NULL,",
                                     "  PRIMARY KEY (ID)",
                                     ")",
                                     "ENGINE = InnoDB",
                                     "AUTO_INCREMENT = 1;"});
  ConvertToInnoDB(Connection, Table);
  // HasTemplates is added after the template columns, so its presence tells that they are there
  // too. Running this step again would fail on duplicate column names.
  if (!HasColumn(Connection, Table, "HasTemplates")) {
    // The order of clauses matters, since AFTER and the indexes name columns that earlier clauses
    // add. TemplateOwnerUserID, TemplateIsDef, TemplateData and KeyValue are NOT NULL without a
    // default, so an insert has to name them, as SaveValueToDB does.
    Connection.execute_script(SqlLines{
        "ALTER TABLE " + t,
        "\tADD COLUMN `IsTemplate` BIT NOT NULL DEFAULT false AFTER `KeyName`,",
        "\tADD COLUMN `TemplateGUID` VARCHAR(50) NOT NULL DEFAULT '' AFTER `IsTemplate`,",
        "\tADD COLUMN `TemplateOwnerUserID` INT NOT NULL AFTER `TemplateGUID`,",
        "\tADD COLUMN `TemplateAccessUsers` VARCHAR(255) NOT NULL DEFAULT '' AFTER `TemplateOwnerUserID`,",
        "\tADD COLUMN `TemplateFullAccessUsers` VARCHAR(255) NOT NULL DEFAULT '' AFTER `TemplateAccessUsers`,",
        "\tADD COLUMN `TemplateDefForUsers` VARCHAR(255) NOT NULL DEFAULT '' AFTER `TemplateFullAccessUsers`,",
        "\tADD COLUMN `TemplateIsDef` BIT NOT NULL AFTER `TemplateDefForUsers`,",
        "\tADD COLUMN `TemplateData` LONGTEXT NOT NULL AFTER `TemplateIsDef`,",
        "\tCHANGE COLUMN `KeyValue` `KeyValue` LONGTEXT NOT NULL "
        "AFTER `TemplateData`,",
        "\tADD COLUMN `CreateDT` DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP() AFTER `KeyValue`,",
        "\tADD COLUMN `EditDT` DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP() ON UPDATE CURRENT_TIMESTAMP() "
        "AFTER `CreateDT`;",
        "",
        "ALTER TABLE " + t,
        "\tADD COLUMN `HasTemplates` BIT NOT NULL DEFAULT 0 AFTER `KeyName`;",
        "",
        "ALTER TABLE " + t,
        "\tCHANGE COLUMN `TemplateAccessUsers` `TemplateAccessUsers` VARCHAR(255) NOT NULL DEFAULT '' "
        "AFTER `TemplateOwnerUserID`,",
        "\tADD INDEX `WithoutTemplate_Index` (`ComponentName`, `WindowName`, `AppID`, `UserID`, `SubWindowID`, "
        "`KeyName`, `IsTemplate`),",
        "\tADD INDEX `WithTemplate_Index` (`ComponentName`, `WindowName`, `AppID`, `SubWindowID`, `KeyName`, "
        "`IsTemplate`, `TemplateIsDef`),",
        "\tADD INDEX `TemplateGUID` (`TemplateGUID`);"});
  }
  // Tested apart from HasTemplates, so a table that already has the template columns still gains
  // this one; its existing rows get 0.
  if (!HasColumn(Connection, Table, "ViewModeID"))
    Connection.execute_script(SqlLines{"ALTER TABLE " + t, "\tADD COLUMN `ViewModeID` INT NOT NULL DEFAULT 0;"});
}

void CreateDetailsTable(Tconnection& Connection, const std::string& Table) {
  TClientDataSet found;
  Connection.execute_query(" show tables like " + SqlQuotedStr(Table), found);
  // The early return is needed because the script below adds indexes by ALTER. A second CREATE ...
  // if not exists does no harm, but adding an index under a name already in use is an error.
  if (!found.IsEmpty()) {
    ConvertToInnoDB(Connection, Table);
    return;
  }
  const std::string t = Bq(Table);
  // IDX_Window covers the three columns that AddWhere filters by, and IDX_Refs12 the pair that
  // JoinReferTable joins on.
  Connection.execute_script(SqlLines{"CREATE TABLE if not exists " + t + " (",
                                     "  ID INT(11) UNSIGNED NOT NULL AUTO_INCREMENT,",
                                     "  AppID INT(11) NOT NULL DEFAULT 0,",
                                     "  Path VARCHAR(150) DEFAULT NULL,",
                                     "  SubWindowID INT(11) DEFAULT NULL,",
                                     "  Ref1 INT(11) NOT NULL DEFAULT 0,",
                                     "  Ref2 INT(11) NOT NULL DEFAULT 0,",
                                     "  RefsPath VARCHAR(200) DEFAULT NULL,",
                                     "  Data LONGTEXT DEFAULT NULL,",
                                     "  PRIMARY KEY (ID)",
                                     ")",
                                     "ENGINE = InnoDB,",
                                     "CHARACTER SET utf8mb4,",
                                     "CHECKSUM = 0,",
                                     "COLLATE utf8mb4_general_ci;",
                                     "ALTER TABLE " + t,
                                     "  ADD INDEX IDX_Ref1(Ref1);",
                                     "ALTER TABLE " + t,
                                     "  ADD INDEX IDX_RefPath(RefsPath);",
                                     "ALTER TABLE " + t,
                                     "  ADD INDEX IDX_Refs12(Ref1, Ref2);",
                                     "ALTER TABLE " + t,
                                     "  ADD INDEX IDX_Window(AppID, SubWindowID, Path);"});
}

std::string Num(int Value) { return std::to_string(Value); }

}  // namespace detail_class_storage

using namespace detail_class_storage;

// Works without the register, neither asking nor updating it, so a storage constructed later may
// examine the same tables again and then finds nothing to add.
void PrepareClassStorageTables(Tconnection& Connection, const std::string& ClassTable,
                               const std::string& DetailsTable) {
  CreateOptionsTable(Connection, CheckedTable(ClassTable));
  CreateDetailsTable(Connection, CheckedTable(DetailsTable));
}

// ---- class storage ------------------------------------------------------------------------------

TMarluxClassStorage::TMarluxClassStorage(std::string AClass, TmsClassSaveOptions* ClassSaveOptions)
    : class_(std::move(AClass)), options_(ClassSaveOptions) {
  // Just notes that this object has to create the table; the work waits for the first database
  // call. The options are held as a raw pointer and read again at each use, so they must outlive
  // the storage.
  need_to_create_table_ = AddClassToContainer(Containers().classes, class_ + "_General");
}

TMarluxClassStorage::~TMarluxClassStorage() = default;

// Storages constructed from now on examine their tables again. Existing objects are not affected,
// as they carry their own flag.
void TMarluxClassStorage::ClearClassContainers() {
  std::lock_guard lock(Containers().mutex);
  Containers().classes.clear();
  Containers().details.clear();
}

// Class Grid without a configured table name gives Grid_Options; a configured name replaces the
// whole. It is worked out on each call, so a changed option applies from the next statement on.
std::string TMarluxClassStorage::TableName() const {
  return CheckedTable(options_->DBTableName.empty() ? class_ + "_Options" : options_->DBTableName);
}

// Throws at the first unmet requirement, before anything is read or written. Zero and empty text
// count as not set, and a scope value is required when IncludeParameters names it. SubWindowID,
// the extra parameter and the view mode are not tested, so 0 is accepted for them.
void TMarluxClassStorage::CheckSaveParameters(const TmsSaveParameters& SaveOptions) const {
  const TmsIncludeParameters& inc = SaveOptions.IncludeParameters;
  if (SaveOptions.SaveMethod == smDatabase && !options_->DBConnection)
    throw EMarluxStorage("Marlux Stoarge :DB Connection is nil");
  if (SaveOptions.SaveMethod == smLocalFile && options_->LocalSaveFolder.empty())
    throw EMarluxStorage("LocalSaveFolder is empty");
  if (inc.Contains(spUser) && options_->UserID == 0) throw EMarluxStorage("UserID is 0");
  if (inc.Contains(spComputer) && options_->ComputerName.empty()) throw EMarluxStorage("ComputerName is Empty");
  if (inc.Contains(spWindowID) && SaveOptions.WindowID == 0) throw EMarluxStorage("WindowID is 0");
}

void TMarluxClassStorage::PrepareStorage(const TmsSaveParameters& SaveOptions) {
  CheckSaveParameters(SaveOptions);
  // Remembered because SaveValueToDB receives no options and decides by this whether to write. The
  // check above comes first, as creating the table dereferences the connection.
  save_method_ = SaveOptions.SaveMethod;
  if (save_method_ == smDatabase) CreateTableOnce();
}

void TMarluxClassStorage::CreateTableOnce() {
  if (!need_to_create_table_) return;
  CreateStorageTable();
  // Cleared after the creation has returned, so if that throws, the next call tries again.
  need_to_create_table_ = false;
}

// Runs several writes so that they are stored together or not at all. Without a connection or with
// another save method there is no transaction to open, and the writes simply run.
void TMarluxClassStorage::WriteTogether(const TmsSaveParameters& SaveOptions, const std::function<void()>& writes) {
  Tconnection* connection = options_->DBConnection;
  if (!connection || SaveOptions.SaveMethod != smDatabase) return writes();
  // Has to come before the transaction: MySQL commits implicitly on CREATE and ALTER, which would
  // end it early. With the flag cleared here, PrepareStorage calls made inside the writes issue no
  // table statements.
  CreateTableOnce();
  try {
    TTransactionScope tx(*connection);
    writes();
    tx.Commit();
  } catch (...) {
    // The cache already holds the new texts and the IDs of rows that were not committed. If kept,
    // StoreValue would skip an equal text as already saved, or update a row that does not exist.
    values_.clear();
    all_users_values_.clear();
    throw;
  }
}

void TMarluxClassStorage::CreateStorageTable() { CreateOptionsTable(*options_->DBConnection, TableName()); }

// A scope is compared when IncludeParameters names it. An entry of user 5 thus matches while the
// options say user 7, unless spUser is included. Component, form and key have to be equal in any
// case.
bool TMarluxClassStorage::Matches(const TmsValue& v, const TmsSaveParameters& o, const std::string& FormName,
                                  const std::string& CompnentName, const std::string& KeyName) const {
  const TmsIncludeParameters& inc = o.IncludeParameters;
  return v.ComponentName == CompnentName && v.WindowName == FormName && v.KeyName == KeyName &&
         (!inc.Contains(spWindowID) || v.WindowID == o.WindowID) &&
         (!inc.Contains(spUser) || v.UserID == options_->UserID) &&
         (!inc.Contains(spComputer) || v.ComputerName == options_->ComputerName) &&
         (!inc.Contains(spSubWindowID) || v.SubWindowID == o.SubWindowID) &&
         (!inc.Contains(spViewModeParameter) || v.ViewModeID == o.ViewModeParameter) &&
         (!inc.Contains(spExtraParameter) || v.ParamID == o.ExtraParameter);
}

// Has two modes. SkipVal 0 returns the first match, or on a miss asks the database and adds an
// entry. SkipVal n returns the nth match counted from 1, or null, and neither loads nor adds: with
// three matches, 3 gives the last one and 4 ends the caller's loop.
TMarluxClassStorage::TmsValue* TMarluxClassStorage::SearchValue(TmsValuesList& List, const TmsSaveParameters& Options,
                                                                const std::string& FormName,
                                                                const std::string& CompnentName,
                                                                const std::string& KeyName, int SkipVal) {
  RequireNames(FormName, CompnentName, KeyName);
  int found = 0;
  for (auto& v : List) {
    if (!Matches(*v, Options, FormName, CompnentName, KeyName)) continue;
    if (SkipVal == 0 || ++found == SkipVal) return v.get();
  }
  if (SkipVal != 0) return nullptr;
  // ID 0 stands for no stored row. An entry is cached even then, so repeated reads of an absent
  // key do not query again.
  int id = Options.SaveMethod == smDatabase ? GetValueDBID(Options, FormName, CompnentName, KeyName) : 0;
  return NewValue(List, Options, FormName, CompnentName, KeyName, id);
}

// Has no side effects: no query, no new entry, and null when nothing is cached. A match in values_
// wins over one in all_users_values_. Note the argument order: component comes before form here,
// but after it in Matches, and as both are strings a swap would compile.
const TMarluxClassStorage::TmsValue* TMarluxClassStorage::FindCached(const TmsSaveParameters& SaveOptions,
                                                                     const std::string& CompnentName,
                                                                     const std::string& FormName,
                                                                     const std::string& KeyName) const {
  for (const TmsValuesList* list : {&values_, &all_users_values_})
    for (const auto& v : *list)
      if (Matches(*v, SaveOptions, FormName, CompnentName, KeyName)) return v.get();
  return nullptr;
}

// Dereferences the connection, so PrepareStorage must have run. The conditions added below follow
// IncludeParameters, and 0 means that no row was found.
int TMarluxClassStorage::GetValueDBID(const TmsSaveParameters& Options, const std::string& FormName,
                                      const std::string& CompnentName, const std::string& KeyName) {
  RequireNames(FormName, CompnentName, KeyName);
  const TmsIncludeParameters& inc = Options.IncludeParameters;
  SqlLines sql{"select", "  ID ", "from " + Bq(TableName()), " WHERE", "   1",
               "   and AppID = " + Num(options_->AppID),
               "   and ComponentName = " + SqlQuotedStr(CompnentName),
               "   AND WindowName = " + SqlQuotedStr(FormName),
               "   AND KeyName = " + SqlQuotedStr(KeyName)};
  if (inc.Contains(spUser)) sql.Add("   AND UserID = " + Num(options_->UserID));
  if (inc.Contains(spSubWindowID)) sql.Add("   AND SubWindowID = " + Num(Options.SubWindowID));
  if (inc.Contains(spExtraParameter)) sql.Add("   AND ParamID = " + Num(Options.ExtraParameter));
  if (inc.Contains(spViewModeParameter)) sql.Add("   AND ViewModeID = " + Num(Options.ViewModeParameter));
  return static_cast<int>(options_->DBConnection->RunSelect(sql.Text(), Variant(0)).ToInt64(0));
}

// The entry takes the full scope of the request, even parts that IncludeParameters leaves out,
// because SaveValueToDB writes them to the row. Entries are held by unique_ptr, so the returned
// pointer survives growth of the list and ends when the cache is cleared.
TMarluxClassStorage::TmsValue* TMarluxClassStorage::NewValue(TmsValuesList& List, const TmsSaveParameters& Options,
                                                             const std::string& FormName,
                                                             const std::string& CompnentName,
                                                             const std::string& KeyName, int ID) {
  if (FormName.empty()) return nullptr;
  auto v = std::make_unique<TmsValue>();
  v->AppID = options_->AppID;
  v->UserID = options_->UserID;
  v->WindowID = Options.WindowID;
  v->SubWindowID = Options.SubWindowID;
  v->ClassName = class_;
  v->ComputerName = options_->ComputerName;
  v->ComponentName = CompnentName;
  v->WindowName = FormName;
  v->KeyName = KeyName;
  v->ParamID = Options.ExtraParameter;
  v->ViewModeID = Options.ViewModeParameter;
  v->ID = ID;
  v->IsEdited = ID == 0;
  if (ID != 0)
    v->KeyValue = options_->DBConnection->RunSelect("select KeyValue from " + Bq(TableName()) + " where ID = " + Num(ID))
                      .ToString();
  List.push_back(std::move(v));
  return List.back().get();
}

// Reading fills the cache, so a second read does not see what another session has written since;
// Commit drops the cache. An absent key and a stored empty text both give an empty string.
std::string TMarluxClassStorage::GetValue(const TmsSaveParameters& SaveOptions, const std::string& CompnentName,
                                          const std::string& FormName, const std::string& KeyName) {
  PrepareStorage(SaveOptions);
  TmsValue* v = SearchValue(values_, SaveOptions, FormName, CompnentName, KeyName, 0);
  return v ? v->KeyValue : std::string();
}

void TMarluxClassStorage::StoreValue(TmsValuesList& List, const TmsSaveParameters& SaveOptions,
                                     const std::string& CompnentName, const std::string& FormName,
                                     const std::string& KeyName, const std::string& Value) {
  PrepareStorage(SaveOptions);
  TmsValue* v = SearchValue(List, SaveOptions, FormName, CompnentName, KeyName, 0);
  // An equal text costs no statement. A key without a row starts out empty, so storing "" there
  // does nothing, while storing "a" and then "" inserts a row and afterwards empties it.
  if (!v || v->KeyValue == Value) return;
  v->KeyValue = Value;
  SaveValueToDB(*v);
}

void TMarluxClassStorage::SetValue(const TmsSaveParameters& SaveOptions, const std::string& CompnentName,
                                   const std::string& FormName, const std::string& KeyName, const std::string& Value) {
  StoreValue(values_, SaveOptions, CompnentName, FormName, KeyName, Value);
}

// Reads, changes and writes under a server lock, so that two sessions do not both build on the
// same old text. Change receives the current text, empty if there is none, and returning it
// unchanged writes nothing. The entry pointer is held across that call, so Change must not call
// Commit on this storage, which would free the entry.
void TMarluxClassStorage::ChangeValue(const TmsSaveParameters& SaveOptions, const std::string& CompnentName,
                                      const std::string& FormName, const std::string& KeyName,
                                      const std::function<std::string(const std::string&)>& Change) {
  PrepareStorage(SaveOptions);
  TmsValue* v = SearchValue(values_, SaveOptions, FormName, CompnentName, KeyName, 0);
  if (!v) return;
  const auto write = [&] {
    std::string next = Change(v->KeyValue);
    if (next == v->KeyValue) return;
    v->KeyValue = std::move(next);
    SaveValueToDB(*v);
  };
  // The lock lives in the database server, so other save methods change the cached text directly.
  if (save_method_ != smDatabase) return write();
  Tconnection& c = *options_->DBConnection;
  // A named lock of the server, per database and key (of all scopes): the row may not exist yet.
  const std::string lock =
      "md5(concat(database()," + SqlQuotedStr("|" + TableName() + "|" + FormName + "|" + CompnentName + "|" + KeyName) + "))";
  // The md5 text has 32 characters, within MySQL's limit of 64 for lock names. GET_LOCK waits up
  // to 30 seconds and gives 1 on success. The throw stands before the try because there is no lock
  // to release yet.
  if (c.RunSelect("select GET_LOCK(" + lock + ",30)", Variant(0)).ToInt64(0) != 1)
    throw EMarluxStorage("Marlux Stoarge :the value is busy: " + KeyName);
  try {
    // The cached copy may be older than the lock, so ID and text are read anew. Otherwise Change
    // could work on a stale text, or the write could insert a second row for a key that another
    // session has just created.
    v->ID = GetValueDBID(SaveOptions, FormName, CompnentName, KeyName);
    v->KeyValue = v->ID ? c.RunSelect("select KeyValue from " + Bq(TableName()) + " where ID = " + Num(v->ID)).ToString()
                        : std::string();
    write();
  } catch (...) {
    // A named lock belongs to the session and outlasts both commit and rollback, so the failing
    // path has to release it too, or others would keep waiting for it.
    c.RunCommand("select RELEASE_LOCK(" + lock + ")");
    throw;
  }
  c.RunCommand("select RELEASE_LOCK(" + lock + ")");
}

// Takes the same path as SetValue but uses the second cache list, which GetAllUsersValues reads.
void TMarluxClassStorage::SetAllUsersValue(const TmsSaveParameters& SaveOptions, const std::string& CompnentName,
                                           const std::string& FormName, const std::string& KeyName,
                                           const std::string& Value) {
  StoreValue(all_users_values_, SaveOptions, CompnentName, FormName, KeyName, Value);
}

std::vector<std::string> TMarluxClassStorage::GetAllUsersValues(const TmsSaveParameters& SaveOptions,
                                                                const std::string& CompnentName,
                                                                const std::string& FormName,
                                                                const std::string& KeyName) {
  PrepareStorage(SaveOptions);
  // Loads the first stored row into the cache when nothing matches yet.
  SearchValue(all_users_values_, SaveOptions, FormName, CompnentName, KeyName, 0);
  std::vector<std::string> texts;
  // Asks for match 1, 2 and so on until null comes back. The search above leaves at least one
  // entry, so the result is not empty: a key without a row gives one empty text.
  for (int n = 1;; ++n) {
    TmsValue* v = SearchValue(all_users_values_, SaveOptions, FormName, CompnentName, KeyName, n);
    if (!v) break;
    texts.push_back(v->KeyValue);
  }
  return texts;
}

// Writes the whole entry, as an insert at ID 0 and as an update otherwise. The template columns
// are reset to 0 or empty text in both cases.
void TMarluxClassStorage::SaveValueToDB(TmsValue& v) {
  Tconnection* connection = options_->DBConnection;
  // An empty text makes no row; a stored one is emptied (a cleared value must not come back).
  if (!connection || save_method_ != smDatabase || (v.KeyValue.empty() && !v.ID)) return;
  const std::string empty = SqlQuotedStr("");
  // MySQL's INSERT ... SET takes the same column list as UPDATE, so one text serves both, and just
  // the verb and the final where differ.
  SqlLines sql{(v.ID ? "update " : "insert into ") + Bq(TableName()) + " set ",
               " AppID = " + Num(v.AppID) + " ,",
               " UserID = " + Num(v.UserID) + " ,",
               " WindowID = " + Num(v.WindowID) + " ,",
               " SubWindowID = " + Num(v.SubWindowID) + " ,",
               " ParamID = " + Num(v.ParamID) + " ,",
               " ViewModeID = " + Num(v.ViewModeID) + " ,",
               " ClassName = " + SqlQuotedStr(v.ClassName) + " ,",
               " ComputerName = " + SqlQuotedStr(v.ComputerName) + " ,",
               " ComponentName = " + SqlQuotedStr(v.ComponentName) + " ,",
               " WindowName = " + SqlQuotedStr(v.WindowName) + " ,",
               " KeyName = " + SqlQuotedStr(v.KeyName) + " ,",
               " IsTemplate = 0 ,",
               " TemplateGUID = " + empty + " ,",
               " TemplateOwnerUserID = 0 ,",
               " TemplateAccessUsers = " + empty + " ,",
               " TemplateFullAccessUsers = " + empty + " ,",
               " TemplateDefForUsers = " + empty + " ,",
               " TemplateIsDef = 0 ,",
               " TemplateData = " + empty + " ,",
               " HasTemplates = 0 ,",
               " KeyValue = " + SqlQuotedStr(v.KeyValue)};
  if (v.ID) sql.Add(" where ID = " + Num(v.ID));
  sql.Add(";");
  connection->execute_script(sql);
  // LAST_INSERT_ID is kept per connection, so it must be asked on this one before another insert.
  // With the ID stored, the next save updates this row and does not add a second.
  if (!v.ID) v.ID = static_cast<int>(connection->RunSelect(" SELECT LAST_INSERT_ID();").ToInt64(0));
  v.IsEdited = false;
}

// Sends nothing to the database, as changes were written when they were made. It drops the cache,
// so later reads query again, and has the table examined once more. Entry pointers obtained
// earlier are invalid afterwards.
void TMarluxClassStorage::Commit() {
  if (save_method_ != smDatabase) return;
  values_.clear();
  all_users_values_.clear();
  need_to_create_table_ = true;
}

// ---- details storage ----------------------------------------------------------------------------

TMarluxClassDetailsStorage::TMarluxClassDetailsStorage(std::string AClass, TmsClassSaveOptions* ClassSaveOptions,
                                                       std::string StorageName)
    : class_(std::move(AClass)), options_(ClassSaveOptions), storage_name_(std::move(StorageName)) {
  // Unlike the class storage, the first object for this class and storage name examines its table
  // right here in the constructor.
  if (AddClassToContainer(Containers().details, class_ + "_" + storage_name_) && options_->DBConnection)
    CreateDetailsTable(*options_->DBConnection, TableName());
}

// Class Grid with storage Notes gives Grid_Notes, unless the options name a table.
std::string TMarluxClassDetailsStorage::TableName() const {
  return CheckedTable(options_->DBTableName.empty() ? class_ + "_" + storage_name_ : options_->DBTableName);
}

// Calls of this class have no PrepareStorage step, so the connection is tested here each time it
// is used.
Tconnection& TMarluxClassDetailsStorage::Connection() const {
  if (!options_->DBConnection) throw EMarluxStorage("Marlux Stoarge :DB Connection is nil");
  return *options_->DBConnection;
}

// DBID 0 inserts and any other value updates that row; the ID of a new row is not handed back, but
// JoinReferTable selects it as DBID. Form Orders with component Grid is stored under the path
// Orders.Grid, which AddWhere builds in the same way, so the two must change together.
void TMarluxClassDetailsStorage::SaveValue(const TmsSaveParameters& SaveOptions, const std::string& ComponentName,
                                           const std::string& FormName, int DBID, int Ref1, int Ref2,
                                           const std::string& Value) {
  SqlLines sql{(DBID ? "update " : "insert into ") + Bq(TableName()) + " set ",
               " AppID = " + Num(options_->AppID) + " ,",
               " Path = " + SqlQuotedStr(FormName + "." + ComponentName) + " ,",
               " SubWindowID = " + Num(SaveOptions.SubWindowID) + " ,",
               " Ref1 = " + Num(Ref1) + " ,",
               " Ref2 = " + Num(Ref2) + " ,",
               " Data = " + SqlQuotedStr(Value)};
  if (DBID) sql.Add(" where ID = " + Num(DBID));
  sql.Add(";");
  Connection().execute_script(sql);
}

// Opens the WHERE clause itself, so the lines before it must not contain one; further conditions
// can follow with AND.
void TMarluxClassDetailsStorage::AddWhere(SqlLines& Lines, const TmsSaveParameters& SaveOptions,
                                          const std::string& ComponentName, const std::string& FormName) const {
  Lines.Add(" where AppID = " + Num(options_->AppID) + "  AND");
  Lines.Add("   SubWindowID = " + Num(SaveOptions.SubWindowID) + " and");
  Lines.Add("   path = " + SqlQuotedStr(FormName + "." + ComponentName) + " ");
}

// Finds the lowest and highest Ref1 of one component. An aggregate without GROUP BY gives a row
// even if nothing matches, so the Eof tests cover a result with no row at all and then return 0.
void TMarluxClassDetailsStorage::GetValuesParameters(const TmsSaveParameters& SaveOptions,
                                                     const std::string& ComponentName, const std::string& FormName,
                                                     int& RefMinID, int& RefMaxID) {
  SqlLines sql{" select Min(Ref1) as MinID,", "        Max(Ref1) as MaxID", "        FROM", "   " + Bq(TableName())};
  AddWhere(sql, SaveOptions, ComponentName, FormName);
  TClientDataSet data;
  Connection().execute_query(sql, data);
  data.First();
  RefMinID = data.Eof() ? 0 : data.FieldByName("MinID").AsInteger();
  RefMaxID = data.Eof() ? 0 : data.FieldByName("MaxID").AsInteger();
}

// Appends a select to the caller's lines and does not run it. A detail row appears where the
// joined table has the same pair, so 7 and 2 in RefCol1 and RefCol2 meet Ref1 = 7 and Ref2 = 2.
// The joined table has to supply __RowNum, as CreateDetailsTable makes no such column.
void TMarluxClassDetailsStorage::JoinReferTable(const TmsSaveParameters& SaveOptions,
                                                const std::string& ComponentName, const std::string& FormName,
                                                const std::string& JoinTableName, const std::string& RefCol1,
                                                const std::string& RefCol2, SqlLines* QueryStrs) {
  if (!QueryStrs) throw std::runtime_error("QueryStrs is nil");
  const std::string join = CheckedTable(JoinTableName);
  // Column names end up between backquotes too, so they pass the same check as table names. The
  // checks come before the first Add, so a bad name leaves QueryStrs as it was.
  const std::string col1 = CheckedTable(RefCol1), col2 = CheckedTable(RefCol2);
  for (std::string line : {std::string(" select ID as DBID,"), std::string("        __RowNum as RowID,"),
                           std::string("        Data FROM"), "   " + Bq(TableName()),
                           " inner join " + Bq(join) + " on", "  " + Bq(join) + "." + Bq(col1) + " = Ref1 and",
                           "  " + Bq(join) + "." + Bq(col2) + " = Ref2"})
    QueryStrs->Add(std::move(line));
  AddWhere(*QueryStrs, SaveOptions, ComponentName, FormName);
}

}  // namespace quenda
