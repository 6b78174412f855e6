/*
 * Declares a toolbar button that overrides its base's action event to load folders.
 */
#pragma once

#include "platform/widgets/ToolbarButton.h"

// The toolbar's "Load Folders" button.
class NSToolbarLoadFolders : public platform::ToolbarButton {
  Q_OBJECT
public:
  explicit NSToolbarLoadFolders(QWidget *parent = nullptr);

protected:
  void Event_Action() override;
};
