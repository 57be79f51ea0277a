#include "host/toolbox/ResourceManager.h"

#include "host/toolbox/MemoryManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr ResType kTEXT = FourCharCode("TEXT");
constexpr ResType kDATA = FourCharCode("DATA");

using Bytes = std::vector<uint8_t>;

Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const Bytes& b) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

std::vector<std::string> ListFolder(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d))
      if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..")) names.push_back(e->d_name);
    closedir(d);
  }
  return names;
}

// A length-prefixed text from a C string.
struct P {
  unsigned char s[256];
  explicit P(const std::string& t) {
    s[0] = uint8_t(t.size());
    std::memcpy(s + 1, t.data(), t.size());
  }
  operator const unsigned char*() const { return s; }
};

std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

Handle HandleOf(const std::string& data) {
  Handle h = nullptr;
  EXPECT_EQ(PtrToHand(data.data(), &h, long(data.size())), noErr);
  return h;
}

std::string Contents(Handle h) { return std::string(*h, size_t(GetHandleSize(h))); }

// A 'STR#' body from its items.
std::string StringList(const std::vector<std::string>& items) {
  std::string s;
  s.push_back(char(items.size() >> 8));
  s.push_back(char(items.size() & 0xFF));
  for (auto& i : items) {
    s.push_back(char(i.size()));
    s += i;
  }
  return s;
}

class ResourceManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/resmgr-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    CloseAllResFiles();
    std::string cmd = "rm -rf '" + dir_ + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }

  std::string PathOf(const std::string& name) { return dir_ + "/" + name; }

  int16_t Open(const std::string& path, int8_t perm) {
    FSSpec spec;
    FSMakeFSSpecFromPath(path.c_str(), &spec);
    return FSpOpenResFile(&spec, perm);
  }

  void Create(const std::string& path) {
    FSSpec spec;
    FSMakeFSSpecFromPath(path.c_str(), &spec);
    FSpCreateResFile(&spec, FourCharCode("PLAN"), FourCharCode("rsrc"), smSystemScript);
    ASSERT_EQ(ResError(), noErr);
  }

  void Add(const std::string& data, ResType type, ResID id, const std::string& name = "") {
    AddResource(HandleOf(data), type, id, P(name));
    ASSERT_EQ(ResError(), noErr);
  }

  // The fixture most tests start from: a few types, a named resource, a
  // string list and a string.
  std::string MakeFixture(const std::string& name = "fixture.ziv") {
    std::string path = PathOf(name);
    Create(path);
    int16_t ref = Open(path, fsRdWrPerm);
    EXPECT_GT(ref, 0);
    Add("first text", kTEXT, 128, "Greeting");
    Add("second", kTEXT, 129);
    Add(std::string("\x00\x01\x02\x03", 4), kDATA, -5);
    Add(StringList({"Planora", "two", "", std::string(255, 'x')}), kStringListType, 300, "names");
    Add(std::string("\x05Hello", 6), kStringType, 2193);
    CloseResFile(ref);
    EXPECT_EQ(ResError(), noErr);
    return path;
  }

  std::string dir_;
};

