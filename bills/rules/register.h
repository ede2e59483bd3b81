// What the bill rules hang on the lower layers at start-up: the sign-off chain of new bills and
// vouchers, the approval processes that bills and vouchers ask (the table catalogue's), and the host
// data procedures of the plug-in host that need a bill ("getbilljsonstring", "getbillorigin",
// "getsubbilllist", "cancelbill"), the reference follow-up engine of the bill model and the
// generated bills, and the item lookup that turns requested lines into bill lines.
#pragma once

namespace quenda {

void RegisterBillRules();

}  // namespace quenda
