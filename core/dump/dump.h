// `Tdump`: the database dump of a connection's database and its restore.
//
// A dump is SQL text (see TDumpWriter); by default it holds tables and data. BackUpToFile
// writes it into a backup container (TMarluxBackupFile): the dump of everything but the
// triggers as pieces "Dump Stream" (cut at the first statement end after 50,000,000 bytes)
// and "Last Dump Stream", then, when the object set holds triggers, "Triggers". Compression
// runs on a second thread while the rows are read.
//
// What callers may rely on: errors of the dump and of a restore raise (EDatabaseError; in a
// confined restore, naming the stream and the statement's number with the server's message); a
// restore that stops part way never answers true. RestorFromFile reads the file once and
// unpacks every stream (checksums and lengths) before the first statement runs: a damaged file
// is refused then, with nothing changed, and what runs are the bytes that were read, whatever
// happens to the file meanwhile. Confined to a database (SetConfinedTo), a restore takes the
// file or stream as outside input: it parses every stream first as the dump our writers write
// (TDumpParser), against the character sets and collations of the server (within the time of
// the bound, from its start), and refuses it when one statement is of another kind or longer
// than a statement of a dump may be (16 MB), when it makes more tables than a file of its size
// does, or when a stream declares more unpacked bytes than a dump packs into (TGrowthBound); no
// byte of it is then sent as SQL: the statements that run are built from what is parsed again
// as it loads (TDumpLoader), on connections of their own of the bound connection's account, and
// the file's triggers and session statements are left out. Both readings unpack a stream a
// piece at a time (dump_stream.h): besides the file's bytes a confined restore holds a window of
// its longest statement and what the loader's connections have queued, however large the
// streams unpack. With a growth watcher
// (SetGrowthWatcher) the restore ends, raising TGrowthExceeded, when the database grows far past
// the size of its file or the restore runs past its time (TGrowthWatch); the watcher's readings
// are tried before anything runs. Unconfined, a restore runs the script as it stands: for the
// program's own files.
// The dump is one point in time of the database, also while others write to it.
// ExecuteMarluxFile with ContinueOnExceptions skips failing statements; without it the first
// failing statement raises, and the statements before it stay executed.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/db/connection_settings.h"
#include "core/dump/dump_objects.h"
#include "core/dump/dump_parse.h"
#include "core/dump/growth_watch.h"
#include "core/files/backup_file.h"

namespace quenda {

class Tconnection;
class TDumpLoader;
class TMyConnection;

class Tdump {
 public:
  // (object name, object number, object count, percent)
  using TBackUpProgress = std::function<void(const std::string&, int, int, int)>;
  // percent over all streams of a restore
  using TRestorProgress = std::function<void(int)>;
  using TParamsCheck = std::function<bool(const std::vector<std::string>& lines)>;
  using TBeforeRestor = std::function<void()>;
  using TAfterRestorCheck = std::function<bool()>;

  explicit Tdump(TBackupFileSettings file_settings = {});

  // What a confined restore holds besides the bytes of its file, however far its streams unpack
  // and however long its statements are: its window (the longest statement, 16 MB, and two
  // pieces), the statement built from it (rows written anew become it where they stand), and
  // what the loader's connections have queued (16 MB, or one statement longer than that), with
  // room for the connections' own buffers and for what the allocator keeps of statements freed.
  static constexpr std::size_t kHeldBytes = std::size_t{80} << 20;

  Tconnection* Connection() const { return connection_; }
  void SetConnection(Tconnection* connection) { connection_ = connection; }
  TDumpObjects Objects() const { return objects_; }
  void SetObjects(TDumpObjects objects) { objects_ = objects; }
  // In the last stream of a restore every "$$" becomes " $$" (files of an older writer).
  bool AddDelimiterSpace() const { return add_delimiter_space_; }
  void SetAddDelimiterSpace(bool on) { add_delimiter_space_ = on; }
  void SetOnBackUpProgress(TBackUpProgress f) { on_backup_progress_ = std::move(f); }
  void SetOnRestorProgress(TRestorProgress f) { on_restor_progress_ = std::move(f); }
  // Where pieces are cut; 50,000,000 unless a test wants small pieces.
  void SetPieceSize(std::size_t bytes) { piece_size_ = bytes; }
  // Restores may write `database` only (see above); empty: no such check.
  void SetConfinedTo(std::string database) { confined_to_ = std::move(database); }
  // Confined restores are watched from a connection of `watcher` (an account that sees every
  // transaction and may end any statement), within `bound`.
  void SetGrowthWatcher(const ConnectionSettings& watcher, const TGrowthBound& bound = {}) {
    watcher_ = watcher;
    bound_ = bound;
  }
  // The watch of a confined restore also ends it once session `holder` no longer holds the
  // server-wide lock `name` (TRestoreLock); an empty name: no lock.
  void SetRestoreLock(std::string name, unsigned long holder) {
    lock_name_ = std::move(name);
    lock_holder_ = holder;
  }
  // Backups are checked as a restore confined to `database` reads them (empty: not checked):
  // a file that restore would refuse is not written (Refusal says why).
  void SetCheckedAs(std::string database) { checked_as_ = std::move(database); }
  // Why the last restore refused its input (damage, a statement, the header), or the last
  // checked backup was not written.
  const std::string& Refusal() const { return refusal_; }

