#include "ui/controls/StatusMessage.h"

void SplitStatusMessage(const std::string& text, std::string& first, std::string& rest) {
  size_t split = text.find('\r');
  if (split == std::string::npos) split = text.find('\n');
  if (split == std::string::npos) split = text.size();
  first = text.substr(0, split < 254 ? split : 254);
  // The rest starts after the line break: a CR LF pair counts as one break,
  // and a lone CR or LF is skipped without taking the next character along.
  size_t restStart = split;
  if (split < text.size()) restStart += (text[split] == '\r' && split + 1 < text.size() && text[split + 1] == '\n') ? 2 : 1;
  rest = text.substr(restStart);
}
