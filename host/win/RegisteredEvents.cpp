#include "host/win/RegisteredEvents.h"

#include <QEvent>

namespace hostwin {

int ComboSelEndOKEventType() {
  static const int type = [] {
    const int t = QEvent::registerEventType();
    return t < 0 ? 0 : t;
  }();
  return type;
}

}  // namespace hostwin
