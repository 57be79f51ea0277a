#include "settings/saved/SavedSettingKeys.h"

namespace {

const char* const kPasteAttributeTexts[13] = {
    "PasteAttribute",      "LayerCheck",          "ClassCheck",          "NameCheck",          "TypeCheck",
    "SymbolNameCheck",     "LineWeightCheck",     "LineDashPattenCheck", "FillPatternCheck",   "FillForegroundCheck",
    "FillBackgroundCheck", "PenForegroundCheck",  "PenBackgroundCheck",
};

const char* const kCustomToolsTexts[20] = {
    "CustomTools",      "FillAttrForeColor", "FillAttrBackColor", "FillAttrStyle",         "PenAttrForeColor",
    "PenAttrBackColor", "PenAttrPattern",    "LineAttrWeight",    "LineAttrStyle",         "LineAttrMarkers",
    "TextAttrFont",     "TextAttrSize",      "TextAttrStyle",     "TextAttrSpacing",       "TextAttrJustification",
    "OtherAttrClass",   "OtherAttrLayer",    "OtherAttrSymbl",    "OtherAttrTool",         "OtherAttrConstraint",
};

const TStr255Key kQuestionNames[kQuestionAnswerNameCount] = {
    TStr255Key("AddHatchDefinition"),
    TStr255Key("ApplyAttributeToCreatedObject"),
    TStr255Key("CenterOffScreenObjects"),
    TStr255Key("ChangeViewRenderLayer"),
    TStr255Key("ChangeVisibilityRenderLayerOrClass"),
    TStr255Key("ChangingGroupClass"),
    TStr255Key("CheckExitWallFeatureProfileGroup"),
    TStr255Key("CheckForSelectedGroups"),
    TStr255Key("CheckSelectedObjectsWithoutByClass"),
    TStr255Key("ClassVisibility"),
    TStr255Key("ConvertAllLayersToTopPlanForPlanRotation"),
    TStr255Key("ConvertPathwayHardscapes"),
    TStr255Key("CreateCroppedViewport"),
    TStr255Key("CreateSectionViewportFromDLayerVaryScale"),
    TStr255Key("CreateSymbolWithoutLockedObjects"),
    TStr255Key("CreateViewportFromDLayerVaryScale"),
    TStr255Key("DeleteRecordsFromObject"),
    TStr255Key("DeleteSymbolCompletely"),
    TStr255Key("EditObjectWthParametricContrainsts"),
    TStr255Key("EditSingleObject"),
    TStr255Key("ExportInPlanRotationToEPSFFile"),
    TStr255Key("ExportOutOfDateViewports"),
    TStr255Key("ExportOutsideObjectToEPSFFile"),
    TStr255Key("PrintArtisticLumenforgeDrawingInHighPrintDPI"),
    TStr255Key("ReRenderLayerSameRenderMode"),
    TStr255Key("SwitchToPlanProjection"),
    TStr255Key("UngroupHighLevelObjects"),
    TStr255Key("UngroupingObjects"),
    TStr255Key("UpdateOneOfViewportArtisticLumenforgeSheetLayerHighDPI"),
    TStr255Key("UpdateSomeViewportArtisticLumenforgeSheetLayerHighDPI"),
    TStr255Key("UpdateThisViewportArtisticLumenforgeSheetLayerHighDPI"),
};

}  // namespace

const TStr255Run<13> kPasteAttributeKeys(kPasteAttributeTexts);
const TStr255Run<20> kCustomToolsKeys(kCustomToolsTexts);

const TStr255Key kAlwaysDoSelectedAction("AlwaysDoSelectedAction");
const TStr255Key kInPlaceEditResources("InPlaceEditResources");
const TStr255Key kDialogPositionData("DialogPositionData");
const TStr255Key kResetSettings("ResetSettings");
const TStr255Key kResetToolsSettings("ResetToolsSettings");
const TStr255Key kResetAlwaysDoSelectSettings("ResetAlwaysDoSelectSettings");
const TStr255Key kValueTrue("T");
const TStr255Key kValueFalse("F");
const TXString kAutomaticUpdates("AutomaticUpdates");
const TXString kAppearanceSortColumn("AppearanceSortColumn");
const TXString kAppearanceSortOrder("AppearanceSortOrder");
const TXString kAppearanceSelectedRow("AppearanceSelectedRow");
const TXString kAppearanceColumn0Width("AppearanceColumn0Width");
const TXString kAppearanceColumn1Width("AppearanceColumn1Width");
const TXString kSmartCursorSelectedCategory("SelectedCategory");
const TXString kSmartCursorCategoryColumnWidth("CategoryColumnWidth");

const TStr255Key& QuestionAnswerName(int index) {
  return kQuestionNames[index < 0 || index >= kQuestionAnswerNameCount ? 0 : index];
}
