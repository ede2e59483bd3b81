/*
 * Turns caption and value pairs into the text lines of a small XML list and back, escaping each
 * value on the way out and undoing that on the way in. Separately it derives and checks password
 * digests. A digest text carries its own scheme, iteration count and salt, so the check splits the
 * stored text, derives again from those parts and compares the results.
 */
#include "maintenance/backup/backup_header.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <stdexcept>
#include <string>
#include <utility>

#include "common/hash.h"
#include "common/numbers.h"
#include "common/xml_nodes.h"

namespace quenda {
namespace {

constexpr const char* kScheme = "pbkdf2-sha256";
// Written into each new digest and read back from it, so raising it leaves earlier files
// checkable. It also sets the ceiling BackupPwdMatches accepts, ten times this value.
constexpr int kIterations = 100000;
constexpr int kSaltBytes = 16;
constexpr int kDigestBytes = 32;

bool Unhex(const std::string& text, std::string& out) {
  if (text.size() % 2) return false;
  out.clear();
  for (size_t i = 0; i < text.size(); i += 2) {
    try {
      out += static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
    } catch (const std::exception&) {
      return false;
    }
  }
  return true;
}

// Takes the salt as raw bytes, not as the hex text of the stored form. The result is hex, two
// characters a byte, so 32 bytes give 64 characters.
std::string Derive(const std::string& password, const std::string& salt, int iterations) {
  unsigned char digest[kDigestBytes];
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                        reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                        iterations, EVP_sha256(), kDigestBytes, digest) != 1)
    throw std::runtime_error("password digest failed");
  return HexText(std::string_view(reinterpret_cast<const char*>(digest), kDigestBytes));
}

// Empty parts are kept: "a$$b" gives three parts, and an empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == sep)
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts;
}

// Markup characters of a value become entities, so that no value (a company note among them)
// can close its element and open an item of its own.
std::string EscapeMarkup(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

// Files of older writers hold values unescaped: only the entities are turned back, and a "&"
// that starts none stays as it is.
std::string UnescapeMarkup(const std::string& text) {
  static const std::pair<const char*, char> kEntities[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    bool replaced = false;
    if (text[i] == '&') {
      for (const auto& [entity, c] : kEntities) {
        if (text.compare(i, std::char_traits<char>::length(entity), entity) == 0) {
          out += c;
          // The loop's own ++i steps over the entity's last character. Decoded output is not
          // scanned again, so "&amp;lt;" becomes "&lt;" and not "<", which undoes exactly one
          // escaping.
          i += std::char_traits<char>::length(entity) - 1;
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) out += text[i];
  }
  return out;
}

}  // namespace

std::vector<std::string> BuildHeaderLines(const std::vector<BackupHeaderItem>& items) {
  std::vector<std::string> lines{" <Items>"};
  for (const auto& [caption, value] : items) {
    lines.insert(lines.end(), {" <Item>", "   <Caption>", "     " + EscapeMarkup(caption), "   </Caption>",
                               "   <Value>", "     " + EscapeMarkup(value), "   </Value>", " </Item>"});
  }
  lines.push_back(" </Items>");
  return lines;
}

bool ReadHeaderItems(const std::vector<std::string>& lines, std::vector<BackupHeaderItem>& items) {
  std::string xml;
  for (const std::string& line : lines) xml += line + "\n";
  TXmlNodeList list;
  std::string error;
  // Returns before the clear below, so a failed read leaves the caller's items as they were.
  if (!XmlReadNodeValues(xml, "Items", "Item", error, list)) return false;
  items.clear();
  for (size_t i = 0; i < list.Count(); ++i) {
    auto values = list.GetNodeByIndex(i, {"Caption", "Value"});
    items.emplace_back(UnescapeMarkup(values[0]), UnescapeMarkup(values[1]));
  }
  return true;
}

std::string BackupPwdDigest(const std::string& password) {
  const std::string salt = RandomBytes(kSaltBytes);
  return std::string(kScheme) + "$" + std::to_string(kIterations) + "$" + HexText(salt) + "$" +
         Derive(password, salt, kIterations);
}

bool BackupPwdMatches(const std::string& stored, const std::string& password) {
  const auto parts = Split(stored, '$');
  // A plain password may itself hold "$", so the split decides only the form; the plain comparison
  // uses the whole stored text.
  if (parts.size() != 4 || parts[0] != kScheme) {
    return stored.size() == password.size() && CRYPTO_memcmp(stored.data(), password.data(), stored.size()) == 0;
  }
  const int iterations = StrToIntSafe(parts[1], 0);
  std::string salt;
  // The count comes from the file: one above 1000000 is refused before any derivation, since its
  // cost grows with the count.
  if (iterations <= 0 || iterations > 10 * kIterations || !Unhex(parts[2], salt)) return false;
  const std::string digest = Derive(password, salt, iterations);
  // The sizes are compared first because CRYPTO_memcmp reads the same length from both sides; its
  // time does not depend on where they differ.
  return digest.size() == parts[3].size() && CRYPTO_memcmp(digest.data(), parts[3].data(), digest.size()) == 0;
}

}  // namespace quenda
