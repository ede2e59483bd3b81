#include "core/dump/dump.h"

#include <mysql.h>

#include <cmath>
#include <filesystem>
#include <future>
#include <optional>
#include <stdexcept>
#include <utility>

#include "core/db/connection.h"
#include "core/db/my_connection.h"
#include "core/db/script.h"
#include "core/dump/dump_load.h"
#include "core/dump/dump_text.h"
#include "core/dump/dump_writer.h"
#include "core/dump/growth_watch.h"
#include "core/dump/parallel_script.h"
#include "core/dump/piece_sink.h"
#include "core/files/byte_io.h"
#include "core/files/packed_file.h"
#include "core/files/script_file.h"
#include "core/files/zlib_parallel.h"

namespace quenda {

namespace fs = std::filesystem;

namespace {

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

bool PlainName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (unsigned char c : name)
    if (!std::isalnum(c) && c != '_') return false;
  return true;
}

// Text of a restored stream: a UTF-8 mark is dropped, UTF-16LE becomes UTF-8.
std::string ScriptText(std::string data) {
  if (data.rfind(kUtf8Mark, 0) == 0) {
    data.erase(0, 3);
    return data;
  }
  if (data.rfind("\xFF\xFE", 0) == 0) return Utf16LeToUtf8(std::string_view(data).substr(2));
  return data;
}

// Moves the work file to its final name; never replaces an existing file, which answers false.
// Any other failure raises std::filesystem::filesystem_error with the path and the reason.
bool TakeName(const fs::path& work, const fs::path& target) {
  std::error_code ec;
  fs::create_hard_link(work, target, ec);
  if (!ec) return true;
  std::error_code exists_ec;
  if (fs::exists(target, exists_ec)) return false;
  fs::rename(work, target, ec);  // file systems without hard links
  if (ec) throw fs::filesystem_error("cannot name the backup file", target, ec);
  return true;
}

}  // namespace

Tdump::Tdump(TBackupFileSettings file_settings) : file_settings_(std::move(file_settings)) {}

Tconnection& Tdump::Bound() const {
  if (!connection_) throw std::logic_error("Tdump has no connection");
  return *connection_;
}

void Tdump::Backup(std::string& out) {
  TMyConnection& c = *Bound().get_my_connection();
  TDumpWriter writer(c, objects_, on_backup_progress_);
  TStringDumpSink sink(out);
  writer.Write(sink, objects_);
}

TMyConnection* Tdump::Asked(std::unique_ptr<TMyConnection>& own) const {
  TMyConnection* c = connection_ ? connection_->get_my_connection() : nullptr;
  if (!c && watcher_) c = (own = std::make_unique<TMyConnection>(*watcher_)).get();
  return c;
}

TDumpCharsets Tdump::ServerCharsets() const {
  std::unique_ptr<TMyConnection> own;
  TMyConnection* c = Asked(own);
  TDumpCharsets known;
  if (!c) return known;
  MYSQL_RES* res = c->ExecuteForResult(
      "SELECT LOWER(COLLATION_NAME), LOWER(CHARACTER_SET_NAME) FROM information_schema.COLLATIONS");
  if (!res) return known;
  while (MYSQL_ROW row = mysql_fetch_row(res)) {
    if (!row[0] || !row[1]) continue;
    known.collations.emplace(row[0], row[1]);
    known.charsets.insert(row[1]);
  }
  mysql_free_result(res);
  return known;
}

std::uint64_t Tdump::ServerPacketBytes() const {
  std::unique_ptr<TMyConnection> own;
  TMyConnection* c = Asked(own);
  std::uint64_t bytes = 0;
  if (MYSQL_RES* res = c ? c->ExecuteForResult("SELECT @@max_allowed_packet") : nullptr) {
    if (MYSQL_ROW row = mysql_fetch_row(res); row && row[0]) bytes = std::strtoull(row[0], nullptr, 10);
    mysql_free_result(res);
  }
  return bytes;
}

ConnectionSettings Tdump::LoaderSettings() const {
  ConnectionSettings s = Bound().Settings();
  s.database = confined_to_;
  return s;
}

void Tdump::Load(TDumpParser& parser, std::string_view text, TDumpLoader& loader) {
  if (!parser.Parse(text, [&](TDumpStatement&& statement) { loader.Run(statement, parser.Sessions()); }))
    throw std::logic_error("a stream read otherwise than when it was checked: " + parser.Refusal());
}

