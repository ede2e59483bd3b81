// The version of a stored document: a row of doc_versions that triggers on every table of the
// document move whenever a row of it is written, whoever writes it (a save, a cheque collected,
// a voucher line edited, a later version's new writer), so that a save or a delete from a copy
// can tell in one row read that another workstation wrote the document since the copy was
// loaded. A stamp that digests the rows themselves costs a read of every table at every save.
//
// An update moves the version only when a column other than the left-out ones changes value
// (a print counter, the costs the cost recalculation writes into stored lines); the triggers
// name the columns the table has on the server when they are made, so whatever adds a column
// to one of the tables makes its triggers again (CreateVersionTriggers with the table).
//
// The triggers write doc_versions only, which no other statement names, so no statement that
// writes a document's rows and reads its head can be refused for a trigger writing a table the
// statement uses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quenda {

class Tconnection;

// The statements of one stamp read, sent together; the stamp is the first column of the last
// result's first row ("" for none).
using TStampRead = std::vector<std::string>;
std::string ReadStamp(Tconnection& c, const TStampRead& read);

// Rows of `table` that belong to the document whose id is the row's `key`, and meet `condition`
// (program SQL naming the row's columns as ROW.X). A trigger updates the document's version row
// by its key alone and reads no other table, so it takes no lock beyond that row's.
struct TVersionPart {
  std::string table;
  std::string key;
  std::string condition;
  std::vector<std::string> left_out;
};

struct TVersionedDocument {
  int doc = 0;  // dv_doc
  std::string head;
  std::string id;
  std::vector<std::string> head_left_out;
  std::vector<TVersionPart> parts;
};

// The statements that make the document's triggers, each dropped first (only those on
// `only_table` when it is given); none for a table the database does not have, and none at all
// while the database has no doc_versions table. Every stored document has its version row: the
// head's insert makes it and its delete removes it; the rest only update it.
std::vector<std::string> VersionTriggerSql(Tconnection& c, const TVersionedDocument& doc,
                                           const std::string& only_table = {});
// Runs them; made whole (no `only_table`), it also gives a row to every document without one.
// A statement the server refuses raises its EDatabaseError, which names the statement.
void CreateVersionTriggers(Tconnection& c, const TVersionedDocument& doc, const std::string& only_table = {});
// The names of every trigger the document may have.
std::vector<std::string> VersionTriggerNames(const TVersionedDocument& doc);

// The read of the version of the document `id` ("" when its head row is missing); with Locking
// the head row and the version row are read for update.
TStampRead VersionStampSql(const TVersionedDocument& doc, int64_t id, bool Locking);

}  // namespace quenda
