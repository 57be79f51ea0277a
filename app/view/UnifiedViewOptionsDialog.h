// The unified view options dialog: six check boxes for the options of the
// current document window's unified view, stored in the window and the
// document when the user clicks OK. Turning off the first option disables
// the second, which only acts with it.
#pragma once

#include <cstdint>

// Check-box items of the six options, in option order.
constexpr int32_t kUnifiedViewOptionItems[6] = {4, 12, 8, 6, 10, 14};

// The dialog's event handler (set-up, clicks, help, OK).
void UnifiedViewOptionsDialogHandler(int32_t dialogId, int32_t* item, intptr_t* data, intptr_t userData);
// Builds and runs the dialog; answers the run's result (1 OK, 2 Cancel, 0
// not run).
int32_t RunUnifiedViewOptionsDialog();

// Opens the dialog's help topic; null while the program has no help viewer.
extern void (*gUnifiedViewOptionsHelp)();
