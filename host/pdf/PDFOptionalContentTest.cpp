// PDF layers: the groups of a sheet in the catalogue, their numbering over
// sheets, the page resources and the marked-content sections of the drawing.
#include "drawing/drawpad/PDFOptionalContent.h"

#include "host/pdf/DrawPadPDF.h"
#include "host/pdf/testing/PDFTestTools.h"
#include "host/toolbox/MemoryManager.h"
#include "host/toolbox/ResourceManager.h"

#include <gtest/gtest.h>

#include <podofo/podofo.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

using namespace PoDoFo;

// The built string resources, for the headings of the layer panel.
class BuiltStrings {
 public:
  BuiltStrings() {
    FSSpec spec;
    FSMakeFSSpecFromPath((std::string(PLANORA_BINARY_DIR) + "/app/PlanoraStrings.ziv").c_str(), &spec);
    fRef = FSpOpenResFile(&spec, fsRdPerm);
  }
  ~BuiltStrings() {
    if (fRef > 0) CloseResFile(fRef);
  }

 private:
  int16_t fRef = -1;
};

TPDFLayerGroup Sheet(const char* name, std::initializer_list<TPDFLayerItem> items) {
  TPDFLayerGroup g;
  g.name = name;
  g.items = items;
  return g;
}

TPDFLayerItem Item(const char* name, uint8_t kind, uint8_t visible) {
  TPDFLayerItem i;
  i.name = name;
  i.kind = kind;
  i.visible = visible;
  return i;
}

std::string Text(const PdfObject& o) { return o.GetString().GetStringUtf8(); }

PdfObject* Resolve(PdfMemDocument& doc, PdfObject* o) {
  return o && o->IsReference() ? doc.GetObjects().GetObject(o->GetReference()) : o;
}

std::string OCGName(PdfMemDocument& doc, const PdfObject& ref) {
  return Text(*Resolve(doc, const_cast<PdfObject*>(&ref))->GetDictionary().GetKey("Name"));
}

void FillRectIn(TDrawPad* pad, const char* name, uint8_t kind, Rect16 r) {
  TPDFClassLayerScope scope(pad, name, kind);
  pad->SetPen(1, kPadBlack, kPadWhite, 2, 1);
  pad->FillRect(r);
}

}  // namespace

