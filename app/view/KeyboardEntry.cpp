#include "app/view/KeyboardEntry.h"

#include "app/view/DrawingView.h"
#include "app/view/ViewServices.h"
#include "model/bounds/Invalidation.h"
#include "model/bounds/ScreenBounds.h"
#include "model/filing/DrawingRecord.h"
#include "model/filing/commands/DocumentWindowSlots.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/ObjectModelHooks.h"
#include "model/requests/RequestDispatcher.h"
#include "model/support/GeneralPreferences.h"
#include "model/undo/NameTable.h"
#include "model/undo/UndoManager.h"
#include "tools/creation/ContainerEditState.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr short kUndoNameDelete = 58;
constexpr short kUndoNameActiveLayer = 59;
constexpr int kSpecialF1 = 0x70;
constexpr int16_t kLayerKindSheet = 2;
constexpr int16_t kLayerKindHidden = 3;
constexpr int16_t kToolDeleteByEvent = -214;
constexpr int kToolEventDelete = 130;
constexpr int kToolEventFinish = 7;
constexpr int kZoomKeyTicks = 8;

// Key codes of the standard keyboard, by the character of the unshifted key.
struct TKeyCode {
  int character;
  int keyCode;
};
constexpr TKeyCode kKeyCodes[] = {
    {'A', 0},   {'S', 1},   {'D', 2},   {'F', 3},   {'H', 4},   {'G', 5},   {'Z', 6},   {'X', 7},  {'C', 8},
    {'V', 9},   {'B', 11},  {'Q', 12},  {'W', 13},  {'E', 14},  {'R', 15},  {'Y', 16},  {'T', 17}, {'1', 18},
    {'2', 19},  {'3', 20},  {'4', 21},  {'6', 22},  {'5', 23},  {'=', 24},  {'9', 25},  {'7', 26}, {'-', 27},
    {'8', 28},  {'0', 29},  {']', 30},  {'O', 31},  {'U', 32},  {'[', 33},  {'I', 34},  {'P', 35}, {13, 36},
    {'L', 37},  {'J', 38},  {'\'', 39}, {'K', 40},  {';', 41},  {'\\', 42}, {',', 43},  {'/', 44}, {'N', 45},
    {'M', 46},  {'.', 47},  {9, 48},    {' ', 49},  {'`', 50},  {8, 51},    {27, 53},
};
// The keypad's characters and their key codes.
constexpr TKeyCode kKeypadCodes[] = {{'.', 65}, {'*', 67}, {'+', 69}, {'/', 75}, {3, 76}, {'-', 78},
                                     {'0', 82}, {'1', 83}, {'2', 84}, {'3', 85}, {'4', 86}, {'5', 87},
                                     {'6', 88}, {'7', 89}, {'8', 91}, {'9', 92}};
// Function keys F1 to F15.
constexpr int kFunctionKeyCodes[] = {122, 120, 99, 118, 96, 97, 98, 100, 101, 109, 103, 111, 105, 107, 113};
// The special keys that keep their virtual code, with their character and key
// codes.
struct TSpecialKey {
  int virtualKey;
  int character;
  int keyCode;
};
constexpr TSpecialKey kSpecialKeys[] = {{kVKPrior, kCharPageUp, 116}, {kVKNext, kCharPageDown, 121},
                                        {kVKEnd, 4, 119},             {kVKHome, 1, 115},
                                        {kVKLeft, kCharLeft, 123},    {kVKUp, kCharUp, 126},
                                        {kVKRight, kCharRight, 124},  {kVKDown, kCharDown, 125},
                                        {kVKInsert, 5, 114},          {kVKDelete, kCharDelete, 117}};

const TKeyboardEntryHooks& H() { return KeyboardEntryHooks(); }

uint32_t Ticks() {
  if (H().ticks) return H().ticks();
  using namespace std::chrono;
  return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() * 60 / 1000);
}

bool Call(const std::function<bool()>& f) { return f && f(); }

bool HasDocument() {
  return gCurrentDrawing && gCurrentDocWindowIndex >= 1 && gCurrentDocWindowIndex <= 18;
}

