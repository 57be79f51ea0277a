#include "host/win/ModalState.h"

#include "app/frames/ModalLevel.h"

#include <QVariant>
#include <QWidget>

namespace {

QWidget* RealParentOf(const QWidget* window, bool* fromProperty) {
  const QVariant v = window->property(kRealParentProperty);
  if (v.isValid()) {
    if (auto* parent = qobject_cast<QWidget*>(v.value<QObject*>())) {
      *fromProperty = true;
      return parent;
    }
  }
  *fromProperty = false;
  return window->parentWidget();
}

}  // namespace

void BeginModalState(QWidget* window) {
  if (!window) return;
  bool fromProperty = false;
  QWidget* realParent = RealParentOf(window, &fromProperty);
  ++gModalLevel;
  if (realParent) realParent->setEnabled(false);
  if (!window->isEnabled()) window->setEnabled(true);
}

void EndModalState(QWidget* window) {
  if (!window) return;
  bool fromProperty = false;
  QWidget* realParent = RealParentOf(window, &fromProperty);
  // Only what BeginModalState disabled is enabled again; no other window
  // changes state.
  if (realParent) realParent->setEnabled(true);
  // An unbalanced end never takes the level below 0, where it would let
  // guarded work run inside the next modal state.
  if (gModalLevel > 0) --gModalLevel;
}

QWidget* GetTopLevelOwner(const QWidget* window, bool* isPopup) {
  if (isPopup) *isPopup = false;
  if (!window || window->isWindow()) return nullptr;
  QWidget* top = window->window();
  if (isPopup && top) *isPopup = top->windowType() != Qt::Window && top->windowType() != Qt::Widget;
  return top;
}
