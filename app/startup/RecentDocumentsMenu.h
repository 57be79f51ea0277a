// The File menu's "Open Recent" submenu: the recent-documents list with
// numbered, shortened names, rebuilt whenever the list changed; choosing an
// entry opens that document.
#pragma once

class QWidget;
class QMenu;

// Adds the submenu to the main frame's File menu (before its first
// separator); answers it, or null when the frame has no File menu.
QMenu* AddRecentDocumentsMenu(QWidget* mainFrame);
// Fills the menu from the list (what showing the menu does).
void FillRecentDocumentsMenu(QMenu* menu);
