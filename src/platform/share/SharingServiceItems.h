#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QUrl>
#include <variant>

namespace platform {

// The ordered items offered by one share: texts, images and addresses.
class SharingServiceItems {
public:
  using Item = std::variant<QString, QImage, QUrl>;

  void AddText(const QString &text) { items_.append(text); }
  void AddImage(const QImage &image) { items_.append(image); }
  void AddURL(const QString &url) { items_.append(QUrl(url)); }

  const QList<Item> &items() const { return items_; }

private:
  QList<Item> items_;
};

} // namespace platform
