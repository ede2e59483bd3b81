// The company option `showingAccName`, an account's display name, read as a small language of
// its own instead of SQL text: the select item every reader puts in its statement is built here
// from the parsed form, so that no text of the company's data ever reaches the server as SQL.
//
// The language: the account's code and names (acc_account.Acc_Code, Acc_Name, Acc_ename), the
// voucher line's note and reference (acc_moneymoves.MM_Note, mm_r_id), each with or without its
// table and in backquotes or not; text literals in single or double quotes ('' or \' inside);
// CONCAT(a, ...), CONCAT_WS(separator, a, ...) and IFNULL(a, b); and at the end an optional
// alias, which can only be acnc. Names and function names ignore case.
//
// What callers may rely on:
// - The built expression names every column with its table and in backquotes, and every
//   literal through SqlQuotedStr. It is cut to 512 characters (LEFT), so that it stays a
//   VARCHAR that every reader's staging table holds, however long its literals or columns.
//   A reader without the voucher line (Account) gets an empty text for a line column, so one
//   option serves every reader.
// - A text that does not parse is refused by the option save (EAccountException 1460) and, when
//   a company's row holds one anyway, replaced by the empty option at load with a log line; the
//   readers then use their own default name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quenda {

class TDC_Options;

// The tables a reader's statement joins under their usual names.
enum class AccountNameTables { Account, AccountAndLine };

// The SQL expression (without alias) of `text`, or nullopt with the place where it stops
// parsing (the rest of the text from there) in `error`.
std::optional<std::string> AccountNameExpression(std::string_view text, AccountNameTables tables,
                                                 std::string* error = nullptr);

// The expression of the session's option; nullopt when the option is empty or does not parse.
std::optional<std::string> ShowingAccNameExpression(const TDC_Options& options, AccountNameTables tables);
// "<expression> as acnc" of the session's option, else `fallback_item` (the reader's default
// select item, its alias included).
std::string ShowingAccNameItem(const TDC_Options& options, AccountNameTables tables, std::string_view fallback_item);

}  // namespace quenda
