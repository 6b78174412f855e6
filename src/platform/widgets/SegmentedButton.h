/*
 * Declares a control whose segments are appended and not removed, so an index stays valid for the
 * control's life. The two style numbers are stored and handed back; the look comes from the tool
 * buttons.
 */
#pragma once

#include <QList>
#include <QWidget>

class QToolButton;
class QButtonGroup;
class QHBoxLayout;

namespace platform {

// A row of segments, one selected at a time; pressing a segment raises
// Pressed with its index.
class SegmentedButton : public QWidget {
  Q_OBJECT
public:
  explicit SegmentedButton(QWidget *parent = nullptr);

  void setSelectionStyle(int style) { selectionStyle_ = style; }
  int selectionStyle() const { return selectionStyle_; }
  void setButtonStyle(int style) { buttonStyle_ = style; }
  int buttonStyle() const { return buttonStyle_; }

  void AddSegment(const QString &caption, int width, bool selected);
  void ResizeSegmentsToFit();

  int segmentCount() const;
  QString segmentCaption(int index) const;
  int segmentWidth(int index) const;
  bool segmentSelected(int index) const;
  // -1 when nothing is selected, so test the result before using it as an index.
  int selectedSegmentIndex() const;
  QToolButton *segmentButton(int index) const;
  void setSegmentFont(const QFont &font);

Q_SIGNALS:
  void Pressed(int segmentIndex);

private:
  struct Segment {
    QString caption;
    int width;
    // Owned by the control as its Qt parent; the list merely points to it.
    QToolButton *button;
  };
  QList<Segment> segments_;
  QButtonGroup *group_;
  QHBoxLayout *layout_;
  int selectionStyle_ = 0;
  int buttonStyle_ = 0;
};

} // namespace platform
