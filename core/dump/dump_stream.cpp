#include "core/dump/dump_stream.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>

#include "core/files/byte_io.h"

namespace quenda {

TStreamScript::TStreamScript(TTextSource raw, bool delimiter_spaces)
    : raw_source_(std::move(raw)), spaces_(delimiter_spaces) {}

namespace {

// How many bytes of UTF-16LE `units` may be read into UTF-8 now: whole code units, and not a
// high surrogate whose low half may follow.
std::size_t WholeUnits(std::string_view units) {
  std::size_t n = units.size() & ~std::size_t{1};
  if (n >= 2) {
    const unsigned unit = static_cast<unsigned char>(units[n - 2]) | (static_cast<unsigned char>(units[n - 1]) << 8);
    if (unit >= 0xD800 && unit < 0xDC00) n -= 2;
  }
  return n;
}

}  // namespace

bool TStreamScript::Next(std::string& out, std::size_t most) {
  if (started_ && !utf16_ && !spaces_) return raw_source_(out, most);  // the text as it unpacks
  bool more = true;
  std::string text;
  while (more && text.empty()) {
    more = raw_source_(raw_, most);
    if (!started_) {
      if (more && raw_.size() < 3) continue;  // the mark is not whole yet
      started_ = true;
      if (raw_.starts_with("\xEF\xBB\xBF")) {
        raw_.erase(0, 3);
      } else if (raw_.starts_with("\xFF\xFE")) {
        utf16_ = true;
        raw_.erase(0, 2);
      }
    }
    if (utf16_) {
      const std::size_t n = more ? WholeUnits(raw_) : raw_.size();
      text = Utf16LeToUtf8(std::string_view(raw_).substr(0, n));
      raw_.erase(0, n);
    } else {
      text.swap(raw_);
      raw_.clear();
    }
  }
  if (spaces_) {
    spacer_.Feed(text, !more, out);
  } else {
    out += text;
  }
  return more;
}

TTextSource ScriptSource(TTextSource raw, bool delimiter_spaces) {
  auto script = std::make_shared<TStreamScript>(std::move(raw), delimiter_spaces);
  return [script](std::string& out, std::size_t most) { return script->Next(out, most); };
}

TTextSource TextSource(std::string_view text) {
  return [text, at = std::size_t{0}](std::string& out, std::size_t most) mutable {
    out.append(text, at, most);
    at = std::min(text.size(), at + most);
    return at < text.size();
  };
}

bool ParseInWindows(const TTextSource& next, std::size_t piece, TDumpParser& parser, std::uint64_t& bytes,
                    const std::function<void(TDumpStatement&&)>& each) {
  parser.BeginStream();
  // The statement being read and a piece after it; a statement that goes on past the window is
  // read again once the window holds twice as much of it (so that a long one is read a few
  // times, not once a piece), but never more than the longest a statement may be and one byte.
  const std::size_t most = parser.MostStatementBytes();
  std::string window;
  if (most != SIZE_MAX) window.reserve(most + 2 * piece);
  std::size_t wanted = 0;
  for (bool last = false; !last;) {
    do {
      const std::size_t before = window.size();
      last = !next(window, piece);
      bytes += window.size() - before;
    } while (!last && window.size() < wanted);
    std::size_t used = 0;
    if (!parser.ParseWindow(window, last, used, each)) return false;
    window.erase(0, used);
    wanted = std::min(2 * window.size(), most == SIZE_MAX ? SIZE_MAX : most + 1);
  }
  return true;
}

bool ParseStream(const TMarluxBackupFile& file, int index, bool delimiter_spaces, TDumpParser& parser,
                 std::uint64_t& bytes, const std::function<void(TDumpStatement&&)>& each) {
  auto reader = std::make_shared<TMarluxBackupFile::TStreamReader>(file.OpenStream(index));
  const TTextSource raw = [reader](std::string& out, std::size_t most) { return reader->Read(out, most); };
  return ParseInWindows(ScriptSource(raw, delimiter_spaces), kStreamPiece, parser, bytes, each);
}

}  // namespace quenda
