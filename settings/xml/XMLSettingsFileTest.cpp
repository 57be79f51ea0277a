#include "settings/xml/XMLSettingsFile.h"

#include "foundation/files/FileIdentifier.h"
#include "foundation/files/testing/TempFolder.h"
#include "settings/SettingsHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Text(const TXString& t) { return std::string(t.fText, t.GetLength()); }

TEST(XMLValueText, RealToTextFixedFormTrimsZerosAndPoint) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {2.5, "2.5"}, {10, "10"}, {0, "0"}, {1e-20, "0"}, {-1e-20, "-0"}, {1.0 / 3.0, "0.333333333333333"},
      {-42.125, "-42.125"}, {1e30, "1000000000000000019884624838656"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(TXMLSettingsFile::RealToText(c.value)), c.text) << c.value;
}

TEST(XMLValueText, HugeRealsSurviveAWriteAndARead) {
  for (double v : {1e31, -1e31, 1.2345678901234567e200, -1.7976931348623157e308, -1e30, 123456789012345678.0}) {
    const TXString text = TXMLSettingsFile::RealToText(v);
    EXPECT_LE(text.GetLength(), 31u) << v;
    EXPECT_EQ(TXMLSettingsFile::TextToReal(text), v) << Text(text);
  }
}

TEST(XMLValueText, TextToNumbers) {
  EXPECT_EQ(TXMLSettingsFile::TextToReal("2,5"), 2.5);
  EXPECT_EQ(TXMLSettingsFile::TextToReal("abc"), 0);
  EXPECT_EQ(TXMLSettingsFile::TextToReal("1e999"), 0);  // not finite
  EXPECT_EQ(TXMLSettingsFile::TextToReal("nan"), 0);
  EXPECT_EQ(TXMLSettingsFile::TextToReal("0x10"), 0);
  EXPECT_EQ(TXMLSettingsFile::TextToReal("2 3"), 0);
  EXPECT_EQ(TXMLSettingsFile::TextToShort("3.9"), 3);
  EXPECT_EQ(TXMLSettingsFile::TextToShort("-3.9"), -3);
  EXPECT_EQ(TXMLSettingsFile::TextToShort("65537"), 1);  // low 16 bits
  EXPECT_EQ(TXMLSettingsFile::TextToUShort("65535"), 65535);
  EXPECT_EQ(TXMLSettingsFile::TextToChar("-1"), -1);
  EXPECT_EQ(TXMLSettingsFile::TextToChar("300"), 44);
  EXPECT_EQ(TXMLSettingsFile::TextToLong("100000"), 100000);
  EXPECT_EQ(TXMLSettingsFile::TextToLong("1e300"), 0);  // beyond any integer
  EXPECT_EQ(Text(TXMLSettingsFile::ShortToText(-7)), "-7");
  EXPECT_EQ(Text(TXMLSettingsFile::UShortToText(65535)), "65535");
  EXPECT_EQ(Text(TXMLSettingsFile::LongToText(-2147483647 - 1)), "-2147483648");
}

TEST(XMLValueText, BooleansIgnoreCaseAndRefuseOtherText) {
  uint8_t out = 7;
  EXPECT_TRUE(TXMLSettingsFile::TextToBool("TRUE", out));
  EXPECT_EQ(out, 1);
  EXPECT_TRUE(TXMLSettingsFile::TextToBool("False", out));
  EXPECT_EQ(out, 0);
  out = 7;
  EXPECT_FALSE(TXMLSettingsFile::TextToBool("yes", out));
  EXPECT_EQ(out, 7);
  EXPECT_EQ(Text(TXMLSettingsFile::BoolToText(2)), "true");
  EXPECT_EQ(Text(TXMLSettingsFile::BoolToText(0)), "false");
}

class XMLSettingsFileTest : public ::testing::Test {
 protected:
  TempFolder fFolder;
  TFileIdentifier File(const std::string& name) { return TFileIdentifier((fFolder / name).c_str()); }
};

TEST_F(XMLSettingsFileTest, PathWalkCreatesReusesAndAppends) {
  TXMLSettingsFile xml;
  xml.NewDocument("Root");
  EXPECT_FALSE(xml.IsModified());
  xml.SetValue("General", "prefVersion", "22");
  xml.SetValue("General", "prefVersion", "23");  // reuses both elements
  IXMLFileNode* general = nullptr;
  ASSERT_TRUE(xml.GetNode("General", kXMLFindOnly, &general));
  xml.AddNodeValue(general, "list/item", "a");
  xml.AddNodeValue(general, "list/item", "b");
  TXString v;
  EXPECT_TRUE(xml.GetNodeValue(general, "prefVersion", v));
  EXPECT_EQ(Text(v), "23");
  IXMLFileNode* list = nullptr;
  ASSERT_TRUE(xml.GetNodeFrom(general, "/list//", kXMLFindOnly, &list));  // empty components skipped
  EXPECT_TRUE(xml.GetIndexedNodeValue(list, "item", 0, v));
  EXPECT_EQ(Text(v), "a");
  EXPECT_TRUE(xml.GetIndexedNodeValue(list, "item", 1, v));
  EXPECT_EQ(Text(v), "b");
  EXPECT_FALSE(xml.GetIndexedNodeValue(list, "item", 2, v));
  EXPECT_FALSE(xml.GetIndexedNodeValue(list, "item", -1, v));
  ReleaseInterfaceRef(list);
  // A missing middle element fails and creates nothing.
  EXPECT_FALSE(xml.GetNodeValue(general, "missing/prefVersion", v));
  IXMLFileNode* probe = nullptr;
  EXPECT_FALSE(xml.GetNodeFrom(general, "missing", kXMLFindOnly, &probe));
  EXPECT_EQ(probe, nullptr);
  EXPECT_FALSE(xml.GetNodeFrom(nullptr, "x", kXMLCreateMissing, &probe));
  ReleaseInterfaceRef(general);
  EXPECT_TRUE(xml.IsModified());
}

