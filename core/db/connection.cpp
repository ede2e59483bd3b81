/*
 * Runs SQL for the business code by handing connection state and statements to a TMyConnection,
 * either owned here or lent by the caller. Scripts go through TSqlScript, while reads go through
 * TQuery and may be copied into a TClientDataSet. Kept reads, announced reads and read-ahead
 * answers live on the TMyConnection, so every user of that connection shares them; the query cache
 * and the server clock offset belong to the Tconnection. Announced reads wait until OpenTogether
 * sends them behind other reads, and their answers then become kept reads.
 */
#include "core/db/connection.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "common/sql_text.h"
#include "core/db/dataset.h"
#include "core/db/identifier_p.h"
#include "core/db/my_connection.h"
#include "core/db/query.h"
#include "core/db/script.h"
#include "core/db/sql_scan_p.h"
#include "core/db/stored_result_p.h"

namespace quenda {

namespace {

// Shared by all connections and consulted only in EnabelQueryCache; OpenCacheQuery goes by the
// level of its own connection.
std::atomic<bool> g_cache_allowed{true};

bool IsBlankText(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

// The texts are joined by a newline, so a "--" comment ending one text cannot swallow the next. No
// semicolon is added: texts meant as separate statements must bring their own.
std::string JoinLines(const std::vector<std::string>& texts) {
  std::string out;
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i) out += '\n';
    out += texts[i];
  }
  return out;
}

// The value of a related column as an SQL literal.
std::string ValueLiteral(const Variant& v) {
  switch (v.kind()) {
    case Variant::Kind::Null: return "NULL";
    case Variant::Kind::Bool:
    case Variant::Kind::Int: return std::to_string(v.AsInt64());
    case Variant::Kind::Float: return FloatToStr(v.AsFloat());
    case Variant::Kind::DateTime: return SqlDateTimeStr(v.AsDateTime());
    case Variant::Kind::Text: return SqlQuotedStr(v.AsString());
  }
  return "NULL";
}

}  // namespace

Tconnection::Tconnection(const std::string& ServerName, unsigned ServerPort, TMyConnection* Connection) {
  if (Connection) {
    my_ = Connection;
  } else {
    ConnectionSettings s;
    DbAccount admin = AdministratorAccount();
    s.user = admin.user;
    s.password = admin.password;
    owned_ = std::make_unique<TMyConnection>(s);
    my_ = owned_.get();
  }
  // Starts from the settings already in place, so a lent connection keeps its account, database
  // and character set and only host and port are replaced.
  ConnectionSettings s = my_->Settings();
  s.host = ServerName;
  s.port = ServerPort;
  my_->SetSettings(s);
  InstallHook();
}

Tconnection::Tconnection(const ConnectionSettings& settings)
    : owned_(std::make_unique<TMyConnection>(settings)), my_(owned_.get()) {
  InstallHook();
}

Tconnection::~Tconnection() {
  // Callers may still hold shared pointers to these queries. Clearing the flag makes them ordinary
  // queries again before the cache lets go of them.
  for (auto& entry : cache_) entry.second->cached_ = false;
  cache_.clear();
  // A lent connection outlives this object, and its hook captured this pointer; left installed,
  // the next connect would call into a destroyed object.
  if (!owned_) my_->SetAfterConnectHook(nullptr);
}

void Tconnection::InstallHook() {
  my_->SetAfterConnectHook([this](TMyConnection& c) { RunAfterConnect(c); });
}

void Tconnection::RunAfterConnect(TMyConnection& c) {
  // Reads after_connect_ at the moment of the connect, so a command stored later takes effect
  // without installing the hook again.
  if (!IsBlankText(after_connect_)) TSqlScript(c).Execute(after_connect_);
}

ConnectionSettings Tconnection::Settings() const { return my_->Settings(); }

void Tconnection::ChangeSettings(const ConnectionSettings& s) { my_->SetSettings(s); }

