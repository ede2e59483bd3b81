#include "core/dump/dump.h"

#include <mysql.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <future>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "common/hash.h"
#include "core/db/connection.h"
#include "core/db/my_connection.h"
#include "core/db/script.h"
#include "core/dump/dump_load.h"
#include "core/dump/dump_stream.h"
#include "core/dump/dump_text.h"
#include "core/dump/dump_writer.h"
#include "core/dump/growth_watch.h"
#include "core/dump/parallel_script.h"
#include "core/dump/piece_sink.h"
#include "core/files/byte_io.h"
#include "core/files/packed_file.h"
#include "core/files/zlib_codec.h"
#include "core/files/script_file.h"
#include "core/files/zlib_parallel.h"

namespace quenda {

namespace fs = std::filesystem;

namespace {

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

// The longest statement a restore of outside input reads, with the comments before it: what it
// holds of a stream at once. Our writer ends a statement past a megabyte of rows, so this leaves
// a row of some seven megabytes of binary data (written in hexadecimal); it is also MariaDB's
// max_allowed_packet as it comes, past which the server would refuse the statement anyway.
constexpr std::size_t kMostStatementBytes = std::size_t{16} << 20;

bool PlainName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (unsigned char c : name)
    if (!std::isalnum(c) && c != '_') return false;
  return true;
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

// The work file of one backup, made beside its target under a name no other backup takes: two
// backups into one folder at once (two safety copies among them) would otherwise write into,
// and name, each other's file.
fs::path ClaimWorkFile(const fs::path& folder) {
  for (;;) {
    const fs::path work = folder / ("~temp-" + HexText(RandomBytes(8)) + ".bkp");
    if (std::FILE* f = std::fopen(work.c_str(), "wbx")) {
      std::fclose(f);
      return work;
    }
    if (errno != EEXIST)
      throw std::system_error(errno, std::generic_category(), "cannot create backup file " + work.string());
  }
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

ConnectionSettings Tdump::LoaderSettings() const {
  ConnectionSettings s = Bound().Settings();
  s.database = confined_to_;
  return s;
}

// The load reads what the check read; only the time may have run out meanwhile.
void Tdump::LoadRefused(const TDumpParser& parser) {
  if (parser.PastDeadline()) throw TGrowthExceeded(parser.Refusal());
  throw std::logic_error("a stream read otherwise than when it was checked: " + parser.Refusal());
}

std::function<void(TDumpStatement&&)> Tdump::Counting(std::uint64_t& tables) {
  return [&tables](TDumpStatement&& s) { tables += std::holds_alternative<TDumpTable>(s.what) ? 1 : 0; };
}

TDumpParser Tdump::Parser(const std::string& database, const TDumpCharsets& known, std::uint64_t script_bytes) const {
  TDumpParser parser(database, known);
  parser.SetDeadline(bound_.Deadline(script_bytes));
  parser.SetMostStatementBytes(kMostStatementBytes);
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
  auto watch = std::make_unique<TGrowthWatch>(*watcher_, confined_to_, script_bytes, bound_);
  if (!lock_name_.empty()) watch->HoldLock(lock_name_, lock_holder_);
  return watch;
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
  return RestoreFromSource([script] { return TextSource(script); }, script.size(), before, "the script");
}

bool Tdump::RestoreFromPacked(std::string_view image, const TBeforeRestor& before) {
  refusal_.clear();
  if (confined_to_.empty()) {
    std::string main;
    std::vector<std::string> lines;
    if (!LoadPackedStream(image, main, lines)) {
      refusal_ = "the packed content is damaged";
      return false;
    }
    return RestoreFromStream(ScriptText(std::move(main)), before);
  }
  std::uint64_t unpacked = 0, packed = 0;
  if (!ReadPackedStreamLength(image, unpacked, packed)) {
    refusal_ = "not a packed file";
    return false;
  }
  return RestoreFromSource(
      [image] {
        std::shared_ptr<ZStreamReader> reader = OpenPackedStream(image);
        return ScriptSource([reader](std::string& out, std::size_t most) { return reader->Read(out, most); });
      },
      unpacked, before, "the main stream");
}

// Checked whole first, then read again as it loads, a piece at a time both times.
bool Tdump::RestoreFromSource(const std::function<TTextSource()>& open, std::uint64_t script_bytes,
                              const TBeforeRestor& before, const std::string& stream) {
  std::uint64_t tables = 0, bytes = 0;
  const TDumpCharsets known = ServerCharsets();
  TDumpParser check = Parser(confined_to_, known, script_bytes);
  try {
    if (!ParseInWindows(open(), kStreamPiece, check, bytes, Counting(tables))) {
      refusal_ = check.Refusal();
      return false;
    }
  } catch (const std::runtime_error& e) {
    refusal_ = e.what();
    return false;
  }
  if (!TablesFit(tables, bytes)) return false;
  const std::unique_ptr<TGrowthWatch> watch = Watch(bytes);
  if (before) before();
  Watched(watch, [&] {
    TDumpLoader loader(LoaderSettings(), ZParallelDeflater::DefaultThreads(), bound_.statement, watch.get(),
                       bound_.Deadline(script_bytes));
    loader.SetStream(stream);
    TDumpParser load = Parser(confined_to_, known, script_bytes);
    std::uint64_t again = 0;
    if (!ParseInWindows(open(), kStreamPiece, load, again,
                        [&](TDumpStatement&& statement) { loader.Run(std::move(statement), load.Sessions()); }))
      LoadRefused(load);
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

// Read back as the restore reads it: the same parser, over the same server's character sets.
bool Tdump::Restorable(const std::string& file_name) {
  TMarluxBackupFile file(file_settings_);
  if (!file.LoadFile(file_name)) {
    refusal_ = file.Error();
    return false;
  }
  TDumpParser parser = Parser(checked_as_, ServerCharsets(), 0);
  std::uint64_t bytes = 0;
  for (int i = 0; i < file.StreamCount(); ++i) {
    if (ParseStream(file, i, false, parser, bytes, {})) continue;
    refusal_ = "stream \"" + file.StreamName(i) + "\", " + parser.Refusal();
    return false;
  }
  return true;
}

bool Tdump::BackUpToFile(const std::string& FileName, const std::vector<std::string>& AParams, std::string* image) {
  const fs::path target(FileName);
  const fs::path work = ClaimWorkFile(target.parent_path());
  std::error_code ec;
  refusal_.clear();
  bool taken = false;
  try {
    TMarluxBackupFile file(file_settings_);
    file.Params() = AParams;
    file.NewFile(work.string(), image);
    WriteContainer(file);
    file.CloseFile();
    taken = (checked_as_.empty() || Restorable(work.string())) && TakeName(work, target);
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
  if (Spaced(file, index)) text = AddDelimiterSpaces(text);
  return text;
}

bool Tdump::Spaced(const TMarluxBackupFile& file, int index) const {
  return add_delimiter_space_ && index == file.StreamCount() - 1;
}

// Of the program's own files: the next stream unpacks while `each` works on the one before, so
// that no more than two are held at once. A damaged stream raises std::runtime_error.
void Tdump::ForEachStream(const TMarluxBackupFile& file, const std::function<void(int, std::string&)>& each) const {
  const int count = file.StreamCount();
  auto start = [&file, this](int i) {
    return std::async(std::launch::async, [&file, this, i] { return StreamText(file, i); });
  };
  std::future<std::string> next;
  if (count > 0) next = start(0);
  for (int i = 0; i < count; ++i) {
    std::string unpacked = next.get();
    if (i + 1 < count) next = start(i + 1);
    each(i, unpacked);  // the stream still unpacking is waited for by its future
  }
}

// Every stream unpacks (and, confined, parses) before anything runs, a piece at a time: only its
// checksums and length, and, confined, what the parse found, are kept.
bool Tdump::VerifyStreams(const TMarluxBackupFile& file, TStreamChecks& checks) {
  checks = {};
  std::optional<TDumpParser> check;
  if (!confined_to_.empty()) {
    checks.charsets = ServerCharsets();
    check.emplace(Parser(confined_to_, checks.charsets, 0));
  }
  std::uint64_t tables = 0;
  try {
    for (int i = 0; i < file.StreamCount() && refusal_.empty(); ++i) {
      if (!check) {
        TMarluxBackupFile::TStreamReader reader = file.OpenStream(i);
        for (std::string piece; reader.Read(piece, kStreamPiece);) piece.clear();
      } else if (!ParseStream(file, i, Spaced(file, i), *check, checks.bytes, Counting(tables))) {
        refusal_ = "stream \"" + file.StreamName(i) + "\", " + check->Refusal();
      }
    }
  } catch (const std::runtime_error& e) {
    refusal_ = e.what();
  }
  if (refusal_.empty() && check) TablesFit(tables, checks.bytes);
  return refusal_.empty();
}

// The rows of different tables run on several connections: confined, as what the parse reads
// (TDumpLoader), else as the script stands (TParallelScript).
void Tdump::RestoreStreams(const TMarluxBackupFile& file, const TStreamChecks& checks, const TBeforeRestor& before) {
  const int count = file.StreamCount();
  const int threads = ZParallelDeflater::DefaultThreads();
  const std::unique_ptr<TGrowthWatch> watch = Watch(checks.bytes);
  auto progress = [&](int i) {
    if (on_restor_progress_) on_restor_progress_(static_cast<int>(std::ceil((i + 1) * 100.0 / count)));
  };
  Watched(watch, [&] {
    if (before) before();
    if (confined_to_.empty()) {
      TParallelScript script(Bound(), threads);
      ForEachStream(file, [&](int i, std::string& text) {
        script.Execute(text);
        progress(i);
      });
      script.Finish();
      return;
    }
    TDumpLoader loader(LoaderSettings(), threads, bound_.statement, watch.get(), bound_.Deadline(checks.bytes));
    TDumpParser load = Parser(confined_to_, checks.charsets, 0);
    std::uint64_t bytes = 0;
    for (int i = 0; i < count; ++i) {
      loader.SetStream("stream \"" + file.StreamName(i) + "\"");
      if (!ParseStream(file, i, Spaced(file, i), load, bytes,
                       [&](TDumpStatement&& statement) { loader.Run(std::move(statement), load.Sessions()); }))
        LoadRefused(load);
      progress(i);
    }
    loader.Finish();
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
  if (!file.LoadImage(std::move(image))) {
    refusal_ = file.Error();
    return false;
  }
  // A stream that declares more than a dump packs into is refused before it unpacks.
  for (int i = 0; !confined_to_.empty() && i < file.StreamCount(); ++i) {
    const auto [first, after] = file.StreamBytes(i);
    if (bound_.Unpacks(after - first, file.StreamLength(i))) continue;
    PramsCheckError = true;
    refusal_ = "stream \"" + file.StreamName(i) + "\" declares more than its packed bytes hold";
    return false;
  }
  if (OnScriptParamsCheck && !OnScriptParamsCheck(file.Params())) {
    PramsCheckError = true;
    refusal_ = "the header was refused";
    return false;
  }
  TStreamChecks checks;
  if (!VerifyStreams(file, checks)) {
    PramsCheckError = true;
    return false;
  }
  RestoreStreams(file, checks, onBeforRestor);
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
                                        const std::string& FileName, bool AsNew) {
  std::string main;
  std::vector<std::string> lines;
  if (!PlainName(NewDbName) || !LoadPackedFile(main, FileName, lines) || lines.empty() || lines[0] != FileType)
    return false;
  const std::string charset = AConnection.Charset();
  if (!PlainName(charset)) return false;
  AConnection.execute_script(std::string(AsNew ? "create database " : "create database IF not EXISTS ") + NewDbName + " CHARACTER SET " + charset +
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
