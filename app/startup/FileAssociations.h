// The program's document types on the desktop: after each start-up the
// program makes sure that its four document kinds open with this very
// program, registering them for the user when they are missing and asking
// (once, or every time, as the user chose) whether to repair associations
// that another program took over.
//
// On this system a kind is associated when the user's default application
// for its MIME type is "planora.desktop", the desktop entry opens documents
// with this program and the MIME package names the kind's file pattern. The
// two answers of the question are kept in the program's registry.
#pragma once

#include "foundation/strings/TXString.h"

#include <functional>
#include <string>

struct TAssociationKind {
  short extensionItem;  // item of string list 7500
  const char* progId;
  int iconIndex;
  const char* mimeType;
  const char* comment;
};
constexpr int kAssociationKindCount = 4;
const TAssociationKind& AssociationKind(int index);

// The kind's extension (list 7500 item), without the dot.
std::string AssociationExtension(const TAssociationKind& kind);

// The expected Exec value of the desktop entry and the icon name.
std::string GetOpenCommand();
std::string GetDefaultIconValue(int iconIndex);

void CheckFileAssociation(const TAssociationKind& kind, bool& found, bool& correct);
// Registers one kind; false on failure (an error box once per run).
bool RegisterFileAssociation(const TAssociationKind& kind);
// Defaults: ask, repair.
void ReadAssociationSettings(bool& askSuppressed, bool& repair);
// Written only when the program's key exists.
void WriteAssociationSettings(bool askSuppressed, bool repair);
void CheckFileAssociations();

// Asks to ask even when the user chose not to be asked (the switch
// --ask-file-associations).
extern bool gAskFileAssociationsAnyway;

// The question: preset with the stored repair flag; answers whether to
// repair and whether not to ask again. Default: dialog 4149.
struct TAssociationAnswer {
  bool repair = true;
  bool dontAskAgain = false;
};
extern std::function<TAssociationAnswer(bool repairPreset)> gFileAssociationQuestionHook;

// Forgets that the error box was shown (tests).
void ResetFileAssociationErrorForTesting();
