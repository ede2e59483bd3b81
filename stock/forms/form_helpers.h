// Helpers that build the parameter forms of reports and cards on a TJsonHelper: lookup frames,
// the item lists that many forms share, the ids chosen in a lookup pair, and saved control
// values laid over a form.
//
// Callers may rely on: item lists coming back as TControlItems whose preselected items are
// marked (TJsonHelper::AddCombo and AddMultiSelectCombo keep the marks); captions being terms
// of the session's language; ids read back from a form being integers only, whatever text the
// client sent.
#pragma once

#include <cstdint>
#include <string>

#include "core/json/json_control.h"
#include "core/types/arrays.h"

namespace quenda {

class TJsonHelper;
class Tu_session;

// The lookup frame of search tag `stag`.
void AddSearchFrame(TJsonHelper& json, Tu_session& session, const std::string& name, const std::string& caption,
                    int stag, int paramint1 = 0, const std::string& paramstr1 = "", int64_t defaultid = -1,
                    const std::string& defaultvalue = "", bool havemultiselect = false, bool isVisible = true,
                    int ControlLevel = 0, const std::string& TableName = "", bool ismandatory = false);
void AddSearchFrameMultiSelect(TJsonHelper& json, Tu_session& session, const std::string& name,
                               const std::string& caption, int stag, const TControlItems& Items, int paramint1 = 0,
                               bool isVisible = true, const std::string& defaultval = "", int ControlLevel = 0,
                               const std::string& TableName = "", bool ismandatory = false);
// The branch lookup (search tag 88), visible only when the company shows branches.
void AddBranchSearchFrame(Tu_session& session, TJsonHelper& json, const std::string& name, const std::string& caption,
                          const std::string& defaulttext = "", int64_t defaultid = -1,
                          const std::string& paramstr1 = "", int ControlLevel = 0, const std::string& TableName = "");

// The ids chosen in a lookup (its own multi-selection when its id is 0) followed by those of a
// multi-select lookup, as comma text, in parentheses when asked; "" when none. Either control
// may be null.
std::string GetSelectedIdsText(const TJsonControl* single, const TJsonControl* multi, bool AddParentheses);

// The accounting periods (value: the period id of the report forms, acper_id + 200) and, when
// asked, the entry 9 "the dates as entered", which is then preselected.
TControlItems FillPeriodsComboItems(Tu_session& session, bool WithNonPeriod);
// 0 days, 1 months, 2 years; months preselected.
TControlItems FillPeriodUnitComboItems(Tu_session& session);
// The privacy levels 0 to 3, `level` preselected.
TControlItems FillPerLevelComboItems(Tu_session& session, int level = 0);
// The seven week days, Saturday (7) first.
TControlItems FillWeekDaysComboItems(Tu_session& session);
// "=" 0, "<>" 1, ">" 2, ">=" 3, "<" 4, "<=" 5.
TControlItems FillCompareOperatorComboItems();
TControlItems FillBillAccsComboItems(Tu_session& session);
TControlItems FillBillPayTypeComboItems(Tu_session& session);
// 0 as is, 1 ordered by year; 0 preselected.
TControlItems FillColSortTypeComboItems(Tu_session& session);
// 0 all, 1 posted, 2 not posted.
TControlItems FillAccTransferStatComboItems(Tu_session& session);
// Stock posting state of bills: 0 all, 1 posted, 2 not posted; 0 preselected.
TControlItems FillStorTransferStatComboItems(Tu_session& session);
// Operation kinds of bills: -1 all, then 0 to 3; -1 preselected.
TControlItems FillOrderTypeComboItems(Tu_session& session);
// "all" (-1) and then every pay type the session may use.
TControlItems FillPayMethodComboItems(Tu_session& session);

// The price kinds of list kind `PrType` that the user may see (optional entries as asked),
// `selected` preselected.
TControlItems FillPriceTypeComboItems(int selected, Tu_session& session, const std::string& NoPriceCap = "",
                                      bool AddNoPrice = false, bool AddAllPrices = false, bool ExceptCostPrice = false,
                                      bool addclientsprice = false, bool WithActualMedBuyPrice = false, int PrType = 3);

// Document kinds of FillDocTypeCheckList: every bill type, voucher type or paper-note type, or
// only the bill types of sales (stock out, or a return coming in) or of purchases (stock in, or
// a return going out).
enum TDocTypeKind { dtkBill = 1, dtkBond = 2, dtkSellBill = 12, dtkPaperNote = 13, dtkBuyBill = 20 };
// The document types of one kind that the user and branch may use, named in the session's
// language; those in `selected` preselected, all of them when it is empty. The voucher types
// begin with the general type (0).
TControlItems FillDocTypeCheckList(Tu_session& session, TDocTypeKind kind, const IntArray& selected = {});

// The unit choices of TBc_StorFunctions::GetUnitsList (1 the first unit captioned by term
// DefaultCaption, 3677 when 0; 50000 selling, 55000 buying, 60000 all units; n the n-th unit;
// 1000000 + n the n-th item section), `selected` preselected.
TControlItems FillUnitsComboItems(Tu_session& session, int selected, bool VariableUnits, bool AddFirstUnit = false,
                                  int DefaultCaption = 0, bool AddSellUnit = true, bool AddBuyUnit = true,
                                  bool ShowAllUnits = false);

// Lays saved control values over the form: `controls` is the JSON "controls" value, either an
// array of controls as TJsonControl::AsJsonString(false) writes them or an object of control
// name to value. Unknown controls are skipped; bad JSON raises std::invalid_argument.
void ApplyControlsJson(TJsonHelper& json, const std::string& controls);

}  // namespace quenda
