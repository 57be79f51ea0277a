// Layout compilation: a layout's component tree becomes a complete dialog
// template with placement, gaps, groups, panes, alignment groups, the help line
// and the bottom buttons. All positions and sizes are dialog units.
#pragma once

#include "ui/dialogs/DialogAccess.h"
#include "ui/dialogs/LayoutDialog.h"

#include <set>
#include <vector>

struct TLayoutExtent {
  int32_t right = 0;
  int32_t bottom = 0;
};

class TLayoutCompiler {
 public:
  explicit TLayoutCompiler(TLayoutDialog* layout) : fLayout(layout) {}
  // Compiles the layout; the control-access object made (the dialog window
  // and its template) is left for the caller, or null when none was made.
  // An allocation failure of the alignment lists throws std::bad_alloc.
  TDialogAccess* Compile();

  void LayoutChain(TComponent* c, int32_t x, int32_t y, TDialogTemplate* t, TLayoutExtent& extent, int depth = 0);
  TDialogItemTemplate* LayoutGroup(TComponentGroup* g, int32_t x, int32_t y, TDialogTemplate* t, int depth);
  static int32_t HorizontalGap(const TComponent* left, const TComponent* right);
  static int32_t RowBottom(const TComponent* c, const TDialogTemplate* t);
  static int32_t VerticalGap(const TComponent* upper, const TComponent* lower);

 private:
  struct AlignGroup {
    int16_t id;
    int32_t target = 0;
    int32_t commonLeft = 0, commonWidth = 0;
    bool hasColumnMode = false;
    std::vector<TComponent*> components;
    std::vector<TDialogItemTemplate*> items;
  };
  enum { kRight, kBottom, kLeft, kTop, kColumn, kAlignKinds };
  void Register(TComponent* c, TDialogItemTemplate* item);
  void ApplyAlignment(TLayoutExtent& extent);
  void AddBottomButtons(TDialogTemplate* t, int32_t& width, int32_t& height);

  TLayoutDialog* fLayout;
  TDialogAccess* fAccess = nullptr;
  std::vector<AlignGroup> fGroups[kAlignKinds];
  std::set<const TComponent*> fPlaced;
};

TDialogAccess* CompileLayout(TLayoutDialog* layout);
