// Private parts of company upgrade steps 906 to 995: the sub-ranges that Steps906To995 joins and
// the data conversions that some of those steps run.
#pragma once

#include <string>

#include "maintenance/upgrade/company_steps/company_steps.h"

namespace quenda::company_steps {

Steps Steps906To937();
Steps Steps938To995();


// Runs `statement` (a change of `column`) only when the column exists and holds fewer than
// `length` characters, so that a wider column never loses the end of its texts.
void WidenColumn(TDC_Account_update& u, const std::string& table, const std::string& column, int length,
                 const std::string& statement);
// Copies the point-of-sale closes into tb_close (uuid per row), empties pos_close and gives
// specifications, items and classes without a colour the "no colour" value.
void MovePosCloses(TDC_Account_update& u);
// Converts the text columns and the default of `table` and the database's default to utf8mb4.
void ConvertTableToUtf8(TDC_Account_update& u, const std::string& table);
// Turns the " - " joined delivery address of `table` into a JSON object.
void ConvertDeliveryAddressToJson(TDC_Account_update& u, const std::string& table);
// Fills client.client_deliveryaddress with the distinct delivery addresses of each client.
void FillClientDeliveryAddresses(TDC_Account_update& u);
// Changes every column whose type holds `pattern` to `new_type`, taking either only the
// cur-equal columns or only the others.
void ChangeColumnsType(TDC_Account_update& u, const std::string& pattern, const std::string& new_type,
                       bool cur_equal_only);
// Moves report templates (and their print sets) to the new report ids, deleting retired ones.
void RenumberReportTemplates(TDC_Account_update& u);

}  // namespace quenda::company_steps
