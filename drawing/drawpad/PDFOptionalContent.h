// PDF layers: the design layers and classes of a sheet become optional
// content groups of the PDF (the layers a PDF viewer can switch). The
// exporter hands the pad a tree of groups before the sheet's page; the
// drawing then wraps the objects of each layer and class in a section of
// its group. Pads that are not PDF pads ignore all of it.
#pragma once

#include "foundation/strings/TXString.h"

#include <cstdint>
#include <vector>

class TDrawPad;

// Optional content kinds: a class or a design layer.
enum : uint8_t { kPDFClassContent = 0, kPDFLayerContent = 1 };

// One switchable entry. Names are in the program's character set.
struct TPDFLayerItem {
  TXString name;
  uint8_t kind = kPDFClassContent;
  uint8_t visible = 1;  // 0: hidden when the PDF is opened
};

struct TPDFLayerGroup {
  TXString name;  // may be empty
  std::vector<TPDFLayerItem> items;
  std::vector<TPDFLayerGroup> children;
};

// Writes the groups into the document's catalogue and makes them known to
// the next page; called with no page open. False when nothing was written.
bool WriteOptionalContent(TDrawPad* pad, const TPDFLayerGroup& root);
// Forgets the groups of the last sheet (the catalogue keeps them).
void ClearOptionalContent(TDrawPad* pad);

// The group path of the drawing: each scope adds a name for its lifetime;
// the names joined by "-" choose among groups of the same name.
class TPDFLayerPathScope {
 public:
  TPDFLayerPathScope(TDrawPad* pad, const TXString& name);
  ~TPDFLayerPathScope();
  TPDFLayerPathScope(const TPDFLayerPathScope&) = delete;
  TPDFLayerPathScope& operator=(const TPDFLayerPathScope&) = delete;

 private:
  TDrawPad* fPad;
  bool fPushed;
};

// The drawing of its lifetime lies in the group of the name and kind under
// the current path; nothing when there is no such group.
class TPDFClassLayerScope {
 public:
  TPDFClassLayerScope(TDrawPad* pad, const TXString& name, uint8_t kind);
  ~TPDFClassLayerScope();
  TPDFClassLayerScope(const TPDFClassLayerScope&) = delete;
  TPDFClassLayerScope& operator=(const TPDFClassLayerScope&) = delete;

  bool IsOpen() const { return fOpen; }

 private:
  TDrawPad* fPad;
  bool fOpen;
};
