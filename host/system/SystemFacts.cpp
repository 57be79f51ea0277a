#include "host/system/SystemFacts.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if_arp.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>

bool ReadKernelFacts(TKernelFacts* out) {
  if (!out) return false;
  struct utsname u;
  if (::uname(&u) != 0) return false;
  *out = TKernelFacts{u.sysname, u.release, u.version, u.machine};
  std::sscanf(u.release, "%d.%d.%d", &out->major, &out->minor, &out->patch);
  return true;
}

bool ReadProcessorFacts(TProcessorFacts* out) {
  if (!out) return false;
  *out = TProcessorFacts{};
  const long n = ::sysconf(_SC_NPROCESSORS_ONLN);
  out->count = n > 0 ? int32_t(n) : 1;
  struct utsname u;
  if (::uname(&u) == 0) out->machine = u.machine;
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  bool first = true;
  while (first && std::getline(cpuinfo, line)) {
    auto value = [&](const char* key, int32_t* field) {
      if (line.rfind(key, 0) == 0) {
        const size_t colon = line.find(':');
        if (colon != std::string::npos) *field = int32_t(std::atol(line.c_str() + colon + 1));
      }
    };
    if (line.empty()) first = false;  // the first processor only
    value("cpu family", &out->family);
    if (line.rfind("model\t", 0) == 0 || line.rfind("model :", 0) == 0) value("model", &out->model);
    value("stepping", &out->stepping);
  }
  std::ifstream maxFreq("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
  long khz = 0;
  if (maxFreq >> khz && khz > 0) out->maxMHz = int32_t(khz / 1000);
  return true;
}

int64_t ReadProcKilobytes(const char* path, const char* key) {
  std::ifstream in(path);
  std::string line;
  const size_t keyLength = std::strlen(key);
  while (std::getline(in, line)) {
    if (line.compare(0, keyLength, key) == 0 && line.size() > keyLength && line[keyLength] == ':') {
      const long long kb = std::atoll(line.c_str() + keyLength + 1);
      return kb >= 0 ? int64_t(kb) * 1024 : -1;
    }
  }
  return -1;
}

uint64_t TotalPhysicalMemory() {
  const int64_t total = ReadProcKilobytes("/proc/meminfo", "MemTotal");
  return total > 0 ? uint64_t(total) : 0;
}

uint64_t ProcessPrivateBytes() {
  const int64_t anon = ReadProcKilobytes("/proc/self/status", "RssAnon");
  return anon > 0 ? uint64_t(anon) : 0;
}

std::vector<TAdapterAddress> ReadAdapterAddresses() {
  std::vector<TAdapterAddress> adapters;
  struct ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return adapters;
  for (struct ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_addr || a->ifa_addr->sa_family != AF_PACKET) continue;
    const auto* ll = reinterpret_cast<const struct sockaddr_ll*>(a->ifa_addr);
    TAdapterAddress adapter;
    adapter.name = a->ifa_name ? a->ifa_name : "";
    adapter.hardwareType = ll->sll_hatype == ARPHRD_ETHER ? kAdapterEthernet : 1000 + int(ll->sll_hatype);
    const int n = std::min<int>(ll->sll_halen, int(sizeof ll->sll_addr));
    adapter.address.assign(ll->sll_addr, ll->sll_addr + n);
    adapters.push_back(adapter);
  }
  ::freeifaddrs(list);
  return adapters;
}