  // The dump of the object set as one script, appended to `out`.
  void Backup(std::string& out);
  // Runs a dump script on the connection, `before` first; errors raise. Confined, a script
  // that does not parse answers false before `before` or any of it runs (Refusal says why).
  bool RestoreFromStream(std::string_view script, const TBeforeRestor& before = {});
  // The same for the main content of a packed "DM8" image, which a confined restore unpacks a
  // piece at a time; damaged content answers false before anything runs.
  bool RestoreFromPacked(std::string_view image, const TBeforeRestor& before = {});

  // Written to a work file of its own in the target's folder ("~temp-<random>.bkp"), which then
  // takes the name: backups into one folder at once never meet. With `image`, the bytes of the
  // file written are also kept there. False when a file of that name exists; a file-system
  // failure raises std::system_error with its reason.
  bool BackUpToFile(const std::string& FileName, const std::vector<std::string>& AParams,
                    std::string* image = nullptr);
  // PramsCheckError is set when the header check, the check of the streams or the after-restore
  // check refused; onBeforRestor runs only for a file that passed the first two.
  bool RestorFromFile(const std::string& FileName, const TParamsCheck& OnScriptParamsCheck, bool& PramsCheckError,
                      const TBeforeRestor& onBeforRestor, const TAfterRestorCheck& OnAfterRestorCheck);
  // The same for the bytes of a file held in memory.
  bool RestorFromImage(std::string image, const TParamsCheck& OnScriptParamsCheck, bool& PramsCheckError,
                       const TBeforeRestor& onBeforRestor, const TAfterRestorCheck& OnAfterRestorCheck);

  // The dump of AConnection's database (tables and data) into AStream.
  static void DumpToStream(Tconnection& AConnection, std::string& AStream);
  static bool ExecuteMarluxFile(Tconnection& AConnection, const std::string& InputFileName,
                                const std::string& FileHeader, int MinFileVersion, bool ContinueOnExceptions);
  // NewDbName must be a plain name ([A-Za-z0-9_]); any other gives false without creating.
  // AsNew: the database must not exist yet, so the create claims its name: when another session
  // made it first, EDatabaseError 1007 (kDatabaseExists) is raised and nothing is loaded.
  static bool CreateDAtabaseFrmMarluxFile(Tconnection& AConnection, const std::string& NewDbName,
                                          const TRestorProgress& onRestor, const std::string& FileType,
                                          const std::string& FileName, bool AsNew = false);

 private:
  Tconnection& Bound() const;
  // The connection to ask the server on: the bound one, or else one of the watcher's kept in
  // `own`; none without either.
  TMyConnection* Asked(std::unique_ptr<TMyConnection>& own) const;
  // What the server knows of character sets, asked of the bound connection or else the
  // watcher's; nothing without either.
  TDumpCharsets ServerCharsets() const;
  // The settings of the loader's connections: the bound connection's account, the confined
  // database.
  ConnectionSettings LoaderSettings() const;
  void WriteContainer(TMarluxBackupFile& file);
  // Whether a restore into the checked database would take every stream of the file written.
  bool Restorable(const std::string& file_name);
  // What the check found of the streams: the bytes of their text and the character sets they
  // were parsed against.
  struct TStreamChecks {
    std::uint64_t bytes = 0;
    TDumpCharsets charsets;
  };
  std::string StreamText(const TMarluxBackupFile& file, int index) const;
  // Whether stream `index` takes a blank before each "$$".
  bool Spaced(const TMarluxBackupFile& file, int index) const;
  void ForEachStream(const TMarluxBackupFile& file, const std::function<void(int, std::string&)>& each) const;
  bool VerifyStreams(const TMarluxBackupFile& file, TStreamChecks& checks);
  void RestoreStreams(const TMarluxBackupFile& file, const TStreamChecks& checks, const TBeforeRestor& before);
  // The watch of a confined restore with a watcher, else none.
  std::unique_ptr<TGrowthWatch> Watch(std::uint64_t script_bytes) const;
  // A parse callback that counts the tables made.
  static std::function<void(TDumpStatement&&)> Counting(std::uint64_t& tables);
  // Whether a file of `script_bytes` (unless the bound knows the file's size) may make `tables`;
  // Refusal says why not.
  bool TablesFit(std::uint64_t tables, std::uint64_t script_bytes);
  // Runs `run`, then the watch's last measure; a statement the watch ended raises its reason.
  static void Watched(const std::unique_ptr<TGrowthWatch>& watch, const std::function<void()>& run);
  // A confined restore of the text `open` gives (afresh for each reading), of `script_bytes`
  // as declared; `stream` names it in an error of its load.
  bool RestoreFromSource(const std::function<std::function<bool(std::string&, std::size_t)>()>& open,
                         std::uint64_t script_bytes, const TBeforeRestor& before, const std::string& stream);
  // Raises for a parse of the load that the check passed: TGrowthExceeded when the time ran out.
  [[noreturn]] static void LoadRefused(const TDumpParser& parser);
  // A parse of this restore into `database`: within its time and the length of a statement.
  TDumpParser Parser(const std::string& database, const TDumpCharsets& known, std::uint64_t script_bytes) const;

  TBackupFileSettings file_settings_;
  Tconnection* connection_ = nullptr;
  TDumpObjects objects_{TDumpObject::doTables, TDumpObject::doData};
  bool add_delimiter_space_ = true;
  std::size_t piece_size_ = 50'000'000;
  TBackUpProgress on_backup_progress_;
  TRestorProgress on_restor_progress_;
  std::string confined_to_;
  std::string checked_as_;
  std::optional<ConnectionSettings> watcher_;
  TGrowthBound bound_;
  std::string lock_name_;
  unsigned long lock_holder_ = 0;
  std::string refusal_;
};

}  // namespace quenda
