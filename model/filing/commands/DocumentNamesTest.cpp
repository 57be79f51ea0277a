#include "model/filing/commands/DocumentNames.h"

#include "model/filing/format/NativeFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Text(const TXString& s) {
  std::vector<char> b(s.GetLength() + 1, 0);
  s.CopyToCString(b.data());
  return b.data();
}

}  // namespace

TEST(DocumentNames, VersionTextsOfFormatValues) {
  struct Case {
    int format;
    const char* text;
  };
  const Case cases[] = {{40, "v5b40"},     {46, "v6b46"},     {61, "v7"},       {88, "v8"},  {101, "v9"},
                        {111, "v10"},      {122, "v11"},      {140, "v12"},     {146, "v2008"},
                        {147, "v2009"},    {153, "v2010"},    {150, "v?b150"},  {0, "v?b0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(Text(GetFormatVersionText(c.format)), c.text);
    EXPECT_EQ(IsUnreadableFormatValue(c.format), std::string(c.text).find('b') != std::string::npos);
  }
  // The current format carries the running program's version, unmarked.
  const std::string current = Text(GetFormatVersionText(kCurrentFormatValue));
  EXPECT_EQ(current.rfind("v", 0), 0u);
  EXPECT_GT(current.size(), 1u);
  EXPECT_EQ(current.find('?'), std::string::npos);
  EXPECT_FALSE(IsUnreadableFormatValue(kCurrentFormatValue));
}

TEST(DocumentNames, VersionedFileNames) {
  struct Case {
    const char* name;
    int format;
    const char* expected;
  };
  const std::string longStem(250, 'a');
  const Case cases[] = {
      {"House.dlt", 122, "House_v11.dlt"},
      {"My House.pnx", 153, "My House v2010.pnx"},
      {"House.DLT", 140, "House_v12.dlt"},
      // Not a native extension: nothing is cut, its "." is the separator.
      {"House.old", 88, "House.old.v8.dlt"},
      {"My_House.pnx", 146, "My_House_v2008.pnx"},
      // A separator at the first character only does not count.
      {" House.pnx", 147, " House_v2009.pnx"},
      {"_House.pnx", 147, "_House_v2009.pnx"},
      {"House", 61, "House_v7.dlt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Text(VersionedFileName(TXString(c.name), c.format)), c.expected);
  }
  // A long name keeps at most 245 characters before the version.
  EXPECT_EQ(Text(VersionedFileName(TXString((longStem + ".pnx").c_str()), 153)),
            std::string(245, 'a') + "_v2010.pnx");
}

TEST(DocumentNames, TheVersionedNameReplacesTheFileNameInItsFolder) {
  TFileIdentifier file("/tmp/plans/House.dlt");
  MakeVersionedFileName(file, 122);
  TXString path;
  file.GetFullPath(path);
  EXPECT_EQ(Text(path), "/tmp/plans/House_v11.dlt");
}