void Tconnection::open_connecttion() { my_->Connect(); }
void Tconnection::Close_connecttion() { my_->Disconnect(); }
void Tconnection::Connect() { my_->Connect(); }
void Tconnection::SetConnected(bool on) { on ? my_->Connect() : my_->Disconnect(); }
bool Tconnection::Connected() const { return my_->Connected(); }
bool Tconnection::GetConnected() const { return my_->Connected() && !my_->Settings().database.empty(); }

const std::string& Tconnection::server() const { return my_->Settings().host; }
unsigned Tconnection::Getport() const { return my_->Settings().port; }
const std::string& Tconnection::UserName() const { return my_->Settings().user; }
const std::string& Tconnection::password() const { return my_->Settings().password; }
const std::string& Tconnection::database() const { return my_->Settings().database; }
const std::string& Tconnection::Charset() const { return my_->Settings().charset; }
bool Tconnection::UseUniCode() const { return my_->Settings().use_unicode; }

// Each setter changes one member in a copy of the settings and applies the whole copy, so the
// other settings stay as they were.
#define QUENDA_SETTER(method, type, member) \
  void Tconnection::method(type v) {        \
    ConnectionSettings s = my_->Settings(); \
    s.member = v;                           \
    ChangeSettings(s);                      \
  }
QUENDA_SETTER(Setserver, const std::string&, host)
QUENDA_SETTER(Setport, unsigned, port)
QUENDA_SETTER(SetUserName, const std::string&, user)
QUENDA_SETTER(Setpassword, const std::string&, password)
QUENDA_SETTER(Setdatabase, const std::string&, database)
QUENDA_SETTER(SetCharset, const std::string&, charset)
QUENDA_SETTER(SetUseUniCode, bool, use_unicode)
#undef QUENDA_SETTER

void Tconnection::AssginConnectionProperty(const Tconnection& from, bool SetDatabase, bool SetHost) {
  ConnectionSettings s = my_->Settings();
  const ConnectionSettings& f = from.my_->Settings();
  s.port = f.port;
  s.socket = f.socket;
  s.user = f.user;
  s.password = f.password;
  s.charset = f.charset;
  s.use_unicode = f.use_unicode;
  if (SetDatabase) s.database = f.database;
  if (SetHost) s.host = f.host;
  ChangeSettings(s);
  // Only stored here: unlike SetAfterConnectCommand, this does not run the command at once, even
  // on an open connection.
  after_connect_ = from.after_connect_;
}

void Tconnection::SetAfterConnectCommand(const std::string& sql) {
  after_connect_ = sql;
  if (my_->Connected()) RunAfterConnect(*my_);
}

TDateTime Tconnection::NowServer() {
  TDateTime local = Now();
  auto tick = std::chrono::steady_clock::now();
  if (now_known_) {
    // Compares how far the wall clock and the steady clock moved since the previous call. If the
    // wall clock moved 300 seconds while 60 seconds passed by the steady clock, the difference of
    // 240 exceeds the limit of 2 and the server is asked again.
    double by_clock = (local.Value() - last_local_.Value()) * 86400.0;
    double by_tick = std::chrono::duration<double>(tick - last_tick_).count();
    if (std::fabs(by_clock - by_tick) > 2.0) now_known_ = false;  // the computer's clock jumped
  }
  if (!now_known_) {
    // The offset is in days: a server 5 seconds ahead gives 5/86400. If the select raises,
    // now_known_ stays false and the next call asks again.
    server_offset_ = RunSelect("select now()").AsDateTime().Value() - local.Value();
    now_known_ = true;
  }
  last_local_ = local;
  last_tick_ = tick;
  return TDateTime(local.Value() + server_offset_);
}

Variant Tconnection::RunSelect(const std::string& SelStr, const Variant& Def, bool AUCacheQuery) {
  std::shared_ptr<TQuery> q = std::make_shared<TQuery>(this);
  if (AUCacheQuery && QueryCacheEnabled()) {
    q->SQL().SetText(SelStr);
    // May point q at another, already open query, which is why q is a shared pointer and is read
    // only after this call.
    OpenCacheQuery(q);
  } else {
    q->OpenSql(SelStr);
  }
  if (q->IsEmpty() || q->FieldCount() == 0) return Def;
  q->First();
  Variant v = q->Fields(0).Value();
  // NULL counts as no answer. A max() over an empty table returns one row holding NULL, so the
  // caller gets Def.
  return v.IsNull() ? Def : v;
}

