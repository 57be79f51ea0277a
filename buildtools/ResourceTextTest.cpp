#include "buildtools/ResourceText.h"

#include "host/toolbox/MemoryManager.h"
#include "host/toolbox/ResourceManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::vector<rc::Resource> Parse(const std::string& text, const rc::Defines& defines = {}) {
  std::vector<rc::Resource> out;
  std::string error;
  EXPECT_TRUE(rc::ParseResourceText(text, "t.rtext", defines, out, error)) << error;
  return out;
}

std::string ParseError(const std::string& text) {
  std::vector<rc::Resource> out;
  std::string error;
  EXPECT_FALSE(rc::ParseResourceText(text, "t.rtext", {}, out, error)) << text;
  return error;
}

std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int x : b) s += char(x);
  return s;
}

TEST(ResourceTextTest, Utf8ToWindows1252) {
  struct Case {
    const char* utf8;
    bool ok;
    std::string want;
    uint32_t bad;
  } cases[] = {
      {"plain ASCII ^0", true, "plain ASCII ^0", 0},
      {"\xC3\xA9t\xC3\xA9 \xC3\xBF", true, Bytes({0xE9, 't', 0xE9, ' ', 0xFF}), 0},
      {"\xE2\x82\xAC \xE2\x80\x9C\xE2\x80\x9D \xE2\x80\xA6 \xC5\xB8", true,
       Bytes({0x80, ' ', 0x93, 0x94, ' ', 0x85, ' ', 0x9F}), 0},
      {"\xCE\xA9", false, "", 0x03A9},              // Greek capital omega
      {"\xC2\x81", false, "", 0x81},                // a C1 control: byte 0x81 is unassigned
      {"\xF0\x9F\x98\x80", false, "", 0x1F600},     // an emoji
      {"\xC3", false, "", 0xFFFFFFFF},              // cut short
      {"\xC0\x80", false, "", 0xFFFFFFFF},          // overlong
      {"\xED\xA0\x80", false, "", 0xFFFFFFFF},      // a surrogate
      {"\xFF", false, "", 0xFFFFFFFF},
  };
  for (auto& c : cases) {
    std::string out;
    uint32_t bad = 0;
    EXPECT_EQ(rc::Utf8ToWindows1252(c.utf8, out, bad), c.ok) << c.utf8;
    if (c.ok)
      EXPECT_EQ(out, c.want);
    else
      EXPECT_EQ(bad, c.bad) << c.utf8;
  }
}

TEST(ResourceTextTest, StringListsWithNumberedItems) {
  auto rs = Parse(
      "# comment\n"
      "resource 'STR#' 301 \"Errors\" purgeable  # trailing comment\n"
      "  \"first\"\n"
      "\n"
      "  4: \"fourth \\\"quoted\\\" # not a comment\"\n"
      "  \"fifth \xE2\x82\xAC\"\n"
      "end\n");
  ASSERT_EQ(rs.size(), 1u);
  EXPECT_EQ(rs[0].type, kStringListType);
  EXPECT_EQ(rs[0].id, 301);
  EXPECT_TRUE(rs[0].hasName);
  EXPECT_EQ(rs[0].name, "Errors");
  EXPECT_EQ(rs[0].attributes, resPurgeable);
  std::string fourth = "fourth \"quoted\" # not a comment";
  EXPECT_EQ(rs[0].data, Bytes({0, 5, 5}) + "first" + Bytes({0, 0, int(fourth.size())}) + fourth +
                            Bytes({7}) + "fifth " + Bytes({0x80}));
}

TEST(ResourceTextTest, OtherTypes) {
  auto rs = Parse(
      "resource 'STR ' -2 locked protected\n"
      "  \"v${VERSION}\\t\\x80\"\n"
      "end\n"
      "resource 'TEXT' 128\n"
      "  \"line one\\n\"\n"
      "  \"line \" \"two\"\n"
      "end\n"
      "resource 'vers' 1 preload sysheap\n"
      "  01 1080 0000\n"
      "  p\"1.1\" \"ab\" @12 ff @13\n"
      "end\n",
      {{"VERSION", "2.0"}});
  ASSERT_EQ(rs.size(), 3u);
  EXPECT_EQ(rs[0].type, kStringType);
  EXPECT_EQ(rs[0].id, -2);
  EXPECT_FALSE(rs[0].hasName);
  EXPECT_EQ(rs[0].attributes, resLocked | resProtected);
  EXPECT_EQ(rs[0].data, Bytes({6}) + "v2.0\t" + Bytes({0x80}));
  EXPECT_EQ(rs[1].data, "line one\nline two");
  EXPECT_EQ(rs[2].type, FourCharCode("vers"));
  EXPECT_EQ(rs[2].attributes, resPreload | resSysHeap);
  EXPECT_EQ(rs[2].data, Bytes({1, 0x10, 0x80, 0, 0, 3}) + "1.1ab" + Bytes({0, 0xFF}));
  EXPECT_EQ(rs[2].where, "t.rtext:8");
}

