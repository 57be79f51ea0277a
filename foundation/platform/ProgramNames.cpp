#include "foundation/platform/ProgramNames.h"

#include <initializer_list>
#include <strings.h>

const TXString kLockFileExtension(".lck");
const TXString kLockFileRoot("FileLock");
const TXString kLockFileGroup("FileLockInformation");
const TXString kLockFileUser("User");
const TXString kLockFileComputer("Computer");
const TXString kLockFileTime("LockedTime");
const TPStrKey<63> kSavedPrintSetsName("SavedPrintSets");

const TXString kPlantToolName("Plant Tool");
const TPStrKey<63> kSimpleStairObject("Simple Stair");
const TXString kSimpleStairName("Simple Stair");
const TXString kStairStageParameter("Stage");
const TPStrKey<63> kWallStyleFormat("__TVX_Wall_Style_Format");
const TPStrKey<63> kSlabStyleFormat("__TVX_Slab_Style_Format");
const TXString kHiddenSiteModelRecord("TVX_DTM_Hidden_Record");
const TXString kDrawingLabelObject("Drawing Label");
const TXString kSectionElevationMarker("Section-Elevation Marker");
const TXString kArchSectionObject("TVX_ArchSection");
const TXString kLinkedMarkerObject("LinkedMarker");
const TXString kDrawingBorderUniversal("Drawing Border - Universal");
const TXString kDrawingBorderArch("Drawing Border-Arch");
const TXString kDrawingBorder("Drawing Border");
const TXString kIssueDataRecord("Issue Data");
const TXString kIssueDataField29("fieldName29");
const TXString kIssueDataDate("Date");
const TPStrKey<63> kOlderStairName("Stair");
const TPStrKey<63> kCustomStairName("Custom Stair");

const TXString kFrameFromPolygon("Frame From Polygon...");
const TXString kFrameFromRoof("Frame From Roof...");
const TXString kFrameFromWalls("Frame From Walls...");

bool IsFramingCommandText(const TXString& text) {
  for (const TXString* name : {&kFrameFromPolygon, &kFrameFromRoof, &kFrameFromWalls})
    if (strcasecmp(text.fText, name->fText) == 0) return true;
  return false;
}

const TStr255Key kNoSketchStyle("No Sketch");
const TStr255Key kLabelLegendManager("Label Legend Manager");
const TXString kWorkspaceItemsCache("PNWSItemsCache.tmp");
const TXString kToolModuleIdentifier("DECDF74C-FF0A-4E16-9615-06AA4DCA1401");
const TXString kWebHelpFolder("\\wwhelp");
const TXString kClassesKeyStart("Software\\Classes\\");

const TStr255Key kCheckColumnBlank("Blank");
const TStr255Key kCheckColumnCheckmark("Checkmark");
const TStr255Key kCriteriaMark("*");
const TPStrKey<20> kCriteriaSeparator("----------");
const TPStrKey<20> kCriteriaIndent("    ");

namespace {
const TXString kLightChoices[kLightListChoiceCount] = {
    TXString("Blank"),           TXString("Checkmark"),       TXString("No Shadow"),
    TXString("Cast Shadow"),     TXString("Document Source"), TXString("Viewport Source"),
    TXString("Directional Light"), TXString("Point Light"),   TXString("Spot Light"),
    TXString("Custom Light"),    TXString("Area Light"),      TXString("Line Light"),
    TXString("Inside Layer"),    TXString("Inside Symbol"),   TXString("Inside Layer-Link"),
    TXString("Inside Plug-in"),  TXString("Inside Group"),
};
}  // namespace

const TXString& LightListChoice(int index) {
  return kLightChoices[index < 0 || index >= kLightListChoiceCount ? 0 : index];
}

const TXString kChainDimensionValues[5] = {TXString("fAll"), TXString("fNone"), TXString("fHoriz"),
                                           TXString("fAlign"), TXString("fHorizVert")};

const TXString kRenderAddOnConstructLayout("KV_EdSh_ConstructLayout");
const TXString kRenderAddOnPopulateMenu("KV_EdSh_PopulateMenu");
const TXString kRenderAddOnRunDialog("KV_EdSh_RunDialog");
const TXString kScriptToolDataRoutine("XPropPSToolTVX");
const TXString kLogUploadRoutine("LogUpload");
const TXString kUpdateCheckRoutine("UpdateCheck");
const TXString kMajorUpdateCheckRoutine("MajorUpdateCheck");