bool IsArrow(int c) { return c >= kCharLeft && c <= kCharDown; }

// -1, 0 or 1 in each direction for an arrow key.
void ArrowDirection(int c, int& dx, int& dy) {
  dx = c == kCharLeft ? -1 : c == kCharRight ? 1 : 0;
  dy = c == kCharUp ? 1 : c == kCharDown ? -1 : 0;
}

// The arrow and page keys by the arrow-key mode; true when the mode acted.
bool ArrowKeyByMode(int mode, int c, bool repeat) {
  if (mode == 1 || mode == 2) {
    if (!IsArrow(c)) return false;
    int dx = 0, dy = 0;
    ArrowDirection(c, dx, dy);
    if (H().nudgeSelection) H().nudgeSelection(dx, dy, mode == 2);
    return true;
  }
  if (mode == 3) {
    ScrollByKey(c);
    return true;
  }
  if (mode == 4) {
    if (!HasDocument() || repeat) return true;
    if (c == kCharPageUp || c == kCharUp) SelectPreviousLayer();
    if (c == kCharPageDown || c == kCharDown) SelectNextLayer();
    if (c == kCharLeft) SelectPreviousClass();
    if (c == kCharRight) SelectNextClass();
    return true;
  }
  return false;
}

int16_t LayerKind(ObjectHandle layer) {
  int16_t kind = 0;
  ReadNodeField(layer, kLayerKindOffset, &kind);
  return kind;
}

std::vector<ObjectHandle> Layers() {
  std::vector<ObjectHandle> layers;
  if (!gCurrentDrawing) return layers;
  for (ObjectHandle h = GetDocumentLayerList(gCurrentDrawing); h; h = GetNodeNext(h))
    if (GetNodeType(h) == kLayerNode) layers.push_back(h);
  return layers;
}

bool IsDesignLayer(ObjectHandle layer) {
  const int16_t kind = LayerKind(layer);
  return kind != kLayerKindSheet && kind != kLayerKindHidden;
}

// The layer that stepping from the active layer chooses.
ObjectHandle StepLayer(bool forward) {
  const std::vector<ObjectHandle> layers = Layers();
  if (layers.empty()) return nullptr;
  ObjectHandle active = gCurrentDrawing->fActiveLayer;
  auto at = std::find(layers.begin(), layers.end(), active);
  const long n = long(layers.size());
  const long index = at == layers.end() ? (forward ? -1 : n) : long(at - layers.begin());
  auto find = [&](long from, bool sheet) -> ObjectHandle {
    for (long i = from; i >= 0 && i < n; i += forward ? 1 : -1)
      if (sheet ? LayerKind(layers[size_t(i)]) == kLayerKindSheet : IsDesignLayer(layers[size_t(i)]))
        return layers[size_t(i)];
    return nullptr;
  };
  const long next = index + (forward ? 1 : -1);
  if (active && LayerKind(active) == kLayerKindSheet) {
    if (ObjectHandle h = find(next, true)) return h;
    return active;
  }
  if (ObjectHandle h = find(next, false)) return h;
  // Past the last (first) design layer: the first (last) sheet layer, else
  // round to the first (last) design layer.
  if (ObjectHandle h = find(forward ? 0 : n - 1, true)) return h;
  return find(forward ? 0 : n - 1, false);
}

void MakeLayerActive(ObjectHandle layer) {
  if (!layer || !gCurrentDrawing) return;
  if (H().isReferencedLayer && H().isReferencedLayer(layer) && H().confirmReferencedLayer &&
      !H().confirmReferencedLayer())
    return;
  BeginUndoEvent(kUndoNameActiveLayer);
  ObjectHandle old = gCurrentDrawing->fActiveLayer;
  if (IsEditingContainer()) LeaveContainerEditState();
  gCurrentDrawing->fActiveLayer = layer;
  if (H().refreshDrawing) H().refreshDrawing();
  int16_t oldVisibility = 0, newVisibility = 0;
  ReadNodeField(old, kLayerVisibilityOffset, &oldVisibility);
  ReadNodeField(layer, kLayerVisibilityOffset, &newVisibility);
  if (old != layer && oldVisibility != newVisibility && H().refreshLayerAuxDisplay) H().refreshLayerAuxDisplay(layer);
  EndUndoEvent();
  gRequestDispatcher().SendRequest(MakeRequestCode("PVIS"), 0);
}

