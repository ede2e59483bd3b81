// SecretBox keeps secrets (passwords of the programs' settings files) out of those files in
// clear. Each value is sealed with AES-256-GCM under a random per-installation key kept in its
// own file (mode 0600, made on first use) beside the settings, and written as "enc1:" followed
// by Base64 of nonce, cipher text and tag. A copy of the settings file alone reveals nothing;
// a changed or foreign value does not open.
#pragma once

#include <optional>
#include <string>

namespace quenda {

class SecretBox {
 public:
  explicit SecretBox(std::string key_file) : key_file_(std::move(key_file)) {}

  // Throws std::runtime_error when the key file cannot be read or made.
  std::string Protect(const std::string& plain) const;
  // The secret, or nothing when the text is not a sealed value of this installation.
  std::optional<std::string> Unprotect(const std::string& sealed) const;
  static bool IsProtected(const std::string& text);

 private:
  std::string Key(bool create) const;
  std::string key_file_;
};

}  // namespace quenda