void Tconnection::RunScript(const std::string& text) { TSqlScript(*my_).Execute(text); }

// Turns only EDatabaseError into false; other exceptions still reach the caller.
bool Tconnection::RunSwallowed(const std::string& text) {
  try {
    RunScript(text);
    return true;
  } catch (const EDatabaseError&) {
    return false;
  }
}

bool Tconnection::RunCommand(const std::string& sql) { return IsBlankText(sql) || RunSwallowed(sql); }
bool Tconnection::RunCommand(const SqlLines& lines) { return RunCommand(lines.Text()); }
bool Tconnection::RunCommand(const std::vector<std::string>& texts) { return RunCommand(JoinLines(texts)); }

int64_t Tconnection::ExecuteInsert(const std::string& MySql, int64_t PrValue, bool GetLastInsertId) {
  // A nonzero PrValue means the caller already knows the id: 15 comes back as 15 after the script
  // has run. With 0 the id is asked for, unless GetLastInsertId is false.
  if (PrValue != 0 || !GetLastInsertId) {
    RunScript(MySql);
    return PrValue;
  }
  TQuery q(this);
  // LAST_INSERT_ID() is kept per server session, so inserts made by other connections do not
  // change the answer.
  q.OpenSql(MySql + ";" + "select LAST_INSERT_ID() as id");
  q.First();
  return q.Fields(0).AsLargeInt();
}

bool Tconnection::execute_query(const std::string& sql, TClientDataSet& data) {
  TQuery q(this);
  q.OpenSql(sql);
  data.LoadFrom(q);
  return data.Active();
}

bool Tconnection::execute_query(const SqlLines& sql, TClientDataSet& data) { return execute_query(sql.Text(), data); }

bool Tconnection::execute_query(const std::vector<std::string>& texts, TClientDataSet& data) {
  return execute_query(JoinLines(texts), data);
}

bool Tconnection::DeferCommand(const std::string& sql) {
  // Without an open transaction no commit would follow to carry the statement, so it runs now.
  if (my_->Transaction().depth == 0) return RunCommand(sql);
  my_->Defer(sql);
  return true;
}

void Tconnection::execute_script(const SqlLines& sql) { RunScript(sql.Text()); }
void Tconnection::execute_script(const std::string& sql) { RunScript(sql); }

namespace {

// Keeps `answer` as the kept read of `sql`.
std::map<std::string, TMyConnection::KeptRead>::iterator Keep(TMyConnection& c, const std::string& sql,
                                                            const std::vector<std::string>& tables, TQuery& answer,
                                                            bool UntilTransactionEnd) {
  // The rows get a data set of their own because the query passed in is temporary and the kept
  // answer must outlast it.
  auto rows = std::make_shared<TClientDataSet>();
  rows->LoadFrom(answer);
  TMyConnection::KeptRead entry{{}, std::move(rows), UntilTransactionEnd};
  // Table names are stored in lower case, so anything matching against them must lower its names
  // as well.
  for (const std::string& t : tables) entry.tables.push_back(sqlscan::Lower(t));
  return c.KeptReads().insert_or_assign(sql, std::move(entry)).first;
}

}  // namespace

void Tconnection::OpenKept(const std::string& sql, const std::vector<std::string>& tables, TClientDataSet& into,
                           bool UntilTransactionEnd) {
  auto& kept = my_->KeptReads();
  auto found = kept.find(sql);
  if (found == kept.end() && UntilTransactionEnd && !my_->AnnouncedReads().empty()) {
    // The reads announced so far travel with this one.
    std::erase_if(my_->AnnouncedReads(), [&sql](const auto& a) { return a.sql == sql; });
    // The text was taken off the announced list above because OpenTogether sends that list too,
    // and the read would otherwise travel twice.
    Keep(*my_, sql, tables, *OpenTogether({sql})[0], true);
    found = kept.find(sql);
  }
  if (found == kept.end()) {
    TQuery q(this);
    q.OpenSql(sql);
    // Outside a transaction nothing would mark the end of such an answer's life, so it goes
    // straight to the caller and is not kept.
    if (UntilTransactionEnd && my_->Transaction().depth == 0) {
      into.LoadFrom(q);
      return;
    }
    found = Keep(*my_, sql, tables, q, UntilTransactionEnd);
  }
  into.LoadFrom(*found->second.rows);
}