TEST_F(ResourceManagerTest, ReadsAFileLaidOutByHand) {
  // One 'TEXT' resource, id 7, named "ab", data "xyz", written byte by byte
  // in the classic layout with a data area at 16 and the map after it.
  Bytes b = {
      0, 0, 0, 16,  0, 0, 0, 23,  0, 0, 0, 7,  0, 0, 0, 53,  // header
      0, 0, 0, 3,   'x', 'y', 'z',                            // data area
  };
  Bytes map(16, 0);  // header copy
  Bytes rest = {
      0, 0, 0, 0,  0, 0,  0, 0,   // reserved, file attributes
      0, 28,  0, 50,              // type list at 28, name list at 50
      0, 0,                       // one type
      'T', 'E', 'X', 'T',  0, 0,  0, 10,  // one resource, refs 10 from the type list
      0, 7,  0, 0,  0x10, 0, 0, 0,  0, 0, 0, 0,  // id 7, name 0, locked, data at 0
      2, 'a', 'b',
  };
  map.insert(map.end(), rest.begin(), rest.end());
  b.insert(b.end(), map.begin(), map.end());
  ASSERT_EQ(b.size(), 23u + 53u);
  WriteBytes(PathOf("hand.ziv"), b);

  int16_t ref = Open(PathOf("hand.ziv"), fsRdPerm);
  ASSERT_GT(ref, 0) << ResError();
  Handle h = Get1Resource(kTEXT, 7);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(Contents(h), "xyz");
  EXPECT_EQ(GetResAttrs(h), resLocked);
  EXPECT_TRUE(HGetState(h) & kHandleLockedBit);
  EXPECT_TRUE(HGetState(h) & kHandleResourceBit);
  EXPECT_EQ(Get1NamedResource(kTEXT, P("AB")), h);  // names compare without case
  ResID id = 0;
  ResType type = 0;
  Str255 name;
  GetResInfo(h, &id, &type, name);
  EXPECT_EQ(id, 7);
  EXPECT_EQ(type, kTEXT);
  EXPECT_EQ(Text(name), "ab");
}

TEST_F(ResourceManagerTest, WritesTheClassicLayout) {
  std::string path = MakeFixture();
  Bytes b = ReadBytes(path);
  ASSERT_GE(b.size(), 256u);
  auto be32 = [&](size_t at) { return uint32_t(b[at] << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3]); };
  auto be16 = [&](size_t at) { return uint16_t(b[at] << 8 | b[at + 1]); };
  uint32_t dataOff = be32(0), mapOff = be32(4), dataLen = be32(8), mapLen = be32(12);
  EXPECT_EQ(dataOff, 256u);
  EXPECT_EQ(dataOff + dataLen, mapOff);
  EXPECT_EQ(mapOff + mapLen, b.size());
  EXPECT_TRUE(std::equal(b.begin(), b.begin() + 16, b.begin() + mapOff));  // header copy
  EXPECT_EQ(be16(mapOff + 24), 28);
  size_t typeList = mapOff + 28;
  EXPECT_EQ(be16(typeList), 4 - 1);  // TEXT, DATA, STR#, STR
  EXPECT_EQ(be32(typeList + 2), kTEXT);
  EXPECT_EQ(be16(typeList + 6), 2 - 1);
  size_t refs = typeList + be16(typeList + 8);
  EXPECT_EQ(be16(refs), 128);
  uint32_t nameList = mapOff + be16(mapOff + 26);
  EXPECT_EQ(b[nameList + be16(refs + 2)], 8);  // "Greeting"
  uint32_t data = dataOff + (be32(refs + 4) & 0xFFFFFF);
  EXPECT_EQ(be32(data), 10u);
  EXPECT_EQ(std::string(b.begin() + data + 4, b.begin() + data + 14), "first text");
}

TEST_F(ResourceManagerTest, EmptyFileHasAnEmptyMap) {
  std::string path = PathOf("empty.ziv");
  Create(path);
  EXPECT_EQ(ReadBytes(path).size(), 256u + 30u);
  FSSpec spec;
  FSMakeFSSpecFromPath(path.c_str(), &spec);
  FSpCreateResFile(&spec, 0, 0, 0);
  EXPECT_EQ(ResError(), dupFNErr);
  int16_t ref = Open(path, fsRdPerm);
  ASSERT_GT(ref, 0);
  EXPECT_EQ(Count1Resources(kTEXT), 0);
  EXPECT_EQ(Get1IndResource(kTEXT, 1), nullptr);
  EXPECT_EQ(ResError(), resNotFound);
}

