#pragma once

#include "platform/widgets/ToolbarButton.h"

// The toolbar's "Load Files" button.
class NSToolbarLoadFiles : public platform::ToolbarButton {
  Q_OBJECT
public:
  explicit NSToolbarLoadFiles(QWidget *parent = nullptr);

protected:
  void Event_Action() override;
};
