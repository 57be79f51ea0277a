// The binding of the view tree over Qt widgets (window operations to the
// widgets, port and region operations to the drawing ports), installed at
// start-up once the QApplication exists.
#pragma once

class QWidget;

void InstallQtWindowBinding();

// The main window, which receives the keys that palettes and controls do
// not use (the application's main frame, set at start-up).
void SetMainWindowForKeys(QWidget* mainWindow);
QWidget* MainWindowForKeys();
// Keeps the main window and registers the framework's window classes;
// called at launch.
void InitPlatformWindows(QWidget* mainWindow);
