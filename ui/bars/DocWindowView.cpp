#include "ui/bars/DocWindowView.h"

namespace {
DocWindowViewLink gLink;
}

void SetDocWindowViewLink(const DocWindowViewLink& link) { gLink = link; }

bool SetDocWindowBounds(TDocumentWindowRecord* window, double top, double left, double bottom, double right) {
  return window != nullptr && gLink.setBounds != nullptr && gLink.setBounds(window, top, left, bottom, right);
}

bool SetDocWindowVisibleRect(TDocumentWindowRecord* window, double top, double left, double bottom, double right) {
  return window != nullptr && gLink.setVisibleRect != nullptr && gLink.setVisibleRect(window, top, left, bottom, right);
}

bool SetDocWindowBackground(TDocumentWindowRecord* window, uint8_t red, uint8_t green, uint8_t blue) {
  return window != nullptr && gLink.setBackground != nullptr && gLink.setBackground(window, red, green, blue);
}
