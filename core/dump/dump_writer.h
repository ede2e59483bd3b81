// TDumpWriter: writes the SQL text of the connection's current database into a sink.
// Tables come from SHOW CREATE TABLE followed by their rows as multi-row INSERT statements of
// about a megabyte, read row by row from the server (never held whole) and escaped by the
// client library; binary values are written in hexadecimal. Views, stored routines and
// triggers come from SHOW CREATE, without their DEFINER clause, routines and triggers inside
// "DELIMITER $$" blocks. Every statement ends with ";" CR LF (a routine block with "$$" CR LF
// and "DELIMITER ;" CR LF), so that the text may be cut at statement ends.
// Tables are read on several connections that start their snapshots under a short global read
// lock, so that all of them see one point in time (one connection reads everything when the
// lock is refused or the caller's transaction is open); the text keeps the order of a dump on
// one connection. TIMESTAMP values are written in UTC and the script sets the zone it needs. Errors raise
// EDatabaseError. Progress is counted over all objects the writer was created for. User
// accounts are not dumped: asking for them raises std::invalid_argument.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/dump/dump_objects.h"

namespace quenda {

class TMyConnection;
class TDumpSink;

class TDumpWriter {
 public:
  // (object name, object number from 1, object count, percent)
  using Progress = std::function<void(const std::string&, int, int, int)>;

  TDumpWriter(TMyConnection& connection, TDumpObjects objects, Progress progress = nullptr);
  ~TDumpWriter();

  // Writes a whole script of the given kinds (a subset of the writer's objects): the session
  // settings, the objects in the order database, tables and data, views, routines, triggers,
  // and the settings back.
  void Write(TDumpSink& sink, TDumpObjects part);
  int ObjectCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace quenda
