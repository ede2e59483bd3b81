// This computer's name, IP address and MAC address, read once when the object is made.
#pragma once

#include <string>
#include <string_view>

namespace quenda {

class TComputerInfo {
 public:
  TComputerInfo();  // reads the host name and the first non-loopback IPv4 interface

  const std::string& ComputerName() const { return computer_name_; }
  const std::string& ComputerIp() const { return computer_ip_; }
  const std::string& MacAddress() const { return mac_address_; }  // "00-1A-2B-3C-4D-5E", empty when unknown

  // True when the name, trimmed, is empty, "127.0.0.1", "localhost", this computer's name
  // (case-insensitive) or its IP address.
  bool IsLocalPc(std::string_view pc_name) const;

 private:
  std::string computer_name_, computer_ip_, mac_address_;
};

}  // namespace quenda
