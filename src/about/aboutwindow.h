#pragma once

#include <QWidget>

class QLabel;

namespace platform {
class ImageViewer;
}

// The about window: icon, title, version, the formats read, the support
// contact and the copyright line. A single instance, made on first use and
// made anew once it has been closed.
class aboutwindow : public QWidget {
  Q_OBJECT
public:
  static aboutwindow *instance();
  // The instance if one exists, without making one.
  static aboutwindow *existing();

  static constexpr int kWidth = 312;
  static constexpr int kHeight = 434;

  // Controls, in creation order.
  platform::ImageViewer *ImageMBS1 = nullptr;
  QLabel *version = nullptr;
  QLabel *copyright = nullptr;
  QLabel *contactinfo = nullptr;
  QLabel *version1 = nullptr;
  QLabel *Label1 = nullptr;

  void ImageMBS1_Opening();
  bool contactinfo_KeyDown(const QString &key);
  bool contactinfo_MouseDown(int x, int y);
  bool Event_MouseDown(int x, int y);
  void Event_Opening();

protected:
  void mousePressEvent(QMouseEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  aboutwindow();
  void _Layout();
  void CreateControls();
  void _CreateControls0();
};
