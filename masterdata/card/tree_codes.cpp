#include "masterdata/card/tree_codes.h"

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/sql_lines.h"

namespace quenda {

std::string NextTreeCode(const std::string& code) {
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

std::string AfterLastChildCode(Tconnection& c, const TTreeCodeColumns& t, int Pid) {
  const std::string table = t.table, code = t.code, pid = std::to_string(Pid);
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
      "  min(CHAR_LENGTH(" + code + ")) as ChildLength,",
      "  max(cast(" + table + "." + code + " as signed)) Maxcode,",
      "  (select CHAR_LENGTH(" + code + ") from " + table + " where " + t.id + "=" + pid + ") as fatherlen",
      "FROM",
      "  " + table,
      "where",
      "  " + table + "." + t.father + "=" + pid,
      "  And " + code + "<>''",
      "group by (CHAR_LENGTH(" + code + "))",
      "order by ChildLength desc",
      "limit 1",
      ") as y"};
  return c.RunSelect(sql.Text(), Variant("")).ToString();
}

std::string FirstChildCode(Tconnection& c, const TTreeCodeColumns& t, int Pid) {
  const std::string table = t.table, pid = std::to_string(Pid);
  const std::string n = std::to_string(
      c.RunSelect("select count(*) from " + table + " where " + t.father + "=" + pid, Variant(0)).ToInt64());
  const SqlLines sql{"select (" + std::string(t.code) + "*1" + std::string(n.size(), '0') + ")+1 as Mcode",
                     "from " + table, "where " + std::string(t.id) + "=" + pid};
  return c.RunSelect(sql.Text(), Variant("")).ToString();
}

std::string FreeTreeCode(Tconnection& c, const TTreeCodeColumns& t, std::string candidate) {
  const std::string head = std::string("select ") + t.code + " from " + t.table + " where " + t.code + "=";
  while (!c.RunSelect(head + SqlQuotedStr(candidate), Variant()).IsNull()) candidate = NextTreeCode(candidate);
  return candidate;
}

}  // namespace quenda
