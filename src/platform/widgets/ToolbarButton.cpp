/*
 * Gives a tool button a fixed size and runs Event_Action on a click, emitting actionEnded after it
 * has returned.
 */
#include "platform/widgets/ToolbarButton.h"

namespace platform {

ToolbarButton::ToolbarButton(int left, int top, int width, int height, QWidget *parent) : QToolButton(parent) {
  setGeometry(left, top, width, height);
  setFixedSize(width, height);
  setFocusPolicy(Qt::TabFocus);
  connect(this, &QToolButton::clicked, this, [this] {
    // Counted, since a nested event loop can let a second click in before the first ends.
    ++running_;
    Event_Action();
    --running_;
    Q_EMIT actionEnded();
  });
}

void ToolbarButton::setBezelStyle(int style) {
  bezelStyle_ = style;
  setAutoRaise(style != 11);
}

} // namespace platform