struct TClassEntry {
  std::string name;
  int32_t ref;
};

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::vector<TClassEntry> Classes() {
  std::vector<TClassEntry> classes;
  auto lookup = ObjectModelHooks().refNumberToHandle;
  for (int32_t i = 1; i <= GetNameTableCount(); ++i) {
    PStr63 name;
    int32_t ref = 0;
    if (!GetNameTableEntry(i, name, &ref)) continue;
    ObjectHandle h = lookup ? lookup(ref) : RefNumberToHandle(ref);
    if (GetNodeType(h) != kClassNode) continue;
    classes.push_back({std::string(reinterpret_cast<const char*>(name.Data()) + 1, name.Length()), ref});
  }
  return classes;
}

void StepClass(bool forward) {
  if (!gCurrentDrawing) return;
  const std::vector<TClassEntry> classes = Classes();
  if (classes.empty()) return;
  std::string activeName;
  for (const TClassEntry& c : classes)
    if (c.ref == gCurrentDrawing->fActiveClass) activeName = Lower(c.name);
  const TClassEntry* best = nullptr;
  const TClassEntry* wrap = nullptr;
  for (const TClassEntry& c : classes) {
    const std::string n = Lower(c.name);
    const bool beyond = forward ? n > activeName : n < activeName;
    if (beyond && (!best || (forward ? n < Lower(best->name) : n > Lower(best->name)))) best = &c;
    if (!wrap || (forward ? n < Lower(wrap->name) : n > Lower(wrap->name))) wrap = &c;
  }
  const TClassEntry* chosen = best ? best : wrap;
  gCurrentDrawing->fActiveClass = chosen->ref;
  gRequestDispatcher().PostRequest(RequestCodes::kClasses, 1);
}

}  // namespace

TKeyboardState& KeyboardState() {
  static TKeyboardState state;
  return state;
}

TKeyboardEntryHooks& KeyboardEntryHooks() {
  static TKeyboardEntryHooks hooks;
  return hooks;
}

void ResetKeyboardEntry() {
  KeyboardState() = TKeyboardState{};
  KeyboardEntryHooks() = TKeyboardEntryHooks{};
}

int ArrowKeyMode(bool shift) { return GeneralPreferences().fArrowKeyBehaviours[shift ? 1 : 0]; }

bool BuildProgramKeyEvent(TProgramKeyEvent& event, const KeyEventRecord& record) {
  event = TProgramKeyEvent{};
  switch (record.state) {
    case kKeyStatePressed: event.what = kProgramKeyDown; break;
    case kKeyStateRepeat: event.what = kProgramKeyRepeat; break;
    default: event.what = kProgramKeyUp; break;
  }
  event.when = Ticks();
  event.whereV = record.where.v;
  event.whereH = record.where.h;
  if (record.modifiers & kKeyModCtrl) event.modifiers |= kProgramKeyCtrl;
  if (record.modifiers & kKeyModShift) event.modifiers |= kProgramKeyShift;
  if (record.modifiers & kKeyModAlt) event.modifiers |= kProgramKeyAlt;
  int character = -1, keyCode = -1;
  const int c = record.charCode;
  if (record.special) {
    for (const TSpecialKey& k : kSpecialKeys)
      if (k.virtualKey == c) character = k.character, keyCode = k.keyCode;
    if (c >= kSpecialF1 && c < kSpecialF1 + 15) character = 16, keyCode = kFunctionKeyCodes[c - kSpecialF1];
  } else if (record.keypad) {
    for (const TKeyCode& k : kKeypadCodes)
      if (k.character == c) character = c, keyCode = k.keyCode;
  } else if (c > 0) {
    for (const TKeyCode& k : kKeyCodes)
      if (k.character == c) keyCode = k.keyCode;
    character = c;
    if (c >= 'A' && c <= 'Z' && !(record.modifiers & kKeyModShift)) character = c - 'A' + 'a';
  }
  if (character < 0) return false;
  event.message = uint32_t(character & 0xFFFF) | (uint32_t(keyCode < 0 ? 0 : keyCode) << 16);
  return true;
}

