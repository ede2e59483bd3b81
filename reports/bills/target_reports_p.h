// Pieces the target and commission reports share: the subject family (representatives, clients,
// drivers), the subject record, the periods and the per-subject achievement script.
#pragma once

#include <string>
#include <vector>

#include "common/datetime.h"
#include "core/types/arrays.h"

namespace quenda {

class SqlLines;
class Tu_session;

// Table and column names of one family of target reports.
struct TTargetFamily {
  int RepId;
  const char* Prefix;        // del / client / driver: <prefix>_target, <prefix>_target_detail, ...
  const char* IsFlag;        // IS_Del / IS_client / IS_driver
  const char* SubjectTable;  // delegate / client / driver
  const char* SubjectKey;    // its id column
  const char* SubjectGroup;  // its group column
  const char* SubjectBranch;
  const char* AccCol;
  const char* NameCol;
  const char* ENameCol;
  const char* CurCol;
  const char* ResultTable;
  const char* ResultKey;
  const char* ResultTerms[3];  // percent, computed value, total
  const char* DetailTerms[3];  // percent, per unit, fixed value
  const char* GroupsTable;
  const char* ClassItems;
  const char* GroupTree;  // the group table: del_group or cust_group
  const char* GroupParent;
  int VoucherOrigin;
  bool Supervised;  // the representative with those he supervises
  bool HasPeriod;
  // Captions of the form that differ.
  int SubjectCaption;  // term id
  int SubjectTag, GroupTag;
  int CompAccCaption, TabCaption;  // term ids
  const char* CompAccOption;
  bool SubjectMandatory, HasGroups;
  int TermCaptions[3];
};

const TTargetFamily& DelegateTargets();
const TTargetFamily& ClientTargets();
const TTargetFamily& DriverTargets();

struct TTargetClass {
  int Id = 0;
  std::string Name;
  std::string Items;  // "(ids)" of the class tree's items
};

struct TTargetSubject {
  int Id = 0, Count = 0, DateType = 0, TargetId = 0;
  std::string Mats = "()";  // "(ids)" of the items of item lines
  bool AllMat = false, Accumulative = false, CollectedBills = false;
  std::vector<TTargetClass> Classes;
  IntArray Groups;
};

struct TTargetPeriod {
  TDateTime From, To, RealEnd;
};

// The target's periods from `from`, the last one cut at `to`. A count below 1 or an unknown date
// type gives one period over the whole range.
std::vector<TTargetPeriod> BuildTargetPeriods(Tu_session& session, const TTargetSubject& s, TDateTime from,
                                              TDateTime to);

// One achievement row and what the target line earns on it.
struct TTargetLine {
  bool Quantity = true;  // target type 1
  double Q = 0, V = 0, v = 0, Min = 0, Max = 0, Fixed = 0, PerUnit = 0, Percent = 0;
};
struct TTargetEarning {
  double Commission = 0, Quantity = 0, Value = 0, Counted = 0;
};
TTargetEarning TargetEarning(const TTargetLine& l, bool accumulative);

// The report filters the achievement script reads.
struct TTargetFilters {
  TDateTime From, To;
  int ItemGroup = 0, Client = 0, Branch = 0;
  std::string ClassItems;  // "(ids)" or ""
  std::string Stores;      // "(ids)" or ""
  std::string Items = "('')";
  bool VoucherMode = false;
};

// The inputs of one subject's script besides the filters.
struct TTargetRun {
  const TTargetFamily& F;
  const TTargetSubject& S;
  std::string SubjectIds;  // comma list
  int CurId = 0;
  double CurEqual = 1;
  TDateTime LastVoucher;
  const std::vector<TTargetPeriod>& Periods;
};

// Writes the script that measures every target line of the subject per period; its last
// statement is the union of the line kinds, ordered by period, kind, line and minimum.
void BuildTargetAchievement(Tu_session& session, SqlLines& sql, const TTargetRun& r, const TTargetFilters& f);

}  // namespace quenda