void Tconnection::ForgetKeptReads() { my_->KeptReads().clear(); }

void Tconnection::AnnounceKept(const std::string& sql, const std::vector<std::string>& tables) {
  // A text that already has a kept answer needs no second trip, since OpenKept will find it.
  if (my_->Transaction().depth == 0 || my_->KeptReads().count(sql) != 0) return;
  auto& announced = my_->AnnouncedReads();
  for (const auto& a : announced)
    if (a.sql == sql) return;
  announced.push_back({sql, tables});
}

std::vector<std::unique_ptr<TQuery>> Tconnection::OpenTogether(const std::vector<std::string>& reads,
                                                               const std::vector<std::string>& before) {
  std::vector<TMyConnection::AnnouncedRead> along;
  // The swap empties the shared list before anything is sent, so these reads are not sent again by
  // a later batch, even if this one raises.
  along.swap(my_->AnnouncedReads());
  std::vector<std::string> sent = before;
  sent.insert(sent.end(), reads.begin(), reads.end());
  for (const auto& a : along) sent.push_back(a.sql);
  std::vector<st_mysql_res*> all = my_->ExecuteBatchForResults(sent);
  // Kept writes in front may answer rows too (a locking read): the reads' answers come last.
  std::vector<std::unique_ptr<StoredResult>> results;
  for (st_mysql_res* res : all) results.push_back(std::make_unique<StoredResult>(res));
  const size_t wanted = reads.size() + along.size();
  if (results.size() < wanted) throw EDatabaseError(0, "a read of the batch answered no rows");
  std::vector<std::unique_ptr<TQuery>> out;
  // Counts from the end. With one locking statement in front that answers rows, two reads and one
  // announced read, there are 4 results and 3 wanted: i starts at 1, skipping the locking answer,
  // and out holds the two reads followed by the announced one.
  for (size_t i = results.size() - wanted; i < results.size(); ++i) {
    auto q = std::make_unique<TQuery>(this);
    q->TakeResult(std::move(results[i]));
    out.push_back(std::move(q));
  }
  // Announced answers sit behind the caller's reads, hence the shift by reads.size(). They are
  // copied into the kept reads before the resize below drops their queries, so the caller sees
  // only what it asked for.
  for (size_t i = 0; i < along.size(); ++i) Keep(*my_, along[i].sql, along[i].tables, *out[reads.size() + i], true);
  out.resize(reads.size());
  return out;
}

const std::vector<int64_t>& Tconnection::ReadAheadIds(const std::string& kind) const {
  // The method returns a reference, so the empty answer needs an object that outlives the call.
  static const std::vector<int64_t> kNone;
  const auto& ahead = my_->ReadAheadState();
  auto found = ahead.ids.find(kind);
  return ahead.depth == 0 || found == ahead.ids.end() ? kNone : found->second;
}

void Tconnection::PutReadAhead(const std::string& sql, std::shared_ptr<const TClientDataSet> rows) {
  auto& ahead = my_->ReadAheadState();
  // With no scope open the rows are dropped, as no scope end would ever clear them.
  if (ahead.depth > 0) ahead.answers[sql] = std::move(rows);
}

bool Tconnection::TakeReadAhead(const std::string& sql, TClientDataSet& into) {
  auto& answers = my_->ReadAheadState().answers;
  auto found = answers.find(sql);
  if (found == answers.end()) return false;
  into.LoadFrom(*found->second);
  // An answer serves one read only; a second read of the same text finds nothing and must go to
  // the server.
  answers.erase(found);
  return true;
}

bool Tconnection::FirstReadAheadFetch(const std::string& sql) {
  auto& ahead = my_->ReadAheadState();
  // insert reports true only when the text was not yet in the set. The set is emptied when the
  // outermost scope ends, so the next scope fetches afresh.
  return ahead.depth > 0 && ahead.fetched.insert(sql).second;
}

