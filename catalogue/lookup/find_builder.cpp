/*
 * Builds the SQL text of a lookup search in the find object's own query, line by line, then runs
 * it and dresses the result columns. A search starts with Begin or Restart, which empties the
 * statement, then adds its select, conditions and order, and ends in ExecuteSearch, which appends
 * the limit last. Captions, widths and hiding follow, since they look columns up in the result.
 * The methods are const yet change the find object through references, so all state sits there and
 * is shared by every builder on the same find.
 */
#include <cctype>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "common/utf8.h"
#include "catalogue/lookup/find_p.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/lang/languages.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/functions.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/service/stor_functions.h"

namespace quenda::lookup {
namespace detail_find_builder {

// Turns a session pointer that may be null into a reference, so the accessors built on it need no
// null check at the call. `what` ends the message, as in "the session has no branch".
template <class T>
T& Part(T* part, const char* what) {
  if (!part) throw std::logic_error(std::string("the session has no ") + what);
  return *part;
}

}  // namespace detail_find_builder

// Holds references only, so the find object and its session must outlive the builder. The session
// is read from the parameter because the member Find is declared last and initialised after S.
TFindBuilder::TFindBuilder(TDC_Find& find) : P(*find.P), S(find.Session()), Find(find) {}

TQuery& TFindBuilder::Query() const { return *Find.QFind; }
SqlLines& TFindBuilder::Sql() const { return Find.QFind->SQL(); }
void TFindBuilder::Add(std::string line) const { Find.QFind->SQL().Add(std::move(line)); }

// The role names must equal column names or aliases of the statement, because the JSON output
// matches them against the result's columns. An empty name means the role is absent; with an empty
// id, getjson numbers the rows itself.
void TFindBuilder::Begin(std::string id, std::string value, std::string extra, std::string total) const {
  Find.IDFieldname = std::move(id);
  Find.Valuefieldname = std::move(value);
  Find.Extrafieldname = std::move(extra);
  Find.Totalfieldname = std::move(total);
  Restart();
}

void TFindBuilder::Restart() const {
  if (Find.QFind->Active()) Find.QFind->close();
  Find.QFind->SQL().Clear();
}

// ---- the search text ----------------------------------------------------------------------------

const std::string& TFindBuilder::Text() const { return Find.search_text; }

std::string TFindBuilder::Q(const std::string& text) const { return SqlQuotedStr(text, true); }

int TFindBuilder::MatchType() const { return Find.FMatchtype; }

// For "red box", type 1 gives 'red box%', type 2 gives '%red box' and any other type '%red%box%'.
// With no text only percent signs remain, so the condition still holds for every non-null value
// and the statement needs no separate form.
std::string TFindBuilder::Pattern() const {
  switch (Find.FMatchtype) {
    case 1: return Q(Text() + "%");
    case 2: return Q("%" + Text());
    default: {
      std::string words = Text();
      for (char& c : words) {
        // Lets anything stand between the words, though they must still appear in the typed order.
        if (c == ' ') c = '%';
      }
      return Q("%" + words + "%");
    }
  }
}

namespace detail_find_builder {

// The words of one typed part as the server's full-text parser splits stored text: runs of
// letters, digits and underscores (every byte of a multi-byte character counts as a letter). All
// other characters are operators or separators of the boolean mode and never reach it.
std::vector<std::string> FullTextWords(std::string_view part) {
  std::vector<std::string> words;
  std::string word;
  for (char ch : part) {
    // std::isalnum is undefined for negative values, which a plain char may hold for the bytes of
    // UTF-8 text.
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x80 || std::isalnum(c) || c == '_') {
      word += ch;
    } else if (!word.empty()) {
      words.push_back(std::move(word));
      // A moved-from string has unspecified content, so it is emptied before the next word is
      // gathered.
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

}  // namespace detail_find_builder

std::string TFindBuilder::FullText() const {
  std::string expr, phrases;
  const std::string& text = Text();
  // The bound is inclusive, so empty text makes one harmless pass. Doubled or trailing blanks give
  // empty parts, which yield no words and add nothing.
  for (size_t start = 0; start <= text.size();) {
    size_t blank = text.find(' ', start);
    if (blank == std::string::npos) blank = text.size();
    const auto words = detail_find_builder::FullTextWords(std::string_view(text).substr(start, blank - start));
    start = blank + 1;
    // Counts characters, not bytes, as one Arabic letter already takes two bytes. A part that is a
    // single one-character word is dropped, so "a box" requires only "box".
    if (words.size() == 1 && Utf8Length(words[0]) >= 2) {
      // Each such word is required, as a prefix, either as typed or with the Arabic article in
      // front; ">" ranks the typed form above the one with the article.
      expr += " +(>" + words[0] + "* <ال" + words[0] + "*)";
    } else if (words.size() > 1) {
      // A hyphenated or punctuated name is stored as several words: they are looked for as a
      // phrase, which the server splits as it split the stored text (its short words and stop
      // words are left out on both sides). Phrases go last: one of the servers finds nothing when
      // a phrase comes before a group in parentheses.
      std::string phrase;
      for (const std::string& w : words) phrase += (phrase.empty() ? "" : " ") + w;
      phrases += " +\"" + phrase + "\"";
    }
  }
  // For "x-ray film" the group for "film" comes first and +"x ray" after it, whatever the typed
  // order. The length test does not apply inside a phrase, so "x" stays.
  return Q(expr + phrases);
}

// On InnoDB tables the MATCH column list has to be the same as that of a full-text index, so
// changing a column here means changing the index too.
std::string TFindBuilder::ClientFullTextLine() const {
  return "  MATCH(Client_Name,Client_EName,client_f_name,ClientBarcode,Client_TEL,Client_Mobile,Client_tel2) "
         "AGAINST  (" + FullText() + " IN BOOLEAN mode)";
}

std::optional<int64_t> TFindBuilder::TextAsInteger() const {
  const std::string& t = Text();
  // Eighteen digits always fit in 64 bits, so std::stoll cannot overflow. Signs, decimals and
  // inner blanks give no value, while "007" gives 7.
  if (t.empty() || t.size() > 18 || t.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  return std::stoll(t);
}

// ---- selected ids -------------------------------------------------------------------------------

bool TFindBuilder::Selecting() const { return Find.MultiSelect && !Find.FSelectedIdsList.empty(); }

// Must be paired with CloseSelectedIdsCondition around one condition. Both test Selecting(), so
// the selection must not change in between or the brackets no longer balance.
void TFindBuilder::OpenSelectedIdsCondition() const {
  if (!Selecting()) return;
  Add("(");
  Add(" (");
}

void TFindBuilder::CloseSelectedIdsCondition(const std::string& column) const {
  if (!Selecting()) return;
  Add("  )");
  // With ids 3 and 7 the whole reads ( (condition) or ( column in (3,7))), so chosen rows stay in
  // the list even when they do not match the text.
  Add(" or ( " + column + " in (" + IdText(Find.FSelectedIdsList) + "))");
  Add(")");
}

void TFindBuilder::AddSelectedIdsOrder(const std::string& column) const {
  if (!Selecting()) return;
  const std::string ids = IdText(Find.FSelectedIdsList);
  // field() gives the position in the list, or 0 when absent. With ids 3,7 the first key is 0 for
  // both and 1 for other rows, putting the chosen ones on top; the second keeps them in list
  // order. The line ends in a comma, so another order key must follow it.
  Add("field(" + column + "," + ids + ")=0," + "field(" + column + "," + ids + "),");
}

void TFindBuilder::AddLikeEither(const std::string& first, const std::string& second, const std::string& lead) const {
  // The brackets keep the "or" from swallowing conditions joined by "and" around it.
  Add("(");
  Add(lead + first + " LIKE " + Pattern());
  Add("or");
  Add(lead + second + " LIKE " + Pattern());
  Add(")");
}

void TFindBuilder::AddExactOrderOr(std::initializer_list<const char*> columns, const std::string& without_text) const {
  if (!HasText()) {
    // Added as it stands, so it has to carry its own "order by".
    if (!without_text.empty()) Add(without_text);
    return;
  }
  Add("order by");
  AddExactOrder(columns);
}

// Starts with "and", so a condition must already stand before it in the statement.
void TFindBuilder::AddTextCondition(const std::string& line, const std::string& id_column) const {
  if (!HasText()) return;
  Add("and");
  OpenSelectedIdsCondition();
  Add(line);
  CloseSelectedIdsCondition(id_column);
}

void TFindBuilder::AddEitherNameOrder(const std::string& name, const std::string& ename) const {
  if (!HasText()) return;
  Add("order by");
  Add("(" + name + " =" + QText());
  Add("or");
  Add(ename + " =  " + QText() + ")");
  // A comparison yields 1 or 0, so descending order puts the exact names first.
  Add("desc");
}

void TFindBuilder::AddExactOrder(std::initializer_list<const char*> columns) const {
  if (!HasText()) return;
  const std::string q = QText();
  size_t i = 0;
  for (const char* column : columns) {
    // The outer bracket opened with the first column closes with the last. One column gives ((a
    // ='x')) desc; two give ((a ='x') or (b =  'x')) desc.
    const bool last = ++i == columns.size();
    if (i == 1) {
      Add("((" + std::string(column) + " =" + q + (last ? ")) desc" : ")"));
    } else {
      Add("or");
      Add("(" + std::string(column) + " =  " + q + (last ? ")) desc" : ")"));
    }
  }
}

void TFindBuilder::RunNamedList(const std::string& name, const std::string& id, const std::string& from,
                                const std::string& without_text, int caption,
                                const std::function<void()>& conditions) const {
  Begin(id, name, "", "");
  Add("SELECT ");
  Add(name);
  Add(", " + id + "  ");
  Add(from);
  Add(" " + name + " LIKE " + Pattern());
  // The name match already follows "where", so lines added by the callback must begin with "and".
  if (conditions) conditions();
  if (HasText()) {
    Add("order by");
    Add("(" + name + " =  " + QText() + ") desc");
  } else {
    Add(without_text);
  }
  ExecuteSearch({name});
  Caption(0, caption, 90);
  // The name is selected before the id here, so the id is column 1, the reverse of the layout
  // HideIdShowName expects.
  Hide({1});
}

// Adds only the head of the statement; the caller clears the old one first, and adds further
// conditions, order and the run afterwards.
void TFindBuilder::NamedCardsHead(const std::string& id, const std::string& arabic, const std::string& latin,
                                  const std::string& alias, const std::string& table_line, bool spaced) const {
  Add(spaced ? " SELECT  " : "SELECT ");
  Add((spaced ? "   " : "  ") + id);
  AddName(arabic, latin, alias);
  Add(spaced ? " FROM " : "FROM");
  Add(table_line);
  Add(spaced ? " WHERE " : "WHERE");
  AddLike(arabic, latin, false);
}

void TFindBuilder::ExecuteSearch(const std::vector<std::string>& columns) const { ExecuteSearch(columns, Text()); }

void TFindBuilder::ExecuteSearch(const std::vector<std::string>& columns, const std::string& match_text) const {
  // Nothing may be added after this line, and a second run without Restart would append a second
  // limit.
  if (Find.AddLimit) Add("limit " + std::to_string(Find.LimitVal));
  // Any selected ids switch the exact match off, whether or not MultiSelect is set.
  Query().ExecuteAndTryMatch(columns, Find.TryToMath && Find.FSelectedIdsList.empty(), match_text);
}

// ---- presentation ---------------------------------------------------------------------------------

TFieldDef* TFindBuilder::Col(int index) const {
  TQuery& q = Query();
  // Negative indexes give null as well, and Caption, Hide and Width skip a null column, so
  // presenting a column the statement lacks does nothing.
  return index >= 0 && index < q.FieldCount() ? &q.FieldDef(index) : nullptr;
}

TFieldDef* TFindBuilder::Col(const std::string& name) const { return Col(Query().FindField(name)); }

void TFindBuilder::Caption(int index, int term, int width) const { CaptionText(index, Term(term), width); }

void TFindBuilder::CaptionText(int index, const std::string& text, int width) const {
  if (TFieldDef* f = Col(index)) {
    f->display_label = text;
    // Width 0, the default, keeps the column's present width.
    if (width > 0) f->display_width = width;
  }
}

void TFindBuilder::Caption(const std::string& name, int term, int width) const {
  Caption(Query().FindField(name), term, width);
}

void TFindBuilder::Hide(std::initializer_list<int> indexes) const {
  for (int i : indexes) {
    if (TFieldDef* f = Col(i)) f->visible = false;
  }
}

void TFindBuilder::Hide(const std::string& name) const { Hide({Query().FindField(name)}); }

void TFindBuilder::Width(int index, int width) const {
  if (TFieldDef* f = Col(index)) f->display_width = width;
}

void TFindBuilder::HideIdShowName(int term, int width) const {
  Hide({0});
  Caption(1, term, width);
}

// ---- language -----------------------------------------------------------------------------------

const TDC_Languages& TFindBuilder::Lang() const {
  // Without a language list the Arabic columns are read, as elsewhere in the business layer.
  static const TDC_Languages arabic(0, "Arabic");
  // The fallback is static because a reference is returned and must outlive the call.
  if (const TBC_Languages* lang = S.Languages()) return *lang;
  return arabic;
}

std::string TFindBuilder::Term(int id) const {
  const TBC_Languages* lang = S.Languages();
  return lang ? lang->TranslateLang(id) : TermText(id);
}

void TFindBuilder::AddName(const std::string& arabic, const std::string& latin, const std::string& alias, bool comma,
                           bool as) const {
  Lang().addFieldnametoSql(arabic, latin, alias, Sql(), comma, as);
}

std::string TFindBuilder::NameExpr(const std::string& arabic, const std::string& latin) const {
  return Lang().GetLangFieldName(arabic, latin, "", false, false);
}

void TFindBuilder::AddLike(const std::string& arabic, const std::string& latin, bool addand) const {
  Lang().addLikeFieldnametoSql(arabic, latin, Text(), Sql(), addand);
}

// ---- the session ----------------------------------------------------------------------------------

TBc_Functions& TFindBuilder::Functions() const {
  return detail_find_builder::Part(S.Functions(), "general helper");
}
TBc_AccFunctions& TFindBuilder::AccFunctions() const {
  return detail_find_builder::Part(S.AccFunctions(), "account helper");
}
TBc_StorFunctions& TFindBuilder::StorFunctions() const {
  return detail_find_builder::Part(S.StorFunctions(), "stock helper");
}
TBC_branch& TFindBuilder::Branch() const { return detail_find_builder::Part(S.Branch(), "branch"); }
TBC_Options& TFindBuilder::Options() const { return S.Options(); }
int TFindBuilder::Level() const { return S.user().per_level; }
std::string TFindBuilder::LevelText() const { return std::to_string(Level()); }

int TFindBuilder::AccountIdByCode(const std::string& code) const {
  return static_cast<int>(
      S.Connection().RunSelect("select acc_id from acc_account where acc_code=" + Q(code), Variant(int64_t{0})).ToInt64());
}

// The last line must end just where the literal belongs, for instance after "=", and `lines` must
// not be empty. The item has to be the first selected column.
int TFindBuilder::UnitBarcodeItem(std::vector<std::string> lines, const std::string& barcode) const {
  lines.back() += Q(barcode);
  // A query of its own leaves the search statement being built in QFind untouched.
  auto q = S.Connection().CreateQuery();
  for (std::string& line : lines) q->SQL().Add(std::move(line));
  q->Open();
  return q->IsEmpty() ? 0 : q->Fields(0).AsInteger();
}

}  // namespace quenda::lookup
