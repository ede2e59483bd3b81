// TMG_DynamicData: the registry of dynamic-data references. A reference is a named link from
// grid rows to the records of one data-builder table: a row carries, per reference, the key of
// one record, learnt from data-set fields, JSON members or columns whose names are the
// reference's lookup fields. A reference also holds the actions that can run on a referenced
// record. The table catalogue declares one reference per keyed table in the program-wide
// registry (Global); the grid reads references and may own registries of its own.
//
// What callers may rely on:
// - Reference names are unique within a registry and compared without regard to case; so are
//   the action names of one reference.
// - A lookup field beginning with "v_" also registers the name without it.
// - UniqueValues stay ascending and free of duplicates.
// - Adding and finding references of one registry may happen from several threads; what is
//   inside one reference (its actions, values and users) belongs to one thread at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace quenda {

class TMarluxDataBuliderObject;

class EMG_DynamicData : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TMG_DynamicData {
 public:
  class TReferance;

  // Run on a referenced record: the action object (the catalogue's table action), the record's
  // key, a text value, the caller's object and whether a handler dealt with it.
  using TOnAction = std::function<void(TMarluxDataBuliderObject* Action, int Value, const std::string& StrValue,
                                       void* RelatedObject, bool& Handled)>;

  class TReferanceAction {
   public:
    std::string Name, Caption, Hint;
    int Icon = 0;  // an icon kind of the grid's images, not set here
    bool ShowOnPopup = false;
    TOnAction OnAction;
    TMarluxDataBuliderObject* TableAction = nullptr;  // not owned
    TReferance* Referance = nullptr;
    int ActionWeight = 0;
  };

  class TReferance {
   public:
    TReferance(std::string ARefName, std::string ARefCaption)
        : RefName(std::move(ARefName)), RefCaption(std::move(ARefCaption)) {}

    // Appends the name, and the name without "v_" when it has that prefix.
    void AddLookupField(const std::string& AName);
    // The action of that name (other arguments then ignored), else a new one.
    TReferanceAction& NewAction(const std::string& AName, const std::string& ACaption, TOnAction AOnAction,
                                TMarluxDataBuliderObject* AAction, bool Visible, int AActionWeight);
    TReferanceAction* GetActionByName(const std::string& AName) const;
    void AddUniqueVal(int AVal);
    // The unique values joined by ",".
    std::string UniqueValuesStrList() const;
    void RemoveUser(const TMarluxDataBuliderObject* AObject);
    // Unbinds the actions that stand for AAction (its owner is going away).
    void ForgetTableAction(const TMarluxDataBuliderObject* AAction);

    std::string RefName, RefCaption;
    std::vector<std::string> AutoLookupFields;
    std::vector<std::unique_ptr<TReferanceAction>> Actions;
    std::vector<TMarluxDataBuliderObject*> UsedByObjects;  // the declaring catalogue tables
    std::vector<int> UniqueValues;
  };

  class TRefList {
   public:
    TReferance* GetRefByName(const std::string& Val) const;
    int Count() const { return static_cast<int>(items_.size()); }
    TReferance& operator[](int i) const { return *items_.at(static_cast<size_t>(i)); }

   private:
    friend class TMG_DynamicData;
    std::vector<std::unique_ptr<TReferance>> items_;
  };

  // One row's value of one reference; 0 means no record.
  class TRefVal {
   public:
    TReferance* Ref = nullptr;
    int Value = 0;
    std::string Group;  // caption path shown as the title of the actions
  };

  class TRefValList {
   public:
    TRefVal& AddOrSetVal(TReferance* Ref, int Value, const std::string& Group);
    int GetRefValue(const std::string& AName) const;
    int Count() const { return static_cast<int>(items_.size()); }
    TRefVal& operator[](int i) const { return *items_.at(static_cast<size_t>(i)); }

   private:
    std::vector<std::unique_ptr<TRefVal>> items_;
  };

  TMG_DynamicData() = default;
  TMG_DynamicData(const TMG_DynamicData&) = delete;
  TMG_DynamicData& operator=(const TMG_DynamicData&) = delete;

  TRefList& Referances() { return referances_; }
  const TRefList& Referances() const { return referances_; }
  TReferance* GetRefByName(const std::string& Val) const;
  // Raises EMG_DynamicData when the name is taken.
  TReferance& NewReferance(const std::string& RefName, const std::string& RefCaption,
                           const std::vector<std::string>& AutoLookupFields);
  // The reference of that name, made when missing; its list of declaring objects is emptied.
  TReferance& NewOrGetReferance(const std::string& RefName, const std::string& RefCaption,
                                const std::vector<std::string>& AutoLookupFields);
  // Drops AObject from the users of the reference of that name, when there is one, and
  // unbinds the reference's actions that stand for AActions.
  void RemoveUser(const std::string& RefName, const TMarluxDataBuliderObject* AObject,
                  const std::vector<const TMarluxDataBuliderObject*>& AActions = {});

  // The program-wide registry; ResetGlobal frees it and makes a new one.
  static TMG_DynamicData& Global();
  static void ResetGlobal();

 private:
  TReferance& AddReferance(const std::string& RefName, const std::string& RefCaption,
                           const std::vector<std::string>& AutoLookupFields);

  mutable std::recursive_mutex mutex_;
  TRefList referances_;
};

}  // namespace quenda