std::function<void(TDumpStatement&&)> Tdump::Counting(std::uint64_t& tables) {
  return [&tables](TDumpStatement&& s) { tables += std::holds_alternative<TDumpTable>(s.what) ? 1 : 0; };
}

std::function<void(TDumpStatement&&)> Tdump::Kept(std::vector<TDumpStatement>& statements, std::uint64_t& tables) {
  return [&statements, &tables](TDumpStatement&& s) {
    tables += std::holds_alternative<TDumpTable>(s.what) ? 1 : 0;
    statements.push_back(std::move(s));
  };
}

TDumpParser Tdump::Parser(const TDumpCharsets& known, std::uint64_t script_bytes) const {
  TDumpParser parser(confined_to_, known);
  parser.SetDeadline(bound_.Deadline(script_bytes));
  return parser;
}

// The tables a file makes are bounded by its size as its rows are, but counted before anything
// changes: the parse knows them all.
bool Tdump::TablesFit(std::uint64_t tables, std::uint64_t script_bytes) {
  const std::uint64_t most = bound_.MaxTables(bound_.file_bytes ? bound_.file_bytes : script_bytes);
  if (tables <= most) return true;
  refusal_ = std::to_string(tables) + " tables, more than a file of its size makes (" + std::to_string(most) + ")";
  return false;
}

std::unique_ptr<TGrowthWatch> Tdump::Watch(std::uint64_t script_bytes) const {
  if (confined_to_.empty() || !watcher_) return nullptr;
  return std::make_unique<TGrowthWatch>(*watcher_, confined_to_, script_bytes, bound_);
}

// A statement the watch ended fails with the server's "interrupted": the reason is the bound.
void Tdump::Watched(const std::unique_ptr<TGrowthWatch>& watch, const std::function<void()>& run) {
  try {
    run();
  } catch (const EDatabaseError&) {
    if (watch && watch->Exceeded()) watch->Raise();
    throw;
  }
  if (watch) watch->Finish();
}

bool Tdump::RestoreFromStream(std::string_view script, const TBeforeRestor& before) {
  refusal_.clear();
  if (confined_to_.empty()) {
    if (before) before();
    TSqlScript runner(*Bound().get_my_connection());
    runner.Execute(script);
    return true;
  }
  std::uint64_t tables = 0;
  std::vector<TDumpStatement> statements;
  TDumpParser check = Parser(ServerCharsets(), script.size());
  if (!check.Parse(script, Kept(statements, tables))) {
    refusal_ = check.Refusal();
    return false;
  }
  if (!TablesFit(tables, script.size())) return false;
  const std::unique_ptr<TGrowthWatch> watch = Watch(script.size());
  if (before) before();
  Watched(watch, [&] {
    TDumpLoader loader(LoaderSettings(), ZParallelDeflater::DefaultThreads(), bound_.statement, watch.get());
    for (const TDumpStatement& statement : statements) loader.Run(statement, check.Sessions());
    loader.Finish();
  });
  return true;
}

void Tdump::DumpToStream(Tconnection& AConnection, std::string& AStream) {
  Tdump dump;
  dump.SetConnection(&AConnection);
  dump.Backup(AStream);
}

void Tdump::WriteContainer(TMarluxBackupFile& file) {
  TDumpWriter writer(*Bound().get_my_connection(), objects_, on_backup_progress_);
  {
    TPieceSink sink(file, piece_size_, "Dump Stream", "Last Dump Stream");
    sink.Write(kUtf8Mark);
    writer.Write(sink, objects_.Without(TDumpObject::doTriggers));
    sink.Finish();
  }
  if (objects_.Has(TDumpObject::doTriggers)) {
    std::string triggers = kUtf8Mark;
    TStringDumpSink sink(triggers);
    writer.Write(sink, TDumpObjects{TDumpObject::doTriggers});
    file.AddStream(triggers, "Triggers");
  }
}

bool Tdump::BackUpToFile(const std::string& FileName, const std::vector<std::string>& AParams, std::string* image) {
  const fs::path target(FileName);
  const fs::path work = target.parent_path() / "~temp.bkp";
  std::error_code ec;
  fs::remove(work, ec);
  bool taken = false;
  try {
    TMarluxBackupFile file(file_settings_);
    file.Params() = AParams;
    file.NewFile(work.string(), image);
    WriteContainer(file);
    file.CloseFile();
    taken = TakeName(work, target);
  } catch (...) {
    fs::remove(work, ec);
    throw;
  }
  fs::remove(work, ec);
  return taken;
}

