// The document-window layer's entries into the drawing view of a document
// window: the world bounds of the drawing, the visible world rectangle
// (which also places the scroll bars) and the background colour. The window
// layer links its views in; without a link, or for a window that no view
// shows, the entries answer false.
#pragma once

#include <cstdint>

struct TDocumentWindowRecord;

struct DocWindowViewLink {
  bool (*setBounds)(TDocumentWindowRecord*, double top, double left, double bottom, double right) = nullptr;
  bool (*setVisibleRect)(TDocumentWindowRecord*, double top, double left, double bottom, double right) = nullptr;
  bool (*setBackground)(TDocumentWindowRecord*, uint8_t red, uint8_t green, uint8_t blue) = nullptr;
};

void SetDocWindowViewLink(const DocWindowViewLink& link);

bool SetDocWindowBounds(TDocumentWindowRecord* window, double top, double left, double bottom, double right);
bool SetDocWindowVisibleRect(TDocumentWindowRecord* window, double top, double left, double bottom, double right);
bool SetDocWindowBackground(TDocumentWindowRecord* window, uint8_t red, uint8_t green, uint8_t blue);