TReadAheadScope::TReadAheadScope(Tconnection& connection, std::map<std::string, std::vector<int64_t>> ids)
    : connection_(*connection.get_my_connection()) {
  auto& ahead = connection_.ReadAheadState();
  saved_ = ahead.ids;
  // A kind named again replaces the outer list instead of extending it, while other kinds stay
  // visible. If the outer scope has ids 1 and 2 for a kind and the inner one names 3, readers see
  // just 3 until the inner scope ends.
  for (auto& [kind, list] : ids) ahead.ids[kind] = std::move(list);
  ++ahead.depth;
}

TReadAheadScope::~TReadAheadScope() {
  auto& ahead = connection_.ReadAheadState();
  // Puts back the ids seen before this scope, so scopes must end in the reverse order of their
  // start. Answers and fetched texts survive until the depth reaches 0.
  ahead.ids = std::move(saved_);
  if (--ahead.depth > 0) return;
  ahead.answers.clear();
  ahead.fetched.clear();
}

std::unique_ptr<TQuery> Tconnection::CreateQuery() { return std::make_unique<TQuery>(this); }

void Tconnection::SetQueryCacheAllowed(bool allowed) { g_cache_allowed = allowed; }

bool Tconnection::QueryCacheEnabled() const { return cache_level_ > 0; }

void Tconnection::EnabelQueryCache(bool on) {
  if (!g_cache_allowed) return;
  if (on) {
    ++cache_level_;
    return;
  }
  // An extra switch-off at level 0 does nothing. From level 2 the first switch-off leaves 1 and
  // keeps the cache; the second reaches 0 and empties it.
  if (cache_level_ == 0 || --cache_level_ > 0) return;
  for (auto& entry : cache_) entry.second->cached_ = false;
  cache_.clear();
}

void Tconnection::OpenCacheQuery(std::shared_ptr<TQuery>& query) {
  if (!QueryCacheEnabled()) {
    query->Open();
    return;
  }
  // Runs before the text is taken as the key, so a limit that alters the text gives a separate
  // cache entry.
  query->ApplyLimit();
  std::string key = query->PreparedText();
  auto it = cache_.find(key);
  if (it != cache_.end() && it->second->Active()) {
    query = it->second;
    // The cached query is shared, so moving it to the first row moves it for every other holder
    // too.
    query->First();
    return;
  }
  query->OpenSql(key);
  // The query is marked and stored only after it opened; a failing open raises and leaves the
  // cache unchanged.
  query->cached_ = true;
  cache_[key] = query;
}

// Gives up only the caller's reference; a cached query stays open through the reference in cache_.
void Tconnection::FreeCacheQuery(std::shared_ptr<TQuery>& query) { query.reset(); }

void Tconnection::CloseCacheQuery(std::shared_ptr<TQuery>& query) {
  // A cached query must stay open for others, so the caller is given a fresh, unopened query in
  // its place.
  if (query->cached_) query = std::make_shared<TQuery>(this);
  else query->close();
}

int64_t Tconnection::maxindex(const std::string& table, const std::string& column, const std::string& related_column,
                              const Variant& related_value) {
  // Names are pasted into the SQL as they are and cannot be quoted like values, so each is checked
  // before use.
  RequireIdentifier(table);
  RequireIdentifier(column);
  std::string sql = "select max(" + column + ") from " + table;
  if (!related_column.empty()) {
    RequireIdentifier(related_column);
    sql += " where " + related_column + "=" + ValueLiteral(related_value);
  }
  // When no row matches, max() yields NULL, and RunSelect turns that into the default 0.
  return RunSelect(sql, 0).ToInt64();
}

std::string Tconnection::CorrectSQL(const std::vector<std::string>& texts) {
  std::string out;
  for (size_t i = 0; i < texts.size(); ++i) out += (i ? "," : "") + texts[i];
  return out;
}

std::string Tconnection::AddCastToFields(const std::string& field, const std::string& type) {
  return "cast(" + field + " as " + type + ")";
}

}  // namespace quenda
