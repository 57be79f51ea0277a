#include "app/startup/LoadTimeValues.h"

#include "foundation/platform/PortDrawing.h"
#include "host/win/RegisteredEvents.h"
#include "host/win/testing/TestApplication.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>

#include <gtest/gtest.h>

namespace {

int gReads = 0;
uint32_t gHighlight = 0xFF3366CCu;

bool CountingRead(uint32_t colors[kSystemColorCount]) {
  ++gReads;
  colors[kColorHighlight] = gHighlight;
  colors[kColorButtonFace] = 0x00D4D0C8u;
  return true;
}

}  // namespace

TEST(LoadTimeValues, ColourCopiesAreTakenOnceAndPaletteChangesReadTheCacheAgain) {
  hostwin::testing::EnsureTestApplication();
  const TSystemColorHooks saved = SystemColorHooks();
  SystemColorHooks().read = CountingRead;
  ResetLoadTimeValuesForTesting();
  gReads = 0;

  CacheSystemColors();
  TakeLoadTimeColors();
  EXPECT_EQ(LoadTimeColors().listHighlight, 0xFF3366CCu);
  EXPECT_EQ(LoadTimeColors().listHighlightRGB, 0x003366CCu);
  EXPECT_EQ(LoadTimeColors().buttonFace, 0x00D4D0C8u);

  FollowSystemColorChanges();
  FollowSystemColorChanges();  // one follower
  gHighlight = 0x00112233u;
  QEvent change(QEvent::ApplicationPaletteChange);
  QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
  EXPECT_EQ(gReads, 2);
  EXPECT_EQ(SystemColor(kColorHighlight), 0x00112233u);  // the cache follows
  TakeLoadTimeColors();
  EXPECT_EQ(LoadTimeColors().listHighlight, 0xFF3366CCu);  // the copies keep their first values

  SystemColorHooks() = saved;
  CacheSystemColors();
  ResetLoadTimeValuesForTesting();
}

TEST(LoadTimeValues, TheRegisteredEventTypeIsOneForTheProcessAndActivityIsNoted) {
  const int type = hostwin::ComboSelEndOKEventType();
  EXPECT_GE(type, int(QEvent::User));
  EXPECT_EQ(hostwin::ComboSelEndOKEventType(), type);
  const uint32_t before = LastUserActivityTicks();
  NoteUserActivity();
  EXPECT_GE(LastUserActivityTicks(), before);
}
