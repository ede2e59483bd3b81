// The checks on the login window's fields before anything is sent. The print code becomes part
// of the MQTT topic the agent subscribes to, so it is held to a plain form: 1 to 64 letters,
// digits, '-' or '_' (no '/', '+' or '#', which would reach other topics).
#pragma once

#include <string>

namespace quenda {

// An empty text when the fields may be sent, else what is wrong, in plain words.
std::string CheckLoginFields(const std::string& username, const std::string& password, const std::string& printcode);
bool IsValidPrintCode(const std::string& printcode);

}  // namespace quenda
