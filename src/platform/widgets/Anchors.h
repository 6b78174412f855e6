#pragma once

#include <QList>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QWidget>

namespace platform {

// The edges of the window a control keeps its distance to on a resize.
enum Lock : unsigned { LockLeft = 1, LockTop = 2, LockRight = 4, LockBottom = 8 };

// Keeps controls anchored to the edges of their window's content area.
// Design rectangles are in content coordinates, for controls inside a group
// box too; each control is placed relative to its parent at every resize.
class Anchors : public QObject {
  Q_OBJECT
public:
  Anchors(QWidget *content, QSize designSize);

  // Controls must be added parents first.
  void add(QWidget *control, QRect designRect, unsigned locks);
  // The control's rectangle in content coordinates for a content size.
  QRect rectFor(const QWidget *control, QSize contentSize) const;
  void apply(QSize contentSize);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  struct Entry {
    QWidget *control;
    QRect design;
    unsigned locks;
  };
  QWidget *content_;
  QSize designSize_;
  QList<Entry> entries_;
};

} // namespace platform
