#pragma once

#include "platform/share/SharingServiceItems.h"

#include <QRect>

class QWidget;

namespace platform {

// The share menu of one share, offered against a rectangle of a view.
class SharingServicePicker {
public:
  explicit SharingServicePicker(const SharingServiceItems &items) : items_(items) {}

  void showRelativeToRect(const QRect &rect, QWidget *view, int preferredEdge);

  const SharingServiceItems &items() const { return items_; }

private:
  SharingServiceItems items_;
};

} // namespace platform
