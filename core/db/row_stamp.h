// The stamp of a stored document: one value that changes whenever any column of its rows
// changes, so that a save or a delete from a copy can tell that another workstation wrote the
// document since the copy was loaded.
//
// A stamp covers every column the table has on the server, read from the server's own list of
// columns, so that a column a later version adds to a save is covered without anyone naming
// it. Only the columns named as left out are not: those that no save writes from its copy
// (a print counter, the costs that the cost recalculation writes into a stored bill's lines).
//
// StampSql builds one select of one value: the stamp of the head row (no row: no value, NULL)
// followed by the count and a digest of the rows of every part, each part's rows in any
// order. The head row's alias is "h"; a part's condition may name the head's columns as h.X.
// With Locking the head row is read for update and the parts' rows in share mode, so that a
// save that compares under the lock holds them until it commits.
#pragma once

#include <string>
#include <vector>

namespace quenda {

class Tconnection;

struct TStampPart {
  std::string table;
  std::string where;  // program SQL only
  std::vector<std::string> left_out;
};

std::string StampSql(Tconnection& c, const TStampPart& head, const std::vector<TStampPart>& rows, bool Locking);
// The stamp of rows without a head (a group of paper notes): their count and digest, never
// empty; with Locking the rows are read for update.
std::string RowsStampSql(Tconnection& c, const TStampPart& rows, bool Locking);

// The columns of `table` in the connection's database, in their order.
std::vector<std::string> StampColumns(Tconnection& c, const std::string& table);

}  // namespace quenda
