// TDc_Card: the base of every master-data card. A card is one record of a master table held in
// memory with the rows that belong to it, driven always the same way: created for a session,
// cleared (empty, or with the defaults of a new record), loaded by id, checked, saved as an
// insert or update, deleted with its dependent rows, written to and read from JSON.
//
// What callers may rely on:
// - A card never lives without its session and belongs to that session's thread.
// - Load answers false for id 0 or a missing row; SaveData answers true when a row was
//   written; Delete answers the cascade delete's result and leaves the card empty.
// - Broken rules and refused deletes raise EAccountException with a numeric code; errors of
//   the connection pass through unchanged. A failed save or delete leaves no row half written.
//
// What a concrete card relies on: SaveCard and DeleteCard run its writers inside one
// transaction with the session guards in their fixed places. The card takes the new id only
// after SaveCard returned (the commit itself can fail), so that a failure keeps it as it was.
#pragma once

#include <boost/json/fwd.hpp>

#include <functional>
#include <string>
#include <string_view>

#include "core/types/operation_mode.h"

namespace quenda {

class Tu_session;
class TQuendaRtti;

// Handed on by a delete to the cascade delete (moves the record to the recycle bin).
using TProcControl = std::function<void()>;

class TDc_Card {
 public:
  explicit TDc_Card(Tu_session& session) : session_(&session) {}
  virtual ~TDc_Card() = default;
  TDc_Card(const TDc_Card&) = delete;
  TDc_Card& operator=(const TDc_Card&) = delete;

  virtual void Clear(bool SetDefaults) = 0;
  virtual bool SaveData(OPerationMode mode, bool ACheckData, bool AddToPtpLog,
                        const std::string& TransActionLogUuid) = 0;
  virtual bool Load(int Id) = 0;
  // The card's editing form as parameter-form JSON, without control values.
  virtual std::string GetControls() = 0;
  virtual bool CheckData(OPerationMode mode) = 0;
  virtual bool Delete(bool ACheckData, bool AddToPtpLog, const std::string& TransActionLogUuid,
                      const TProcControl& SendToRecycle) = 0;
  // The card's fields under their names; reading leaves a field whose key is absent unchanged.
  virtual void AsQuendaJson(boost::json::object& AResJson) const = 0;
  virtual void FromQuendaJson(const boost::json::object& AResJson) = 0;
  // The generic writer (card_json.h) applied to the card; the base has no fields: {}.
  virtual boost::json::object ToJson(const TQuendaRtti* ctx = nullptr) const;

  Tu_session& Session() const { return *session_; }

 protected:
  // Raises when the company's financial file is closed; comes first in every check.
  void CheckFileOpen() const;
  // Raises when this computer or company may not add or change cards of the table.
  void CheckCardTable(int TableId) const;

  // One transaction that takes the names lock of `table` (name_lock.h), runs CheckData(mode)
  // when asked (its exception passes), so that its checks of names in use see every save
  // before it, then `write`.
  bool SaveCard(OPerationMode mode, bool ACheckData, std::string_view table, const std::function<bool()>& write);
  // The guards, then `cascade` in one transaction, then Clear(false); answers cascade != 0.
  bool DeleteCard(int TableId, const std::function<int()>& cascade);

 private:
  Tu_session* session_;
};

}  // namespace quenda
