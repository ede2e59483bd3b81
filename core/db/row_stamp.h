// The stamp of a stored document: one value that changes whenever any column of its rows
// changes, so that a save or a delete from a copy can tell that another workstation wrote the
// document since the copy was loaded.
//
// A stamp covers every column the table has on the server, read from the server's own list of
// columns when a session first needs them, so that a column a later version adds to a save is covered without anyone naming
// it. Only the columns named as left out are not: those that no save writes from its copy
// (a print counter, the costs that the cost recalculation writes into a stored bill's lines).
// A column the program adds to a table (a user's own field) is covered from then on.
//
// StampSql builds the read of one value: the stamp of the head row (no row: no value, NULL)
// followed by the count and a digest of the rows of every part, each part's rows in any
// order. The head row's alias is "h"; a part's condition may name the head's columns as h.X,
// and every condition names the document's id as kStampId. With Locking the head row is read
// for update and the parts' rows in share mode, so that a save that compares under the lock
// holds them until it commits.
//
// The read is a statement the session prepared once (the server parses the long column lists
// once a session, not once a save), run for the id in the same round trip; it goes to the
// server as a whole, through ReadStamp or a transaction's CommitAfterRead.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quenda {

class Tconnection;

// The document's id in a stamp's conditions.
inline constexpr const char* kStampId = "@quenda_stamp_id";

struct TStampPart {
  std::string table;
  std::string where;  // program SQL only
  std::vector<std::string> left_out;
};

// The statements of one stamp read, sent together; the stamp is the first column of the last
// result's first row ("" for none).
using TStampRead = std::vector<std::string>;

TStampRead StampSql(Tconnection& c, const TStampPart& head, const std::vector<TStampPart>& rows, bool Locking,
                    int64_t id);
// The stamp of rows without a head (a group of paper notes): their count and digest, never
// empty, followed by those of the other parts; with Locking the rows are read for update.
TStampRead RowsStampSql(Tconnection& c, const TStampPart& rows, const std::vector<TStampPart>& others, bool Locking,
                        int64_t id);
std::string ReadStamp(Tconnection& c, const TStampRead& read);

// The columns of `table` in the connection's database, in their order, read once a session.
std::vector<std::string> StampColumns(Tconnection& c, const std::string& table);
// The program added a column to a table: every session reads the columns again.
void StampColumnsChanged();

}  // namespace quenda
