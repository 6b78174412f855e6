#pragma once

#include "platform/share/SharingServiceItems.h"

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QUrl>
#include <functional>

class QMenu;
class QWidget;

namespace platform {

// The share menu of one share, offered against a rectangle of a view. In
// place of a system share sheet it offers what a Linux desktop has for the
// items, in this order: sending them by e-mail, copying the text, copying the
// picture, copying the web address.
class SharingServicePicker {
public:
  // Edges of the rectangle the menu opens at, numbered as the original
  // platform numbers them: 0 left, 1 top, 2 right, 3 bottom.
  enum Edge { MinX = 0, MinY = 1, MaxX = 2, MaxY = 3 };

  explicit SharingServicePicker(const SharingServiceItems &items);
  ~SharingServicePicker();
  SharingServicePicker(const SharingServicePicker &) = delete;
  SharingServicePicker &operator=(const SharingServicePicker &) = delete;

  // Builds the menu and opens it without waiting; rect is in view's coordinates.
  void showRelativeToRect(const QRect &rect, QWidget *view, int preferredEdge);

  const SharingServiceItems &items() const { return items_; }
  // The menu of the last show, while it exists.
  QMenu *menu() const;

  // Where a menu of the given size opens against rect (same coordinates).
  static QPoint menuPosition(const QRect &rect, int preferredEdge, const QSize &menuSize);
  // A mail message holding the texts and the web addresses of the items. The
  // mail program is started with the address as one argument, and Linux
  // starts no program with an argument over 128 KiB: past the bound the texts
  // are cut and end in "…" (the share has put them whole on the clipboard).
  static QUrl mailAddress(const SharingServiceItems &items);
  static constexpr qsizetype kMailAddressBound = 64 * 1024;

  // Tests take the built menu and its screen position instead of it opening;
  // an empty function restores the real popup.
  static void setPresenter(std::function<void(QMenu *menu, const QPoint &globalPos)> presenter);

private:
  SharingServiceItems items_;
  QPointer<QMenu> menu_;
};

} // namespace platform
