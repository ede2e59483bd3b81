// Codes of cost centres: the next code under a parent, renumbering a subtree, and the name.

#include <string>
#include <vector>

#include "agent/common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/lang/languages.h"
#include "masterdata/costcentres/cost_centre.h"
#include "session/base/session.h"

namespace quenda {

namespace {

std::string IdText(int id) { return std::to_string(id); }

// The code one above a code made of digits, in decimal text: codes may be longer than any
// integer type (a centre parked for renumbering holds 47 nines).
std::string NextCode(const std::string& code) {
  std::string digits = code.empty() ? "0" : code;
  for (char c : digits)
    if (c < '0' || c > '9') return "1";
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return digits;
    }
    digits[i] = '0';
  }
  return "1" + digits;
}

// The code after the highest code of the children that have one, keeping its leading zeros.
std::string AfterLastChildCode(Tconnection& c, int Pid) {
  const SqlLines sql{
      "select",
      " concat(left(y.Maxcode,y.fatherlen), repeat('0',if(CHAR_LENGTH(RIGHT(y.Maxcode,(y.ChildLength - "
      "y.fatherlen)))>CHAR_LENGTH(RIGHT(y.Maxcode,(y.ChildLength - y.fatherlen))+1)",
      "  ,CHAR_LENGTH(RIGHT(y.Maxcode,(y.ChildLength - y.fatherlen)))-CHAR_LENGTH(RIGHT(y.Maxcode,(y.ChildLength - "
      "y.fatherlen))+1),0))",
      " ,cast(RIGHT(y.Maxcode,(y.ChildLength - y.fatherlen))+1 as char))",
      " as Mcode",
      " from",
      "(SELECT",
      "  min(CHAR_LENGTH(cc_Code)) as ChildLength,",
      "  max(cast(cc_Code as signed)) Maxcode,",
      "  (select CHAR_LENGTH(cc_Code) from acc_costcenter where CC_Id=" + IdText(Pid) + ") as fatherlen",
      "FROM",
      "  acc_costcenter",
      "where",
      "  acc_costcenter.cc_Fatherid=" + IdText(Pid),
      "  And cc_Code<>''",
      "group by (CHAR_LENGTH(cc_Code))",
      "order by ChildLength desc",
      "limit 1",
      ") as y"};
  return c.RunSelect(sql.Text(), Variant("")).ToString();
}

// The parent's code followed by as many digits as the count of its children has, ending in 1.
std::string FirstChildCode(Tconnection& c, int Pid) {
  const std::string n =
      std::to_string(c.RunSelect("select count(*) from acc_costcenter where cc_Fatherid=" + IdText(Pid), Variant(0))
                         .ToInt64());
  const SqlLines sql{"select (cc_Code*1" + std::string(n.size(), '0') + ")+1 as Mcode", "from acc_costcenter",
                     "where CC_Id=" + IdText(Pid)};
  return c.RunSelect(sql.Text(), Variant("")).ToString();
}

std::string TopLevelCode(Tconnection& c) {
  const SqlLines sql{"select max(cast(cc_Code AS DECIMAL(11)))+1 as Mcode", "from acc_costcenter", "where",
                     "isnull(cc_Fatherid)", "or cc_Fatherid=0 "};
  return c.RunSelect(sql.Text(), Variant("")).ToString();
}

}  // namespace

std::string TDC_cc::GeneratCCCode(int Pid) {
  Tconnection& c = Fsession.Connection();
  std::string code;
  if (Pid <= 0) {
    code = TopLevelCode(c);
  } else {
    code = AfterLastChildCode(c, Pid);
    if (code.empty()) code = FirstChildCode(c, Pid);
  }
  while (!c.RunSelect("select cc_Code from acc_costcenter where cc_Code=" + SqlQuotedStr(code), Variant()).IsNull())
    code = NextCode(code);
  return code.empty() ? "1" : code;
}

void TDC_cc::ReEncodeCC(int ACC_Id) {
  if (ACC_Id == 0) return;
  Tconnection& c = Fsession.Connection();
  std::vector<int> children;
  {
    std::unique_ptr<TQuery> q = c.CreateQuery();
    q->SQL().Add("select CC_Id,ifnull(cc_Fatherid,0)as cc_Fatherid from acc_costcenter where cc_Fatherid=" +
                 IdText(ACC_Id) + " order by cc_Code,CC_Id");
    q->Open();
    for (q->First(); !q->Eof(); q->Next()) children.push_back(q->FieldByName("CC_Id").AsInteger());
  }
  c.RunCommand("update acc_costcenter set cc_Code='' where cc_Fatherid=" + IdText(ACC_Id) + " ");
  for (int child : children) {
    c.RunCommand("update acc_costcenter set cc_Code=" + SqlQuotedStr(GeneratCCCode(ACC_Id)) +
                 " where CC_Id=" + IdText(child) + " ");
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
