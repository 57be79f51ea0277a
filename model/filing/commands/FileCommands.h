// The single entry of every document file operation: the menus, the command
// line and start-up, dropped files, scripts and plug-ins all run a file
// command kind through DoFileCommand. Open kinds go to OpenDocument, close
// and save kinds to the close-and-save sequence; the current tool is
// deactivated around every file operation and activated again afterwards.
#pragma once

#include "foundation/files/FileIdentifier.h"
#include "model/filing/commands/OpenDocument.h"

#include <cstdint>
#include <memory>

// Runs the kind. `file` names the file of kinds 2, 13 and 30 and is ignored
// by the others. `cancelled`, `interactive` and `keepExisting` go on to the
// open and the close-and-save sequences. True when the operation was done.
bool DoFileCommand(int16_t kind, const TFileIdentifier& file, uint8_t* cancelled, bool interactive,
                   bool keepExisting);

// The string list of the save dialog's prompts.
constexpr short kSavePromptList = 320;

// File types of the file-creation step, with their save-dialog prompt item
// (of kSavePromptList) and their creator and type codes.
struct TDocumentFileType {
  int16_t fPromptItem;
  uint32_t fCreator;
  uint32_t fType;
};
TDocumentFileType DocumentFileTypeInfo(int32_t fileType);

// Names (through the save dialog with `ask`), creates and opens a new
// document file. On success `file` names it and `open` holds it open.
bool ChooseAndCreateDocumentFile(int32_t fileType, bool ask, uint8_t* cancelled, TFileIdentifier& file,
                                 std::unique_ptr<TXFileStorageAccess>& open, bool replace, bool interactive);

// Batch conversion of one file: open it, save it (into `targetFolder` when
// `toOtherFolder`; "dlt" and empty extensions become "pnx" unless
// `keepExtension`), close it. The result of the save; true when nothing was
// to be saved.
bool BatchConvertDocument(const TFileIdentifier& file, bool toOtherFolder, const TFolderIdentifier* targetFolder,
                          bool keepExtension);
// The target name of a batch-converted file in another folder.
TXString BatchTargetName(const TFileIdentifier& file, bool keepExtension);

// Opens a new untitled document and closes it again, then logs the process's
// resource use.
bool TestOpenCloseResources();
