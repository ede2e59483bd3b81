// What the generated bills ask of the reference-bill follow-up engine: the lines of a bill that
// later bills have not yet delivered (for its stock reservation), and the lines of an origin bill
// matched with the lines of a bill made from it (for the source-price update). The engine
// registers both; without it a bill has nothing left to reserve and no matched lines.
#pragma once

#include <functional>

namespace quenda {

class Tu_session;
class TQuery;

// Remaining lines of one bill, quantities in base units. Columns read: orginbill_brid,
// orginclientid, orginClient_AccId, Movement_Date, orgincurid, orgincurequal, Notes, R_ID,
// subMat, orginutequal, orginutid, delvstor, bd_colorid, bd_sizeid, bd_Sourceid, bd_percentid,
// mid1, subStatistics_Amount, orgincost (per base unit), orginUtEqual, orginRefId, m_length,
// m_width, m_height, m_count, Matserv_id, CalcUt_id, expd, m_sn, Mat_Col1..Mat_Col6, CC_Id and
// the bill custom fields.
struct TBillRemainRequest {
  int bill_id = 0;
  bool match_delivery_store = true;
};
// Origin lines matched with the lines of one sub bill. Columns read: orginbdlist, bdlist,
// submittedAmt, SubCost, orginCost, orginCurId, orginCurEqual, SubCurId, SubCurEqual.
struct TSourcePriceRequest {
  int source_bill_id = 0, sub_bill_id = 0, branch_id = 0;
};

using TBillRemainQuery = std::function<void(Tu_session& session, const TBillRemainRequest& r, TQuery& out)>;
using TSourcePriceQuery = std::function<void(Tu_session& session, const TSourcePriceRequest& r, TQuery& out)>;

// Process-wide; empty functions restore "nothing found".
void SetRefFollowUpQueries(TBillRemainQuery remain, TSourcePriceQuery prices);
// Each fills and opens `out`; false (and `out` untouched) without a registered engine.
bool QueryBillRemainLines(Tu_session& session, const TBillRemainRequest& r, TQuery& out);
bool QuerySourcePriceRows(Tu_session& session, const TSourcePriceRequest& r, TQuery& out);

}  // namespace quenda
