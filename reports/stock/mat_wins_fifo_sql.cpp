// First-in-first-out cost of report 685's lines as set-based statements: running sums of the
// quantities in and out per stock key place every incoming line (a layer) and every outgoing line
// on one axis of cumulative quantity; a line's cost is the layers' value between the start and
// the end of its range. The value of the first x units is piecewise linear in x, so each end of
// a range needs only the layer it falls in, found by a running count of the layers among the
// ends in position order, and no line is ever compared with more than that one layer.
// Each line is costed at its own place in the stock order: a row costed as a whole would take the
// present stock's layers for sales of the past, and asking the stock service line by line would
// cost a query per line.
#include <string>
#include <utility>
#include <vector>

#include "core/db/sql_lines.h"
#include "helpers/accounts/acc_functions.h"
#include "reports/framework/report_script.h"
#include "reports/stock/mat_wins_sql_p.h"
#include "session/base/options.h"
#include "session/base/session.h"

namespace quenda::detail_mat_wins_sql {

namespace {

// The stock key's columns of FifoEv_TEMP as (expression, name).
std::vector<std::pair<std::string, std::string>> StockKey(const TBC_Options& o) {
  std::vector<std::pair<std::string, std::string>> key = {
      {"Bill_detail.process_material_id", "item"},
      {"if(side.s=-1," + StoreFrom("Bill_detail") + "," + StoreTo("Bill_detail") + ")", "store"}};
  if (o.SepeatecostByBr) key.emplace_back("bill.bill_brid", "k_br");
  if (o.SepeateCostBySn) key.emplace_back("Bill_detail.m_sn", "k_sn");
  if (o.SepeatecostByCC) key.emplace_back("if(Bill_detail.bd_ccid=0,bill.cc_id,Bill_detail.bd_ccid)", "k_cc");
  if (o.SepeatecostBySpecifications)
    for (const char* c : {"bd_colorid", "bd_sizeid", "bd_Sourceid", "bd_percentid"})
      key.emplace_back(std::string("Bill_detail.") + c, std::string("k_") + c);
  return key;
}

}  // namespace

void AddFifoCostScript(Tu_session& session, SqlLines& sql, const std::string& layerPrice, int cur, bool components) {
  const auto key = StockKey(session.Options());
  std::string keyList;
  for (const auto& k : key) keyList += (keyList.empty() ? "" : ",") + k.second;

  // The report's items and the components of their assembled lines.
  AddMemoryTableHead(sql, "FifoItems_TEMP");
  sql.Add("select Material_id as item from Matbal_TEMP");
  sql.Add(");");
  sql.Add("ALTER TABLE  FifoItems_TEMP  ADD PRIMARY KEY (item);");
  if (components) {
    sql.Add("insert ignore into FifoItems_TEMP");
    sql.Add("select distinct part.process_material_id from bill_detail part");
    sql.Add("inner join bill_detail kit on (kit.Bill_Detail_ID=part.Process_Id)");
    sql.Add("inner join Matbal_TEMP on (Matbal_TEMP.Material_id=kit.process_material_id)");
    sql.Add("where part.Process_Id<>0;");
  }

  // Every line once per side it has: -1 leaving its store, 1 entering it. qmove is what it moves
  // (0 at a delivery store; a negative quantity moves nothing, so that positions only grow),
  // qtake what it is costed for.
  AddMemoryTableHead(sql, "FifoEv_TEMP");
  sql.Add("select Bill_detail.Bill_Detail_ID as bdid");
  for (const auto& [expr, name] : key) sql.Add("," + expr + " as " + name);
  sql.Add(",bill.Movement_Date as mdate,bill.Bill_ID as bill_id,side.s as side");
  sql.Add(",if(if(side.s=-1,Bill_detail.Store_From_ID,Bill_detail.Store_TO_ID)<>0,"
          "greatest(Bill_detail.Amount+Bill_detail.Mat_Gift,0e0),0e0) as qmove");
  sql.Add(",Bill_detail.Amount+Bill_detail.Mat_Gift as qtake");
  sql.Add(",(" + layerPrice + ") / if(units1.Ut_Equal=0,1,units1.Ut_Equal) as price");
  sql.Add("from Bill_detail");
  sql.Add("inner join FifoItems_TEMP on (FifoItems_TEMP.item=Bill_detail.process_material_id)");
  sql.Add("inner join (select -1 as s union all select 1) side on (if(side.s=-1," + StoreFrom("Bill_detail") + "," +
          StoreTo("Bill_detail") + ")<>0)");
  sql.Add("INNER JOIN Bill ON (Bill_detail.Bill_ID = Bill.Bill_ID)");
  sql.Add("INNER JOIN bill_type ON (Bill.Bill_Type_ID = bill_type.BType_ID)");
  sql.Add("INNER join units units1 on (Bill_detail.Unit_ID = units1.Ut_Id)");
  TDc_AccFunctions::AddCurrBulletinjoin(&sql, "bill.Movement_Date", std::to_string(cur), "Currency_Bulletin");
  if (!components) sql.Add("where Bill_detail.process_id=0");
  sql.Add(");");

  // Running sums per stock key in stock order: cin and cout end at the line, lno numbers the
  // layers, cval is the value of the layers up to the line.
  const std::string w = "over (partition by " + keyList + " order by mdate,bill_id,bdid,side rows unbounded preceding)";
  AddMemoryTableHead(sql, "FifoPos_TEMP");
  sql.Add("select FifoEv_TEMP.*");
  sql.Add(",dense_rank() over (order by " + keyList + ") as part");
  sql.Add(",sum(if(side=1,qmove,0)) " + w + " as cin");
  sql.Add(",sum(if(side=-1,qmove,0)) " + w + " as cout");
  sql.Add(",sum(if(side=1 and qmove>0,1,0)) " + w + " as lno");
  sql.Add(",sum(if(side=1,qmove*price,0)) " + w + " as cval");
  sql.Add("from FifoEv_TEMP");
  sql.Add(");");

  AddMemoryTableHead(sql, "FifoLayer_TEMP");
  sql.Add("select part,lno,cin-qmove as lstart,cval-qmove*price as cvb,price from FifoPos_TEMP");
  sql.Add("where side=1 and qmove>0");
  sql.Add(");");
  sql.Add("ALTER TABLE  FifoLayer_TEMP  ADD PRIMARY KEY (part,lno);");

  // Both ends of every outgoing range (e 0 and 1) with the layer each falls in: the last layer
  // starting at or before it (e 2 rows, which sort first on equal positions). Layers are
  // numbered in position order, so that is the count of layers up to the end; a running count
  // is added row by row where a running maximum is recomputed over the whole frame.
  AddMemoryTableHead(sql, "FifoEnd_TEMP");
  sql.Add("select bdid,part,e,pos,lno from (");
  sql.Add(" select bdid,part,e,pos,sum(if(e=2,1,0)) over (partition by part order by pos,e desc rows unbounded preceding)"
          " as lno");
  sql.Add(" from (select p.bdid,p.part,k.e");
  sql.Add("   ,case k.e when 0 then p.cout-p.qmove when 1 then p.cout-p.qmove+p.qtake else p.cin-p.qmove end as pos");
  sql.Add("   from FifoPos_TEMP p");
  sql.Add("   inner join (select 0 as e union all select 1 union all select 2) k");
  sql.Add("     on (if(k.e=2,p.side=1 and p.qmove>0,p.side=-1))) points");
  sql.Add(") ends where e<2");
  sql.Add(");");

  // The value of the first x units of a key is cvb + (x - lstart) * price of x's layer.
  AddMemoryTableHead(sql, "FifoCost_TEMP");
  sql.Add("select bdid,sum(out_cost) as out_cost,sum(in_value) as in_value from (");
  sql.Add(" select FifoEnd_TEMP.bdid");
  sql.Add(" ,if(FifoEnd_TEMP.e=1,1,-1)*ifnull(FifoLayer_TEMP.cvb+(FifoEnd_TEMP.pos-FifoLayer_TEMP.lstart)*"
          "FifoLayer_TEMP.price,0) as out_cost");
  sql.Add(" ,0e0 as in_value");
  sql.Add(" from FifoEnd_TEMP");
  sql.Add(" left outer join FifoLayer_TEMP on (FifoLayer_TEMP.part=FifoEnd_TEMP.part and "
          "FifoLayer_TEMP.lno=FifoEnd_TEMP.lno)");
  sql.Add(" union all");
  sql.Add(" select bdid,0e0,qtake*price from FifoPos_TEMP where side=1");
  sql.Add(") costs group by bdid");
  sql.Add(");");
  sql.Add("ALTER TABLE  FifoCost_TEMP  ADD PRIMARY KEY (bdid);");
  if (components) {
    AddMemoryTableHead(sql, "FifoParts_TEMP");
    sql.Add("select part.Process_Id as bdid,sum(FifoCost_TEMP.out_cost) as out_cost,"
            "sum(FifoCost_TEMP.in_value) as in_value");
    sql.Add("from bill_detail part inner join FifoCost_TEMP on (FifoCost_TEMP.bdid=part.Bill_Detail_ID)");
    sql.Add("where part.Process_Id<>0 group by part.Process_Id");
    sql.Add(");");
    sql.Add("ALTER TABLE  FifoParts_TEMP  ADD PRIMARY KEY (bdid);");
  }
  for (const char* t : {"FifoItems_TEMP", "FifoEv_TEMP", "FifoPos_TEMP", "FifoLayer_TEMP", "FifoEnd_TEMP"})
    sql.Add(std::string("drop temporary table   IF  EXISTS  ") + t + "  ;");
}

}  // namespace quenda::detail_mat_wins_sql
