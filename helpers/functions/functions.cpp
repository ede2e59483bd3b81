// Look-ups and checks of TDc_Functions and TBc_Functions.
#include "helpers/functions/functions.h"

#include <cstdio>
#include <random>

#include "common/sql_text.h"
#include "common/variant.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/types/account_exception.h"
#include "helpers/functions/sql_pieces.h"
#include "helpers/numbers/rounding.h"
#include "session/base/option_views.h"
#include "session/base/options.h"
#include "session/base/session.h"

namespace quenda {
namespace {

// Makes a random UUID without the database, in upper case and grouped 8-4-4-4-12. Each thread has
// its own generator, so no lock is needed. The two masks fix the version and variant bits: the
// third group starts with 4 and the fourth with 8, 9, A or B.
std::string LocalGuid() {
  static thread_local std::mt19937_64 gen{std::random_device{}()};
  uint64_t hi = gen(), lo = gen();
  hi = (hi & 0xFFFFFFFFFFFF0FFFULL) | 0x0000000000004000ULL;  // version 4
  lo = (lo & 0x3FFFFFFFFFFFFFFFULL) | 0x8000000000000000ULL;  // RFC 4122 variant
  // The text takes 36 characters and the closing null, so 40 bytes are enough.
  char buf[40];
  std::snprintf(buf, sizeof buf, "%08X-%04X-%04X-%04X-%012llX", static_cast<unsigned>(hi >> 32),
                static_cast<unsigned>((hi >> 16) & 0xFFFF), static_cast<unsigned>(hi & 0xFFFF),
                static_cast<unsigned>(lo >> 48), static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFULL));
  return buf;
}

}  // namespace

TDc_Functions::TDc_Functions(Tconnection* connection, const SessionFilters& filters)
    : connection_(connection), filters_(&filters) {}

// The connection is used only when the database is to make the id; the local way works without
// one.
std::string TDc_Functions::GetNewUuid(bool AGenerateFrmDb) const {
  if (AGenerateFrmDb) return connection_->RunSelect("select uuid()").AsString();
  return LocalGuid();
}

std::string TDc_Functions::GetGuidByid(const std::string& table, const std::string& guidField, int64_t id,
                                       const std::string& idField) const {
  const Variant v = connection_->RunSelect("select " + CheckSqlName(guidField) + " from " + CheckSqlName(table) +
                                          " where " + CheckSqlName(idField) + " = " + std::to_string(id));
  // A NULL guid comes back as an empty string, so callers cannot tell it from one stored empty.
  return v.IsNull() ? "" : v.AsString();
}

// The id works both ways: its incoming value is handed to the procedure in @QuendaSyncId, and the
// value the procedure leaves there replaces it. Without synchronisation, or with a SyncId of 0 or
// less, the incoming value is overwritten with 0 and the database is not asked.
void TDc_Functions::GetIdForMultiBranches(int64_t& id, bool ManipluateBranch, const std::string& Fieldname,
                                          const std::string& tablename, bool newindex) const {
  const SessionFilters& f = Filters();
  if (!f.SyncEnabled || f.SyncId <= 0) {
    id = 0;
    return;
  }
  // One script, so that the session variable lives on one connection from set to select.
  const std::string script = "set @QuendaSyncId=" + std::to_string(id) + ";\ncall acc_GetIdForMultSync(@QuendaSyncId," +
                             (ManipluateBranch ? "1" : "0") + "," + SqlQuotedStr(Fieldname) + "," +
                             SqlQuotedStr(tablename) + "," + (newindex ? "1" : "0") + ");\nselect @QuendaSyncId";
  id = connection_->RunSelect(script, Variant(int64_t{0})).ToInt64();
}

// Walks the tree breadth first, with one query per level instead of one per node. From root 1 with
// children 2 and 3, and 4 below 2, the levels are {1}, {2,3}, {4} and the result is 1,2,3,4. Empty
// roots run no query and give an empty list.
IntArray TDc_Functions::ExpandTree(const IntArray& roots,
                                   const std::function<std::string(const std::string&)>& children) const {
  IntArray all = roots, frontier = roots;
  while (!frontier.empty()) {
    const std::unique_ptr<TQuery> q = connection_->CreateQuery();
    q->SQL().Add(children(IdListInParens(frontier)));
    q->Open();
    frontier.clear();
    for (; !q->Eof(); q->Next()) {
      const int32_t id = static_cast<int32_t>(q->Fields(0).AsInteger());
      // Only an id not gathered before goes into the next level. This is what ends the walk when
      // the table holds a cycle, and what keeps a node reached by two ways from being expanded
      // twice.
      if (IntArrayAdd(id, all, true)) frontier.push_back(id);
    }
  }
  return all;
}

IntArray TDc_Functions::GetBranchIds(const IntArray& roots, const std::string& TB, const std::string& ID,
                                     const std::string& Fthr) const {
  const std::string head = "select " + CheckSqlName(ID) + " from " + CheckSqlName(TB) + " where " +
                           CheckSqlName(Fthr) + " in ";
  // The names are checked once in the head; for each level only the id list changes.
  return ExpandTree(roots, [&](const std::string& in) { return head + in; });
}

