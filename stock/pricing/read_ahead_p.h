// Answering one line's read from a statement that read every announced line at once (see
// Tconnection::ReadAheadIds). The grouped statement's last column holds the row's line id;
// each row is left under the text of the single read it answers. An answer of more than one
// row is dropped (the single read might order its rows otherwise); ids without rows get
// the answer `absent` gives, or none.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quenda {

class Tconnection;
class TClientDataSet;
class TDataSet;

namespace pricing_detail {

enum class AbsentAnswer { None, NoRow, NullRow };

struct TReadAheadPlan {
  const char* kind = "";  // what the scope announces the ids under
  std::function<std::string(const std::string& id_list)> grouped;  // id_list is "1,2,3"
  std::function<std::string(const TDataSet& grouped_row)> single_of_row;
  std::function<std::string(int64_t id)> single_of_id;  // for absent ids; unset with AbsentAnswer::None
  AbsentAnswer absent = AbsentAnswer::None;
};

// True when `into` holds the answer to `single_sql` for line `id`.
bool ReadAhead(Tconnection& c, const TReadAheadPlan& plan, int64_t id, const std::string& single_sql,
               TClientDataSet& into);
// Fetches the grouped statements of `plans` not fetched yet in this scope in one round trip,
// leaving their answers for the single reads that follow.
// Only when line `id` is announced. `same` tells plans alike from the caller's arguments: once
// plans alike were fetched for every line, a later line skips building its grouped texts (a
// hint only: a line whose reads were not fetched reads them alone).
void ReadAheadTogether(Tconnection& c, const std::vector<const TReadAheadPlan*>& plans, int64_t id,
                       const std::string& same);

}  // namespace pricing_detail
}  // namespace quenda