TEST_F(ResourceManagerTest, FetchesCountsAndIndexes) {
  int16_t ref = Open(MakeFixture(), fsRdPerm);
  ASSERT_GT(ref, 0);
  EXPECT_EQ(CurResFile(), ref);
  Handle h = GetResource(kTEXT, 128);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(Contents(h), "first text");
  EXPECT_EQ(GetResource(kTEXT, 128), h) << "a loaded resource is fetched once";
  EXPECT_EQ(GetNamedResource(kTEXT, P("greeting")), h);
  EXPECT_EQ(Contents(GetResource(kDATA, -5)), std::string("\x00\x01\x02\x03", 4));
  EXPECT_EQ(GetResource(kTEXT, 130), nullptr);
  EXPECT_EQ(ResError(), resNotFound);
  EXPECT_EQ(CountResources(kTEXT), 2);
  EXPECT_EQ(Count1Resources(kDATA), 1);
  EXPECT_EQ(Contents(GetIndResource(kTEXT, 2)), "second");
  EXPECT_EQ(GetIndResource(kTEXT, 0), nullptr);
  EXPECT_EQ(GetIndResource(kTEXT, 3), nullptr);
  EXPECT_EQ(HomeResFile(h), ref);
  EXPECT_EQ(GetResourceSizeOnDisk(h), 10);

  StringHandle s = GetString(2193);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Text(*s), "Hello");
}

TEST_F(ResourceManagerTest, StringListItems) {
  ASSERT_GT(Open(MakeFixture(), fsRdPerm), 0);
  struct Case {
    int16_t list, index;
    std::string want;
  } cases[] = {
      {300, 1, "Planora"}, {300, 2, "two"}, {300, 3, ""}, {300, 4, std::string(255, 'x')},
      {300, 0, ""},        {300, 5, ""},    {300, -1, ""}, {301, 1, ""},
  };
  for (auto& c : cases) {
    Str255 out;
    std::memset(out, 0xAA, sizeof out);
    GetIndString(out, c.list, c.index);
    EXPECT_EQ(Text(out), c.want) << c.list << "/" << c.index;
  }
}

TEST_F(ResourceManagerTest, DamagedStringListGivesEmptyItems) {
  std::string path = PathOf("list.ziv");
  Create(path);
  ASSERT_GT(Open(path, fsRdWrPerm), 0);
  // Claims 3 items; the second runs past the end of the block.
  Add(std::string("\x00\x03\x02" "ab" "\x09" "cd", 8), kStringListType, 1);
  Add(std::string("\x00", 1), kStringListType, 2);  // too short for a count
  Str255 out;
  GetIndString(out, 1, 1);
  EXPECT_EQ(Text(out), "ab");
  GetIndString(out, 1, 2);
  EXPECT_EQ(Text(out), "");
  GetIndString(out, 1, 3);
  EXPECT_EQ(Text(out), "");
  GetIndString(out, 2, 1);
  EXPECT_EQ(Text(out), "");
}

TEST_F(ResourceManagerTest, ChainSearchesCurrentFileThenEarlierOnes) {
  std::string a = PathOf("a.ziv"), b = PathOf("b.ziv");
  Create(a);
  Create(b);
  int16_t ra = Open(a, fsRdWrPerm);
  Add("from a", kTEXT, 1);
  Add("only a", kTEXT, 2);
  int16_t rb = Open(b, fsRdWrPerm);
  Add("from b", kTEXT, 1);
  ASSERT_NE(ra, rb);
  EXPECT_EQ(CurResFile(), rb);

  EXPECT_EQ(Contents(GetResource(kTEXT, 1)), "from b");
  EXPECT_EQ(Contents(GetResource(kTEXT, 2)), "only a");
  EXPECT_EQ(Get1Resource(kTEXT, 2), nullptr);
  EXPECT_EQ(CountResources(kTEXT), 3);
  EXPECT_EQ(Contents(GetIndResource(kTEXT, 1)), "from b");
  EXPECT_EQ(Contents(GetIndResource(kTEXT, 3)), "only a");

  UseResFile(ra);  // files opened later are not searched
  EXPECT_EQ(Contents(GetResource(kTEXT, 1)), "from a");
  EXPECT_EQ(CountResources(kTEXT), 2);
  UseResFile(12345);
  EXPECT_EQ(ResError(), resFNotFound);
  EXPECT_EQ(CurResFile(), ra);

  UseResFile(rb);
  CloseResFile(rb);  // the file opened before becomes current
  EXPECT_EQ(CurResFile(), ra);
  CloseResFile(ra);
  EXPECT_EQ(CurResFile(), -1);
  EXPECT_EQ(GetResource(kTEXT, 1), nullptr);
  CloseResFile(ra);
  EXPECT_EQ(ResError(), resFNotFound);
}

