/*
 * Turns parsed statements back into SQL text. DumpStatementSql picks a builder by what the variant
 * holds; the table builder passes one string through the Append helpers for columns, constraints
 * and options, in that order. Names go through QuoteIdent and texts through AppendQuotedText, but
 * types, digits, character sets and option words are appended as they stand, so they must be the
 * fixed words and plain names the parser lets through. Row values are already in their final form
 * and only gain a head.
 */
#include "core/dump/dump_build.h"

#include <utility>

#include "core/dump/dump_text.h"

namespace quenda {

namespace dump_build {

void AppendNames(std::string& out, const std::vector<std::string>& names) {
  out += '(';
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i) out += ',';
    out += QuoteIdent(names[i]);
  }
  out += ')';
}

void AppendPrecision(std::string& out, const std::string& digits) {
  if (!digits.empty()) out += '(' + digits + ')';
}

// A comment that is present but empty is still written, as an empty text; only an absent one is
// left out. `head` brings its own blank and, for a table, the equals sign.
void AppendComment(std::string& out, const std::optional<std::string>& comment, const char* head) {
  if (!comment) return;
  out += head;
  AppendQuotedText(out, *comment);
}

void AppendColumn(std::string& out, const TDumpColumn& c) {
  out += QuoteIdent(c.name) + ' ' + c.type;
  if (!c.values.empty()) {
    out += '(';
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      if (i) out += ',';
      AppendQuotedText(out, c.values[i]);
    }
    out += ')';
  } else if (!c.sizes.empty()) {
    // Sizes 10 and 2 give "(10,2)", a lone 11 gives "(11)"; a third would be dropped, but the
    // parser reads two at most.
    out += '(' + c.sizes[0] + (c.sizes.size() > 1 ? "," + c.sizes[1] : "") + ')';
  }
  if (c.is_unsigned) out += " unsigned";
  if (c.zerofill) out += " zerofill";
  if (!c.charset.empty()) out += " CHARACTER SET " + c.charset;
  if (!c.collation.empty()) out += " COLLATE " + c.collation;
  // With neither value nothing is written and the server's default holds, which for a TIMESTAMP
  // column depends on its settings.
  if (c.null == TDumpColumn::Null::kNotNull) out += " NOT NULL";
  if (c.null == TDumpColumn::Null::kNull) out += " NULL";
  if (c.default_kind == TDumpColumn::Default::kLiteral) {
    out += " DEFAULT ";
    AppendDumpLiteral(out, c.default_value);
  } else if (c.default_kind == TDumpColumn::Default::kCurrentTimestamp) {
    out += " DEFAULT CURRENT_TIMESTAMP";
    AppendPrecision(out, c.default_precision);
  }
  if (c.on_update) {
    out += " ON UPDATE CURRENT_TIMESTAMP";
    AppendPrecision(out, c.on_update_precision);
  }
  if (c.auto_increment) out += " AUTO_INCREMENT";
  AppendComment(out, c.comment, " COMMENT ");
  if (c.json_check) out += " CHECK (json_valid(" + QuoteIdent(c.name) + "))";
}

// Without a name the word stands alone, and the server picks one.
void AppendConstraintName(std::string& out, const std::string& name) {
  out += "CONSTRAINT ";
  if (!name.empty()) out += QuoteIdent(name) + ' ';
}

void AppendKey(std::string& out, const TDumpKey& k) {
  switch (k.kind) {
    case TDumpKey::Kind::kPrimary: out += "PRIMARY KEY "; break;
    case TDumpKey::Kind::kUnique: out += "UNIQUE KEY "; break;
    case TDumpKey::Kind::kIndex: out += "KEY "; break;
    case TDumpKey::Kind::kFulltext: out += "FULLTEXT KEY "; break;
  }
  // The parser may have kept a constraint name for a primary key; it is dropped here, since the
  // server calls that key PRIMARY whatever the name.
  if (k.kind != TDumpKey::Kind::kPrimary && !k.name.empty()) out += QuoteIdent(k.name) + ' ';
  out += '(';
  for (std::size_t i = 0; i < k.parts.size(); ++i) {
    if (i) out += ',';
    out += QuoteIdent(k.parts[i].column);
    AppendPrecision(out, k.parts[i].length);
    if (k.parts[i].descending) out += " DESC";
  }
  out += ')';
  if (!k.algorithm.empty()) out += " USING " + k.algorithm;
  if (!k.block_size.empty()) out += " KEY_BLOCK_SIZE=" + k.block_size;
  AppendComment(out, k.comment, " COMMENT ");
}

void AppendForeignKey(std::string& out, const TDumpForeignKey& f) {
  AppendConstraintName(out, f.name);
  out += "FOREIGN KEY ";
  AppendNames(out, f.columns);
  out += " REFERENCES " + QuoteIdent(f.table) + ' ';
  AppendNames(out, f.references);
  if (!f.on_delete.empty()) out += " ON DELETE " + f.on_delete;
  if (!f.on_update.empty()) out += " ON UPDATE " + f.on_update;
}

