#pragma once

#include <QToolButton>

namespace platform {

// A push button meant to be the view of a toolbar item. The subclass gives
// the click its meaning in Event_Action.
class ToolbarButton : public QToolButton {
  Q_OBJECT
public:
  ToolbarButton(int left, int top, int width, int height, QWidget *parent = nullptr);

  // 11 is the toolbar's textured, rounded bezel; 0 a plain flat button.
  void setBezelStyle(int style);
  int bezelStyle() const { return bezelStyle_; }

  // True while Event_Action runs (it may open dialogs and so nest the event loop).
  bool isRunningAction() const { return running_ > 0; }

Q_SIGNALS:
  void actionEnded();

protected:
  virtual void Event_Action() {}

private:
  int bezelStyle_ = 0;
  int running_ = 0;
};

} // namespace platform