bool ToolWantsKeys() { return Call(H().toolInPointEntry) || Call(H().toolPluginWantsKeys); }

bool FinishToolOnReturn(int charCode) {
  if ((charCode == kCharReturn || charCode == kCharEnter) && Call(H().toolInPointEntry)) {
    if (H().sendToolEvent) H().sendToolEvent(kToolEventFinish, 1);
    return true;
  }
  return false;
}

void DeleteSelection() {
  if (!gCurrentDrawing) return;
  std::vector<ObjectHandle> selected;
  for (ObjectHandle layer : Layers())
    for (ObjectHandle h = GetNodeFirstChild(layer); h; h = GetNodeNext(h))
      if (GetNodeType(h) > 0 && GetNodeType(h) != kPlaceholderNode && NodeStateHas(h, kNodeSelected))
        selected.push_back(h);
  if (selected.empty()) return;
  InvalidateSelectionArea(0);
  BeginUndoEvent(kUndoNameDelete);
  for (ObjectHandle h : selected) DeleteObject(&h);
  EndUndoEvent();
  gRequestDispatcher().PostRequest(RequestCodes::kEdit, 0);
  gRequestDispatcher().PostRequest(RequestCodes::kSelection, 0);
}

bool HandleKeyCommand(const TProgramKeyEvent& event, int c, int keyCode) {
  const bool repeat = event.what == kProgramKeyRepeat;
  TKeyboardState& state = KeyboardState();
  if (Call(H().isEditingTextInPlace) && (c == kCharReturn || c == kCharEnter || c == kCharEscape)) {
    if (H().endTextEditing) H().endTextEditing();
    return true;
  }
  if ((c == kCharEscape || c == kCharEnter) && Call(H().isTextEditorOpen)) {
    if (H().endTextEditing) H().endTextEditing();
    return true;
  }
  if (H().snappingInteractionKey && H().snappingInteractionKey(event)) return true;
  if (ToolWantsKeys()) {
    if (FinishToolOnReturn(c)) return true;
  } else if (H().paletteViewKey && H().paletteViewKey(event)) {
    return true;
  }
  // Double keys: the same key again within the double-click time with the
  // same modifiers.
  const uint32_t limit = H().doubleClickTicks ? H().doubleClickTicks() : 30;
  state.previousDoubleKey = state.doubleKey;
  state.doubleKey = keyCode == state.lastKeyCode && event.when - state.lastWhen < limit &&
                    state.ctrl == state.lastCtrl && state.alt == state.lastAlt && state.shift == state.lastShift;
  state.lastKeyCode = keyCode;
  state.lastCtrl = state.ctrl;
  state.lastAlt = state.alt;
  state.lastShift = state.shift;
  state.lastWhen = event.when;

  if (H().snappingHighlightOff) H().snappingHighlightOff();
  bool refreshDialogs = false;
  if (H().snappingCommandKey && H().snappingCommandKey(event, &refreshDialogs)) {
    if (refreshDialogs && H().refreshDialogViews) H().refreshDialogViews();
    return true;
  }
  // The numeric keypad's standard views.
  static const int kKeypadViews[] = {10, 3, 9, 5, 7, 6, 12, 4, 11};
  int keypadDigit = -1;
  if (keyCode == 82) keypadDigit = 0;
  if (keyCode >= 83 && keyCode <= 89) keypadDigit = keyCode - 82;
  if (keyCode == 91 || keyCode == 92) keypadDigit = keyCode - 83;
  if (keypadDigit >= 0) {
    if (repeat) return true;
    if (H().setStandardView) H().setStandardView(keypadDigit == 0 ? 0 : kKeypadViews[keypadDigit - 1]);
    return true;
  }
  switch (c) {
    case kCharBackspace:
    case kCharDelete:
      if (Call(H().isScriptOrCommandRunning)) {
        if (!repeat) gRequestDispatcher().SendRequest(MakeRequestCode("rtpt"), 0);
      } else if (Call(H().isToolInteractionActive)) {
      } else if (H().currentToolId && H().currentToolId() == kToolDeleteByEvent) {
        if (H().sendToolEvent) H().sendToolEvent(kToolEventDelete, 0);
      } else {
        DeleteSelection();
      }
      return true;
    case kCharPageUp:
    case kCharPageDown:
    case kCharLeft:
    case kCharRight:
    case kCharUp:
    case kCharDown:
      return ArrowKeyByMode(ArrowKeyMode(state.shift), c, repeat);
    case kCharEscape:
      if (repeat || Call(H().widgetTakesEscape)) return true;
      if (Call(H().isToolInteractionActive)) {
        if (H().cancelToolInteraction) H().cancelToolInteraction();
      } else if (Call(H().loupeTakesEscape)) {
        return true;
      } else if (Call(H().snappingCanReset)) {
        if (H().resetSnapping) H().resetSnapping();
      } else if (!Call(H().isScriptOrCommandRunning)) {
        if (Call(H().isToolInteractionPending)) {
          if (H().endToolInteraction) H().endToolInteraction();
        } else if (!Call(H().isCancelPending)) {
          gRequestDispatcher().SendRequest(MakeRequestCode("rtpt"), 1);
          InvalidateSelectionArea(0);
        } else {
          if (H().clearPendingCancel) H().clearPendingCancel();
          RenameUndoEventByIndex(1);
        }
      }
      gRequestDispatcher().SendRequest(MakeRequestCode("rtpt"), 1);
      return true;
    case 202:
      if (H().tabletMode2) H().tabletMode2();
      return true;
    default:
      return false;
  }
}

