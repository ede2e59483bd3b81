// The "SqlCommand" item of a backup header: the UPDATE statement of the company's row of the
// master database, without its WHERE clause, so that a restore gives the restored database's
// row the backed-up details.
//
// A restore never runs the statement as read: the file is outside input. ParseCompanyRowCommand
// takes only the shape that CompanyRowCommand writes (the known columns, each set to a string
// literal) and RestoreCompanyRow saves those values through the company record.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace quenda {

class DC_company;

using CompanyRowValues = std::vector<std::pair<std::string, std::string>>;  // column, value

std::string CompanyRowCommand(const DC_company& company);
// False for any text that is not such a statement.
bool ParseCompanyRowCommand(const std::string& text, CompanyRowValues& values);
// Gives the saved company's row the values of the text; false when the text is refused or the
// row cannot be saved.
bool RestoreCompanyRow(DC_company& company, const std::string& text);

}  // namespace quenda