IntArray TDc_Functions::GetFatherChain(int64_t id, const std::string& IdField, const std::string& FatherField,
                                       const std::string& table) const {
  IntArray chain;
  const std::string head = "select " + CheckSqlName(FatherField) + " from " + CheckSqlName(table) + " where " +
                           CheckSqlName(IdField) + " = ";
  // The chain starts with the record itself, even if it has no row. A missing row yields the
  // default 0 and ends the loop, and an id already in the chain ends it on a cycle.
  for (int64_t cur = id; cur != 0 && !IntArrayContains(static_cast<int32_t>(cur), chain);) {
    chain.push_back(static_cast<int32_t>(cur));
    cur = connection_->RunSelect(head + std::to_string(cur), Variant(int64_t{0})).ToInt64();
  }
  return chain;
}

std::string TDc_Functions::GetBranch(int64_t GF, const std::string& TB, const std::string& ID,
                                     const std::string& Fthr) const {
  return IntArrayJoin(GetBranchIds({static_cast<int32_t>(GF)}, TB, ID, Fthr), ",");
}

// Reads the whole subtree of GF and looks for S in it. The root belongs to its own subtree, so a
// node counts as being in its own branch.
bool TDc_Functions::IsInBranch(int64_t S, int64_t GF, const std::string& PrimaryField,
                               const std::string& SecondaryField, const std::string& TableName) const {
  return IntArrayContains(static_cast<int32_t>(S),
                          GetBranchIds({static_cast<int32_t>(GF)}, TableName, PrimaryField, SecondaryField));
}

// The chain's length is the record's level, so the wanted ancestor stands own - wanted places
// above it. For the chain 7, 3, 1 and wanted 1 that is chain[2] = 1. A wanted level below 1, or at
// or beneath the record's own, returns the id unchanged; id 0 gives an empty chain and own = 0.
int64_t TDc_Functions::GetSpecificLevelOFSon(const std::string& IdField, const std::string& FatherField,
                                             const std::string& table, int64_t id, int wanted, int& own) const {
  const IntArray chain = GetFatherChain(id, IdField, FatherField, table);
  own = static_cast<int>(chain.size());
  if (wanted < 1 || wanted >= own) return id;
  return chain[static_cast<size_t>(own - wanted)];
}

// A closed file is reported by the exception and not by the result: whenever the method returns,
// it returns false.
bool TDc_Functions::CheckReadOnlymod(bool ACheckClosedFile) const {
  const SessionFilters& f = Filters();
  if (ACheckClosedFile && f.IsClosedFile) throw EAccountException::CreateTerm(2940, 1402);
  return false;
}

// A refusal is raised as an exception, so a normal return is always true. The server and company
// state is tested before the callback for the table, and without a callback cards are allowed.
bool TDc_Functions::CheckInUpCard(int ATableId) const {
  const SessionFilters& f = Filters();
  if (f.AlternateServer || f.ReadOnlyCompany) throw EAccountException::CreateTerm(4807, 1407);
  if (f.AllowPcToAddCard && !f.AllowPcToAddCard(ATableId))
    throw EAccountException::CreateTerm(4808, 1408);
  return true;
}

namespace {

// The rounding settings alone: read from a bound session's options as they are now, without
// building the whole of its filters (rounding runs for every figure of a document).
NumberOptions NumbersOf(const Tu_session* session, const TDc_Functions& f) {
  return session ? NumberOptionsOf(session->Options()) : f.Filters().Numbers;
}

}  // namespace

double TDc_Functions::RoundVal(double value, Floattype kind) const { return quenda::RoundVal(NumbersOf(session_, *this), value, kind); }

double TDc_Functions::RoundVal(double value, bool AUseExtended) const {
  return quenda::RoundVal(NumbersOf(session_, *this), value, AUseExtended);
}

int TDc_Functions::GetRoundPriceDigits() const { return quenda::GetRoundPriceDigits(NumbersOf(session_, *this)); }
int TDc_Functions::GetRoundCountDigits() const { return quenda::GetRoundCountDigits(NumbersOf(session_, *this)); }
std::string TDc_Functions::GetRoundPRiceExtraDigits() const {
  return quenda::GetRoundPRiceExtraDigits(NumbersOf(session_, *this));
}

// Compares the rounded figures, so differences below the rounding step do not count. With two
// digits, 1.001 and 1.004 are equal, but 1.004 and 1.006 are not.
bool TDc_Functions::CompareVal(double a, double b, bool AUseExtended) const {
  const Floattype kind = AUseExtended ? ftExtendRound : ftNormal;
  return RoundVal(a, kind) == RoundVal(b, kind);
}

// With tax included the net part is taken out first: 115 at 15 percent has the base 100 and gives
// 15. Without it the value is the base, and 115 gives 17.25. Only the final amount is rounded, not
// the base.
double TBc_Functions::GetVatForItem(bool TaxIncluded, double VatPer, double Value) const {
  const double base = TaxIncluded ? Value / (100 + VatPer) * 100 : Value;
  return RoundVal(base * VatPer / 100, ftNormal);
}

std::string TBc_Functions::GetOPeration(int operation) {
  static const char* const kOps[] = {"=", "!=", ">", ">=", "<", "<="};
  // The range is tested before the table is indexed, so a negative number or one above 5 gives an
  // empty text and not a read outside the array.
  return operation >= 0 && operation < 6 ? kOps[operation] : "";
}

}  // namespace quenda