void HandleCtrlKeyCommand(int c) {
  TKeyboardState& state = KeyboardState();
  if (IsArrow(c)) {
    if (HasDocument() && ArrowKeyMode(state.shift) == 4) ArrowKeyByMode(4, c, false);
    return;
  }
  if (c == '.') {
    if (Call(H().isEditingTextInPlace)) {
      if (H().endTextEditing) H().endTextEditing();
      if (H().applyPendingTool) H().applyPendingTool();
    } else {
      gRequestDispatcher().SendRequest(MakeRequestCode("rtpt"), 1);
    }
    return;
  }
  if (c == '/' || c == '`') {
    state.toggleValue = state.toggleValue == 0 ? 2 : 0;
    return;
  }
  if (c == '1' || c == '2') {
    const uint32_t now = Ticks();
    if (state.zoomKeySeen && now - state.lastZoomKeyTime < kZoomKeyTicks) return;
    state.zoomKeySeen = true;
    state.lastZoomKeyTime = now;
    const bool running = Call(H().isScriptOrCommandRunning);
    int command;
    if (c == '1')
      command = running ? (state.alt ? -7 : -5) : (state.alt ? -2 : -1);
    else
      command = running ? (state.alt ? -8 : -6) : (state.alt ? -4 : -3);
    if (H().runBuiltInCommand) H().runBuiltInCommand(command);
  }
}

