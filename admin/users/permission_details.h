// Per-document-type rights of a user: for every bill type, voucher type, point of sale, order
// type, paper-note type and operation, custom form and custom report, a string of operation
// bits ('1' granted) kept in `permission_details`, one row per user and document type.
//
// What callers may rely on:
// - A new item holds 100 '1'; Load first sets every item to 100 '0', so a document type
//   without a stored row has no rights in an editor.
// - SaveData never writes rows of the administrator (user 1); for others it replaces all rows.
// - LoadTypes lists the types of every kind whose table the company database has; custom
//   forms (kind 7) come from a registered reader, none while no library registered one.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/types/operation_mode.h"

namespace quenda {

class Tu_session;

class TPermission_detail {
 public:
  std::string permission = GetDefaultPerVal();
  int per_type = 0;
  int per_type_det = 0;
  std::string per_type_Name;

  static std::string GetDefaultPerVal() { return std::string(100, '1'); }
  bool GetPerVal(int AIndex) const;
  void SetPerVal(int index, bool Value);
};

class TPermission_details {
 public:
  explicit TPermission_details(Tu_session& session) : FSession(&session) {}

  std::vector<std::unique_ptr<TPermission_detail>>& Items() { return items_; }
  const std::vector<std::unique_ptr<TPermission_detail>>& Items() const { return items_; }
  TPermission_detail& Add(int per_type, int per_type_det, const std::string& name);

  void LoadTypes();
  void Load(int AUserId);
  bool SaveData(OPerationMode Pmode, int AUserId);
  bool DeleteRecords(int AUser);
  TPermission_detail* GetItemByType(int Aper_type, int Aper_type_det) const;
  int GetTypeCount(int Aper_type) const;
  void SetDefalutPermissions(bool AGrantAll);
  void Clear() { items_.clear(); }

  // The custom forms a user may be given rights on: (id, display name) pairs.
  using CustomFormsReader = std::vector<std::pair<int, std::string>> (*)(Tu_session& session);
  static void SetCustomFormsReader(CustomFormsReader reader);

 private:
  Tu_session* FSession;
  std::vector<std::unique_ptr<TPermission_detail>> items_;
};

}  // namespace quenda
