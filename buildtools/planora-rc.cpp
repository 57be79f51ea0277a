// planora-rc: compiles resource text into a .ziv resource file.
//
//   planora-rc -o OUTPUT.ziv [-D NAME=VALUE]... INPUT...
//
// The inputs are read in order into one file; two resources of one type and
// id are an error. The text format is described in ResourceText.h.
#include "buildtools/ResourceText.h"

#include "host/toolbox/ResourceManager.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

int Usage() {
  std::fprintf(stderr, "usage: planora-rc -o OUTPUT.ziv [-D NAME=VALUE]... INPUT...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string output;
  rc::Defines defines;
  std::vector<std::string> inputs;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "-o" && i + 1 < argc) {
      output = argv[++i];
    } else if (a == "-D" && i + 1 < argc) {
      std::string d = argv[++i];
      size_t eq = d.find('=');
      if (eq == std::string::npos || eq == 0) return Usage();
      defines[d.substr(0, eq)] = d.substr(eq + 1);
    } else if (!a.empty() && a[0] == '-') {
      return Usage();
    } else {
      inputs.push_back(a);
    }
  }
  if (output.empty() || inputs.empty()) return Usage();

  std::vector<rc::Resource> all;
  std::map<std::pair<ResType, int16_t>, std::string> seen;
  for (const std::string& input : inputs) {
    std::ifstream in(input, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "planora-rc: %s: cannot be read\n", input.c_str());
      return 1;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<rc::Resource> resources;
    std::string error;
    if (!rc::ParseResourceText(text, input, defines, resources, error)) {
      std::fprintf(stderr, "planora-rc: %s\n", error.c_str());
      return 1;
    }
    for (auto& r : resources) {
      auto [it, fresh] = seen.emplace(std::make_pair(r.type, r.id), r.where);
      if (!fresh) {
        std::fprintf(stderr, "planora-rc: %s: %s is already defined at %s\n", r.where.c_str(),
                     rc::DescribeResource(r.type, r.id).c_str(), it->second.c_str());
        return 1;
      }
      all.push_back(std::move(r));
    }
  }
  std::string error;
  bool ok = rc::WriteResourceFile(output, all, error);
  CloseAllResFiles();
  if (!ok) {
    std::fprintf(stderr, "planora-rc: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