TEST_F(ResourceManagerTest, OpeningAnOpenFileGivesItsReference) {
  std::string path = MakeFixture();
  std::string other = PathOf("other.ziv");
  Create(other);
  int16_t r1 = Open(path, fsRdPerm);
  int16_t r2 = Open(other, fsRdPerm);
  EXPECT_EQ(Open(path, fsRdPerm), r1);
  EXPECT_EQ(CurResFile(), r2);
  EXPECT_EQ(Open(path, fsRdWrPerm), -1) << "open read-only, cannot be had for writing";
  EXPECT_EQ(ResError(), permErr);
}

TEST_F(ResourceManagerTest, ChangesAreWrittenBack) {
  std::string path = MakeFixture();
  int16_t ref = Open(path, fsRdWrPerm);
  ASSERT_GT(ref, 0);
  Handle h = Get1Resource(kTEXT, 128);
  SetHandleSize(h, 5);
  std::memcpy(*h, "fresh", 5);
  ChangedResource(h);
  EXPECT_EQ(ResError(), noErr);
  EXPECT_TRUE(GetResAttrs(h) & resChanged);

  Handle second = Get1Resource(kTEXT, 129);
  SetResInfo(second, 140, P("renamed"));
  EXPECT_EQ(ResError(), noErr);
  SetResInfo(second, 128, nullptr);
  EXPECT_EQ(ResError(), paramErr) << "ids stay unique within a type";

  Handle data = Get1Resource(kDATA, -5);
  RemoveResource(data);
  EXPECT_EQ(ResError(), noErr);
  EXPECT_FALSE(HGetState(data) & kHandleResourceBit);
  DisposeHandle(data);  // removed resources belong to the caller

  // Released or detached changed data is kept for the next write.
  Handle list = Get1Resource(kStringListType, 300);
  std::string newList = StringList({"Renamed"});
  SetHandleSize(list, long(newList.size()));
  std::memcpy(*list, newList.data(), newList.size());
  ChangedResource(list);
  ReleaseResource(list);
  Handle str = Get1Resource(kStringType, 2193);
  (*str)[1] = 'J';
  ChangedResource(str);
  DetachResource(str);
  EXPECT_EQ(ResError(), noErr);
  (*str)[1] = 'X';  // the caller's copy now; later changes do not reach the file
  DisposeHandle(str);

  UpdateResFile(ref);
  EXPECT_EQ(ResError(), noErr);
  EXPECT_FALSE(GetResAttrs(h) & resChanged);
  CloseResFile(ref);

  ASSERT_GT(Open(path, fsRdPerm), 0);
  EXPECT_EQ(Contents(Get1Resource(kTEXT, 128)), "fresh");
  EXPECT_EQ(Get1Resource(kTEXT, 129), nullptr);
  EXPECT_EQ(Contents(Get1NamedResource(kTEXT, P("renamed"))), "second");
  EXPECT_EQ(Get1Resource(kDATA, -5), nullptr);
  Str255 out;
  GetIndString(out, 300, 1);
  EXPECT_EQ(Text(out), "Renamed");
  EXPECT_EQ(Text(*GetString(2193)), "Jello");
}

