// What the system says about itself, from glibc and /proc: the kernel's
// name and release, processors, memory, the process's own memory, and the
// hardware addresses of the network adapters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TKernelFacts {
  std::string system;   // "Linux"
  std::string release;  // "6.1.0-18-amd64"
  std::string version;  // the build line
  std::string machine;  // "x86_64"
  int major = 0, minor = 0, patch = 0;
};
bool ReadKernelFacts(TKernelFacts* out);

struct TProcessorFacts {
  int32_t count = 0;
  std::string machine;
  int32_t family = 0;  // cpu family of /proc/cpuinfo, 0 when unknown
  int32_t model = 0;
  int32_t stepping = 0;
  int32_t maxMHz = 0;  // 0 when the system does not say
};
bool ReadProcessorFacts(TProcessorFacts* out);

// Total physical memory in bytes; 0 when unknown.
uint64_t TotalPhysicalMemory();
// The process's private (resident anonymous) memory in bytes; 0 when unknown.
uint64_t ProcessPrivateBytes();

constexpr int kAdapterEthernet = 6;

// A network adapter with a link-layer address.
struct TAdapterAddress {
  std::string name;
  int hardwareType = 0;  // kAdapterEthernet, or 1000 + the link type
  std::vector<uint8_t> address;
};
std::vector<TAdapterAddress> ReadAdapterAddresses();

// Reads "Key:  value kB" lines of a /proc file; the value in bytes, or -1.
int64_t ReadProcKilobytes(const char* path, const char* key);