TEST(PDFOptionalContent, SheetsBecomeSwitchableGroups) {
  BuiltStrings strings;
  pdftest::TempFolder folder;
  const std::string path = folder.File("layers.pdf");
  auto pad = pdftest::NewPDFPad();
  ASSERT_TRUE(pad->BeginDocument(pdftest::FileTarget(path)));
  const TPDFLayerGroup first =
      Sheet("Plan", {Item("Walls", kPDFLayerContent, 1), Item("Furniture", kPDFLayerContent, 0),
                     Item("Doors", kPDFClassContent, 1)});
  ASSERT_TRUE(WriteOptionalContent(pad.get(), first));
  ASSERT_TRUE(pad->BeginPage({0, 0, 100, 100}, nullptr));
  {
    TPDFLayerPathScope sheet(pad.get(), "Plan");
    FillRectIn(pad.get(), "Walls", kPDFLayerContent, {10, 10, 20, 20});
    FillRectIn(pad.get(), "Doors", kPDFClassContent, {30, 30, 40, 40});
    // Not in the tree, or of the other kind: drawn outside any group.
    TPDFClassLayerScope unknown(pad.get(), "Roof", kPDFClassContent);
    TPDFClassLayerScope otherKind(pad.get(), "Doors", kPDFLayerContent);
    EXPECT_FALSE(unknown.IsOpen());
    EXPECT_FALSE(otherKind.IsOpen());
  }
  {
    // Without the sheet's path the key is not found.
    TPDFClassLayerScope outside(pad.get(), "Walls", kPDFLayerContent);
    EXPECT_FALSE(outside.IsOpen());
  }
  ASSERT_TRUE(pad->EndPage());
  ClearOptionalContent(pad.get());
  // A second sheet goes on numbering.
  ASSERT_TRUE(WriteOptionalContent(pad.get(), Sheet("Elevation", {Item("Walls", kPDFLayerContent, 1)})));
  ASSERT_TRUE(pad->BeginPage({0, 0, 100, 100}, nullptr));
  {
    TPDFLayerPathScope sheet(pad.get(), "Elevation");
    FillRectIn(pad.get(), "Walls", kPDFLayerContent, {50, 50, 60, 60});
  }
  ASSERT_TRUE(pad->EndPage());
  pad->EndDocument();
  ASSERT_TRUE(pad->DocumentSaved());

  std::string out;
  EXPECT_EQ(pdftest::RunTool("qpdf --check '" + path + "'", &out), 0) << out;

  PdfError::EnableDebug(false);
  PdfError::EnableLogging(false);
  PdfMemDocument doc;
  doc.Load(path.c_str());
  PdfObject* properties = Resolve(doc, doc.GetCatalog()->GetDictionary().GetKey("OCProperties"));
  ASSERT_TRUE(properties);
  const PdfArray& ocgs = Resolve(doc, properties->GetDictionary().GetKey("OCGs"))->GetArray();
  ASSERT_EQ(ocgs.size(), 4u);
  EXPECT_EQ(OCGName(doc, ocgs[0]), "Walls");
  EXPECT_EQ(OCGName(doc, ocgs[3]), "Walls");
  PdfDictionary& config = Resolve(doc, properties->GetDictionary().GetKey("D"))->GetDictionary();
  EXPECT_EQ(Text(*config.GetKey("Name")), "Default Configuration");
  EXPECT_EQ(config.GetKey("ListMode")->GetName().GetName(), "VisiblePages");
  const PdfArray& off = config.GetKey("OFF")->GetArray();
  ASSERT_EQ(off.size(), 1u);
  EXPECT_EQ(OCGName(doc, off[0]), "Furniture");
  // Order: [Plan [Layers Walls Furniture] [Classes Doors]] [Elevation [Layers Walls]]
  const PdfArray& order = config.GetKey("Order")->GetArray();
  ASSERT_EQ(order.size(), 2u);
  const PdfArray& plan = order[0].GetArray();
  ASSERT_EQ(plan.size(), 3u);
  EXPECT_EQ(Text(plan[0]), "Plan");
  const PdfArray& layers = plan[1].GetArray();
  ASSERT_EQ(layers.size(), 3u);
  EXPECT_EQ(Text(layers[0]), "Layers");
  EXPECT_EQ(OCGName(doc, layers[2]), "Furniture");
  const PdfArray& classes = plan[2].GetArray();
  ASSERT_EQ(classes.size(), 2u);
  EXPECT_EQ(Text(classes[0]), "Classes");
  EXPECT_EQ(OCGName(doc, classes[1]), "Doors");
  EXPECT_EQ(Text(order[1].GetArray()[0]), "Elevation");

  // Each page names its sheet's groups and marks its drawing with them.
  const std::string qdf = folder.File("layers-qdf.pdf");
  ASSERT_EQ(pdftest::RunTool("qpdf --qdf --object-streams=disable '" + path + "' '" + qdf + "'", &out), 0) << out;
  std::ifstream in(qdf, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const char* marked : {"/OC /ocg0 BDC", "/OC /ocg2 BDC", "/OC /ocg3 BDC"})
    EXPECT_NE(text.find(marked), std::string::npos) << marked;
  EXPECT_EQ(text.find("/OC /ocg1 BDC"), std::string::npos);
  EXPECT_NE(text.find("/ocg0"), text.rfind("/ocg0"));  // in the resources too
  size_t sections = 0, ends = 0;
  for (size_t at = text.find("BDC"); at != std::string::npos; at = text.find("BDC", at + 1)) ++sections;
  for (size_t at = text.find("EMC"); at != std::string::npos; at = text.find("EMC", at + 1)) ++ends;
  EXPECT_EQ(sections, 3u);
  EXPECT_EQ(ends, 3u);
}

TEST(PDFOptionalContent, OtherPadsAndClosedDocumentsIgnoreIt) {
  auto pad = pdftest::NewPDFPad();
  // No document: nothing is written, no scope opens.
  EXPECT_FALSE(WriteOptionalContent(pad.get(), Sheet("", {Item("A", kPDFClassContent, 1)})));
  TPDFLayerPathScope path(pad.get(), "Plan");
  TPDFClassLayerScope scope(pad.get(), "A", kPDFClassContent);
  EXPECT_FALSE(scope.IsOpen());
  EXPECT_FALSE(WriteOptionalContent(nullptr, TPDFLayerGroup{}));
  TPDFClassLayerScope none(nullptr, "A", kPDFClassContent);
  EXPECT_FALSE(none.IsOpen());
  // With a page open the tree is refused.
  TPDFTarget target;
  ASSERT_TRUE(pad->BeginDocument(target));
  ASSERT_TRUE(pad->BeginPage({0, 0, 10, 10}, nullptr));
  EXPECT_FALSE(WriteOptionalContent(pad.get(), Sheet("", {Item("A", kPDFClassContent, 1)})));
  pad->EndPage();
  Handle bytes = pad->EndDocument();
  DisposeHandle(bytes);
}
