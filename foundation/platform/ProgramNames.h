// The fixed names by which the program finds things: plug-in objects, record
// formats and their fields, routines of plug-in libraries called by name,
// files and folders, menu texts handled specially and the choice texts of
// list columns. Each is defined once, in the form its readers take.
//
// The routine names of the usage upload and the update check only name
// routines: the program never calls them (nothing is ever sent).
#pragma once

#include "foundation/strings/PStrKey.h"
#include "foundation/strings/TXString.h"

// The document lock file.
extern const TXString kLockFileExtension;          // ".lck"
extern const TXString kLockFileRoot;               // "FileLock"
extern const TXString kLockFileGroup;              // "FileLockInformation"
extern const TXString kLockFileUser;               // "User"
extern const TXString kLockFileComputer;           // "Computer"
extern const TXString kLockFileTime;               // "LockedTime"
extern const TPStrKey<63> kSavedPrintSetsName;     // "SavedPrintSets"

// Tools, objects and record formats.
extern const TXString kPlantToolName;              // "Plant Tool"
extern const TPStrKey<63> kSimpleStairObject;      // "Simple Stair"
extern const TXString kSimpleStairName;            // "Simple Stair"
extern const TXString kStairStageParameter;        // "Stage"
extern const TPStrKey<63> kWallStyleFormat;        // "__TVX_Wall_Style_Format"
extern const TPStrKey<63> kSlabStyleFormat;        // "__TVX_Slab_Style_Format"
extern const TXString kHiddenSiteModelRecord;      // "TVX_DTM_Hidden_Record" (compared ignoring case)
extern const TXString kDrawingLabelObject;         // "Drawing Label"
extern const TXString kSectionElevationMarker;     // "Section-Elevation Marker"
extern const TXString kArchSectionObject;          // "TVX_ArchSection"
extern const TXString kLinkedMarkerObject;         // "LinkedMarker"
extern const TXString kDrawingBorderUniversal;     // "Drawing Border - Universal"
extern const TXString kDrawingBorderArch;          // "Drawing Border-Arch"
extern const TXString kDrawingBorder;              // "Drawing Border"
extern const TXString kIssueDataRecord;            // "Issue Data"
extern const TXString kIssueDataField29;           // "fieldName29"
extern const TXString kIssueDataDate;              // "Date" (numbered: "Date-N")
extern const TPStrKey<63> kOlderStairName;         // "Stair"
extern const TPStrKey<63> kCustomStairName;        // "Custom Stair"

// Menu commands handled specially (compared ignoring case).
extern const TXString kFrameFromPolygon;           // "Frame From Polygon..."
extern const TXString kFrameFromRoof;              // "Frame From Roof..."
extern const TXString kFrameFromWalls;             // "Frame From Walls..."
bool IsFramingCommandText(const TXString& text);

// Script results and files.
extern const TStr255Key kNoSketchStyle;            // "No Sketch"
extern const TStr255Key kLabelLegendManager;       // "Label Legend Manager"
extern const TXString kWorkspaceItemsCache;        // "PNWSItemsCache.tmp"
extern const TXString kToolModuleIdentifier;       // initial text of the tool modules' identifier
extern const TXString kWebHelpFolder;              // "\\wwhelp" (a folder of the help folder)
extern const TXString kClassesKeyStart;            // "Software\\Classes\\"

// List texts.
extern const TStr255Key kCheckColumnBlank;         // "Blank"
extern const TStr255Key kCheckColumnCheckmark;     // "Checkmark"
extern const TStr255Key kCriteriaMark;             // "*"
extern const TPStrKey<20> kCriteriaSeparator;      // "----------"
extern const TPStrKey<20> kCriteriaIndent;         // four blanks
constexpr int kLightListChoiceCount = 17;
const TXString& LightListChoice(int index);        // "Blank" ... "Inside Group"
extern const TXString kChainDimensionValues[5];    // "fAll", "fNone", "fHoriz", "fAlign", "fHorizVert"

// Routines of plug-in libraries called by name.
extern const TXString kRenderAddOnConstructLayout; // "KV_EdSh_ConstructLayout"
extern const TXString kRenderAddOnPopulateMenu;    // "KV_EdSh_PopulateMenu"
extern const TXString kRenderAddOnRunDialog;       // "KV_EdSh_RunDialog"
extern const TXString kScriptToolDataRoutine;      // "XPropPSToolTVX"
extern const TXString kLogUploadRoutine;           // "LogUpload" (never called)
extern const TXString kUpdateCheckRoutine;         // "UpdateCheck" (never called)
extern const TXString kMajorUpdateCheckRoutine;    // "MajorUpdateCheck" (never called)
