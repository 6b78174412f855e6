/*
 * Places controls by comparing the container's current size with its design size. add() records a
 * control and positions it once; a resize of the content widget then runs apply() through the
 * event filter. Both use contentRectFor(), which works outward through the registered containers.
 */
#include "platform/widgets/Anchors.h"

#include <QEvent>
#include <QResizeEvent>

namespace platform {

namespace {
// Handles one axis. With delta 100, a control at 20 with length 50 gets length 150 when both edges
// are locked, position 120 with only the far one, 70 with none, and no change with only the near
// one.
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

const Anchors::Entry *Anchors::entryOf(const QWidget *control) const {
  for (const Entry &e : entries_) {
    if (e.control == control)
      return &e;
  }
  return nullptr;
}

const Anchors::Entry *Anchors::containerOf(const QWidget *control) const {
  for (const QWidget *p = control->parentWidget(); p && p != content_; p = p->parentWidget()) {
    if (const Entry *e = entryOf(p))
      return e;
  }
  return nullptr;
}

void Anchors::add(QWidget *control, QRect designRect, unsigned locks) {
  entries_.append({control, designRect, locks});
  // Before the content has a size, the design size gives a delta of zero.
  const QSize size = content_->size().isEmpty() ? designSize_ : content_->size();
  QRect r = contentRectFor(control, size);
  // setGeometry() takes parent coordinates, so the container's corner is subtracted: 130 in the
  // content is 30 in a box at 100.
  if (const Entry *c = containerOf(control))
    r.translate(-contentRectFor(c->control, size).topLeft());
  control->setGeometry(r);
}

QRect Anchors::contentRectFor(const QWidget *control, QSize contentSize) const {
  const Entry *e = entryOf(control);
  if (!e)
    return {};
  QRect containerDesign(QPoint(0, 0), designSize_);
  QRect containerNow(QPoint(0, 0), contentSize);
  if (const Entry *c = containerOf(control)) {
    containerDesign = c->design;
    containerNow = contentRectFor(c->control, contentSize);
  }
  int x = e->design.x() - containerDesign.x();
  int y = e->design.y() - containerDesign.y();
  int w = e->design.width();
  int h = e->design.height();
  place(x, w, containerNow.width() - containerDesign.width(), e->locks & LockLeft, e->locks & LockRight);
  place(y, h, containerNow.height() - containerDesign.height(), e->locks & LockTop, e->locks & LockBottom);
  return QRect(containerNow.x() + x, containerNow.y() + y, w, h);
}

void Anchors::apply(QSize contentSize) {
  // Each rectangle is computed from the design, not the present geometry, so rounding does not add
  // up over many resizes.
  for (const Entry &e : entries_) {
    QRect r = contentRectFor(e.control, contentSize);
    if (const Entry *c = containerOf(e.control))
      r.translate(-contentRectFor(c->control, contentSize).topLeft());
    e.control->setGeometry(r);
  }
}

bool Anchors::eventFilter(QObject *watched, QEvent *event) {
  if (watched == content_ && event->type() == QEvent::Resize)
    apply(static_cast<QResizeEvent *>(event)->size());
  return QObject::eventFilter(watched, event);
}

} // namespace platform
