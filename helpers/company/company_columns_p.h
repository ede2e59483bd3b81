// The columns of the master table `company` and the fields they fill. Older master databases
// lack some columns; the record reads and writes only those the table has.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace quenda {

class DC_company;
class TDataSet;
class Tconnection;

void ReadCompanyRow(DC_company& c, const TDataSet& row);
// The column names of `company` on this master connection.
std::vector<std::string> CompanyTableColumns(Tconnection& master);
bool HasColumn(const std::vector<std::string>& columns, const std::string& name);
// "a,b,c" and the matching quoted values, for the present columns other than Comp_Id.
std::pair<std::string, std::string> CompanyInsertLists(const DC_company& c, const std::vector<std::string>& present);
// "a=va,b=vb" for the present columns other than Comp_Id.
std::string CompanyAssignments(const DC_company& c, const std::vector<std::string>& present);

}  // namespace quenda
