// Control item templates by component kind: every layout component becomes
// one dialog item with the window class, styles, size and title its kind
// needs, placed where the layout compiler chose (dialog units).
#pragma once

#include "ui/dialogs/DialogTemplate.h"
#include "ui/dialogs/LayoutComponents.h"

// Makes the item of a component at (x, y) and adds it to the template; null
// when the kind makes no item (38 and above 39), when allocation fails or when
// a picture has no bitmap.
TDialogItemTemplate* MakeItemTemplate(TDialogTemplate* t, TComponent* c, int32_t x, int32_t y);

// The help line: a framed group box (10001) and the static text 12604 in it,
// whose first text is the default help text; answers the group box.
TDialogItemTemplate* MakeHelpLineItems(TDialogTemplate* t, int32_t width, int32_t height, int32_t x, int32_t y,
                                       const TXString& text);

// Picture and icon sources. No picture, icon or image loader exists below the
// dialog layer yet, so these answer "none" until one is installed: a picture
// item then makes no item and an icon is 0 x 0.
struct TDialogImageInfo {
  uintptr_t bitmap = 0;
  int32_t width = 0, height = 0;  // pixels
};
using TDialogImageLoader = bool (*)(int kind, int32_t number, TDialogImageInfo& out);
// kind: 0 picture of a picture component, 1 dialog icon, 2 image resource.
void SetDialogImageLoader(TDialogImageLoader loader);
