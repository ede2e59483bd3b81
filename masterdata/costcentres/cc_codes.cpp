// Codes of cost centres: the next code under a parent, renumbering a subtree, and the name.

#include <string>
#include <vector>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/lang/languages.h"
#include "masterdata/card/tree_codes.h"
#include "masterdata/costcentres/cost_centre.h"
#include "session/base/session.h"

namespace quenda {

namespace {

std::string IdText(int id) { return std::to_string(id); }

constexpr TTreeCodeColumns kCostCentreCodes{"acc_costcenter", "cc_Code", "cc_Fatherid", "CC_Id"};

// The cast makes max numeric: codes 1, 2 and 10 give 11, while as text "2" would be the largest. A
// top-level centre may have a NULL or a 0 father, so both are tested.
std::string TopLevelCode(Tconnection& c) {
  const SqlLines sql{"select max(cast(cc_Code AS DECIMAL(11)))+1 as Mcode", "from acc_costcenter", "where",
                     "isnull(cc_Fatherid)", "or cc_Fatherid=0 "};
  return c.RunSelect(sql.Text(), Variant("")).ToString();
}

}  // namespace

// Works from the codes stored at the moment of the call, so a sibling's code must be written
// before the next is asked for. A parent without a usable last child code falls back to
// FirstChildCode, and "1" is the last resort.
std::string TDC_cc::GeneratCCCode(int Pid) {
  Tconnection& c = Fsession.Connection();
  std::string code;
  if (Pid <= 0) {
    code = TopLevelCode(c);
  } else {
    code = AfterLastChildCode(c, kCostCentreCodes, Pid);
    if (code.empty()) code = FirstChildCode(c, kCostCentreCodes, Pid);
  }
  code = FreeTreeCode(c, kCostCentreCodes, code);
  return code.empty() ? "1" : code;
}

void TDC_cc::ReEncodeCC(int ACC_Id) {
  if (ACC_Id == 0) return;
  Tconnection& c = Fsession.Connection();
  // The ids are collected in the old code order before the codes are blanked, since that order
  // could not be read afterwards.
  std::vector<int> children;
  {
    std::unique_ptr<TQuery> q = c.CreateQuery();
    q->SQL().Add("select CC_Id,ifnull(cc_Fatherid,0)as cc_Fatherid from acc_costcenter where cc_Fatherid=" +
                 IdText(ACC_Id) + " order by cc_Code,CC_Id");
    q->Open();
    for (q->First(); !q->Eof(); q->Next()) children.push_back(q->FieldByName("CC_Id").AsInteger());
  }
  // Blanking first keeps the old codes from steering GeneratCCCode, which looks at the existing
  // children.
  c.RunCommand("update acc_costcenter set cc_Code='' where cc_Fatherid=" + IdText(ACC_Id) + " ");
  for (int child : children) {
    c.RunCommand("update acc_costcenter set cc_Code=" + SqlQuotedStr(GeneratCCCode(ACC_Id)) +
                 " where CC_Id=" + IdText(child) + " ");
    // Goes down only after the child's own code is stored, because its children are numbered under
    // it. Nothing here opens a transaction; a caller wanting all or nothing must hold one.
    ReEncodeCC(child);
  }
}

std::string TDC_cc::get_cc_name(const TDC_Languages* Languages, int cc_id, Tconnection* connection) {
  if (connection == nullptr) return "";
  const std::string item = Languages != nullptr
                               ? Languages->GetLangFieldName("acc_costcenter.CC_Name", "acc_costcenter.CC_eName",
                                                             "CC_Name", false, true)
                               : "acc_costcenter.CC_Name as CC_Name";
  return connection
      ->RunSelect("select " + item + " from acc_costcenter where CC_Id=" + IdText(cc_id) + " ", Variant(""))
      .ToString();
}

}  // namespace quenda