TEST_F(ResourceManagerTest, WriteResourceAndCloseWriteTheFile) {
  std::string path = MakeFixture();
  int16_t ref = Open(path, fsCurPerm);
  Handle h = Get1Resource(kTEXT, 129);
  std::memcpy(*h, "SECOND", 6);
  ChangedResource(h);
  WriteResource(h);
  EXPECT_EQ(ResError(), noErr);
  Bytes written = ReadBytes(path);
  EXPECT_NE(std::search(written.begin(), written.end(), "SECOND", "SECOND" + 6), written.end());

  Add("added", kTEXT, 500, "new one");
  CloseResFile(ref);
  EXPECT_EQ(ResError(), noErr);
  ASSERT_GT(Open(path, fsRdPerm), 0);
  EXPECT_EQ(Contents(GetNamedResource(kTEXT, P("new one"))), "added");
}

TEST_F(ResourceManagerTest, SavingLeavesNoTemporaryFileAndKeepsTheMode) {
  std::string path = MakeFixture();
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  int16_t ref = Open(path, fsRdWrPerm);
  Add("x", kTEXT, 1);
  CloseResFile(ref);
  EXPECT_EQ(ListFolder(dir_), std::vector<std::string>{"fixture.ziv"});
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(ResourceManagerTest, ReadOnlyFilesAreNeverChanged) {
  std::string path = MakeFixture();
  Bytes before = ReadBytes(path);
  for (int8_t perm : {fsRdPerm}) {
    int16_t ref = Open(path, perm);
    ASSERT_GT(ref, 0);
    Handle h = Get1Resource(kTEXT, 128);
    (*h)[0] = 'F';
    ChangedResource(h);
    EXPECT_EQ(ResError(), wrPermErr);
    Handle x = HandleOf("x");
    AddResource(x, kTEXT, 1, nullptr);
    EXPECT_EQ(ResError(), wrPermErr);
    DisposeHandle(x);
    RemoveResource(h);
    EXPECT_EQ(ResError(), wrPermErr);
    SetResInfo(h, 3, nullptr);
    EXPECT_EQ(ResError(), wrPermErr);
    UpdateResFile(ref);
    CloseResFile(ref);
  }
  EXPECT_EQ(ReadBytes(path), before);

  // fsCurPerm falls back to reading when the file cannot be written.
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  if (access(path.c_str(), W_OK) != 0) {  // root may write anyway
    int16_t ref = Open(path, fsCurPerm);
    ASSERT_GT(ref, 0);
    Handle x = HandleOf("x");
    AddResource(x, kTEXT, 1, nullptr);
    EXPECT_EQ(ResError(), wrPermErr);
    DisposeHandle(x);
    EXPECT_EQ(Open(path, fsRdWrPerm), -1);
  }
  EXPECT_EQ(ReadBytes(path), before);
}

TEST_F(ResourceManagerTest, AddResourceRefusals) {
  std::string path = MakeFixture();
  Handle x = HandleOf("x");
  AddResource(x, kTEXT, 1, nullptr);
  EXPECT_EQ(ResError(), resFNotFound) << "no file is open";
  DisposeHandle(x);
  ASSERT_GT(Open(path, fsRdWrPerm), 0);
  AddResource(nullptr, kTEXT, 1, nullptr);
  EXPECT_EQ(ResError(), addResFailed);
  Handle dup = HandleOf("dup");
  AddResource(dup, kTEXT, 128, nullptr);
  EXPECT_EQ(ResError(), addResFailed);
  DisposeHandle(dup);
  Handle existing = Get1Resource(kTEXT, 128);
  AddResource(existing, kTEXT, 77, nullptr);
  EXPECT_EQ(ResError(), addResFailed);
}

TEST_F(ResourceManagerTest, ProtectedResourcesStay) {
  std::string path = MakeFixture();
  ASSERT_GT(Open(path, fsRdWrPerm), 0);
  Handle h = Get1Resource(kTEXT, 128);
  SetResAttrs(h, resProtected);
  EXPECT_EQ(GetResAttrs(h), resProtected);
  RemoveResource(h);
  EXPECT_EQ(ResError(), resAttrErr);
  ChangedResource(h);
  EXPECT_EQ(ResError(), resAttrErr);
  EXPECT_NE(Get1Resource(kTEXT, 128), nullptr);
}

TEST_F(ResourceManagerTest, LoadingCanBeTurnedOff) {
  ASSERT_GT(Open(MakeFixture(), fsRdPerm), 0);
  SetResLoad(false);
  Handle h = Get1Resource(kTEXT, 128);
  SetResLoad(true);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(*h, nullptr);
  LoadResource(h);
  EXPECT_EQ(ResError(), noErr);
  EXPECT_EQ(Contents(h), "first text");

  Handle other = Get1Resource(kTEXT, 129);
  ReleaseResource(other);
  EXPECT_EQ(ResError(), noErr);
  EXPECT_FALSE(IsLiveHandle(other));
  ReleaseResource(other);
  EXPECT_EQ(ResError(), resNotFound);
  EXPECT_EQ(Contents(Get1Resource(kTEXT, 129)), "second") << "released resources load again";

  Handle detached = Get1Resource(kDATA, -5);
  DetachResource(detached);
  EXPECT_NE(Get1Resource(kDATA, -5), detached) << "a detached handle is no longer the resource";
  EXPECT_EQ(GetResAttrs(detached), 0);
  EXPECT_EQ(ResError(), resNotFound);
  DisposeHandle(detached);
}

TEST_F(ResourceManagerTest, PurgedResourcesLoadAgain) {
  std::string path = PathOf("purge.ziv");
  Create(path);
  int16_t ref = Open(path, fsRdWrPerm);
  Add("purgeable data", kTEXT, 1);
  SetResAttrs(Get1Resource(kTEXT, 1), resPurgeable);
  CloseResFile(ref);
  ASSERT_GT(Open(path, fsRdPerm), 0);
  Handle h = Get1Resource(kTEXT, 1);
  EXPECT_TRUE(HGetState(h) & kHandlePurgeableBit);
  EmptyHandle(h);
  EXPECT_EQ(Get1Resource(kTEXT, 1), h);
  EXPECT_EQ(Contents(h), "purgeable data");
}

TEST_F(ResourceManagerTest, DisposedResourceHandleIsForgotten) {
  ASSERT_GT(Open(MakeFixture(), fsRdPerm), 0);
  Handle h = Get1Resource(kTEXT, 128);
  DisposeHandle(h);  // a caller's mistake: the manager must not use the dead handle
  Handle again = Get1Resource(kTEXT, 128);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Contents(again), "first text");
}