bool ReceiveKeyEvent(const KeyEventRecord& record) {
  if (record.special && record.charCode == kSpecialF1 && record.state == kKeyStatePressed) {
    if (H().showToolHelp) H().showToolHelp();
    return true;
  }
  if (!HasDocument()) return false;
  const Rect16 window = GetCurrentWindowRect();
  const int16_t v = int16_t(record.where.v - window.top), h = int16_t(record.where.h - window.left);
  const bool inside = v > 0 && h > 0 && v < window.bottom - window.top && h < window.right - window.left;
  const bool repeat = record.state == kKeyStateRepeat;
  bool feedbackHidden = false;
  if (Call(H().isFeedbackShowing) && !repeat && !Call(H().isTextEditorOpen)) {
    if (H().hideFeedback) H().hideFeedback();
    feedbackHidden = true;
  }
  TKeyboardState& state = KeyboardState();
  state.ctrl = (record.modifiers & kKeyModCtrl) != 0;
  state.alt = (record.modifiers & kKeyModAlt) != 0;
  state.shift = (record.modifiers & kKeyModShift) != 0;
  TProgramKeyEvent event;
  const bool translated = BuildProgramKeyEvent(event, record);

  bool used = false;
  if ((event.what == kProgramKeyDown || event.what == kProgramKeyRepeat) && H().interactiveEditKey &&
      H().interactiveEditKey(event))
    used = true;
  if (!used && H().toolTemporaryKey && H().toolTemporaryKey(event)) used = true;
  if (!used && H().toolKey && H().toolKey(event)) used = true;
  if (!used && translated && event.what != kProgramKeyUp) {
    const int c = event.CharCode();
    if (!state.ctrl) {
      used = HandleKeyCommand(event, c, event.KeyCode());
    } else if (IsArrow(c) && (ArrowKeyMode(state.shift) >= 1 && ArrowKeyMode(state.shift) <= 3)) {
      used = ArrowKeyByMode(ArrowKeyMode(state.shift), c, repeat);
    } else if (!repeat) {
      HandleCtrlKeyCommand(c);
      used = true;
    }
  }
  if (!repeat) {
    if (feedbackHidden && inside && H().showFeedbackAt) H().showFeedbackAt(v, h);
    if (Call(H().wantsCursorRestore)) RestoreToolCursor();
  }
  return used;
}

void ScrollByKey(int c) {
  // The current window's size: its rectangle, else its drawing view's.
  Rect16 r = GetCurrentWindowRect();
  CPlanoraView* view = CPlanoraView::FindView(CurrentDocumentWindow());
  if (r.right - r.left <= 0 && view) r = Rect16{0, 0, int16_t(view->height()), int16_t(view->width())};
  auto half = [](int n) { return int(std::clamp<long>(std::lround(n / 2.0), -32767, 32767)); };
  const int halfWidth = half(r.right - r.left), halfHeight = half(r.bottom - r.top);
  const int page = (r.bottom - r.top) - 20;
  int dx = 0, dy = 0;
  switch (c) {
    case kCharPageUp: dy = -page; break;
    case kCharPageDown: dy = page; break;
    case kCharUp: dy = -halfHeight; break;
    case kCharDown: dy = halfHeight; break;
    case kCharLeft: dx = -halfWidth; break;
    case kCharRight: dx = halfWidth; break;
    default: return;
  }
  if (H().scrollWindow) {
    H().scrollWindow(dx, dy);
    return;
  }
  // Pixels become world units of the view's visible rectangle (y grows
  // upwards in the world, downwards on the screen).
  if (!view || view->width() <= 0 || view->height() <= 0) return;
  const WorldRect v = view->VisibleRect();
  const double sx = (v.right - v.left) / view->width(), sy = (v.top - v.bottom) / view->height();
  GetDrawingViewServices().scrollBy(CurrentDocumentWindow(), dx * sx, -dy * sy, 0);
}

void SelectPreviousLayer() { MakeLayerActive(StepLayer(false)); }
void SelectNextLayer() { MakeLayerActive(StepLayer(true)); }
void SelectPreviousClass() { StepClass(false); }
void SelectNextClass() { StepClass(true); }

void KeyCodeText(int keyCode, std::string& text) {
  text.clear();
  for (const TKeyCode& k : kKeyCodes)
    if (k.keyCode == keyCode && k.character > ' ') {
      text = std::string(1, char(k.character));
      return;
    }
  for (const TKeyCode& k : kKeypadCodes)
    if (k.keyCode == keyCode && k.character > ' ') {
      text = std::string(1, char(k.character));
      return;
    }
  for (int i = 0; i < 12; ++i)
    if (kFunctionKeyCodes[i] == keyCode) {
      text = "F" + std::to_string(i + 1);
      return;
    }
}

void RestoreToolCursor() {
  if (!H().toolCursor) return;
  const int cursor = H().toolCursor();
  if (cursor > 0 && H().setAppCursor) H().setAppCursor(cursor);
}
