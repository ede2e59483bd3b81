// Streams of a backup read as a restore reads them, a piece at a time: TStreamScript gives the
// text of one stream as it unpacks (its byte-order mark dropped, a UTF-16LE stream read into
// UTF-8, and, where asked, a blank before each "$$"), and ParseStream reads it with a
// TDumpParser in a window that holds the statement being read and a piece after it.
//
// What callers may rely on: no more of a stream is held at once than its longest statement
// (which the parser bounds) and a piece of kStreamPiece bytes; the text is the text ScriptText
// (and AddDelimiterSpaces) give of the stream read whole, and the parser hands the statements
// it hands of that text. A damaged stream raises std::runtime_error, at the latest at its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/dump/dump_parse.h"
#include "core/dump/dump_text.h"
#include "core/files/backup_file.h"

namespace quenda {

// The text unpacked at a time: large enough that a statement of the writer's (about a
// megabyte) mostly ends within one piece.
inline constexpr std::size_t kStreamPiece = std::size_t{1} << 20;

// Bytes given a piece at a time: appends about `most` more to `out`; false once all were given
// (the last may come with that answer).
using TTextSource = std::function<bool(std::string& out, std::size_t most)>;

// `raw`: the stream as it unpacks.
class TStreamScript {
 public:
  TStreamScript(TTextSource raw, bool delimiter_spaces);
  // Appends about `most` more bytes of the text to `out`; false once the text ended (the last
  // bytes may come with that answer).
  bool Next(std::string& out, std::size_t most);

 private:
  TTextSource raw_source_;
  bool spaces_;
  TDelimiterSpacer spacer_;
  bool started_ = false, utf16_ = false;
  std::string raw_;  // unpacked, not yet given
};

// The text of a stream that `raw` gives as it unpacks, as a restore parses it.
TTextSource ScriptSource(TTextSource raw, bool delimiter_spaces = false);
// The bytes of `text` (which must outlive it) a piece at a time.
TTextSource TextSource(std::string_view text);

// Reads a stream that `next` gives a piece at a time with `parser` (BeginStream first) in
// windows, handing what it reads to `each`, and adds the length of the stream to `bytes`. False
// when the parser refused (its Refusal says why).
bool ParseInWindows(const TTextSource& next, std::size_t piece, TDumpParser& parser, std::uint64_t& bytes,
                    const std::function<void(TDumpStatement&&)>& each);
// Reads stream `index` of `file` with `parser` (BeginStream first), handing what it reads to
// `each`, and adds the length of its text to `bytes`, as ParseInWindows does.
bool ParseStream(const TMarluxBackupFile& file, int index, bool delimiter_spaces, TDumpParser& parser,
                 std::uint64_t& bytes, const std::function<void(TDumpStatement&&)>& each);

}  // namespace quenda
