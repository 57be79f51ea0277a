#include "app/startup/LoadTimeValues.h"

#include "foundation/platform/PortDrawing.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>

#include <chrono>

namespace {

TLoadTimeColors gColors;
bool gColorsTaken = false;

uint32_t Ticks() {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  return uint32_t((ms * 60 + 500) / 1000);
}

uint32_t gLastActivity = Ticks();

class TPaletteFollower : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ApplicationPaletteChange && watched == QCoreApplication::instance())
      RefreshSystemColors();
    return false;
  }
};

QPointer<TPaletteFollower> gFollower;

}  // namespace

void TakeLoadTimeColors() {
  if (gColorsTaken) return;
  gColorsTaken = true;
  gColors.buttonFace = SystemColor(kColorButtonFace);
  gColors.listWindow = SystemColor(kColorWindow);
  gColors.listHighlight = SystemColor(kColorHighlight);
  gColors.listHighlightRGB = gColors.listHighlight & 0x00FFFFFFu;
}

const TLoadTimeColors& LoadTimeColors() { return gColors; }

void FollowSystemColorChanges() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || gFollower) return;
  gFollower = new TPaletteFollower;
  gFollower->setParent(app);
  app->installEventFilter(gFollower);
}

void RefreshSystemColors() { CacheSystemColors(); }

uint32_t LastUserActivityTicks() { return gLastActivity; }
void NoteUserActivity() { gLastActivity = Ticks(); }

void ResetLoadTimeValuesForTesting() {
  gColors = TLoadTimeColors{};
  gColorsTaken = false;
}
