#include "stock/writers/document_versions.h"

namespace quenda {

namespace {

TVersionedDocument Bills(bool pos) {
  const std::string p = pos ? "pos_" : "";
  // Left out is what a save never takes from its copy: the print counter, the number (a save
  // reads the stored one or draws a new one under the numbering lock; a renumbering rewrites
  // it) and the lines' costs (worked out afresh by every save, and rewritten by the cost
  // recalculation after saves of other bills).
  TVersionedDocument d{pos ? 2 : 1, p + "bill", "Bill_ID", {"bill_printcount", "bill_tid"}, {}};
  d.parts = {
      {p + "bill_detail", "Bill_ID", "", {"costbuyprice", "continuousinv_price"}},
      {p + "bill_paymentsdet", "bp_bill_id", "", {}},
      {p + "bill_discounts", "bd_bill_id", "", {}},
      {p + "bill_addmmdetails", "bamm_bill_id", "", {}},
      {p + "bill_delivery", "bdel_Billid", "", {}},
      {p + "bill_references", "billref_subbillid", "", {}},
      {p + "add_tb", "Bill_id", "", {}},
      {"client_points", "cp_origin_id", pos ? "ROW.cp_origin=3" : "ROW.cp_origin=0", {}},
      {"paper_note", "pn_orginid", "ROW.pn_orgin=2", {}},
      {"hotel_operation", "ho_orginid", "ROW.ho_type=11", {}}};
  return d;
}

}  // namespace

const TVersionedDocument& BillVersions(bool pos) {
  static const TVersionedDocument bills = Bills(false), pos_bills = Bills(true);
  return pos ? pos_bills : bills;
}

const TVersionedDocument& VoucherVersions() {
  // A voucher's paper notes name it with origin 4.
  static const TVersionedDocument vouchers{
      3, "acc_bonds", "Bn_Id", {}, {{"acc_moneymoves", "MM_Bn_Id", "", {}}, {"paper_note", "pn_orginid", "ROW.pn_orgin=4", {}}}};
  return vouchers;
}

const TVersionedDocument& PaperNoteVersions() {
  static const TVersionedDocument notes{4, "paper_note", "pn_id", {}, {}};
  return notes;
}

TStampRead BillStampSql(bool pos, int64_t id, bool Locking) {
  const TVersionedDocument& bill = BillVersions(pos);
  const std::string head = pos ? "pos_bill" : "bill";
  return {"select concat(ifnull(v.dv_ver,0),':',ifnull(b.dv_ver,0)) from " + head +
          " h left join doc_versions v on v.dv_doc=" + std::to_string(bill.doc) +
          " and v.dv_id=h.Bill_ID left join doc_versions b on b.dv_doc=" + std::to_string(VoucherVersions().doc) +
          " and b.dv_id=h.Bill_Bonds_ID where h.Bill_ID=" + std::to_string(id) + (Locking ? " for update" : "")};
}

std::vector<std::string> DocumentVersionTriggerNames() {
  std::vector<std::string> names;
  for (const TVersionedDocument* doc : {&BillVersions(false), &BillVersions(true), &VoucherVersions(), &PaperNoteVersions()})
    for (std::string& name : VersionTriggerNames(*doc)) names.push_back(std::move(name));
  return names;
}

void CreateDocumentVersionTriggers(Tconnection& c, const std::string& table) {
  for (bool pos : {false, true}) CreateVersionTriggers(c, BillVersions(pos), table);
  CreateVersionTriggers(c, VoucherVersions(), table);
  CreateVersionTriggers(c, PaperNoteVersions(), table);
}

}  // namespace quenda
