/*
 * Checks the login fields in the order they appear in the window and returns the first complaint,
 * so the user is told of one problem at a time.
 */
#include "agent/app/login_check.h"

namespace quenda {

bool IsValidPrintCode(const std::string& code) {
  if (code.empty() || code.size() > 64) return false;
  for (char c : code) {
    // Plain byte ranges ignore the locale, and the bytes of a non-ASCII UTF-8 letter fall outside
    // them, so "é" is refused.
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::string CheckLoginFields(const std::string& username, const std::string& password, const std::string& printcode) {
  // npos covers both an empty name and one made of spaces.
  if (username.find_first_not_of(' ') == std::string::npos) return "Please enter your user name.";
  if (password.empty()) return "Please enter your password.";
  if (printcode.empty()) return "Please enter your print code.";
  if (!IsValidPrintCode(printcode))
    return "The print code is not valid: use up to 64 letters, digits, '-' or '_'.";
  return "";
}

}  // namespace quenda