// The text a stream runs as: without its byte-order mark, and in the last stream of a file of
// an older writer with a blank before each "$$".
std::string Tdump::StreamText(const TMarluxBackupFile& file, int index) const {
  std::string text = ScriptText(file.LoadStream(index));
  if (add_delimiter_space_ && index == file.StreamCount() - 1) text = AddDelimiterSpaces(text);
  return text;
}

// The next stream unpacks (unless it is kept) while `each` works on the one before, so that no
// more than two are held at once besides those kept; a kept stream is handed where it is kept.
// `each` answers false to stop. A damaged stream raises std::runtime_error.
void Tdump::ForEachStream(const TMarluxBackupFile& file, TKeptStreams& kept,
                          const std::function<bool(int, std::string&)>& each) const {
  const int count = file.StreamCount();
  kept.resize(static_cast<std::size_t>(count));
  auto start = [&file, &kept, this](int i) {
    if (kept[static_cast<std::size_t>(i)]) return std::future<std::string>();
    return std::async(std::launch::async, [&file, this, i] { return StreamText(file, i); });
  };
  std::future<std::string> next;
  if (count > 0) next = start(0);
  for (int i = 0; i < count; ++i) {
    std::string unpacked = next.valid() ? next.get() : std::string();
    if (i + 1 < count) next = start(i + 1);
    std::optional<TKeptStream>& k = kept[static_cast<std::size_t>(i)];
    if (!each(i, k ? k->text : unpacked)) return;  // the stream still unpacking is waited for by its future
  }
}

// Every stream unpacks (and, confined, parses) before anything runs. Streams up to about two of
// the writer's pieces are kept for the run with what the parse read of them, so that a dump of
// ordinary size unpacks and parses once; the others unpack and parse again from the same bytes.
bool Tdump::VerifyStreams(const TMarluxBackupFile& file, TKeptStreams& kept, TStreamChecks& checks) {
  checks = {};
  TDumpParser* check = nullptr;
  if (!confined_to_.empty()) {
    checks.charsets = ServerCharsets();
    check = &checks.parsed.emplace(Parser(checks.charsets, 0));
  }
  std::size_t held = 0;
  std::uint64_t tables = 0;
  try {
    ForEachStream(file, kept, [&](int i, std::string& text) {
      checks.bytes += text.size();
      std::string* parsed = &text;
      std::vector<TDumpStatement>* statements = nullptr;
      if (held + text.size() <= kept_bytes_) {
        held += text.size();
        TKeptStream& k = kept[static_cast<std::size_t>(i)].emplace();
        k.text = std::move(text);
        parsed = &k.text;
        statements = &k.statements;
      } else if (check) {
        checks.resume.emplace(i, *check);
      }
      if (check && !check->Parse(*parsed, statements ? Kept(*statements, tables) : Counting(tables))) {
        refusal_ = "stream \"" + file.StreamName(i) + "\", " + check->Refusal();
        return false;
      }
      return true;
    });
  } catch (const std::runtime_error& e) {
    refusal_ = e.what();
  }
  if (refusal_.empty() && check) TablesFit(tables, checks.bytes);
  return refusal_.empty();
}

// The rows of different tables run on several connections: confined, as what the parse read
// (TDumpLoader), else as the script stands (TParallelScript).
void Tdump::RestoreStreams(const TMarluxBackupFile& file, TKeptStreams& kept, TStreamChecks& checks,
                           const TBeforeRestor& before) {
  const int count = file.StreamCount();
  const int threads = ZParallelDeflater::DefaultThreads();
  const std::unique_ptr<TGrowthWatch> watch = Watch(checks.bytes);
  Watched(watch, [&] {
    std::unique_ptr<TParallelScript> script;
    std::unique_ptr<TDumpLoader> loader;
    ForEachStream(file, kept, [&](int i, std::string& text) {
      if (i == 0 && before) before();
      std::optional<TKeptStream>& k = kept[static_cast<std::size_t>(i)];
      if (confined_to_.empty()) {
        if (!script) script = std::make_unique<TParallelScript>(Bound(), threads);
        script->Execute(text);
      } else {
        if (!loader) loader = std::make_unique<TDumpLoader>(LoaderSettings(), threads, bound_.statement, watch.get());
        if (k) {
          for (const TDumpStatement& statement : k->statements) loader->Run(statement, checks.parsed->Sessions());
          k.reset();  // what the loader queued is its own
        } else {
          Load(checks.resume.at(i), text, *loader);
        }
      }
      if (on_restor_progress_) on_restor_progress_(static_cast<int>(std::ceil((i + 1) * 100.0 / count)));
      return true;
    });
    if (script) script->Finish();
    if (loader) loader->Finish();
  });
}

