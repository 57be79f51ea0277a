#include "host/win/StatusBar.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>

namespace hostwin {

namespace {
bool ValidField(int field) { return field >= 0 && field < StatusBar::kReadoutFields; }
}  // namespace

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent) {
  setSizeGripEnabled(true);
  auto* pane0 = new QWidget(this);
  pane0->setObjectName(QStringLiteral("messagePane"));
  auto* layout = new QHBoxLayout(pane0);
  layout->setContentsMargins(2, 0, 2, 0);
  layout->setSpacing(6);
  auto* message = new QLabel(pane0);
  message->setObjectName(QStringLiteral("messageText"));
  fAlertLabel = new QLabel(pane0);
  fAlertLabel->setObjectName(QStringLiteral("alertText"));
  fAlertLabel->hide();
  fProgress = new QProgressBar(pane0);
  fProgress->setObjectName(QStringLiteral("progress"));
  fProgress->setMaximumWidth(220);
  fProgress->hide();
  fReadoutLabel = new QLabel(pane0);
  fReadoutLabel->setObjectName(QStringLiteral("readout"));
  fReadoutLabel->installEventFilter(this);
  fReadoutLabel->setMinimumWidth(120);
  layout->addWidget(message, 1);
  layout->addWidget(fAlertLabel);
  layout->addWidget(fProgress);
  layout->addWidget(fReadoutLabel);
  addWidget(pane0, 1);
  fPaneIds = {kMessagePaneId};
  fPaneLabels = {message};
  fPaneBackgrounds = {QColor()};
}

StatusBar::~StatusBar() = default;

bool StatusBar::SetIndicators(const std::vector<int>& ids) {
  if (ids.empty() || ids.front() != kMessagePaneId) return false;
  for (size_t i = 1; i < fPaneLabels.size(); ++i) {
    removeWidget(fPaneLabels[i]);
    delete fPaneLabels[i];
  }
  fPaneLabels.resize(1);
  fPaneIds = {kMessagePaneId};
  fPaneBackgrounds.assign(1, fPaneBackgrounds.front());
  for (size_t i = 1; i < ids.size(); ++i) {
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("pane%1").arg(ids[i]));
    label->setMinimumWidth(32);
    label->setAlignment(Qt::AlignCenter);
    addPermanentWidget(label);
    fPaneIds.push_back(ids[i]);
    fPaneLabels.push_back(label);
    fPaneBackgrounds.emplace_back();
  }
  return true;
}

int StatusBar::PaneId(int index) const {
  return index >= 0 && index < PaneCount() ? fPaneIds[static_cast<size_t>(index)] : -1;
}

QLabel* StatusBar::PaneLabel(int index) const {
  return index >= 0 && index < PaneCount() ? fPaneLabels[static_cast<size_t>(index)] : nullptr;
}

bool StatusBar::SetPaneText(int index, const QString& text) {
  QLabel* label = PaneLabel(index);
  if (!label) return false;
  label->setText(text);
  return true;
}

QString StatusBar::PaneText(int index) const {
  QLabel* label = PaneLabel(index);
  return label ? label->text() : QString();
}

void StatusBar::SetReadoutLabel(int field, const QString& text) {
  if (ValidField(field)) fLabels[static_cast<size_t>(field)] = text;
}

void StatusBar::SetReadoutValue(int field, const QString& text) {
  if (ValidField(field)) fValues[static_cast<size_t>(field)] = text;
}

QString StatusBar::ReadoutLabel(int field) const {
  return ValidField(field) ? fLabels[static_cast<size_t>(field)] : QString();
}

QString StatusBar::ReadoutValue(int field) const {
  return ValidField(field) ? fValues[static_cast<size_t>(field)] : QString();
}

void StatusBar::SetReadoutCaption(const QString& text) { fReadoutCaption = text; }

QString StatusBar::ReadoutDisplayText() const {
  QStringList parts;
  if (!fReadoutCaption.isEmpty()) parts << fReadoutCaption;
  for (int i = 0; i < kReadoutFields; ++i) {
    const QString& label = fLabels[static_cast<size_t>(i)];
    const QString& value = fValues[static_cast<size_t>(i)];
    if (label.isEmpty() && value.isEmpty()) continue;
    parts << (label.isEmpty() ? value : value.isEmpty() ? label : label + QLatin1Char(' ') + value);
  }
  return parts.join(QStringLiteral("  "));
}