TEST(ResourceTextTest, ErrorsNameTheLine) {
  struct Case {
    std::string text;
    std::string want;
  } cases[] = {
      {"resource 'STR#' 1\n  \"\xCE\xA9\"\nend\n", "t.rtext:2: the character U+03A9 has no Windows-1252 form"},
      {"resource 'STR#' 1\n  \"" + std::string(256, 'a') + "\"\nend\n", "t.rtext:2: item 1 has 256 bytes"},
      {"resource 'STR#' 1\n  \"ok\"\n", "t.rtext:1: the resource has no \"end\" line"},
      {"resource 'STR#' 40000\nend\n", "t.rtext:1: the id \"40000\" is not a number"},
      {"resource 'STR' 1\nend\n", "t.rtext:1: a resource type has exactly four characters"},
      {"resource 'STR#' 1 shiny\nend\n", "unknown resource attribute \"shiny\""},
      {"resource 'STR#' 1\n 3: \"a\"\n 2: \"b\"\nend\n", "t.rtext:3: item 2 comes after item 3"},
      {"resource 'STR#' 1\n \"a\" \"b\"\nend\n", "t.rtext:2: expected one quoted item per line"},
      {"resource 'STR ' 1\n \"a\"\n \"b\"\nend\n", "t.rtext:3: a 'STR ' resource holds one text"},
      {"resource 'STR ' 1\n \"" + std::string(256, 'a') + "\"\nend\n", "at most 255 bytes"},
      {"resource 'DATA' 1\n 012\nend\n", "t.rtext:2: hex data \"012\" has an odd number of digits"},
      {"resource 'DATA' 1\n zz\nend\n", "\"zz\" is not hex data"},
      {"resource 'DATA' 1\n 0102 @1\nend\n", "t.rtext:2: the data already has 2 bytes, beyond offset 1"},
      {"resource 'DATA' 1\n @x\nend\n", "\"@x\" is not an offset"},
      {"resource 'DATA' 1\n \"${MISSING}\"\nend\n", "no value was given for ${MISSING}"},
      {"resource 'DATA' 1\n \"open\nend\n", "t.rtext:2: a text lacks its closing quote"},
      {"resource 'DATA' 1\n \"\\q\"\nend\n", "unknown escape \\q"},
      {"STR# 1\n", "t.rtext:1: expected \"resource 'TYPE' ID\""},
  };
  for (auto& c : cases) EXPECT_NE(ParseError(c.text).find(c.want), std::string::npos) << ParseError(c.text);
}

class ResourceFileOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/planora-rc-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    CloseAllResFiles();
    ASSERT_EQ(std::system(("rm -rf '" + dir_ + "'").c_str()), 0);
  }
  std::string dir_;
};

TEST_F(ResourceFileOutputTest, WrittenFileReadsBack) {
  auto rs = Parse(
      "resource 'STR#' 300 \"Files\"\n  \"Planora\"\n  3: \"Caf\xC3\xA9\"\nend\n"
      "resource 'STR ' 5 purgeable\n  \"five\"\nend\n");
  std::string out = dir_ + "/Out.ziv";
  std::string error;
  {
    std::ofstream old(out);
    old << "an older file that is replaced";
  }
  ASSERT_TRUE(rc::WriteResourceFile(out, rs, error)) << error;
  FSSpec spec;
  ASSERT_EQ(FSMakeFSSpecFromPath(out.c_str(), &spec), noErr);
  ASSERT_GT(FSpOpenResFile(&spec, fsRdPerm), 0) << ResError();
  Str255 item;
  GetIndString(item, 300, 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(item + 1), item[0]), "Planora");
  GetIndString(item, 300, 2);
  EXPECT_EQ(item[0], 0);
  GetIndString(item, 300, 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(item + 1), item[0]), "Caf\xE9");
  StringHandle s = GetString(5);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(*s + 1), (*s)[0]), "five");
  EXPECT_EQ(GetResAttrs(reinterpret_cast<Handle>(s)), resPurgeable);
  EXPECT_NE(Get1NamedResource(kStringListType, reinterpret_cast<const unsigned char*>("\x05" "Files")), nullptr);
  EXPECT_NE(access((out + ".tmp").c_str(), F_OK), 0) << "no temporary file stays behind";
}

