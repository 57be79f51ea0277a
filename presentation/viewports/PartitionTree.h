// The partition tree that hidden-line viewport rendering builds from the
// polygons of a view: every tree node stands for one polygon node (type 67)
// and carries the polygons that lie in its plane; polygons that are kept out
// of the tree sit in two plain lists.
#pragma once

#include "model/objects/NodeRecord.h"

#include <cstdint>

enum : uint16_t {
  // The node's second subtree is in front: the drawing orders swap its
  // children.
  kPartitionFlipOrder = 0x0200,
};

struct TPartitionTreeNode {
  TPartitionTreeNode* fFirstChild = nullptr;
  TPartitionTreeNode* fSecondChild = nullptr;
  ObjectHandle fNode = nullptr;     // the node's own polygon
  ObjectHandle fMembers = nullptr;  // further polygons of the plane, along fNext
  uint16_t fFlags = 0;
};

struct TPartitionTree {
  ObjectHandle fFirstList = nullptr;   // along fNext
  ObjectHandle fSecondList = nullptr;  // along fNext
  TPartitionTreeNode* fRoot = nullptr;
  // The reference number of the object a polygon came from. Null: the
  // polygon node's own reference number.
  int32_t (*fSourceRef)(ObjectHandle polygon) = nullptr;
};
