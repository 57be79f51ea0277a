// The per-type move steps: node types without an object handler are moved
// by editing the coordinates their node stores (or by moving their children
// through nested engine calls), then their stored bounds are refreshed.
#pragma once

#include "drawing/shapes/MoveEngine.h"

// Runs the step of the node's type with the engine's derived state. Types
// without a step, and types outside 2 to 122, are left unchanged.
void RunMoveStep(ObjectHandle object, MoveState& state);

// Moves every node of a child list (up to its end node, placeholders
// skipped) through the engine with the state's offsets, without undo.
void MoveChildObjects(ObjectHandle firstChild, const MoveState& state);
// The same with a plain 2D move (z offset 0).
void MoveChildObjectsFlat(ObjectHandle firstChild, const MoveState& state);

// Moves a non-empty stored 2D bounds rectangle by the offset as the plan
// shows it.
void OffsetStoredBounds(ObjectHandle object, const WorldPt& offset);

// Node fields the steps edit (stored in documents, so part of the file
// format of each type).
constexpr long kTextAnchorOffset = 116;           // y at 116, x at 124
constexpr long kWorksheetFrameOffset = 92;        // WorldRect
constexpr long kExtrudeTranslationOffset = 216;   // x, y, z of the matrix's translation
constexpr long kLayerLinkOffsetOffset = 160;      // x, y, z
constexpr long kSymbolInsertXOffset = 170;
constexpr long kSymbolInsertYOffset = 178;
constexpr long kWallStartOffset = 96;             // y, x
constexpr long kWallEndOffset = 112;              // y, x
constexpr long kDimensionKindOffset = 96;
constexpr long kDimensionFirstPointOffset = 98;   // y, x
constexpr long kDimensionSecondPointOffset = 114; // y, x
constexpr long kDimensionExtraRectOffset = 178;   // WorldRect
constexpr long kSlabPointOffsets[3] = {96, 112, 128};  // y, x each
constexpr long kSlabElevationOffset = 152;
constexpr long kLightPositionOffset = 88;         // x, y, z
constexpr long kLightAlignmentOffset = 174;       // 16-bit mode
constexpr long kImagePlacementXOffset = 160;      // bitmaps and pictures
constexpr long kImagePlacementYOffset = 168;
