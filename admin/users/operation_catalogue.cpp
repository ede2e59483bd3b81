#include "admin/users/operation_catalogue.h"

#include "core/types/term_text.h"
#include "session/base/options.h"
#include "session/base/session.h"

namespace quenda {
namespace {

// Caption terms; a second term X means "term 8286, a blank, term X".
struct Op {
  int number, term, second_term;
};
struct Kind {
  int kind;
  std::vector<Op> ops;
};

const std::vector<Kind>& Catalogue() {
  static const std::vector<Kind> kinds = {
      {1, {{1, 22, 0},     {2, 1266, 0},   {3, 88, 0},      {4, 87, 0},      {5, 31, 0},      {6, 1267, 0},
           {7, 474, 0},    {8, 1268, 0},   {9, 1269, 0},    {10, 1270, 0},   {16, 1271, 0},   {11, 1272, 0},
           {12, 1273, 0},  {13, 1274, 0},  {14, 1275, 0},   {15, 1276, 0},   {17, 1277, 0},   {18, 376, 0},
           {19, 1278, 0},  {20, 1279, 0},  {21, 1280, 0},   {22, 1281, 0},   {23, 1282, 0},   {24, 1283, 0},
           {25, 1284, 0},  {26, 8152, 0},  {27, 8286, 5004}, {28, 8286, 3497}, {29, 8286, 276}, {30, 8286, 362},
           {31, 382, 0},   {32, 8286, 379}, {33, 8286, 190}}},
      {2, {{1, 22, 0}, {2, 1266, 0}, {3, 88, 0}, {4, 87, 0}, {5, 31, 0}, {6, 1268, 0}, {7, 1272, 0}, {8, 1277, 0},
           {9, 1284, 0}, {10, 4831, 0}, {11, 8286, 276}, {12, 1267, 0}, {13, 9470, 0}}},
      {4, {{1, 22, 0}, {2, 1266, 0}, {3, 88, 0}, {4, 87, 0}, {5, 31, 0}, {6, 1267, 0}, {7, 1274, 0}, {8, 1284, 0}}},
      {3, {{1, 22, 0}}},
      {5, {{1, 22, 0}, {2, 1266, 0}, {3, 88, 0}, {4, 87, 0}, {5, 1284, 0}, {6, 8286, 276}}},
      {6, {{1, 1266, 0}, {2, 87, 0}}},
      {8, {{1, 22, 0}}},
      {7, {{1, 22, 0}, {2, 1266, 0}, {3, 88, 0}, {4, 87, 0}, {5, 31, 0}}},
  };
  return kinds;
}

std::string Caption(const Op& op) {
  return op.second_term ? TermText(op.term) + " " + TermText(op.second_term) : TermText(op.term);
}

TaxesDefinedReader& TaxesReader() {
  static TaxesDefinedReader reader = nullptr;
  return reader;
}

}  // namespace

void SetTaxesDefinedReader(TaxesDefinedReader reader) { TaxesReader() = reader; }

std::vector<Permission_detailoperation> LoadPermission_detailsTypesoperations(Tu_session& session) {
  const bool taxes = TaxesReader() && TaxesReader()(session);
  const bool second_discount = session.Options().EnableBillDbDiscount;
  std::vector<Permission_detailoperation> ops;
  for (const auto& k : Catalogue())
    for (const auto& op : k.ops) {
      Permission_detailoperation o{op.number, Caption(op), k.kind, false, false};
      o.readonly = k.kind == 1 && (op.number == 3 || op.number == 4) && taxes;
      o.hidden = k.kind == 1 && op.number == 24 && !second_discount;
      ops.push_back(std::move(o));
    }
  return ops;
}

std::string GetPrivilegeTypeName(int AType, int Privilage) {
  for (const auto& k : Catalogue())
    if (k.kind == AType)
      for (const auto& op : k.ops)
        if (op.number == Privilage) return Caption(op);
  return "";
}

}  // namespace quenda
