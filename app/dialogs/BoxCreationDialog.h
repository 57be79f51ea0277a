// The rectangle creation dialog: a modal window over the position and the
// size of the rectangle the creation functions make. The tools reach it
// through the editor they are given at start-up.
#pragma once

#include "tools/creation/BoxCreation.h"

class QDialog;

// Shows the values modally; true with the edited values when the user
// confirms, false (values unchanged) when the user cancels.
bool EditBoxCreationValues(TBoxCreationValues& values);

// Makes the dialog the tools' value editor and lets them read the Alt key.
void InstallCreationDialogs();
void RemoveCreationDialogs();

// Tests: called with the open dialog before it runs.
using CreationDialogObserver = void (*)(QDialog* dialog);
void SetCreationDialogObserver(CreationDialogObserver observer);