bool Tdump::RestorFromFile(const std::string& FileName, const TParamsCheck& OnScriptParamsCheck,
                           bool& PramsCheckError, const TBeforeRestor& onBeforRestor,
                           const TAfterRestorCheck& OnAfterRestorCheck) {
  std::string image;
  PramsCheckError = false;
  refusal_.clear();
  if (!ReadWholeFile(FileName, image)) return false;
  return RestorFromImage(std::move(image), OnScriptParamsCheck, PramsCheckError, onBeforRestor, OnAfterRestorCheck);
}

bool Tdump::RestorFromImage(std::string image, const TParamsCheck& OnScriptParamsCheck, bool& PramsCheckError,
                            const TBeforeRestor& onBeforRestor, const TAfterRestorCheck& OnAfterRestorCheck) {
  PramsCheckError = false;
  refusal_.clear();
  TMarluxBackupFile file(file_settings_);
  if (!file.LoadImage(std::move(image))) return false;
  // A stream that declares more than a dump packs into, or more than a piece of our writer holds
  // (its size and one statement the server takes), is refused before it unpacks: what a restore
  // holds of a stream is bounded in bytes.
  const std::uint64_t piece = confined_to_.empty() ? 0 : piece_size_ + ServerPacketBytes();
  for (int i = 0; !confined_to_.empty() && i < file.StreamCount(); ++i) {
    const auto [first, after] = file.StreamBytes(i);
    if (bound_.Unpacks(after - first, file.StreamLength(i)) && file.StreamLength(i) <= piece) continue;
    PramsCheckError = true;
    refusal_ = "stream \"" + file.StreamName(i) + "\" declares more than its packed bytes or a piece hold";
    return false;
  }
  if (OnScriptParamsCheck && !OnScriptParamsCheck(file.Params())) {
    PramsCheckError = true;
    refusal_ = "the header was refused";
    return false;
  }
  TKeptStreams kept;
  TStreamChecks checks;
  if (!VerifyStreams(file, kept, checks)) {
    PramsCheckError = true;
    return false;
  }
  RestoreStreams(file, kept, checks, onBeforRestor);
  if (OnAfterRestorCheck && !OnAfterRestorCheck()) {
    PramsCheckError = true;
    refusal_ = "the check after the restore refused it";
    return false;
  }
  return true;
}

bool Tdump::ExecuteMarluxFile(Tconnection& AConnection, const std::string& InputFileName,
                              const std::string& FileHeader, int MinFileVersion, bool ContinueOnExceptions) {
  std::string script;
  if (!LoadScriptFile(InputFileName, FileHeader, MinFileVersion, script)) return false;
  TSqlScript runner(*AConnection.get_my_connection());
  if (ContinueOnExceptions) runner.SetOnError([](const EDatabaseError&, const std::string&) { return true; });
  runner.Execute(script);
  return true;
}

bool Tdump::CreateDAtabaseFrmMarluxFile(Tconnection& AConnection, const std::string& NewDbName,
                                        const TRestorProgress& onRestor, const std::string& FileType,
                                        const std::string& FileName) {
  std::string main;
  std::vector<std::string> lines;
  if (!PlainName(NewDbName) || !LoadPackedFile(main, FileName, lines) || lines.empty() || lines[0] != FileType)
    return false;
  const std::string charset = AConnection.Charset();
  if (!PlainName(charset)) return false;
  AConnection.execute_script("create database IF not EXISTS " + NewDbName + " CHARACTER SET " + charset +
                             " COLLATE " + charset + "_general_ci;");
  Tconnection target(AConnection.Getserver(), AConnection.Getport());
  target.Setdatabase(NewDbName);
  target.SetCharset(charset);
  Tdump dump;
  dump.SetConnection(&target);
  dump.RestoreFromStream(ScriptText(std::move(main)));
  if (onRestor) onRestor(100);
  return true;
}

}  // namespace quenda