TEST_F(ResourceManagerTest, FSSpecRecords) {
  FSSpec spec;
  std::string missing = PathOf("missing.ziv");
  EXPECT_EQ(FSMakeFSSpec(0, 0, P(missing), &spec), fnfErr);
  EXPECT_EQ(spec.path, missing);
  EXPECT_EQ(FSMakeFSSpec(0, 0, P(PathOf("no/such/folder.ziv")), &spec), dirNFErr);
  EXPECT_EQ(FSMakeFSSpec(0, 0, P(""), &spec), bdNamErr);
  EXPECT_EQ(FSMakeFSSpec(1, 0, P(missing), &spec), paramErr);
  EXPECT_EQ(FSMakeFSSpec(0, 0, P(missing), nullptr), paramErr);
  EXPECT_EQ(FSpOpenResFile(&spec, fsRdPerm), -1);
  EXPECT_EQ(FSpOpenResFile(nullptr, fsRdPerm), -1);
  EXPECT_EQ(ResError(), paramErr);

  std::string path = MakeFixture();
  EXPECT_EQ(FSMakeFSSpec(0, 0, P(path), &spec), noErr);
  EXPECT_GT(FSpOpenResFile(&spec, fsRdPerm), 0);
  EXPECT_EQ(FSpOpenResFile(&spec, 7), -1);
  EXPECT_EQ(ResError(), paramErr);
  EXPECT_EQ(Open(dir_, fsRdPerm), -1) << "a folder is no resource file";
}

