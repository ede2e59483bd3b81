// BuildOrderRemainingItemsSql: the statement that lists what a customer order still has to
// deliver. An order (cust_or, lines in or_detail) is delivered by bills whose origin is that
// order (Bill_Orgin 1, Bill_OrginId the order id); the order is closed when nothing is left.
//
// What callers may rely on:
// - The list is cleared and receives one SELECT. Each row stands for one item of the order
//   (with UseMatSections, one item and section text): "subMat" is the quantity ordered minus
//   the quantity delivered, in base units, rounded to 3 decimals. Deliveries are matched by
//   item (and sections), not by order line, so order lines of one item are taken together
//   and the other columns come from one of them: prid (the assembled line a component line
//   belongs to), Unit_ID, mid1 (the item), Mat_NAme (in language LangId), Price, MatAdd,
//   MatDiscount, RefId, m_length, m_width, m_height, m_count, Matserv_id, CalcUt_id,
//   Mat_Col1 to Mat_Col6, or_colorid, or_sizeid, or_Sourceid, or_percentid, or_storageid,
//   Client_accid, Client_ID, Movement_Date.
// - Rows whose remaining quantity is 0 are left out, so no row means fully delivered; with
//   justpostive only rows with something left (above 0) remain, over-delivered ones go.
// - IgnorProcessDet leaves out the component lines of assembled lines (prid not 0), which are
//   delivered with their assembled item; components and main lines are never matched together.
// - Bills that only reserve stock for the order (other origin kinds) deliver nothing.
// - The order id enters the text as an integer.
#pragma once

namespace quenda {

class SqlLines;
class Tu_session;

void BuildOrderRemainingItemsSql(Tu_session& session, int Or_Id, SqlLines& sql, bool IgnorProcessDet,
                                 bool justpostive, int LangId, bool UseMatSections, bool MatSecAsVariableut);

}  // namespace quenda
