/*
 * Runs one grouped statement for many announced lines and hands its rows out as the answers to
 * their single reads. ReadAhead serves one line and fetches on the first miss, while
 * ReadAheadTogether fetches several plans in advance; both pass their rows through PutAnswers. The
 * connection keeps the announced ids, the fetched texts and the waiting answers. An answer is
 * found by the exact text of the single read, so single_of_row must build the same text the caller
 * passes. After a false result the caller must read for itself.
 */
#include "stock/pricing/read_ahead_p.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "core/db/connection.h"
#include "core/db/dataset.h"
#include "core/db/query.h"

namespace quenda::pricing_detail {

namespace {

// The grouped statement of `plan` over the announced ids; empty when none are announced.
std::string Grouped(Tconnection& c, const TReadAheadPlan& plan) {
  const std::vector<int64_t>& ids = c.ReadAheadIds(plan.kind);
  if (ids.empty()) return {};
  std::string list;
  for (int64_t i : ids) list += (list.empty() ? "" : ",") + std::to_string(i);
  return plan.grouped(list);
}

// Leaves each row of the grouped answer under the text of the single read it answers.
void PutAnswers(Tconnection& c, const TReadAheadPlan& plan, TQuery& q) {
  const std::vector<int64_t>& ids = c.ReadAheadIds(plan.kind);
  // The last column is the line id and is left out of the answers.
  const int width = q.FieldCount() - 1;
  const std::vector<TFieldDef> defs(q.FieldDefs().begin(), q.FieldDefs().begin() + width);
  std::map<std::string, std::shared_ptr<TClientDataSet>> answers;
  std::set<int64_t> seen;
  for (q.First(); !q.Eof(); q.Next()) {
    // Rows with the same single text collect in one answer, which is how an answer of several rows
    // is noticed below.
    auto& answer = answers[plan.single_of_row(q)];
    if (!answer) {
      answer = std::make_shared<TClientDataSet>();
      answer->CreateDataSet(defs);
    }
    std::vector<Variant> values;
    for (int col = 0; col < width; ++col) values.push_back(q.Fields(col).Value());
    answer->AppendRecord(std::move(values));
    seen.insert(q.Fields(width).AsLargeInt());
  }
  if (plan.absent != AbsentAnswer::None)
    for (int64_t i : ids) {
      if (seen.count(i) != 0) continue;
      // NoRow leaves this set empty, so the line learns that nothing was found and need not read
      // again.
      auto answer = std::make_shared<TClientDataSet>();
      answer->CreateDataSet(defs);
      if (plan.absent == AbsentAnswer::NullRow) answer->AppendRecord({});
      answers[plan.single_of_id(i)] = answer;
    }
  for (auto& [text, answer] : answers)
    if (answer->RecordCount() <= 1) c.PutReadAhead(text, answer);
}

}  // namespace

bool ReadAhead(Tconnection& c, const TReadAheadPlan& plan, int64_t id, const std::string& single_sql,
               TClientDataSet& into) {
  const std::vector<int64_t>& ids = c.ReadAheadIds(plan.kind);
  if (std::find(ids.begin(), ids.end(), id) == ids.end()) return false;
  if (c.TakeReadAhead(single_sql, into)) return true;
  const std::string grouped = Grouped(c, plan);
  // A text already fetched is not run again: if its answer is still not there, the line reads
  // alone.
  if (!c.FirstReadAheadFetch(grouped)) return false;
  TQuery q(&c);
  q.SQL().SetText(grouped);
  q.Open();
  PutAnswers(c, plan, q);
  // Can still fail after the fetch, for instance when this line's answer had two rows.
  return c.TakeReadAhead(single_sql, into);
}

void ReadAheadTogether(Tconnection& c, const std::vector<const TReadAheadPlan*>& plans, int64_t id,
                       const std::string& same) {
  // Marks, among the scope's fetched texts, the lines whose reads alike were fetched already.
  auto mark = [&same](int64_t line) { return "together " + same + " " + std::to_string(line); };
  if (!c.FirstReadAheadFetch(mark(id))) return;
  std::vector<const TReadAheadPlan*> fetched;
  std::vector<std::string> reads;
  for (const TReadAheadPlan* plan : plans) {
    const std::vector<int64_t>& ids = c.ReadAheadIds(plan->kind);
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) continue;
    std::string grouped = Grouped(c, *plan);
    if (grouped.empty() || !c.FirstReadAheadFetch(grouped)) continue;
    fetched.push_back(plan);
    reads.push_back(std::move(grouped));
  }
  if (reads.empty()) return;
  std::vector<std::unique_ptr<TQuery>> answers = c.OpenTogether(reads);
  // The answers must come in the order of reads, which was filled in step with fetched.
  for (size_t i = 0; i < fetched.size(); ++i) PutAnswers(c, *fetched[i], *answers[i]);
  // Marks each announced line of the fetched plans, so a later line with the same arguments stops
  // at the first test.
  for (const TReadAheadPlan* plan : fetched)
    for (int64_t line : c.ReadAheadIds(plan->kind)) c.FirstReadAheadFetch(mark(line));
}

}  // namespace quenda::pricing_detail