TEST_F(XMLSettingsFileTest, WritesOnlyWhenModifiedAndReadsBackInOrder) {
  const TFileIdentifier file = File("s.xml");
  {
    TXMLSettingsFile xml;
    xml.NewDocument("Root");
    EXPECT_TRUE(xml.WriteFile(file));  // only NewDocument: nothing written
    EXPECT_FALSE(file.Exists());
    xml.SetValue("B", "k", "1");
    xml.SetValue("A", "k", "2");
    xml.SetValue("B", "j", "3");
    EXPECT_TRUE(xml.WriteFile(file));
    EXPECT_FALSE(xml.IsModified());
  }
  struct stat st {};
  ASSERT_EQ(::stat((fFolder / "s.xml").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const std::string bytes = ReadAll(fFolder / "s.xml");
  EXPECT_LT(bytes.find("<B>"), bytes.find("<A>"));
  EXPECT_LT(bytes.find("<k>1</k>"), bytes.find("<j>3</j>"));
  TXMLSettingsFile again;
  ASSERT_TRUE(again.ReadFile(file, "ROOT"));  // the root compared without regard to case
  EXPECT_FALSE(again.LastReadFailed());
  TXString v;
  EXPECT_TRUE(again.GetValue("B", "j", v));
  EXPECT_EQ(Text(v), "3");
}

TEST_F(XMLSettingsFileTest, ProgramTextRoundTripsThroughUtf8) {
  std::string all;
  for (int c = 0x20; c <= 0xFF; ++c) all.push_back(char(c));
  all += "  ";  // trailing blanks are kept
  const TFileIdentifier file = File("t.xml");
  {
    TXMLSettingsFile xml;
    xml.NewDocument("Root");
    xml.SetValue("S", "text", TXString(all.c_str()));
    xml.SetValue("S", "blank", "   ");
    ASSERT_TRUE(xml.WriteFile(file));
  }
  const std::string bytes = ReadAll(fFolder / "t.xml");
  EXPECT_NE(bytes.find("\xC3\x84"), std::string::npos);  // Mac Roman 0x80 (A umlaut) as UTF-8
  TXMLSettingsFile xml;
  ASSERT_TRUE(xml.ReadFile(file, "Root"));
  TXString v;
  ASSERT_TRUE(xml.GetValue("S", "text", v));
  EXPECT_EQ(Text(v), all);
  ASSERT_TRUE(xml.GetValue("S", "blank", v));
  EXPECT_EQ(Text(v), "   ");
}

TEST_F(XMLSettingsFileTest, AbsentDamagedAndForeignFiles) {
  TXMLSettingsFile xml;
  TXString v;
  // Absent: an empty, usable document.
  EXPECT_TRUE(xml.ReadFile(File("none.xml"), "Root"));
  EXPECT_FALSE(xml.LastReadFailed());
  EXPECT_EQ(Text(xml.RootName()), "Root");
  // Not well formed: an empty document too, with the parser's words.
  fFolder.MakeFile("bad.xml", "<Root><a>1</b></Root>");
  EXPECT_TRUE(xml.ReadFile(File("bad.xml"), "Root"));
  EXPECT_TRUE(xml.LastReadFailed());
  EXPECT_NE(Text(xml.LastError()).find("at byte"), std::string::npos) << Text(xml.LastError());
  EXPECT_FALSE(xml.GetValue("", "a", v));
  // Another root: refused, the document read stays.
  fFolder.MakeFile("other.xml", "<Other><a>1</a></Other>");
  EXPECT_FALSE(xml.ReadFile(File("other.xml"), "Root"));
  EXPECT_NE(Text(xml.LastError()).find("Other"), std::string::npos);
  // Too large: refused before parsing.
  fFolder.MakeFile("big.xml", std::string(kMaxXMLSettingsFileBytes + 1, ' '));
  EXPECT_TRUE(xml.ReadFile(File("big.xml"), "Root"));
  EXPECT_TRUE(xml.LastReadFailed());
  EXPECT_NE(Text(xml.LastError()).find("larger"), std::string::npos);
  // A folder in the file's place counts as no file.
  fFolder.MakeFolder("dir.xml");
  EXPECT_TRUE(xml.ReadFile(File("dir.xml"), "Root"));
  EXPECT_FALSE(xml.LastReadFailed());
}

TEST_F(XMLSettingsFileTest, FailedWriteKeepsTheModifiedFlag) {
  TXMLSettingsFile xml;
  xml.NewDocument("Root");
  xml.SetValue("A", "k", "1");
  EXPECT_FALSE(xml.WriteFile(File("no-such-folder/s.xml")));
  EXPECT_TRUE(xml.IsModified());
  EXPECT_FALSE(xml.LastError().IsEmpty());
}

TEST(XMLSettingsFileComponent, MissingComponentAlertsAndQuits) {
  int quits = 0;
  auto saved = SettingsHooks().quitApplication;
  SettingsHooks().quitApplication = [&] { ++quits; };
  SetXMLComponentWithdrawnForTesting(true);
  {
    TXMLSettingsFile xml;
    EXPECT_EQ(quits, 1);
    TXString v;
    EXPECT_FALSE(xml.GetValue("A", "k", v));  // and nothing crashes
    xml.SetValue("A", "k", "1");
  }
  SetXMLComponentWithdrawnForTesting(false);
  SettingsHooks().quitApplication = saved;
  TXMLSettingsFile xml;
  EXPECT_EQ(quits, 1);
}

}  // namespace
