// The glue between the program's frames and the filing commands: the File
// menu's New, Open..., Save, Save As... and Close, documents named on the
// command line or handed over by another instance, the document windows on
// screen that the filing commands make, title, activate and close, and the
// file dialogs and alerts they show.
#pragma once

class QWidget;

// Installs the filing commands as the application's filing services and the
// filing commands' window services. Call once, before the main frame is made.
void InstallDocumentFiling();

// Adds Save and Save As... to the File menu of a main frame that lacks them.
void AddDocumentFileMenuItems(QWidget* mainFrame);

// Closes every document window through the close command; false when one
// stayed open (its close was cancelled).
bool CloseAllDocuments(bool interactive);
