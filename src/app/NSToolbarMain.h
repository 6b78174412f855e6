#pragma once

#include <QToolBar>

// The main window's toolbar.
class NSToolbarMain : public QToolBar {
  Q_OBJECT
public:
  explicit NSToolbarMain(QWidget *parent = nullptr) : QToolBar(parent) {}
};
