// The key/value store of small component settings in the company database. TMarluxClassStorage
// keeps texts (the grid keeps JSON) under a key name and a scope: the component's class, its
// name, the window that holds it, the application and, as the call's TmsSaveParameters choose,
// the user, sub-window, extra parameter and view mode. One table per class ("<class>_Options"),
// made and brought up to date on first use in the process; every value read or written is
// cached until Commit. TMarluxClassDetailsStorage keeps rows of data tied to two integer
// references ("<class>_<storage name>"), for data that belongs to rows of a component.
//
// What callers may rely on:
// - Both read the program-wide TmsClassSaveOptions at each call (not owned). In database mode a
//   missing connection raises EMarluxStorage "Marlux Stoarge :DB Connection is nil".
// - A value whose text did not change, or an empty text of a key without a row, writes nothing;
//   the first write of a key inserts its row and learns the row's id, later writes update that
//   row (an emptied value empties its row). In local-file mode values live in the cache only.
// - Every name and text reaches SQL quoted; a table name that is not [A-Za-z0-9_] raises.
// - Database errors reach the caller unchanged.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "grid/control/grid_startup.h"
#include "grid/control/popups.h"

namespace quenda {

class SqlLines;

class EMarluxStorage : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TMarluxClassStorage {
 public:
  // One cached value with its scope and row id (0: no row yet).
  struct TmsValue {
    bool IsEdited = false;
    int ID = 0;
    int AppID = 0, UserID = 0, WindowID = 0, SubWindowID = 0, ParamID = 0, ViewModeID = 0;
    std::string ClassName, ComputerName, KeyName, KeyValue, ComponentName, WindowName;
  };

  TMarluxClassStorage(std::string AClass, TmsClassSaveOptions* ClassSaveOptions);
  ~TMarluxClassStorage();
  TMarluxClassStorage(const TMarluxClassStorage&) = delete;
  TMarluxClassStorage& operator=(const TMarluxClassStorage&) = delete;

  std::string GetValue(const TmsSaveParameters& SaveOptions, const std::string& CompnentName,
                       const std::string& FormName, const std::string& KeyName);
  void SetValue(const TmsSaveParameters& SaveOptions, const std::string& CompnentName, const std::string& FormName,
                const std::string& KeyName, const std::string& Value);
  // Writes what `Change` makes of the stored text, read afresh from the database while every
  // other writer through ChangeValue waits for the same value: a value that several users change
  // (a shared list) loses none of their changes. Without a database it changes the cached text.
  void ChangeValue(const TmsSaveParameters& SaveOptions, const std::string& CompnentName,
                   const std::string& FormName, const std::string& KeyName,
                   const std::function<std::string(const std::string& Stored)>& Change);
  // The texts of the all-users cache that match, in cache order, each once.
  std::vector<std::string> GetAllUsersValues(const TmsSaveParameters& SaveOptions, const std::string& CompnentName,
                                             const std::string& FormName, const std::string& KeyName);
  void SetAllUsersValue(const TmsSaveParameters& SaveOptions, const std::string& CompnentName,
                        const std::string& FormName, const std::string& KeyName, const std::string& Value);
  // Runs `writes` (values set through this storage) as one transaction of the storage's
  // connection, in database mode: the table is examined before it, as making or changing a
  // table commits on its own, and a failure forgets the cached values, whose rows and texts
  // were rolled back, so that the next write of each is made again.
  void WriteTogether(const TmsSaveParameters& SaveOptions, const std::function<void()>& writes);
  // After a database call: empties both caches and examines the table again on the next call.
  void Commit();
  // Every table is examined again by the next storage made.
  static void ClearClassContainers();

  std::string TableName() const;
  bool NeedToCreateTable() const { return need_to_create_table_; }
  // The cached value of a scope, or none (for tests and the engine).
  const TmsValue* FindCached(const TmsSaveParameters& SaveOptions, const std::string& CompnentName,
                             const std::string& FormName, const std::string& KeyName) const;

 private:
  using TmsValuesList = std::vector<std::unique_ptr<TmsValue>>;
  void PrepareStorage(const TmsSaveParameters& SaveOptions);
  void CheckSaveParameters(const TmsSaveParameters& SaveOptions) const;
  void CreateStorageTable();
  void CreateTableOnce();
  TmsValue* SearchValue(TmsValuesList& List, const TmsSaveParameters& Options, const std::string& FormName,
                        const std::string& CompnentName, const std::string& KeyName, int SkipVal);
  bool Matches(const TmsValue& Value, const TmsSaveParameters& Options, const std::string& FormName,
               const std::string& CompnentName, const std::string& KeyName) const;
  int GetValueDBID(const TmsSaveParameters& Options, const std::string& FormName, const std::string& CompnentName,
                   const std::string& KeyName);
  TmsValue* NewValue(TmsValuesList& List, const TmsSaveParameters& Options, const std::string& FormName,
                     const std::string& CompnentName, const std::string& KeyName, int ID);
  void StoreValue(TmsValuesList& List, const TmsSaveParameters& SaveOptions, const std::string& CompnentName,
                  const std::string& FormName, const std::string& KeyName, const std::string& Value);
  void SaveValueToDB(TmsValue& Value);

  std::string class_;
  TmsClassSaveOptions* options_;
  bool need_to_create_table_ = false;
  TmsSaveMethod save_method_ = smDatabase;
  TmsValuesList values_, all_users_values_;
};

class TMarluxClassDetailsStorage {
 public:
  // Prepares the table (when a connection is set and the table was not examined yet).
  TMarluxClassDetailsStorage(std::string AClass, TmsClassSaveOptions* ClassSaveOptions, std::string StorageName);

  void SaveValue(const TmsSaveParameters& SaveOptions, const std::string& ComponentName,
                 const std::string& FormName, int DBID, int Ref1, int Ref2, const std::string& Value);
  // The smallest and largest Ref1 of the component's rows (0 when none).
  void GetValuesParameters(const TmsSaveParameters& SaveOptions, const std::string& ComponentName,
                           const std::string& FormName, int& RefMinID, int& RefMaxID);
  // Appends the SELECT of the component's rows joined to JoinTableName (which has __RowNum).
  void JoinReferTable(const TmsSaveParameters& SaveOptions, const std::string& ComponentName,
                      const std::string& FormName, const std::string& JoinTableName, const std::string& RefCol1,
                      const std::string& RefCol2, SqlLines* QueryStrs);
  std::string TableName() const;

 private:
  Tconnection& Connection() const;
  void AddWhere(SqlLines& Lines, const TmsSaveParameters& SaveOptions, const std::string& ComponentName,
                const std::string& FormName) const;
  std::string class_;
  TmsClassSaveOptions* options_;
  std::string storage_name_;
};

// Creates or brings up to date the two tables of a class on a connection (the class storage's
// "<class>_Options" and the details storage "<class>_<storage>"), as InnoDB.
void PrepareClassStorageTables(Tconnection& Connection, const std::string& ClassTable,
                               const std::string& DetailsTable);

}  // namespace quenda
