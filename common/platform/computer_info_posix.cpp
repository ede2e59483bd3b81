#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <unistd.h>

#include <climits>
#include <cstdio>

#include "common/platform/computer_info.h"
#include "common/text_util.h"

namespace quenda {

namespace {

std::string HostName() {
  char buf[HOST_NAME_MAX + 1] = {};
  return gethostname(buf, sizeof buf) == 0 ? std::string(buf) : std::string();
}

std::string MacText(const sockaddr_ll* ll) {
  std::string out;
  char part[4];
  for (int i = 0; i < ll->sll_halen; ++i) {
    std::snprintf(part, sizeof part, i ? "-%02X" : "%02X", ll->sll_addr[i]);
    out += part;
  }
  return out;
}

// The IPv4 address and the MAC address of the first interface that is up and not loopback.
void ReadInterfaces(std::string& ip, std::string& mac) {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return;
  std::string ip_interface;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP)) continue;
    if (a->ifa_addr->sa_family == AF_INET && ip.empty()) {
      char buf[INET_ADDRSTRLEN];
      inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr, buf, sizeof buf);
      ip = buf;
      ip_interface = a->ifa_name;
    }
  }
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_addr || a->ifa_addr->sa_family != AF_PACKET || (a->ifa_flags & IFF_LOOPBACK)) continue;
    if (ip_interface.empty() || ip_interface == a->ifa_name) {
      mac = MacText(reinterpret_cast<sockaddr_ll*>(a->ifa_addr));
      break;
    }
  }
  freeifaddrs(list);
}

}  // namespace

TComputerInfo::TComputerInfo() : computer_name_(HostName()) { ReadInterfaces(computer_ip_, mac_address_); }

bool TComputerInfo::IsLocalPc(std::string_view pc_name) const {
  std::string_view name = TrimView(pc_name);
  return name.empty() || name == "127.0.0.1" || SameText(name, "localhost") || SameText(name, computer_name_) ||
         (!computer_ip_.empty() && name == computer_ip_);
}

}  // namespace quenda
