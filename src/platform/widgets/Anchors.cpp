#include "platform/widgets/Anchors.h"

#include <QEvent>
#include <QResizeEvent>

namespace platform {

namespace {
// One axis: locked on both edges stretches, on the far edge only moves.
void place(int &pos, int &len, int delta, bool nearLock, bool farLock) {
  if (nearLock && farLock)
    len += delta;
  else if (farLock)
    pos += delta;
  else if (!nearLock)
    pos += delta / 2;
}
} // namespace

Anchors::Anchors(QWidget *content, QSize designSize) : QObject(content), content_(content), designSize_(designSize) {
  content_->installEventFilter(this);
}

void Anchors::add(QWidget *control, QRect designRect, unsigned locks) {
  entries_.append({control, designRect, locks});
  control->setGeometry(rectFor(control, content_->size().isEmpty() ? designSize_ : content_->size()));
}

QRect Anchors::rectFor(const QWidget *control, QSize contentSize) const {
  QRect own;
  for (const Entry &e : entries_) {
    if (e.control != control)
      continue;
    int x = e.design.x(), y = e.design.y(), w = e.design.width(), h = e.design.height();
    place(x, w, contentSize.width() - designSize_.width(), e.locks & LockLeft, e.locks & LockRight);
    place(y, h, contentSize.height() - designSize_.height(), e.locks & LockTop, e.locks & LockBottom);
    own = QRect(x, y, w, h);
    break;
  }
  // Convert to the parent's coordinates when the parent is itself anchored.
  const QWidget *parent = control->parentWidget();
  while (parent && parent != content_) {
    for (const Entry &e : entries_) {
      if (e.control == parent) {
        own.translate(-rectFor(parent, contentSize).topLeft());
        return own;
      }
    }
    parent = parent->parentWidget();
  }
  return own;
}

void Anchors::apply(QSize contentSize) {
  for (const Entry &e : entries_)
    e.control->setGeometry(rectFor(e.control, contentSize));
}

bool Anchors::eventFilter(QObject *watched, QEvent *event) {
  if (watched == content_ && event->type() == QEvent::Resize)
    apply(static_cast<QResizeEvent *>(event)->size());
  return QObject::eventFilter(watched, event);
}

} // namespace platform
