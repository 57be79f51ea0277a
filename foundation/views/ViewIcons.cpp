#include "foundation/views/ViewIcons.h"

#include "foundation/platform/PortBridge.h"
#include "foundation/platform/PortDrawing.h"

bool DrawIconInPort(TPortTag* port, TIconHolder* icon) {
  if (!port || !icon) return false;
  TPortTag* saved = BridgeGetPort();
  BridgeSetPort(port);
  const int result = DrawIconAligned(Rect16{0, 0, icon->height, icon->width}, 0, icon, false);
  BridgeSetPort(saved);
  return result == 0;
}
