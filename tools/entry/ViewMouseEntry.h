// The tool layer's mouse entry: every mouse event of the drawing view comes
// in here as the program's own event record.
//
// Until the mouse entry proper is installed, events are dropped: the entry
// answers false and nothing else happens. The entry that takes over
// registers itself with SetViewMouseEventHandler.
#pragma once

#include "host/win/input/EventRecords.h"

using ViewMouseEventHandler = bool (*)(const MouseEventRecord& event);

// Hands the event to the installed handler; false when none is installed or
// the event is null.
bool DispatchViewMouseEvent(const MouseEventRecord* event);

// Installs the handler (null: drop every event) and answers the previous one.
ViewMouseEventHandler SetViewMouseEventHandler(ViewMouseEventHandler handler);

// Arms (on) or stops (off) the automatic scrolling of the view that shows a
// document window while the user drags near its edge; off also releases the
// mouse. The window layer installs the link to its views; until then the
// call does nothing.
using ViewAutoScrollLink = void (*)(TDocumentWindowRecord* window, bool on);
void SetViewAutoScrollArmed(TDocumentWindowRecord* window, bool on);
void SetViewAutoScrollLink(ViewAutoScrollLink link);
