/*
 * Builds and edits SQL text in memory, without asking a server. The literal writers append to the
 * caller's string, so a long statement grows in one buffer, while the other helpers return new
 * text. TDelimiterSpacer carries the open quote and at most one held byte from one Feed to the
 * next; AddDelimiterSpaces is a single Feed of the whole script, so both ways apply the same
 * rules.
 */
#include "core/dump/dump_text.h"

#include <algorithm>
#include <cctype>

#include "core/files/byte_io.h"

namespace quenda {

std::string QuoteIdent(std::string_view name) {
  std::string out = "`";
  for (char c : name) {
    if (c == '`') out += '`';
    out += c;
  }
  return out + "`";
}

void AppendHexLiteral(std::string& out, std::string_view bytes) {
  // A bare 0x without digits is no literal to MySQL, hence the quotes.
  if (bytes.empty()) {
    out += "''";
    return;
  }
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::size_t at = out.size();
  out.resize(at + 2 + bytes.size() * 2);
  out[at++] = '0';
  out[at++] = 'x';
  // The bytes must be unsigned, or those from 0x80 up would index before the digit table.
  for (unsigned char b : bytes) {
    out[at++] = kDigits[b >> 4];
    out[at++] = kDigits[b & 15];
  }
}

char TextEscape(unsigned char c) {
  switch (c) {
    // This is the digit '0' (48), distinct from the 0 that means no escape.
    case '\0': return '0';
    case '\n': return 'n';
    case '\r': return 'r';
    case '\\': return '\\';
    case '\'': return '\'';
    case '"': return '"';
    case '\x1a': return 'Z';
    default: return 0;
  }
}

void AppendQuotedText(std::string& out, std::string_view bytes) {
  out += '\'';
  std::size_t from = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char e = TextEscape(static_cast<unsigned char>(bytes[i]));
    if (!e) continue;
    // Copies the run of plain bytes before the escape in one go: for a'b it appends a, then \',
    // and the last append after the loop adds b.
    out.append(bytes, from, i - from);
    out += '\\';
    out += e;
    from = i + 1;
  }
  out.append(bytes, from);
  out += '\'';
}

namespace {

// Index after one account part: `quoted`, 'quoted' or a bare word.
std::size_t SkipAccountPart(std::string_view s, std::size_t i) {
  if (i < s.size() && (s[i] == '`' || s[i] == '\'')) {
    char q = s[i++];
    while (i < s.size()) {
      // A doubled quote is part of the name, so `a``b` is passed as one word.
      if (s[i] == q && i + 1 < s.size() && s[i + 1] == q) {
        i += 2;
      } else if (s[i++] == q) {
        break;
      }
    }
    return i;
  }
  while (i < s.size() && s[i] != '@' && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  return i;
}

}  // namespace

std::string StripDefiner(std::string_view create) {
  // The clause sits between CREATE and the object keyword, before any body text.
  std::size_t at = create.find("DEFINER=");
  // A marker that is absent gives npos, the largest value, and so sets no bound. A DEFINER= behind
  // the first marker found belongs to the body and stays.
  std::size_t body = std::min({create.find(" AS "), create.find('('), create.find(" BEGIN")});
  if (at == std::string_view::npos || at > body) return std::string(create);
  std::size_t end = SkipAccountPart(create, at + 8);
  if (end < create.size() && create[end] == '@') end = SkipAccountPart(create, end + 1);
  while (end < create.size() && create[end] == ' ') ++end;
  return std::string(create.substr(0, at)) + std::string(create.substr(end));
}

std::string AddDelimiterSpaces(std::string_view script) {
  std::string out;
  out.reserve(script.size() + script.size() / 64);
  TDelimiterSpacer().Feed(script, true, out);
  return out;
}

void TDelimiterSpacer::Feed(std::string_view part, bool last, std::string& out) {
  const std::string script = held_ + std::string(part);
  held_.clear();
  const std::size_t n = script.size();
  for (std::size_t i = 0; i < n; ++i) {
    char c = script[i];
    const bool at_end = i + 1 == n;
    if (quote_) {
      // Within backquotes a backslash is an ordinary byte. Elsewhere it takes the next byte with
      // it, so an escaped quote doesn't end the text.
      if (c == '\\' && quote_ != '`') {
        if (at_end && !last) {
          held_ = c;
          return;
        }
        if (!at_end) {
          out += c;
          c = script[++i];
        }
      } else if (c == quote_) {
        // A doubled quote closes here and reopens at its second byte, which leaves the state
        // right.
        quote_ = 0;
      }
    } else if (c == '\'' || c == '"' || c == '`') {
      quote_ = c;
    } else if (c == '$') {
      // Parts "END$" and "$" must give "END $$", so a last "$" waits for its successor.
      if (at_end && !last) {
        held_ = c;
        return;
      }
      if (!at_end && script[i + 1] == '$') {
        out += " $$";
        ++i;
        continue;
      }
    }
    out += c;
  }
}

std::vector<std::pair<std::string, std::string>> OrderViews(std::vector<std::pair<std::string, std::string>> views) {
  std::vector<std::pair<std::string, std::string>> ordered;
  auto names = [&](const std::string& text, const std::string& self) {
    for (const auto& v : views)
      if (v.first != self && text.find(QuoteIdent(v.first)) != std::string::npos) return true;
    return false;
  };
  // Repeatedly take the views that name none of the views still waiting; a cycle (which
  // the server would not allow) ends the loop with the rest in their given order.
  while (!views.empty()) {
    std::vector<bool> waits(views.size());
    for (std::size_t i = 0; i < views.size(); ++i) waits[i] = names(views[i].second, views[i].first);
    // When every view waits, all are released, so each pass takes at least one and the loop ends.
    if (std::all_of(waits.begin(), waits.end(), [](bool w) { return w; })) waits.assign(views.size(), false);
    std::vector<std::pair<std::string, std::string>> rest;
    // Moves from views, so all of waits must be computed before this loop.
    for (std::size_t i = 0; i < views.size(); ++i) (waits[i] ? rest : ordered).push_back(std::move(views[i]));
    views = std::move(rest);
  }
  return ordered;
}

std::string ScriptText(std::string data) {
  if (data.rfind("\xEF\xBB\xBF", 0) == 0) {
    data.erase(0, 3);
    return data;
  }
  // Text without either mark is returned unchanged.
  if (data.rfind("\xFF\xFE", 0) == 0) return Utf16LeToUtf8(std::string_view(data).substr(2));
  return data;
}

}  // namespace quenda
