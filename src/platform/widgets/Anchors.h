#pragma once

#include <QList>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QWidget>

namespace platform {

// The edges a control keeps its distance to when its container is resized.
enum Lock : unsigned { LockLeft = 1, LockTop = 2, LockRight = 4, LockBottom = 8 };

// Keeps controls anchored to the edges of their container: the window's
// content area, or the group box they stand in, as the framework does.
// Design rectangles are in content coordinates, for controls inside a group
// box too. A control locked on two opposite edges stretches, on the far edge
// only it moves.
class Anchors : public QObject {
  Q_OBJECT
public:
  Anchors(QWidget *content, QSize designSize);

  // Containers must be added before the controls they hold.
  void add(QWidget *control, QRect designRect, unsigned locks);
  // The control's rectangle in content coordinates for a content size.
  QRect contentRectFor(const QWidget *control, QSize contentSize) const;
  void apply(QSize contentSize);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  struct Entry {
    QWidget *control;
    QRect design;
    unsigned locks;
  };
  const Entry *entryOf(const QWidget *control) const;
  const Entry *containerOf(const QWidget *control) const;

  QWidget *content_;
  QSize designSize_;
  QList<Entry> entries_;
};

} // namespace platform
