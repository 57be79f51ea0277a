// The binding of the view tree over Qt widgets (window operations to the
// widgets, port and region operations to the drawing ports), installed at
// start-up once the QApplication exists.
#pragma once

void InstallQtWindowBinding();