void AppendOptions(std::string& out, const TDumpTableOptions& o) {
  if (!o.engine.empty()) out += " ENGINE=" + o.engine;
  if (!o.auto_increment.empty()) out += " AUTO_INCREMENT=" + o.auto_increment;
  if (!o.charset.empty()) out += " DEFAULT CHARSET=" + o.charset;
  if (!o.collation.empty()) out += " COLLATE=" + o.collation;
  if (!o.row_format.empty()) out += " ROW_FORMAT=" + o.row_format;
  for (const auto& [option, value] : o.numbers) out += ' ' + option + '=' + value;
  AppendComment(out, o.comment, " COMMENT=");
}

}  // namespace dump_build

void AppendDumpLiteral(std::string& out, const TDumpLiteral& literal) {
  switch (literal.kind) {
    case TDumpLiteral::Kind::kNull: out += "NULL"; break;
    case TDumpLiteral::Kind::kText: AppendQuotedText(out, literal.text); break;
    case TDumpLiteral::Kind::kBinaryText:
      out += "_binary";
      AppendQuotedText(out, literal.text);
      break;
    case TDumpLiteral::Kind::kNumber: out += literal.text; break;
    // An odd count of digits, as in 0xABC, is valid only in the 0x form, so X'' serves just the
    // empty value.
    case TDumpLiteral::Kind::kHex: out += literal.text.empty() ? "X''" : "0x" + literal.text; break;  // "0x" is a name
    case TDumpLiteral::Kind::kBits: out += "b'" + literal.text + "'"; break;
  }
}

std::string DumpTableSql(const TDumpTable& table) {
  using namespace dump_build;
  std::string out = "CREATE TABLE ";
  if (table.if_not_exists) out += "IF NOT EXISTS ";
  out += QuoteIdent(table.name) + " (";
  // Shared by both loops: the first entry, column or constraint, gets no comma, and each later one
  // does, also where the constraints begin.
  const char* separator = "\n  ";
  for (const TDumpColumn& c : table.columns) {
    out += separator;
    AppendColumn(out, c);
    separator = ",\n  ";
  }
  for (const auto& constraint : table.constraints) {
    out += separator;
    if (const auto* key = std::get_if<TDumpKey>(&constraint)) AppendKey(out, *key);
    if (const auto* fk = std::get_if<TDumpForeignKey>(&constraint)) AppendForeignKey(out, *fk);
    if (const auto* check = std::get_if<TDumpJsonCheck>(&constraint)) {
      AppendConstraintName(out, check->name);
      out += "CHECK (json_valid(" + QuoteIdent(check->column) + "))";
    }
    separator = ",\n  ";
  }
  out += "\n)";
  AppendOptions(out, table.options);
  return out;
}

std::string DumpDropSql(const TDumpDrop& drop) {
  std::string out = drop.if_exists ? "DROP TABLE IF EXISTS " : "DROP TABLE ";
  for (std::size_t i = 0; i < drop.tables.size(); ++i) out += (i ? ", " : "") + QuoteIdent(drop.tables[i]);
  return out;
}

namespace {

std::string RowsHead(const TDumpRows& rows) {
  std::string out = rows.replace ? "REPLACE INTO " : rows.ignore ? "INSERT IGNORE INTO " : "INSERT INTO ";
  out += QuoteIdent(rows.table);
  // Without a column list the server matches the values to the table's columns in their order, so
  // none is made up here.
  if (!rows.columns.empty()) {
    out += ' ';
    dump_build::AppendNames(out, rows.columns);
  }
  return out + " VALUES ";
}

}  // namespace

std::string DumpRowsSql(const TDumpRows& rows) {
  const std::string_view values = rows.Values();
  std::string out;
  // An estimate, not a limit: 1000 bytes of values and 3 columns reserve 1000 + 64 + 48 = 1112,
  // and longer names just make the string grow.
  out.reserve(values.size() + 64 + 16 * rows.columns.size());
  out += RowsHead(rows);
  out += values;
  return out;
}

// Rows written anew become the statement where they stand: a restore holds them once.
std::string DumpRowsSql(TDumpRows&& rows) {
  if (rows.written.empty()) return DumpRowsSql(std::as_const(rows));
  // The parser reserved 256 bytes beyond the rows for this head, so as a rule the insert shifts
  // the values within their buffer instead of allocating another.
  rows.written.insert(0, RowsHead(rows));
  return std::move(rows.written);
}

std::string DumpStatementSql(const TDumpStatement& statement) {
  if (const auto* t = std::get_if<TDumpTable>(&statement.what)) return DumpTableSql(*t);
  if (const auto* d = std::get_if<TDumpDrop>(&statement.what)) return DumpDropSql(*d);
  // The statement is const, so this copies the rows; the loader calls the moving overload itself
  // to avoid that.
  return DumpRowsSql(std::get<TDumpRows>(statement.what));
}

}  // namespace quenda