TEST_F(ResourceManagerTest, PathsLongerThan255CharactersAreKeptWhole) {
  // Three folders with names of 100 characters: the full path runs past 255.
  std::string deep = dir_;
  for (char c : {'a', 'b', 'c'}) {
    deep += "/" + std::string(100, c);
    ASSERT_EQ(mkdir(deep.c_str(), 0700), 0);
  }
  std::string longPath = deep + "/long.ziv";
  ASSERT_GT(longPath.size(), 255u);
  // A file at the path cut at 255 characters must not be the one opened.
  std::string cut = longPath.substr(0, 255);

  FSSpec spec;
  EXPECT_EQ(FSMakeFSSpecFromPath(longPath.c_str(), &spec), fnfErr);
  EXPECT_EQ(spec.path, longPath);
  FSpCreateResFile(&spec, 0, 0, 0);
  ASSERT_EQ(ResError(), noErr);
  int16_t ref = FSpOpenResFile(&spec, fsRdWrPerm);
  ASSERT_GT(ref, 0);
  Add("deep", kTEXT, 1);
  CloseResFile(ref);
  EXPECT_EQ(ResError(), noErr);
  ASSERT_GT(Open(longPath, fsRdPerm), 0);
  EXPECT_EQ(Contents(GetResource(kTEXT, 1)), "deep");
  struct stat st {};
  EXPECT_NE(stat(cut.c_str(), &st), 0);
}

TEST_F(ResourceManagerTest, PathsAreInTheWindowsCharacterSet) {
  std::string programPath = PathOf("Caf\xE9.ziv");  // e acute in Windows-1252
  FSSpec spec;
  FSMakeFSSpecFromPath(programPath.c_str(), &spec);
  FSpCreateResFile(&spec, 0, 0, 0);
  ASSERT_EQ(ResError(), noErr);
  EXPECT_EQ(ListFolder(dir_), std::vector<std::string>{"Caf\xC3\xA9.ziv"});  // UTF-8 on disk
  EXPECT_EQ(FSMakeFSSpecFromPath(programPath.c_str(), &spec), noErr);
  EXPECT_GT(FSpOpenResFile(&spec, fsRdPerm), 0);
}

// --- damaged files ---------------------------------------------------------

// Reads everything a damaged file offers; must never crash or read outside.
void ReadEverything() {
  for (ResType t : {kTEXT, kDATA, kStringListType, kStringType}) {
    int16_t n = Count1Resources(t);
    for (int16_t i = 1; i <= n; ++i) {
      Handle h = Get1IndResource(t, i);
      if (h == nullptr) continue;
      ResID id;
      ResType type;
      Str255 name;
      GetResInfo(h, &id, &type, name);
      volatile char sink = 0;
      for (Size k = 0; k < GetHandleSize(h); ++k) sink = char(sink + (*h)[k]);
      (void)sink;
    }
  }
  Str255 out;
  for (int16_t i = 0; i < 6; ++i) GetIndString(out, 300, i);
  GetString(2193);
}

TEST_F(ResourceManagerTest, TruncatedFilesAreRefused) {
  std::string path = MakeFixture();
  Bytes good = ReadBytes(path);
  std::string copy = PathOf("copy.ziv");
  for (size_t len = 0; len < good.size(); ++len) {
    WriteBytes(copy, Bytes(good.begin(), good.begin() + long(len)));
    int16_t ref = Open(copy, fsRdWrPerm);
    EXPECT_EQ(ref, -1) << "length " << len;
    EXPECT_EQ(ResError(), mapReadErr) << "length " << len;
  }
}