int RunCommand(const std::string& command, std::string& output) {
  output.clear();
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (p == nullptr) return -1;
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof buf, p)) output.append(buf, n);
  int status = pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(ResourceFileOutputTest, CompilerReportsErrorsAndWritesNothing) {
  const std::string rcTool = std::string(PLANORA_BINARY_DIR) + "/buildtools/planora-rc";
  auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream(dir_ + "/" + name) << text;
    return dir_ + "/" + name;
  };
  std::string a = write("a.rtext", "resource 'STR ' 1\n \"one\"\nend\n");
  std::string b = write("b.rtext", "\nresource 'STR ' 1\n \"again\"\nend\n");
  std::string greek = write("greek.rtext", "resource 'STR ' 2\n \"\xCE\xB1\"\nend\n");
  std::string out = dir_ + "/x.ziv";
  std::string text;

  EXPECT_EQ(RunCommand(rcTool + " -o " + out + " " + a + " " + b, text), 1);
  EXPECT_NE(text.find(b + ":2: 'STR ' 1 is already defined at " + a + ":1"), std::string::npos) << text;
  EXPECT_EQ(RunCommand(rcTool + " -o " + out + " " + greek, text), 1);
  EXPECT_NE(text.find(greek + ":2: the character U+03B1 has no Windows-1252 form"), std::string::npos) << text;
  EXPECT_NE(access(out.c_str(), F_OK), 0);
  EXPECT_EQ(RunCommand(rcTool + " " + a, text), 2) << "no output named";

  EXPECT_EQ(RunCommand(rcTool + " -o " + out + " -D V=1 " + a, text), 0) << text;
  EXPECT_EQ(access(out.c_str(), F_OK), 0);
}

// The program's own resource texts compile, and the main file holds what
// start-up needs.
TEST(ProgramResourcesTest, MainFileHoldsStartupTexts) {
  const std::string folder = std::string(PLANORA_SOURCE_DIR) + "/resources";
  std::vector<rc::Resource> all;
  DIR* d = opendir(folder.c_str());
  ASSERT_NE(d, nullptr);
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name.size() < 6 || name.substr(name.size() - 6) != ".rtext") continue;
    std::ifstream in(folder + "/" + name, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    std::vector<rc::Resource> rs;
    std::string error;
    EXPECT_TRUE(rc::ParseResourceText(text, name, {{"PLANORA_VERSION", "1.2.3"}}, rs, error)) << error;
    if (name == "Planora.rtext") all = rs;
  }
  closedir(d);

  auto items = [&](int16_t id) {
    std::vector<std::string> out;
    for (auto& r : all) {
      if (r.type != kStringListType || r.id != id) continue;
      size_t at = 2;
      for (int i = 0; i < (uint8_t(r.data[0]) << 8 | uint8_t(r.data[1])); ++i) {
        out.push_back(r.data.substr(at + 1, uint8_t(r.data[at])));
        at += 1 + uint8_t(r.data[at]);
      }
    }
    return out;
  };
  auto files = items(300);
  ASSERT_EQ(files.size(), 6u);
  EXPECT_EQ(files[0], "Planora");
  for (auto& f : files) EXPECT_FALSE(f.empty());
  auto positive = items(301);
  ASSERT_EQ(positive.size(), 255u);
  for (int code : {1, 2, 5, 6, 9, 11, 12, 13, 254, 255})
    EXPECT_NE(positive[size_t(code - 1)].find("^0"), std::string::npos) << code;
  auto negative = items(305);
  ASSERT_EQ(negative.size(), 2u);
  for (auto& m : negative) EXPECT_NE(m.find("^0"), std::string::npos);
}

}  // namespace