void StatusBar::SetAlertText(const QString& text) {
  fAlertText = text;
  fAlertLabel->setText(text);
  fAlertLabel->setVisible(!text.isEmpty());
}

void StatusBar::DrawRedBorder(bool on) {
  fRedBorder = on;
  UpdateAlertLook();
}

void StatusBar::DrawBlueBorder(bool on) {
  fBlueBorder = on;
  UpdateAlertLook();
}

void StatusBar::UpdateAlertLook() {
  if (fRedBorder) {
    fAlertLabel->setStyleSheet(QStringLiteral("border: 1px solid red; padding: 0 3px;"));
  } else if (fBlueBorder) {
    fAlertLabel->setStyleSheet(QStringLiteral("border: 1px solid blue; padding: 0 3px;"));
  } else {
    fAlertLabel->setStyleSheet(QString());
  }
}

bool StatusBar::EnablePaneProgressBar(int index, int total, bool showText) {
  if (index != 0) return false;
  fProgressEnabled = true;
  fProgressShowsText = showText;
  fProgress->setRange(0, total > 0 ? total : 0);
  fProgress->setValue(0);
  fProgress->setTextVisible(showText);
  fProgress->show();
  return true;
}

void StatusBar::DisablePaneProgressBar(int index) {
  if (index != 0) return;
  fProgressEnabled = false;
  fProgress->hide();
}

bool StatusBar::IsPaneProgressBarEnabled(int index) const { return index == 0 && fProgressEnabled; }

void StatusBar::SetPaneProgress(int index, int value) {
  if (index != 0) return;
  // The bar shows the value within its range; the stored value is kept as set
  // so that advancing by deltas adds up as the caller expects.
  fProgress->setProperty("planoraProgress", value);
  const int shown = value < fProgress->minimum() ? fProgress->minimum()
                    : value > fProgress->maximum() ? fProgress->maximum()
                                                   : value;
  fProgress->setValue(shown);
}

int StatusBar::GetPaneProgress(int index) const {
  if (index != 0) return 0;
  const QVariant v = fProgress->property("planoraProgress");
  return v.isValid() ? v.toInt() : 0;
}

int StatusBar::GetPaneProgressTotal(int index) const { return index == 0 ? fProgress->maximum() : 0; }

void StatusBar::SetProgressText(const QString& text) {
  fProgressText = text;
  fProgress->setFormat(text.isEmpty() ? QStringLiteral("%p%") : text + QStringLiteral("  %p%"));
}

void StatusBar::SetPaneBackground(int index, const QColor& color) {
  QLabel* label = PaneLabel(index);
  if (!label) return;
  fPaneBackgrounds[static_cast<size_t>(index)] = color;
  QWidget* target = index == 0 ? label->parentWidget() : label;
  target->setAutoFillBackground(color.isValid());
  QPalette palette = target->palette();
  palette.setColor(QPalette::Window, color.isValid() ? color : this->palette().color(QPalette::Window));
  target->setPalette(palette);
}

QColor StatusBar::PaneBackground(int index) const {
  return index >= 0 && index < PaneCount() ? fPaneBackgrounds[static_cast<size_t>(index)] : QColor();
}

void StatusBar::RepaintPane(int index) {
  QLabel* label = PaneLabel(index);
  if (!label) return;
  if (index == 0) {
    if (label->text().isEmpty() && !fProgressEnabled) label->setText(fDefaultHelpText);
    fReadoutLabel->setText(ReadoutDisplayText());
    label->parentWidget()->update();
  } else {
    label->update();
  }
}

bool StatusBar::IsMouseOverCursorFields(const QPoint& globalPos) const {
  if (!fReadoutLabel->isVisible()) return false;
  const QPoint local = fReadoutLabel->mapFromGlobal(globalPos);
  return fReadoutLabel->rect().contains(local);
}

QWidget* StatusBar::ReadoutWidget() const { return fReadoutLabel; }

bool StatusBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == fReadoutLabel) {
    if (event->type() == QEvent::MouseButtonPress) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::LeftButton) {
        emit cursorFieldsClicked(mouse->globalPosition().toPoint());
        return true;
      }
    } else if (event->type() == QEvent::ContextMenu) {
      emit readoutMenuRequested(static_cast<QContextMenuEvent*>(event)->globalPos());
      return true;
    }
  }
  return QStatusBar::eventFilter(watched, event);
}

}  // namespace hostwin
