#include "settings/preferences/GeneralPreferencesSection.h"

#include "sdk/callbacks/ProgramVariables.h"
#include "settings/testing/PreferencesFixture.h"
#include "settings/xml/XMLSettingsFile.h"

#include <cstdio>
#include <initializer_list>
#include <memory>

namespace {

class GeneralSectionTest : public PreferencesFixture {
 protected:
  void SetUp() override {
    PreferencesFixture::SetUp();
    ShipDefaultFile();
  }
  // Writes the record into a fresh document and answers its section.
  void Write(TGeneralPreferences& p) {
    section.Reset();
    xml->NewDocument(kPreferencesRoot);
    ASSERT_TRUE(xml->GetNode("General", kXMLCreateMissing, section.Reset()));
    WriteGeneralPreferences(p, *xml, section.Get());
  }
  bool Read(TGeneralPreferences& p, const char** key = nullptr) {
    return ReadGeneralPreferences(p, *xml, section.Get(), key);
  }
  void Set(const char* key, const char* value) { xml->SetNodeValue(section.Get(), key, value); }
  // The component removes nothing: the section is copied without the key.
  void Remove(const char* key) {
    auto fresh = std::make_unique<TXMLSettingsFile>();
    fresh->NewDocument(kPreferencesRoot);
    TInterfaceRef<IXMLFileNode> target;
    ASSERT_TRUE(fresh->GetNode("General", kXMLCreateMissing, target.Reset()));
    CopyChildren(section.Get(), target.Get(), key);
    section.Reset();
    xml = std::move(fresh);
    ASSERT_TRUE(xml->GetNode("General", kXMLFindOnly, section.Reset()));
  }
  static void CopyChildren(IXMLFileNode* from, IXMLFileNode* to, const char* skip) {
    int32_t count = 0;
    from->CountChildNodes(count);
    for (int32_t i = 0; i < count; ++i) {
      TInterfaceRef<IXMLFileNode> child, copy;
      from->GetChildNodeAt(i, child.Reset());
      TXString name, text;
      child->GetNodeName(name);
      if (skip && name.CompareCString(skip) == 0) continue;
      child->GetNodeValue(text);
      to->CreateChildNode(name, copy.Reset());
      if (!text.IsEmpty()) copy->SetNodeValue(text);
      CopyChildren(child.Get(), copy.Get(), nullptr);
    }
  }

