#include "host/pdf/DrawPadPDF.h"

#include "drawing/drawpad/PDFOptionalContent.h"
#include "drawing/drawpad/StandardPatterns.h"
#include "foundation/memory/HandleMemory.h"
#include "foundation/strings/CharacterSets.h"
#include "foundation/strings/TXString.h"
#include "host/system/TextEncoding.h"
#include "host/toolbox/MemoryManager.h"

#include <podofo/podofo.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <numbers>
#include <string>

using namespace PoDoFo;

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Creator and producer of the document information.
constexpr short kPDFStringsList = 8521;
// The labels of the layers and the classes arrays of the layer panel.
constexpr short kOptionalContentLabelsList = 8007;

std::string CString(const TXString& s) {
  std::string out(s.GetLength() + 1, '\0');
  s.CopyToCString(out.data());
  out.resize(s.GetLength());
  return out;
}

double Normalised(double a) {
  a = std::fmod(a, kTwoPi);
  return a < 0 ? a + kTwoPi : a;
}

// A text of the program's character set as a PDF text string (UTF-16 with
// its byte-order mark).
PdfString TextString(const std::string& internal) {
  std::string windows(MacToWindowsLength(internal.data(), internal.size(), true), '\0');
  windows.resize(TranslateMacToWindows(internal.data(), windows.data(), internal.size(), true));
  const std::string utf8 = Windows1252ToUtf8(windows);
  return PdfString(reinterpret_cast<const pdf_utf8*>(utf8.c_str()));
}

PdfObject* Resolved(PdfMemDocument& doc, PdfObject* o) {
  return o && o->IsReference() ? doc.GetObjects().GetObject(o->GetReference()) : o;
}

// The value of a dictionary's key, made from `fresh` when it is missing.
PdfObject* FindOrAdd(PdfMemDocument& doc, PdfObject* dictionary, const char* key, const PdfObject& fresh) {
  PdfDictionary& d = dictionary->GetDictionary();
  if (!d.HasKey(key)) d.AddKey(key, fresh);
  return Resolved(doc, d.GetKey(key));
}

PdfArray LabelledArray(int16_t item) {
  TXString label;
  label.SetFromStringList(kOptionalContentLabelsList, item);
  PdfArray array;
  array.push_back(TextString(CString(label)));
  return array;
}

