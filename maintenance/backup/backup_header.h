// The header of a company backup: an XML list of caption/value items carried in the parameter
// lines of the backup file, and the one-way digest that the "backUpPwd" item holds in place of
// the backup password.
//
// What callers may rely on: BuildHeaderLines and ReadHeaderItems round-trip any captions and
// values; "&", "<" and ">" are written as XML entities, so a value never opens an item of its
// own, and the reader still takes the unescaped values of older files. A digest never
// contains the password and each call salts it anew; BackupPwdMatches also takes the plain
// password that files written before the digest form carry.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace quenda {

using BackupHeaderItem = std::pair<std::string, std::string>;  // caption, value

// " <Items>", one " <Item>" block per item, " </Items>".
std::vector<std::string> BuildHeaderLines(const std::vector<BackupHeaderItem>& items);
// The items in file order; false when the lines are no readable item list.
bool ReadHeaderItems(const std::vector<std::string>& lines, std::vector<BackupHeaderItem>& items);

// A salted PBKDF2-HMAC-SHA256 digest: "pbkdf2-sha256$<iterations>$<salt hex>$<digest hex>".
std::string BackupPwdDigest(const std::string& password);
// True when `stored` is the digest of `password`, or (older files) the password itself.
bool BackupPwdMatches(const std::string& stored, const std::string& password);

}  // namespace quenda
