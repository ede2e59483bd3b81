#include "agent/common/sql_text.h"
#include "agent/common/text_util.h"
#include "core/db/connection.h"
#include "session/base/sql_names.h"
#include "session/base/options.h"
#include "session/base/session.h"

namespace quenda {
namespace {

// A database name reaches SQL only as a plain identifier in backquotes.
std::string DatabasePrefix(const std::string& database) {
  if (database.empty()) return "";
  return QuotedName(database) + ".";
}

std::string Quoted(const std::string& text) { return SqlQuotedStr(text, true); }

}  // namespace

std::string TDC_Options::GetOption_Account(const std::string& FieldKey, const std::string& DefaultValue,
                                           Tconnection& Connection, const std::string& tbname,
                                           const std::string& ADatabase) {
  const std::string sql = "set @res=null;call " + DatabasePrefix(ADatabase) + "acc_GetOption( " + Quoted(FieldKey) +
                          "," + Quoted(DefaultValue) + "," + Quoted(tbname) + "," + "@res);" + " select @res;";
  return Connection.RunSelect(sql, Variant(std::string())).ToString();
}

void TDC_Options::SaveOption_account(Tconnection& Connection, const std::string& FieldKey,
                                     const std::string& FieldValue, const std::string& tbname) {
  Connection.RunCommand("call acc_SaveOption(" + Quoted(FieldKey) + "," + Quoted(FieldValue) + "," + Quoted(tbname) +
                        ")");
}

bool TDC_Options::DeleteOption_Account(const std::string& FieldKey, Tconnection& Connection, const std::string& tbname,
                                       const std::string& ADatabase) {
  if (!IsPlainName(tbname) || (!ADatabase.empty() && !IsPlainName(ADatabase))) return false;
  return Connection.RunCommand("delete from " + DatabasePrefix(ADatabase) + QuotedName(tbname) +
                               " where OP_Var=" + Quoted(FieldKey));
}

Tconnection& TDC_Options::CompanyConnection() { return FSession.Connection(); }

std::string TDC_Options::GetOption(const std::string& FieldKey, const std::string& DefaultValue,
                                   const std::string& tbname) {
  return GetOption_Account(FieldKey, DefaultValue, CompanyConnection(), tbname);
}

void TDC_Options::SaveOption(const std::string& FieldKey, const std::string& FieldValue, const std::string& tbname) {
  SaveOption_account(CompanyConnection(), FieldKey, FieldValue, tbname);
}

std::string TDC_Options::AccGetOption(const std::string& FieldKey, const std::string& DefaultValue,
                                      bool BranchOption) {
  return GetOption(FieldKey, DefaultValue, BranchOption ? "branch_a_options" : "a_options");
}

void TDC_Options::AccSaveOption(const Variant& FieldKey, const Variant& FieldValue, bool BranchOption) {
  SaveOption(FieldKey.ToString(), FieldValue.ToString(), BranchOption ? "branch_a_options" : "a_options");
}

}  // namespace quenda
