// What the sales report units share.
#pragma once

#include <string>

namespace quenda {

class SqlLines;
class TReportParams;
class TRepDataSet;
class Tu_session;

// The select item "br_name": the branch's name, or the caption for no known branch.
std::string BranchNameOrNone(const Tu_session& session);

// The join of a bill line's stores: a line between two stores gives a row for each. With
// `deliveryStores` a line without a store takes its delivery stores and is kept without any.
// The session's store conditions continue the join condition.
void AddLineStoreJoin(Tu_session& session, SqlLines& sql, const std::string& lineTable, bool deliveryStores);

// The ids chosen in a lookup and its multi-select companion as "(" ids ")", or "": a lookup's
// "nothing chosen" (-1) is no id.
std::string ChosenIds(const TReportParams& p, const std::string& single, const std::string& multi);

// The index of a result field by name (letter case ignored); -1 when there is none.
int RepFieldIndex(const TRepDataSet& q, const char* name);

// Whether item `value` of the grouping list "ch_GroupBy" is checked.
bool GroupListChecked(const TReportParams& p, int value);

}  // namespace quenda