TEST_F(ResourceManagerTest, BitFlippedFilesNeverCrashAndAreNotChanged) {
  std::string path = MakeFixture();
  Bytes good = ReadBytes(path);
  std::string copy = PathOf("copy.ziv");
  int opened = 0, refused = 0;
  for (size_t at = 0; at < good.size(); ++at) {
    for (int bit = 0; bit < 8; ++bit) {
      Bytes bad = good;
      bad[at] ^= uint8_t(1 << bit);
      WriteBytes(copy, bad);
      int16_t ref = Open(copy, fsRdWrPerm);
      if (ref < 0) {
        // A flipped read-only bit in the map refuses writing instead.
        EXPECT_TRUE(ResError() == mapReadErr || ResError() == permErr) << ResError();
        ++refused;
        continue;
      }
      ++opened;
      ReadEverything();
      CloseResFile(ref);
      ASSERT_EQ(ReadBytes(copy), bad) << "byte " << at << " bit " << bit;
    }
  }
  EXPECT_GT(opened, 0);
  EXPECT_GT(refused, 0);
}

TEST_F(ResourceManagerTest, OversizedCountsAndLengthsAreRefused) {
  std::string path = MakeFixture();
  Bytes good = ReadBytes(path);
  auto be32 = [&](size_t at) { return uint32_t(good[at] << 24 | good[at + 1] << 16 | good[at + 2] << 8 | good[at + 3]); };
  auto be16 = [&](size_t at) { return uint16_t(good[at] << 8 | good[at + 1]); };
  const uint32_t dataOff = be32(0), mapOff = be32(4);
  const size_t typeList = mapOff + 28;
  const size_t firstRefs = typeList + be16(typeList + 8);
  const uint32_t firstData = dataOff + (be32(firstRefs + 4) & 0xFFFFFF);

  struct Patch {
    const char* what;
    size_t at;
    Bytes bytes;
  } patches[] = {
      {"data length past the end", 8, {0x7F, 0xFF, 0xFF, 0xFF}},
      {"map length past the end", 12, {0x00, 0x01, 0x00, 0x00}},
      {"map offset past the end", 4, {0xFF, 0xFF, 0xFF, 0x00}},
      {"data offset wraps", 0, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"type count", typeList, {0x7F, 0xFF}},
      {"type count 0xFFFE", typeList, {0xFF, 0xFE}},
      {"resource count", typeList + 6, {0xFF, 0xFE}},
      {"reference list offset", typeList + 8, {0xFF, 0xF0}},
      {"type list offset", mapOff + 24, {0xFF, 0xF0}},
      {"name list offset", mapOff + 26, {0xFF, 0xF0}},
      {"name offset", firstRefs + 2, {0xFF, 0xF0}},
      {"resource data offset", firstRefs + 5, {0xFF, 0xFF, 0xF0}},
      {"resource length", firstData, {0xFF, 0xFF, 0xFF, 0xF0}},
      {"resource length by one", firstData, {0x00, 0x00, 0xFF, 0xFF}},
  };
  std::string copy = PathOf("copy.ziv");
  for (auto& p : patches) {
    Bytes bad = good;
    std::copy(p.bytes.begin(), p.bytes.end(), bad.begin() + long(p.at));
    WriteBytes(copy, bad);
    int16_t ref = Open(copy, fsRdWrPerm);
    if (ref >= 0) {  // some patches leave a readable file; reading must stay inside it
      ReadEverything();
      CloseResFile(ref);
    } else {
      EXPECT_EQ(ResError(), mapReadErr) << p.what;
    }
    EXPECT_EQ(ReadBytes(copy), bad) << p.what;
  }
  // These cannot give a readable file.
  for (int i : {0, 1, 2, 3, 4, 6, 11, 12}) {
    Bytes bad = good;
    std::copy(patches[i].bytes.begin(), patches[i].bytes.end(), bad.begin() + long(patches[i].at));
    WriteBytes(copy, bad);
    EXPECT_EQ(Open(copy, fsRdPerm), -1) << patches[i].what;
  }
}

}  // namespace
