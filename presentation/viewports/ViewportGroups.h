// The member groups of a viewport (node type 122): its crop (kind 1),
// annotation (kind 2) and section (kind 4) groups, and whether it is a
// section viewport.
//
// Inline only, so that the object model's walks can enter viewports without
// linking the viewport code. The viewport code installs the lookups when it
// starts; until then a viewport has no member groups and is no section
// viewport.
#pragma once

#include "model/objects/NodeRecord.h"

enum : short {
  kViewportCropGroup = 1,
  kViewportAnnotationGroup = 2,
  kViewportSectionGroup = 4,
};

struct TViewportGroupHooks {
  ObjectHandle (*getSubGroup)(ObjectHandle viewport, short kind) = nullptr;
  bool (*isSectionViewport)(ObjectHandle viewport) = nullptr;
};

inline TViewportGroupHooks gViewportGroupHooks;

// A stack handler over a viewport node.
class TViewportObjectHandler {
 public:
  explicit TViewportObjectHandler(ObjectHandle viewport, bool = false)
      : fViewport(GetNodeType(viewport) == kViewportNode ? viewport : nullptr) {}

  // The viewport's member group of a kind, or null.
  ObjectHandle GetSubGroup(short kind) const {
    if (!fViewport || !gViewportGroupHooks.getSubGroup) return nullptr;
    return gViewportGroupHooks.getSubGroup(fViewport, kind);
  }
  bool IsSectionViewport() const {
    return fViewport && gViewportGroupHooks.isSectionViewport && gViewportGroupHooks.isSectionViewport(fViewport);
  }

 private:
  ObjectHandle fViewport;
};