  std::unique_ptr<TXMLSettingsFile> xml = std::make_unique<TXMLSettingsFile>();
  TInterfaceRef<IXMLFileNode> section;
};

TGeneralPreferences Sample(uint16_t bits, int8_t lastUnit) {
  TGeneralPreferences p;
  p.fVersion = 22;
  // Only the bits the file keeps ("dblLineSeg" and "dblLinePoly" are
  // written, not read; bits 10 and 11 of the second word are the light
  // display mode).
  p.fOptions1 = bits & 0xC0FF;
  p.fOptions2 = (uint16_t(bits ^ 0x5555) & 0x72BF) | kPrefLightDisplayMode1;
  p.fOptions3 = uint16_t(~bits) & 0xFFDF;
  p.fOptions4 = uint16_t(bits * 3) & 0x9EFF;
  p.f3DResponsiveness = 3;
  p.fLastThicknessUnit = lastUnit;
  for (int i = 0; i < kPreferenceThicknessCount; ++i) p.fThicknesses[i] = uint8_t(i * 7 + 1);
  for (int i = 0; i < kPreferenceArrowCount; ++i) {
    p.fArrowMarkers[i].style = int16_t(i);
    p.fArrowMarkers[i].markerSize = int16_t(1000 + i);
    p.fArrowMarkers[i].markerAngle = uint8_t(10 + i);
    p.fArrowMarkers[i].field1 = uint8_t(i % 2);
    p.fArrowMarkers[i].field2 = uint8_t(i);
    p.fArrowMarkers[i].shown = uint8_t(i == 3 ? 0 : 255);
    p.fArrowMarkers[i].secondSize = int16_t(i * 3);
  }
  p.fDimensionStandard = 4;
  p.fDefaultCompression = 2;
  p.fInteractiveSymbolScaling = 1;
  p.fSnapRadius = 9;
  p.fRoundBoxDiameterX = 0.375;
  p.fRoundBoxDiameterY = 0.3125;  // fifteen decimals hold it exactly
  p.fAutoSave = 1;
  p.fAutoSaveInterval = 12;
  p.fDefaultWorkspace = "My Workspace";
  p.fErrorReportingMode = 2;
  p.fAutoUpdateFrequency = 3;
  p.fRetainedModelThreshold = 77;
  p.fMaxNumberOfUndos = 42;
  p.fShowUndoWarnings = 1;
  p.fViewChangeHandlingForUndo = 3;
  p.fSoundVolume = 200;
  p.fKeepBackupsByNumber = 5;
  p.fDefaultFontSize = 10.5;
  p.fDefaultFontStyle = 3;
  p.fConversionRes2D = 4;
  p.fConversionRes3D = 5;
  p.fCustomMoveDistance = 2.75;
  p.fDoubleLineOptions = 2;
  p.f3DLociDisplay = 1;
  p.fArrowKeyBehaviours[0] = 1;
  p.fArrowKeyBehaviours[3] = 4;
  p.fDefaultFontName = "Caf\x8E Sans";  // Mac Roman e acute
  p.fAutosaveFolder->SetPath("/tmp/planora-autosave");
  return p;
}

TEST_F(GeneralSectionTest, WrittenRecordReadsBackTheSame) {
  struct Case {
    uint16_t bits;
    int8_t lastUnit;
  } cases[] = {{0x0000, 0}, {0xFFFF, 2}, {0xA5C3, 4}, {0x1234, -1}};
  for (const Case& c : cases) {
    TGeneralPreferences written = Sample(c.bits, c.lastUnit);
    gDefaultLayerScale = 48;
    Write(written);
    TXString text;
    ASSERT_TRUE(xml->GetNodeValue(section.Get(), "lastThickUnit", text));
    EXPECT_EQ(TXMLSettingsFile::TextToShort(text), c.lastUnit - 2);
    TGeneralPreferences read;
    gDefaultLayerScale = 1;
    const char* key = nullptr;
    ASSERT_TRUE(Read(read, &key)) << key;
    EXPECT_TRUE(read.SamePersistedFields(written)) << std::hex << c.bits;
    EXPECT_EQ(read.fOptions1, written.fOptions1);
    EXPECT_EQ(read.fOptions2, written.fOptions2);
    EXPECT_EQ(read.fOptions3, written.fOptions3);
    EXPECT_EQ(read.fOptions4, written.fOptions4);
    EXPECT_EQ(gDefaultLayerScale, 48);
    EXPECT_FALSE(gUsedDefaultPreferences);
    EXPECT_TRUE(fAlerts.empty());
  }
}

TEST_F(GeneralSectionTest, InverseVariablesSetTheirBitFromTheKey) {
  struct Case {
    const char* key;
    int16_t selector;
    uint16_t TGeneralPreferences::*word;
    uint16_t bit;
  } cases[] = {{"clickClickMode", 0, &TGeneralPreferences::fOptions1, kPrefClickClickMode},
               {"offsetDups", 1, &TGeneralPreferences::fOptions1, kPrefOffsetDups},
               {"hideRulers", 6, &TGeneralPreferences::fOptions2, kPrefHideRulers},
               {"hideScrollBars", 7, &TGeneralPreferences::fOptions2, kPrefHideScrollBars},
               {"hidePageBoundary", 49, &TGeneralPreferences::fOptions4, kPrefHidePageBoundary}};
  for (const Case& c : cases)
    for (const char* value : {"true", "false"}) {
      TGeneralPreferences p = Sample(0, 2);
      Write(p);
      Set(c.key, value);
      ASSERT_TRUE(Read(GeneralPreferences()));
      const bool bitOn = (GeneralPreferences().*(c.word) & c.bit) != 0;
      EXPECT_EQ(bitOn, value[0] == 't') << c.key;
      uint8_t variable = 9;
      ASSERT_TRUE(CB_GetProgramVariable(c.selector, &variable));
      EXPECT_EQ(variable, bitOn ? 0 : 1) << c.key;
    }
}

TEST_F(GeneralSectionTest, MissingValuesComeFromTheShippedFileWithOneAlert) {
  TGeneralPreferences p = Sample(0, 2);
  Write(p);
  Remove("thicknessArray");
  Remove("useSounds");
  Set("rBoxSym", "yes");  // neither true nor false: missing
  Set("zoomLineThickness", "FALSE");
  TGeneralPreferences read;
  ASSERT_TRUE(Read(read));
  EXPECT_EQ(read.fThicknesses[10], 56);  // the shipped palette
  EXPECT_NE(read.fOptions1 & kPrefUseSounds, 0);
  EXPECT_NE(read.fOptions1 & kPrefRBoxSym, 0);
  EXPECT_EQ(read.fOptions1 & kPrefZoomLineThickness, 0);
  ASSERT_EQ(fAlerts.size(), 1u);
  EXPECT_EQ(fAlerts[0].kind, TAlertKind::kInform);
  EXPECT_NE(fAlerts[0].message.find("default values"), std::string::npos);
  EXPECT_FALSE(gUsedDefaultPreferences);
}

TEST_F(GeneralSectionTest, IncompletePalettesCountAsMissing) {
  TGeneralPreferences p = Sample(0, 2);
  Write(p);
  // Ten thicknesses of eleven: the whole palette comes from the shipped file.
  Remove("thicknessArray");
  TInterfaceRef<IXMLFileNode> array;
  ASSERT_TRUE(xml->GetNodeFrom(section.Get(), "thicknessArray", kXMLCreateMissing, array.Reset()));
  for (int i = 0; i < 10; ++i) xml->AddNodeValue(array.Get(), "thickness", "99");
  TGeneralPreferences read;
  ASSERT_TRUE(Read(read));
  EXPECT_EQ(read.fThicknesses[0], 1);
  EXPECT_EQ(read.fThicknesses[10], 56);
  // Without a shipped file the read fails at the palette.
  std::remove(ShippedPath().c_str());
  const char* key = nullptr;
  EXPECT_FALSE(Read(read, &key));
  EXPECT_STREQ(key, "thicknessArray");
}

TEST_F(GeneralSectionTest, RefusedValuesEndTheRead) {
  struct Case {
    const char* key;
    const char* value;
  } cases[] = {{"doubleLineOptions", "3"}, {"doubleLineOptions", "-1"}, {"snapRadius", "0"},
               {"defaultCompression", "3"}, {"displayLightObjs", "3"}};
  for (const Case& c : cases) {
    TGeneralPreferences p = Sample(0, 2);
    Write(p);
    Set(c.key, c.value);
    Set("showPageBreaks", "true");
    const char* key = nullptr;
    GeneralPreferences() = TGeneralPreferences();
    EXPECT_FALSE(Read(GeneralPreferences(), &key)) << c.key << "=" << c.value;
    EXPECT_STREQ(key, c.key);
    // The Booleans before the refused value were applied.
    EXPECT_NE(GeneralPreferences().fOptions1 & kPrefShowPageBreaks, 0) << c.key;
  }
}

TEST_F(GeneralSectionTest, AnAutosaveLocationThatIsNoFolderGivesTheDocumentsFolder) {
  for (const char* location : std::initializer_list<const char*>{"", "relative/path", nullptr}) {
    TGeneralPreferences p = Sample(0, 2);
    Write(p);
    if (location)
      Set("autosaveCustomLocation", location);
    else
      Remove("autosaveCustomLocation");
    TGeneralPreferences read;
    ASSERT_TRUE(Read(read));
    TXString path;
    read.fAutosaveFolder->GetFullPath(path);
    EXPECT_EQ(std::string(path.fText), fFolder / "docs/Planora Backups/") << (location ? location : "(none)");
  }
}

TEST_F(GeneralSectionTest, MarkerReaderNeedsTheLastThreeKeys) {
  TXMLSettingsFile xml;
  xml.NewDocument("R");
  TInterfaceRef<IXMLFileNode> e;
  ASSERT_TRUE(xml.GetNode("m", kXMLCreateMissing, e.Reset()));
  TMarkerRecord m;
  xml.SetNodeValue(e.Get(), "markerSize", "5");  // read only after markerStyle
  xml.SetNodeValue(e.Get(), "markerThickness", "1");
  xml.SetNodeValue(e.Get(), "markerVisibility", "0");
  EXPECT_FALSE(ReadMarkerRecord(xml, e.Get(), m));
  xml.SetNodeValue(e.Get(), "markerWidth", "7");
  m = TMarkerRecord{};
  EXPECT_TRUE(ReadMarkerRecord(xml, e.Get(), m));
  EXPECT_EQ(m.markerSize, 2048);
  EXPECT_EQ(m.secondSize, 7);
  EXPECT_EQ(m.shown, 0);
}

}  // namespace
