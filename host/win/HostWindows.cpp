// The window layer: Qt application object shared by the host window classes.
#include "host/win/HostWindows.h"

#include <QApplication>

namespace hostwin {

bool HasApplication() { return QCoreApplication::instance() != nullptr; }

}  // namespace hostwin