// Adds one piece to the open path; false when the library refuses it.
template <class F>
bool AddToPath(F&& add) {
  try {
    add();
  } catch (const PdfError&) {
    return false;
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Life

TDrawPadPDF::TDrawPadPDF(const TDrawPadDevice& device) : TDrawPad(device) {
  for (int16_t i = 0; i < kStandardPatternCount; ++i) GetStandardPattern(i, &patterns_[i]);
  patterns_[72] = Pattern8{};
  ResetDocument();
}

TDrawPadPDF::~TDrawPadPDF() { ReleaseDocument(); }

void TDrawPadPDF::ResetDocument() {
  clip_ = ClipRect{};
  outputScale_ = 1.0;
  world_.SetIdentity();
  globalOpacity_ = 50;
  transferModesInsteadOfOpacity_ = false;
  outputFile_.Clear();
  toFile_ = false;
  fgOpacity_ = bgOpacity_ = 100;
  padOpacity_ = 100;
  lineJoin_ = lineCap_ = 1;
  lastWidth_ = lastOpacity_ = -1;
  lastJoin_ = lastCap_ = -1;
}

void TDrawPadPDF::ResetPage() {
  pageRect_ = {};
  drawRect_ = {};
  world_.SetIdentity();
  worldStack_.clear();
  clipStack_.clear();
  pushDepth_ = 0;
  baseScope_ = false;
  curX_ = curY_ = 0;
  clip_ = ClipRect{};
  outputScale_ = 1.0;
  pathOpen_ = false;
  InitPenRecord(&pen_);
  InitFontRecord(&font_);
  lastWidth_ = lastOpacity_ = -1;
  lastJoin_ = lastCap_ = -1;
  lineWidthScale_ = 1.0;
  fgOpacity_ = bgOpacity_ = 100;
  padOpacity_ = 100;
  lineJoin_ = lineCap_ = 1;
}

void TDrawPadPDF::ReleaseDocument() {
  try {
    if (painter_) painter_->FinishPage();
  } catch (const PdfError&) {
  }
  painter_.reset();
  opacityStates_.clear();
  page_ = nullptr;
  doc_.reset();
  ClearOptionalContent();
  ResetPage();
}

bool TDrawPadPDF::BeginDocument(const TPDFTarget& target) {
  // An existing file that may not be written is refused before anything
  // starts.
  if (target.file.IsValid() && target.file.Exists() && ::access(target.file.GetFullPathCStr(), W_OK) != 0)
    return false;
  if (Kind() != kPadKindPDF || doc_) return false;
  ResetDocument();
  ClearOptionalContent();
  ocgCounter_ = 0;
  saveOption_ = target.saveOption;
  maskedPatternOption_ = target.maskedPatternOption;
  saved_ = false;
  toFile_ = CopyIdentifierIfValid(target.file, &outputFile_);
  try {
    doc_ = std::make_unique<PdfMemDocument>();
    if (toFile_) {
      try {
        // Printing keeps the drawing's own scale.
        PdfDictionary prefs;
        prefs.AddKey(PdfName("PrintScaling"), PdfName("None"));
        doc_->GetCatalog()->GetDictionary().AddKey(PdfName("ViewerPreferences"), prefs);
        TXString name;
        outputFile_.GetFileNameWithoutExtension(name);
        doc_->GetInfo()->SetTitle(PdfString(CString(name).c_str()));
        TXString creator;
        if (!creator.SetFromStringList(kPDFStringsList, 1)) creator = "Planora";
        doc_->GetInfo()->SetCreator(PdfString(CString(creator).c_str()));
        doc_->GetInfo()->SetProducer(PdfString(CString(creator).c_str()));
      } catch (const PdfError&) {
        // The document information is a courtesy: the document goes on.
      }
    }
  } catch (const PdfError&) {
    ReleaseDocument();
    return false;
  } catch (const std::bad_alloc&) {
    SetMemErrorFlag();
    ReleaseDocument();
    return false;
  }
  return doc_ != nullptr;
}

bool TDrawPadPDF::BeginPage(const Rect32& page, const Rect32* second) {
  if (Kind() != kPadKindPDF || !doc_ || painter_) return false;
  ResetPage();
  pageRect_ = page;
  Rect32 draw = second ? *second : page;
  drawRect_ = draw;
  double width = double(page.right) - page.left, height = double(page.bottom) - page.top;
  if (width <= 0 || height <= 0) return false;
  try {
    page_ = doc_->CreatePage(PdfRect(0, 0, width, height));
    AddOptionalContentResources();
    painter_ = std::make_unique<PdfPainter>();
    painter_->SetPage(page_);
    // Pad units, y downwards, to the page's user space.
    painter_->SetTransformationMatrix(1, 0, 0, -1, -double(page.left), double(page.bottom));
    painter_->SetLineJoinStyle(ePdfLineJoinStyle_Round);
    painter_->SetLineCapStyle(ePdfLineCapStyle_Round);
    lastJoin_ = lastCap_ = 1;
    baseScope_ = PushGraphicsState();
    auto pin = [](int32_t v) { return int16_t(std::clamp<int32_t>(v, -32768, 32767)); };
    IntersectClipRect({pin(draw.top), pin(draw.left), pin(draw.bottom), pin(draw.right)}, false);
  } catch (const PdfError&) {
    painter_.reset();
    return false;
  } catch (const std::bad_alloc&) {
    SetMemErrorFlag();
    painter_.reset();
    return false;
  }
  return true;
}

bool TDrawPadPDF::EndPage() {
  if (Kind() != kPadKindPDF || !doc_ || !painter_) return false;
  bool ok = true;
  try {
    while (pushDepth_ > 0) PopGraphicsState();
    painter_->FinishPage();
  } catch (const PdfError&) {
    ok = false;
  }
  painter_.reset();
  page_ = nullptr;
  ResetPage();
  return ok;
}

// ---------------------------------------------------------------------------
// Optional content

void TDrawPadPDF::ClearOptionalContent() {
  layerPath_.clear();
  ocgKeys_.clear();
  ocgResources_.clear();
}

bool TDrawPadPDF::WriteOptionalContent(const TPDFLayerGroup& root) {
  ClearOptionalContent();
  if (!doc_ || painter_) return false;
  try {
    PdfObject* properties = FindOrAdd(*doc_, doc_->GetCatalog(), "OCProperties", PdfDictionary());
    PdfObject* ocgs = FindOrAdd(*doc_, properties, "OCGs", PdfArray());
    PdfObject* config = FindOrAdd(*doc_, properties, "D", PdfDictionary());
    config->GetDictionary().AddKey("Name", PdfString("Default Configuration"));
    config->GetDictionary().AddKey("ListMode", PdfName("VisiblePages"));
    PdfObject* order = FindOrAdd(*doc_, config, "Order", PdfArray());
    EmitLayerGroup(root, std::string(), order->GetArray(), ocgs, config, true);
  } catch (const PdfError&) {
    // What was written stays; the rest of the tree is left out.
  } catch (const std::bad_alloc&) {
    SetMemErrorFlag();
  }
  return !ocgResources_.empty();
}

void TDrawPadPDF::EmitLayerGroup(const TPDFLayerGroup& group, const std::string& prefix, PdfArray& target,
                                 PdfObject* ocgs, PdfObject* config, bool withChildren) {
  const std::string name = CString(group.name);
  const bool named = !name.empty();
  PdfArray namedArray;
  if (named) namedArray.push_back(TextString(name));
  PdfArray& current = named ? namedArray : target;
  const bool anyLayer =
      std::any_of(group.items.begin(), group.items.end(), [](const TPDFLayerItem& i) { return i.kind != 0; });
  std::unique_ptr<PdfArray> layers, classes;
  if (anyLayer) layers = std::make_unique<PdfArray>(LabelledArray(1));
  const std::string path = prefix.empty() ? name : named ? prefix + "-" + name : prefix;
  for (const TPDFLayerItem& item : group.items) {
    const int number = ocgCounter_++;
    const std::string itemName = CString(item.name);
    PdfObject* ocg = doc_->GetObjects().CreateObject("OCG");
    if (!ocg) continue;
    ocg->GetDictionary().AddKey("Name", TextString(itemName));
    const std::string resource = "ocg" + std::to_string(number);
    ocgResources_.emplace_back(resource, ocg);
    ocgKeys_[OptionalContentKey{path, item.kind, itemName}] = resource;
    ocgs->GetArray().push_back(ocg->Reference());
    if (item.visible == 0) FindOrAdd(*doc_, config, "OFF", PdfArray())->GetArray().push_back(ocg->Reference());
    if (item.kind == kPDFLayerContent) {
      layers->push_back(ocg->Reference());
    } else {
      if (!classes) classes = std::make_unique<PdfArray>(LabelledArray(2));
      classes->push_back(ocg->Reference());
    }
  }
  if (layers) current.push_back(*layers);
  if (classes) current.push_back(*classes);
  if (withChildren)
    for (const TPDFLayerGroup& child : group.children) EmitLayerGroup(child, name, current, ocgs, config, false);
  if (named) target.push_back(namedArray);
}

void TDrawPadPDF::AddOptionalContentResources() {
  if (ocgResources_.empty() || !page_) return;
  PdfObject* resources = page_->GetResources();
  if (!resources) return;
  PdfObject* properties = FindOrAdd(*doc_, resources, "Properties", PdfDictionary());
  for (const auto& [resource, ocg] : ocgResources_) properties->GetDictionary().AddKey(resource, ocg->Reference());
}

bool TDrawPadPDF::PushPDFLayerPath(const TXString& name) {
  if (!doc_) return false;
  layerPath_.push_back(CString(name));
  return true;
}

void TDrawPadPDF::PopPDFLayerPath() {
  if (doc_ && !layerPath_.empty()) layerPath_.pop_back();
}

void TDrawPadPDF::AppendContent(const char* text) { painter_->GetCanvas()->Append(text); }

bool TDrawPadPDF::BeginOptionalContent(const TXString& name, uint8_t kind) {
  if (!doc_ || !painter_) return false;
  std::string path;
  for (const std::string& part : layerPath_) path += (path.empty() ? "" : "-") + part;
  const auto found = ocgKeys_.find(OptionalContentKey{path, kind, CString(name)});
  if (found == ocgKeys_.end()) return false;
  try {
    AppendContent((" /OC /" + found->second + " BDC ").c_str());
  } catch (const PdfError&) {
    return false;
  }
  return true;
}

void TDrawPadPDF::EndOptionalContent() {
  if (!doc_ || !painter_) return;
  try {
    AppendContent(" EMC ");
  } catch (const PdfError&) {
  }
}

bool TDrawPadPDF::WriteFile(const std::vector<char>& bytes) {
  // The document is written like a document: a temporary file beside the
  // target, flushed, then renamed over it. Nothing partial stays behind.
  std::string path = outputFile_.GetFullPathCStr();
  std::string temp = path + ".XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  bool ok = true;
  size_t done = 0;
  while (ok && done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += size_t(n);
  }
  ok = ok && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

Handle TDrawPadPDF::EndDocument() {
  if (Kind() != kPadKindPDF || !doc_) return nullptr;
  if (painter_) EndPage();
  Handle result = nullptr;
  saved_ = false;
  try {
    PdfRefCountedBuffer buffer;
    PdfOutputDevice device(&buffer);
    doc_->Write(&device);
    std::vector<char> bytes(buffer.GetBuffer(), buffer.GetBuffer() + device.GetLength());
    if (toFile_) {
      saved_ = WriteFile(bytes);
    } else if (!bytes.empty()) {
      result = NewHandle(Size(bytes.size()));
      if (result) {
        std::memcpy(*result, bytes.data(), bytes.size());
        saved_ = true;
      } else {
        SetMemErrorFlag();
      }
    }
  } catch (const PdfError&) {
    saved_ = false;
  } catch (const std::bad_alloc&) {
    SetMemErrorFlag();
  }
  ReleaseDocument();
  return result;
}

bool TDrawPadPDF::SetOutputScale(double scale) {
  if (scale == outputScale_ || scale == 0) return true;
  if (outputScale_ == 0) {
    outputScale_ = scale;
    return true;
  }
  TDeviceTransform t;
  t.SetScale(scale / outputScale_, scale / outputScale_);
  if (!ConcatWorldTransform(t)) return false;
  outputScale_ = scale;
  return true;
}

void TDrawPadPDF::GetDrawRect(Rect16* out) const {
  if (!out || !doc_) return;
  Rect32 r = drawRect_;
  if (outputScale_ != 1.0 && outputScale_ != 0)
    r = {int32_t(r.top / outputScale_), int32_t(r.left / outputScale_), int32_t(r.bottom / outputScale_),
         int32_t(r.right / outputScale_)};
  auto pin = [](int32_t v) { return int16_t(std::clamp<int32_t>(v, -32768, 32767)); };
  *out = {pin(r.top), pin(r.left), pin(r.bottom), pin(r.right)};
}

bool TDrawPadPDF::SupportsFeature(int32_t feature) const {
  if (feature == kPadFeatureTransferModes) return transferModesInsteadOfOpacity_;
  if (feature == kPadFeatureOpacity) return !transferModesInsteadOfOpacity_;
  switch (feature) {
    case 0: case 4: case 5: case 6: case 11: case 13: case 14: case 15: case 16: case 17: case 18: case 19:
      return true;
    default:
      return false;
  }
}

bool TDrawPadPDF::SetDeviceScale(double x, double y) {
  deviceScaleX_ = x;
  deviceScaleY_ = y;
  return true;
}

void TDrawPadPDF::d_SetDeviceOrigin(int32_t h, int32_t v) {
  originH_ = h;
  originV_ = v;
}

void TDrawPadPDF::d_GetDeviceOrigin(int32_t* h, int32_t* v) const {
  if (h) *h = originH_;
  if (v) *v = originV_;
}

// ---------------------------------------------------------------------------
// Pen, opacity

void TDrawPadPDF::d_SetPen(int16_t width, const PadColor&, const PadColor&, int16_t pattern, int16_t height) {
  d_SetPenSize(width, height);
  d_SetPenStyle(pattern);
}

void TDrawPadPDF::d_SetPenSize(int16_t, int16_t height) { pen_.height = height; }

void TDrawPadPDF::d_SetPenStyle(int16_t) {}

void TDrawPadPDF::PictureComment(int16_t kind, int16_t size, const void* data) {
  if (kind != 182 || size != 4 || !data) return;
  int16_t nd[2];
  std::memcpy(nd, data, sizeof nd);
  if (nd[1] >= 1 && nd[0] > 0) lineWidthScale_ = double(nd[0]) / nd[1];
}

void TDrawPadPDF::SetOpacity(double percent) { padOpacity_ = std::clamp(percent, 0.0, 100.0); }
void TDrawPadPDF::SetGlobalOpacity(double percent) { globalOpacity_ = std::clamp(percent, 0.0, 100.0); }

void TDrawPadPDF::d_SetTransferMode(int16_t mode) {
  padOpacity_ = mode == 0 ? 100 : globalOpacity_;
  TDrawPad::SetPenFillOpacity(100, 100);
}

void TDrawPadPDF::d_GetPenFillOpacity(uint8_t* pen, uint8_t* fill) const {
  if (pen) *pen = fgOpacity_;
  if (fill) *fill = bgOpacity_;
}

void TDrawPadPDF::d_SetPenFillOpacity(uint8_t pen, uint8_t fill) {
  fgOpacity_ = std::min<uint8_t>(pen, 100);
  bgOpacity_ = std::min<uint8_t>(fill, 100);
}

void TDrawPadPDF::ApplyOpacity(double percent, const PadColor& colour) {
  double effective = ScaleByOpacityForColor(percent, padOpacity_, colour, false);
  if (effective == lastOpacity_) return;
  int key = int(std::lround(effective * 100));
  auto& state = opacityStates_[key];
  if (!state) {
    state = std::make_unique<PdfExtGState>(doc_.get());
    state->SetFillOpacity(float(effective / 100));
    state->SetStrokeOpacity(float(effective / 100));
  }
  painter_->SetExtGState(state.get());
  lastOpacity_ = effective;
}

bool TDrawPadPDF::ApplyPen(PaintMode mode) {
  int16_t pattern = pen_.pattern;
  if (pattern == 0 || pattern > kPadOwnPattern) return false;
  // Patterns paint their foreground colour until tiling patterns are written;
  // with the blend option, the shaded patterns 3 to 8 paint a blend.
  PadColor c = pattern == 1 ? pen_.background : pen_.foreground;
  bool blended = blendShadedPatterns_ && pattern >= 3 && pattern <= 8;
  if (blended) {
    static constexpr double kWeights[] = {0.25, 0.5, 0.75, 0.87, 0.93, 0.96};
    double w = kWeights[pattern - 3];
    auto mix = [w](int16_t f, int16_t b) { return int16_t(f * (1 - w) + b * w); };
    c = {mix(pen_.foreground.red, pen_.background.red), mix(pen_.foreground.green, pen_.background.green),
         mix(pen_.foreground.blue, pen_.background.blue)};
  }
  double r = c.red / 255.0, g = c.green / 255.0, b = c.blue / 255.0;
  // A zero-width pen is the invisible pen: PDF would draw it as the
  // thinnest line the device can show.
  if (mode == kFrame && pen_.width <= 0) return false;
  if (mode == kFrame) {
    painter_->SetStrokingColor(r, g, b);
    double width = pen_.width * lineWidthScale_;
    if (width != lastWidth_) {
      painter_->SetStrokeWidth(width);
      lastWidth_ = width;
    }
  } else {
    painter_->SetColor(r, g, b);
  }
  if (pattern == 1) ApplyOpacity(bgOpacity_, c);
  else if (pattern < 0 || pattern == 2 || blended) ApplyOpacity(fgOpacity_, c);
  else ApplyOpacity(100, c);
  auto style = [](int32_t v) { return v == 0 || v == 2 ? v : 1; };
  if (style(lineJoin_) != lastJoin_) {
    lastJoin_ = style(lineJoin_);
    painter_->SetLineJoinStyle(EPdfLineJoinStyle(lastJoin_));
  }
  if (style(lineCap_) != lastCap_) {
    lastCap_ = style(lineCap_);
    painter_->SetLineCapStyle(EPdfLineCapStyle(lastCap_));
  }
  return true;
}

void TDrawPadPDF::Paint(PaintMode mode, double bx, double by, double bw, double bh, bool evenOdd) {
  if (mode == kClip) {
    painter_->Clip(evenOdd);
    painter_->EndPath();
    // The clip rectangle follows the bounding box of what clips.
    double x = std::max(clip_.x, bx), y = std::max(clip_.y, by);
    double right = std::min(clip_.x + clip_.w, bx + bw), bottom = std::min(clip_.y + clip_.h, by + bh);
    if (bw <= 0 || bh <= 0 || right <= x || bottom <= y) clip_ = {0, 0, 0, 0};
    else clip_ = {x, y, right - x, bottom - y};
    return;
  }
  if (!ApplyPen(mode)) {
    painter_->EndPath();
    return;
  }
  if (mode == kFrame) painter_->Stroke();
  else painter_->Fill(evenOdd);
}

// ---------------------------------------------------------------------------
// Shapes

void TDrawPadPDF::d_MoveTo(int16_t h, int16_t v) {
  curX_ = h;
  curY_ = v;
}

void TDrawPadPDF::d_LineTo(int16_t h, int16_t v, int16_t) {
  if (Drawing()) {
    try {
      painter_->MoveTo(curX_, curY_);
      painter_->LineTo(h, v);
      Paint(kFrame, 0, 0, 0, 0);
    } catch (const PdfError&) {
    }
  }
  curX_ = h;
  curY_ = v;
}

void TDrawPadPDF::GetPenLoc(Point16* out) const {
  if (out) *out = {int16_t(std::trunc(curY_)), int16_t(std::trunc(curX_))};
}

void TDrawPadPDF::d_FillRect(const Rect16& r) {
  if (!Drawing() || pen_.pattern == 0) return;
  try {
    painter_->Rectangle(r.left, r.top, r.right - r.left, r.bottom - r.top);
    Paint(kFill, 0, 0, 0, 0);
  } catch (const PdfError&) {
  }
}

void TDrawPadPDF::d_FrameRect(const Rect16& r) {
  if (!Drawing() || pen_.pattern == 0) return;
  try {
    painter_->Rectangle(r.left, r.top, r.right - r.left, r.bottom - r.top);
    Paint(kFrame, 0, 0, 0, 0);
  } catch (const PdfError&) {
  }
}

void TDrawPadPDF::AddArc(double cx, double cy, double rx, double ry, double start, double sweep, bool centreLines,
                         bool connect) {
  if (rx <= 0 || ry <= 0 || std::fabs(sweep) <= 1e-8) return;
  sweep = std::clamp(sweep, -kTwoPi, kTwoPi);
  int pieces = 1;
  while (std::fabs(sweep / pieces) > std::numbers::pi / 2 + 1e-12 && pieces < 4) pieces *= 2;
  double step = sweep / pieces;
  // Counter-clockwise on the page: angle a points to (cos a, -sin a) in pad
  // units, whose y grows downwards.
  auto at = [&](double a) { return std::pair{cx + rx * std::cos(a), cy - ry * std::sin(a)}; };
  auto first = at(start);
  if (centreLines) {
    painter_->MoveTo(cx, cy);
    painter_->LineTo(first.first, first.second);
  } else if (connect) {
    painter_->LineTo(first.first, first.second);
  } else {
    painter_->MoveTo(first.first, first.second);
  }
  for (int i = 0; i < pieces; ++i) {
    double a1 = start + i * step, a2 = a1 + step;
    double k = 4.0 / 3.0 * std::tan((a2 - a1) / 4);
    double x1 = std::cos(a1) - k * std::sin(a1), y1 = std::sin(a1) + k * std::cos(a1);
    double x2 = std::cos(a2) + k * std::sin(a2), y2 = std::sin(a2) - k * std::cos(a2);
    painter_->CubicBezierTo(cx + rx * x1, cy - ry * y1, cx + rx * x2, cy - ry * y2, cx + rx * std::cos(a2),
                            cy - ry * std::sin(a2));
  }
  if (centreLines) painter_->LineTo(cx, cy);
}

void TDrawPadPDF::d_FillOval(const Rect16& r) {
  if (!Drawing() || pen_.pattern == 0) return;
  try {
    double w = r.right - r.left, h = r.bottom - r.top;
    AddArc(r.left + w / 2, r.top + h / 2, w / 2, h / 2, 0, kTwoPi, false, false);
    painter_->ClosePath();
    Paint(kFill, 0, 0, 0, 0);
  } catch (const PdfError&) {
  }
}

void TDrawPadPDF::d_FrameOval(const Rect16& r) {
  if (!Drawing() || pen_.pattern == 0) return;
  try {
    double w = r.right - r.left, h = r.bottom - r.top;
    AddArc(r.left + w / 2, r.top + h / 2, w / 2, h / 2, 0, kTwoPi, false, false);
    painter_->ClosePath();
    Paint(kFrame, 0, 0, 0, 0);
  } catch (const PdfError&) {
  }
}

void TDrawPadPDF::AddRoundRect(const Rect16& r, int16_t ow, int16_t oh) {
  double x = r.left, y = r.top, w = r.right - r.left, h = r.bottom - r.top;
  double rx = std::min(w / 2, ow / 2.0), ry = std::min(h / 2, oh / 2.0);
  if (rx > 0 && ry > 0) {
    constexpr double pi = std::numbers::pi;
    painter_->MoveTo(x, y + ry);
    painter_->LineTo(x, y + h - ry);
    AddArc(x + rx, y + h - ry, rx, ry, pi, pi / 2, false, true);
    painter_->LineTo(x + w - rx, y + h);
    AddArc(x + w - rx, y + h - ry, rx, ry, 3 * pi / 2, pi / 2, false, true);
    painter_->LineTo(x + w, y + ry);
    AddArc(x + w - rx, y + ry, rx, ry, 0, pi / 2, false, true);
    painter_->LineTo(x + rx, y);
    AddArc(x + rx, y + ry, rx, ry, pi / 2, pi / 2, false, true);
    painter_->ClosePath();
  } else {
    painter_->Rectangle(x, y, w, h);
  }
}

void TDrawPadPDF::d_FillRoundRect(const Rect16& r, int16_t ow, int16_t oh) {
  if (!Drawing() || pen_.pattern == 0) return;
  try {
    AddRoundRect(r, ow, oh);
    Paint(kFill, 0, 0, 0, 0);
  } catch (const PdfError&) {
  }
}

void TDrawPadPDF::d_FrameRoundRect(const Rect16& r, int16_t ow, int16_t oh) {
  if (!Drawing() || pen_.pattern == 0) return;
  try {
    AddRoundRect(r, ow, oh);
    Paint(kFrame, 0, 0, 0, 0);
  } catch (const PdfError&) {
  }
}

void TDrawPadPDF::PieAngles(const Rect16& r, Point16 start, Point16 end, double* a, double* sweep) const {
  int cx = r.left + (r.right - r.left) / 2, cy = r.top + (r.bottom - r.top) / 2;
  double xc = (r.left + r.right) / 2.0, yc = (r.top + r.bottom) / 2.0;
  double hw = (r.right - r.left) / 2.0, hh = (r.bottom - r.top) / 2.0;
  auto angle = [&](Point16 p) -> double {
    if (p.h == cx && p.v < cy) return std::numbers::pi / 2;
    if (p.h == cx && p.v > cy) return 3 * std::numbers::pi / 2;
    if (p.v == cy && p.h > cx) return 0;
    if (p.v == cy && p.h < cx) return std::numbers::pi;
    if (hw <= 0 || hh <= 0) return 0;
    return Normalised(std::atan2(-(p.v - yc) / hh, (p.h - xc) / hw));
  };
  *a = angle(start);
  double s = angle(end) - *a;
  if (s <= 0) s += kTwoPi;
  *sweep = s;
}

void TDrawPadPDF::d_FillPie(const Rect16& r, Point16 start, Point16 end) {
  if (!Drawing() || pen_.pattern == 0) return;
  try {
    double a, sweep;
    PieAngles(r, start, end, &a, &sweep);
    double w = r.right - r.left, h = r.bottom - r.top;
    AddArc(r.left + w / 2, r.top + h / 2, w / 2, h / 2, a, sweep, true, false);
    painter_->ClosePath();
    Paint(kFill, 0, 0, 0, 0);
  } catch (const PdfError&) {
  }
}

void TDrawPadPDF::d_FramePie(const Rect16& r, Point16 start, Point16 end) {
  if (!Drawing() || pen_.pattern == 0) return;
  try {
    double a, sweep;
    PieAngles(r, start, end, &a, &sweep);
    double w = r.right - r.left, h = r.bottom - r.top;
    AddArc(r.left + w / 2, r.top + h / 2, w / 2, h / 2, a, sweep, false, false);
    Paint(kFrame, 0, 0, 0, 0);
  } catch (const PdfError&) {
  }
}

void TDrawPadPDF::AddPolygon(const std::vector<Point16>& pts, PaintMode mode) {
  size_t need = mode == kFrame ? 2 : 3;
  if (!Drawing() || pts.size() < need || (mode != kClip && pen_.pattern == 0)) return;
  try {
    double minX = pts[0].h, minY = pts[0].v, maxX = minX, maxY = minY;
    painter_->MoveTo(pts[0].h, pts[0].v);
    for (size_t i = 1; i < pts.size(); ++i) {
      painter_->LineTo(pts[i].h, pts[i].v);
      minX = std::min<double>(minX, pts[i].h);
      maxX = std::max<double>(maxX, pts[i].h);
      minY = std::min<double>(minY, pts[i].v);
      maxY = std::max<double>(maxY, pts[i].v);
    }
    if (mode != kFrame || (pts.size() > 2 && pts.front() == pts.back())) painter_->ClosePath();
    Paint(mode, minX, minY, maxX - minX, maxY - minY, true);
  } catch (const PdfError&) {
  }
}

namespace {

std::vector<Point16> PointsOf(PolyHandle poly) {
  std::vector<Point16> v;
  int n = PolyPointCount(poly);
  v.reserve(size_t(n));
  for (int i = 0; i < n; ++i) {
    Point16 p;
    if (PolyPoint(poly, i, &p)) v.push_back(p);
  }
  return v;
}

}  // namespace

void TDrawPadPDF::d_FillPoly(const TKVPoly& poly) { AddPolygon(poly.points, kFill); }
void TDrawPadPDF::d_FillPoly(PolyHandle poly) { AddPolygon(PointsOf(poly), kFill); }
void TDrawPadPDF::d_FramePoly(const TKVPoly& poly) { AddPolygon(poly.points, kFrame); }
void TDrawPadPDF::d_FramePoly(PolyHandle poly) { AddPolygon(PointsOf(poly), kFrame); }

// ---------------------------------------------------------------------------
// Paths

bool TDrawPadPDF::BeginPath(int16_t mode) {
  if (pathOpen_ || !Drawing()) return false;
  pathMode_ = mode == kFill ? kFill : mode == kClip ? kClip : kFrame;
  pathOpen_ = true;
  pathHasPoints_ = false;
  return true;
}

void TDrawPadPDF::Extend(double x, double y) {
  if (!pathHasPoints_) {
    pathBox_[0] = pathBox_[2] = x;
    pathBox_[1] = pathBox_[3] = y;
    pathHasPoints_ = true;
  }
  pathBox_[0] = std::min(pathBox_[0], x);
  pathBox_[2] = std::max(pathBox_[2], x);
  pathBox_[1] = std::min(pathBox_[1], y);
  pathBox_[3] = std::max(pathBox_[3], y);
}

bool TDrawPadPDF::PathMoveTo(double x, double y) {
  if (!pathOpen_) return false;
  if (!AddToPath([&] { painter_->MoveTo(x, y); })) return false;
  Extend(x, y);
  curX_ = x;
  curY_ = y;
  return true;
}

bool TDrawPadPDF::PathLineTo(double x, double y) {
  if (!pathOpen_) return false;
  if (!pathHasPoints_) return PathMoveTo(x, y);
  if (!AddToPath([&] { painter_->LineTo(x, y); })) return false;
  Extend(x, y);
  curX_ = x;
  curY_ = y;
  return true;
}

bool TDrawPadPDF::PathCurveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
  if (!pathOpen_ || !pathHasPoints_) return false;
  if (!AddToPath([&] { painter_->CubicBezierTo(x1, y1, x2, y2, x3, y3); })) return false;
  for (auto [x, y] : {std::pair{x1, y1}, std::pair{x2, y2}, std::pair{x3, y3}}) Extend(x, y);
  curX_ = x3;
  curY_ = y3;
  return true;
}

bool TDrawPadPDF::PathQuadCurveTo(double qx, double qy, double x, double y) {
  if (!pathOpen_ || !pathHasPoints_) return false;
  double x0 = curX_, y0 = curY_;
  return PathCurveTo(x0 + (qx - x0) * 2 / 3, y0 + (qy - y0) * 2 / 3, x + (qx - x) * 2 / 3, y + (qy - y) * 2 / 3, x, y);
}

bool TDrawPadPDF::PathArc(double cx, double cy, double radius, double start, double end, bool counterClockwise) {
  if (!pathOpen_ || !(radius > 0)) return false;
  start = Normalised(start);
  // The end moves by whole turns until it follows the start in the
  // arc's direction.
  if (counterClockwise) {
    while (end < start) end += kTwoPi;
    while (end - start > kTwoPi) end -= kTwoPi;
  } else {
    while (end > start) end -= kTwoPi;
    while (start - end > kTwoPi) end += kTwoPi;
  }
  if (!AddToPath([&] { AddArc(cx, cy, radius, radius, start, end - start, false, pathHasPoints_); })) return false;
  Extend(cx - radius, cy - radius);
  Extend(cx + radius, cy + radius);
  curX_ = cx + radius * std::cos(end);
  curY_ = cy - radius * std::sin(end);
  return true;
}

bool TDrawPadPDF::PathArcTo(double x1, double y1, double x2, double y2, double radius) {
  if (!pathOpen_ || !pathHasPoints_) return false;
  double x0 = curX_, y0 = curY_;
  double ax = x0 - x1, ay = y0 - y1, bx = x2 - x1, by = y2 - y1;
  double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
  double cross = ax * by - ay * bx, dot = ax * bx + ay * by;
  bool straight = la == 0 || lb == 0 || (x0 == x2 && y0 == y2) || radius <= 2 ||
                  std::fabs(cross) <= 1e-8 * la * lb;
  if (straight) return PathLineTo(x1, y1) && PathLineTo(x2, y2);
  ax /= la;
  ay /= la;
  bx /= lb;
  by /= lb;
  double theta = std::acos(std::clamp(dot / (la * lb), -1.0, 1.0));  // the angle between the legs
  double d = radius / std::tan(theta / 2);
  double t1x = x1 + ax * d, t1y = y1 + ay * d, t2x = x1 + bx * d, t2y = y1 + by * d;
  double mx = ax + bx, my = ay + by, ml = std::hypot(mx, my);
  double cx = x1 + mx / ml * radius / std::sin(theta / 2), cy = y1 + my / ml * radius / std::sin(theta / 2);
  auto angle = [&](double x, double y) { return Normalised(std::atan2(-(y - cy), x - cx)); };
  double a1 = angle(t1x, t1y), sweep = angle(t2x, t2y) - a1;
  if (sweep > std::numbers::pi) sweep -= kTwoPi;
  if (sweep < -std::numbers::pi) sweep += kTwoPi;
  if (!PathLineTo(t1x, t1y)) return false;
  if (!AddToPath([&] { AddArc(cx, cy, radius, radius, a1, sweep, false, true); })) return false;
  Extend(t2x, t2y);
  curX_ = t2x;
  curY_ = t2y;
  return PathLineTo(x2, y2);
}

bool TDrawPadPDF::EndPath() {
  if (!pathOpen_) return false;
  pathOpen_ = false;
  if (!Drawing() || !pathHasPoints_) return false;
  try {
    Paint(pathMode_, pathBox_[0], pathBox_[1], pathBox_[2] - pathBox_[0], pathBox_[3] - pathBox_[1]);
  } catch (const PdfError&) {
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Graphics state and clipping

bool TDrawPadPDF::PushGraphicsState() {
  if (!Drawing()) return false;
  try {
    painter_->Save();
  } catch (const PdfError&) {
    return false;
  }
  ++pushDepth_;
  clipStack_.push_back(clip_);
  worldStack_.push_back(world_);
  return true;
}

bool TDrawPadPDF::PopGraphicsState() {
  // Popping more than was pushed is refused.
  if (!Drawing() || pushDepth_ <= 0) return false;
  try {
    painter_->Restore();
  } catch (const PdfError&) {
    return false;
  }
  --pushDepth_;
  clip_ = clipStack_.back();
  clipStack_.pop_back();
  world_ = worldStack_.back();
  worldStack_.pop_back();
  // What the restore put back is no longer known to be written.
  lastWidth_ = lastOpacity_ = -1;
  lastJoin_ = lastCap_ = -1;
  return true;
}

bool TDrawPadPDF::SetClipRect(const Rect16* r) {
  if (!Drawing()) return false;
  // A new clip replaces the one of the page's base scope; inside scopes
  // of the caller's own, it can only narrow the clip.
  if (baseScope_ && pushDepth_ == 1) {
    PopGraphicsState();
    baseScope_ = PushGraphicsState();
  }
  if (!r) return true;
  return IntersectClipRect(*r, false);
}

bool TDrawPadPDF::SetClipRgn(const TRegion* rgn) {
  if (!rgn) return SetClipRect(nullptr);
  Rect32 b;
  if (!rgn->GetBounds(&b) || rgn->IsEmpty()) return false;
  auto pin = [](int32_t v) { return int16_t(std::clamp<int32_t>(v, -32768, 32767)); };
  Rect16 r{pin(b.top), pin(b.left), pin(b.bottom), pin(b.right)};
  return SetClipRect(&r);
}

bool TDrawPadPDF::IntersectClipRect(const Rect16& r, bool) {
  if (!Drawing()) return false;
  try {
    double w = r.right - r.left, h = r.bottom - r.top;
    painter_->Rectangle(r.left, r.top, w, h);
    // The clip rectangle is kept in page units.
    double x0, y0, x1, y1;
    world_.TransformPoint(r.left, r.top, &x0, &y0);
    world_.TransformPoint(r.right, r.bottom, &x1, &y1);
    Paint(kClip, std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0));
  } catch (const PdfError&) {
    return false;
  }
  return true;
}

bool TDrawPadPDF::IntersectClipOval(const Rect16& r, bool) {
  if (!Drawing()) return false;
  try {
    double w = r.right - r.left, h = r.bottom - r.top;
    AddArc(r.left + w / 2, r.top + h / 2, w / 2, h / 2, 0, kTwoPi, false, false);
    painter_->ClosePath();
    double x0, y0, x1, y1;
    world_.TransformPoint(r.left, r.top, &x0, &y0);
    world_.TransformPoint(r.right, r.bottom, &x1, &y1);
    Paint(kClip, std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0));
  } catch (const PdfError&) {
    return false;
  }
  return true;
}

void TDrawPadPDF::ClipBox(const Rect16& r, double box[4]) const {
  double x0, y0, x1, y1;
  world_.TransformPoint(r.left, r.top, &x0, &y0);
  world_.TransformPoint(r.right, r.bottom, &x1, &y1);
  box[0] = std::min(x0, x1);
  box[1] = std::min(y0, y1);
  box[2] = std::fabs(x1 - x0);
  box[3] = std::fabs(y1 - y0);
}

bool TDrawPadPDF::IntersectClipRoundRect(const Rect16& r, int16_t ow, int16_t oh, bool) {
  if (!Drawing()) return false;
  try {
    AddRoundRect(r, ow, oh);
    double box[4];
    ClipBox(r, box);
    Paint(kClip, box[0], box[1], box[2], box[3]);
  } catch (const PdfError&) {
    return false;
  }
  return true;
}

bool TDrawPadPDF::IntersectClipPieAngles(const Rect16& r, double start, double sweep, bool) {
  if (!Drawing()) return false;
  double w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0 || std::fabs(sweep) <= 1e-8) {
    clip_ = {0, 0, 0, 0};
    return true;
  }
  try {
    AddArc(r.left + w / 2, r.top + h / 2, w / 2, h / 2, start, sweep, true, false);
    painter_->ClosePath();
    double box[4];
    ClipBox(r, box);
    Paint(kClip, box[0], box[1], box[2], box[3]);
  } catch (const PdfError&) {
    return false;
  }
  return true;
}

bool TDrawPadPDF::IntersectClipPie(const Rect16& r, Point16 start, Point16 end, bool combine) {
  double a, sweep;
  PieAngles(r, start, end, &a, &sweep);
  return IntersectClipPieAngles(r, a, sweep, combine);
}

bool TDrawPadPDF::IntersectClipPoly(const TKVPoly& poly, bool) {
  if (!Drawing() || poly.Count() < 3) return false;
  AddPolygon(poly.points, kClip);
  return true;
}

bool TDrawPadPDF::IntersectClipPoly(PolyHandle poly, bool) {
  if (!Drawing() || PolyPointCount(poly) < 3) return false;
  AddPolygon(PointsOf(poly), kClip);
  return true;
}

bool TDrawPadPDF::IntersectClipRgn(const TRegion& rgn) {
  Rect32 b;
  if (!rgn.GetBounds(&b)) return false;
  auto pin = [](int32_t v) { return int16_t(std::clamp<int32_t>(v, -32768, 32767)); };
  return IntersectClipRect({pin(b.top), pin(b.left), pin(b.bottom), pin(b.right)}, false);
}

bool TDrawPadPDF::GetClipRgn(TRegion* out) const {
  if (!out) return false;
  if (!clip_.IsNoClip()) {
    Rect32 b;
    GetClipBounds(&b);
    out->SetRect(b.left, b.top, b.right, b.bottom);
  }
  return !out->IsEmpty();
}

bool TDrawPadPDF::GetClipBounds(Rect32* out) const {
  if (!out) return false;
  if (clip_.IsNoClip()) {
    *out = {};
    return false;
  }
  // The clip's corners in the pad's current coordinates.
  TDeviceTransform inverse;
  double det = world_.m11 * world_.m22 - world_.m12 * world_.m21;
  if (det == 0) return false;
  inverse.m11 = world_.m22 / det;
  inverse.m12 = -world_.m12 / det;
  inverse.m21 = -world_.m21 / det;
  inverse.m22 = world_.m11 / det;
  inverse.dx = -(world_.dx * inverse.m11 + world_.dy * inverse.m21);
  inverse.dy = -(world_.dx * inverse.m12 + world_.dy * inverse.m22);
  double xs[4], ys[4];
  inverse.TransformPoint(clip_.x, clip_.y, &xs[0], &ys[0]);
  inverse.TransformPoint(clip_.x + clip_.w, clip_.y, &xs[1], &ys[1]);
  inverse.TransformPoint(clip_.x + clip_.w, clip_.y + clip_.h, &xs[2], &ys[2]);
  inverse.TransformPoint(clip_.x, clip_.y + clip_.h, &xs[3], &ys[3]);
  Point32 lo, hi;
  bool ok = TDeviceTransform{}.TransformPointTruncated(
      {int32_t(std::clamp(*std::min_element(xs, xs + 4), -2147483648.0, 2147483647.0)),
       int32_t(std::clamp(*std::min_element(ys, ys + 4), -2147483648.0, 2147483647.0))},
      &lo);
  ok = TDeviceTransform{}.TransformPointTruncated(
           {int32_t(std::clamp(*std::max_element(xs, xs + 4), -2147483648.0, 2147483647.0)),
            int32_t(std::clamp(*std::max_element(ys, ys + 4), -2147483648.0, 2147483647.0))},
           &hi) &&
       ok;
  *out = {lo.v, lo.h, hi.v, hi.h};
  return ok && lo.v < hi.v && lo.h < hi.h;
}

bool TDrawPadPDF::ConcatWorldTransform(const TDeviceTransform& t) {
  if (!Drawing()) return false;
  // Only uniform scales (with rotation) keep line widths meaningful.
  double p = t.m11 * t.m11 + t.m12 * t.m12, q = t.m21 * t.m21 + t.m22 * t.m22;
  constexpr double e = 1e-13;
  bool uniform = (p <= e || q <= e) ? std::fabs(p - q) <= e : std::fabs(p - q) <= e * std::max(p, q);
  if (!uniform) return false;
  auto z = [](double v) { return std::fabs(v) <= 1e-13 ? 0.0 : v; };
  try {
    painter_->SetTransformationMatrix(z(t.m11), z(t.m12), z(t.m21), z(t.m22), z(t.dx), z(t.dy));
  } catch (const PdfError&) {
    return false;
  }
  TDeviceTransform::PreConcat(&world_, t);
  return true;
}

bool TDrawPadPDF::GetWorldTransform(TDeviceTransform* out) const {
  if (out) *out = world_;
  return Drawing();
}

// ---------------------------------------------------------------------------
// Patterns

bool TDrawPadPDF::GetPattern(int16_t index, Pattern8* out) const {
  if (!out || index < 1 || index > kPadOwnPattern) return false;
  *out = patterns_[index];
  return true;
}

bool TDrawPadPDF::SetPattern(int16_t index, const Pattern8& pattern) {
  if (index < 0 || index > kPadOwnPattern) return false;
  patterns_[index] = pattern;
  return true;
}

// ---------------------------------------------------------------------------
// Registration

namespace {

TDrawPad* NewPDF(const TDrawPadDevice& device) {
  auto* pad = new (std::nothrow) TDrawPadPDF(device);
  if (!pad) SetMemErrorFlag();
  return pad;
}

}  // namespace

void RegisterPDFDrawPad() { DrawPadBackEnds().newPDF = NewPDF; }
