// The window layer over Qt 6 Widgets. Code outside host/, app/ and ui/ never
// includes this header: it sees the program's own records only.
#pragma once

namespace hostwin {

// True once the program (or a test) has made its QApplication.
bool HasApplication();

}  // namespace hostwin
