// Hierarchical codes of tree tables (accounts, cost centres): a child's code is its parent's
// code followed by a running number of the width the level already uses.
#pragma once

#include <string>

namespace quenda {

class Tconnection;

struct TTreeCodeColumns {
  const char* table;
  const char* code;
  const char* father;
  const char* id;
};

// The code one above a code of digits, as decimal text (codes may be longer than any integer
// type: a record parked for renumbering holds 47 nines); "1" for a code that is no number.
std::string NextTreeCode(const std::string& code);

// After the numerically greatest code among the children of Pid that have one, padded with
// zeros to the level's width (1001, 1002 under 10 give 1003; 1099 gives 10100); "" when no
// child has a code.
std::string AfterLastChildCode(Tconnection& c, const TTreeCodeColumns& t, int Pid);

// The parent's code times 10 per decimal digit of its number of children, plus one: the first
// child of 5 gets 51, a child of 5 with eleven uncoded siblings 501.
std::string FirstChildCode(Tconnection& c, const TTreeCodeColumns& t, int Pid);

// While the candidate is a code already in the table, the next number.
std::string FreeTreeCode(Tconnection& c, const TTreeCodeColumns& t, std::string candidate);

}  // namespace quenda
