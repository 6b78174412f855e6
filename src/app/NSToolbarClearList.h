#pragma once

#include "platform/widgets/ToolbarButton.h"

// The toolbar's "Clear List" button.
class NSToolbarClearList : public platform::ToolbarButton {
  Q_OBJECT
public:
  explicit NSToolbarClearList(QWidget *parent = nullptr);

protected:
  void Event_Action() override;
};
