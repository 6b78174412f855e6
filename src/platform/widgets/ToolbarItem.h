#pragma once

#include <QIcon>
#include <QPointer>
#include <QWidgetAction>

class QLabel;

namespace platform {

// One item of a CustomToolbar: an identifier, a label under the item, a
// palette label, a tool tip, an image and a view. When the view is a
// button, the item draws its image on it; the label is shown below.
class ToolbarItem : public QWidgetAction {
  Q_OBJECT
public:
  explicit ToolbarItem(const QString &identifier, QObject *parent = nullptr);

  QString itemIdentifier() const { return identifier_; }

  void setLabel(const QString &label);
  QString label() const { return label_; }
  void setPaletteLabel(const QString &label) { paletteLabel_ = label; }
  QString paletteLabel() const { return paletteLabel_; }
  void setItemToolTip(const QString &tip);
  QString itemToolTip() const { return toolTip(); }

  // The view is kept by the item from now on.
  void setView(QWidget *view);
  QWidget *view() const { return view_; }

  void setImage(const QIcon &image);
  QIcon image() const { return icon(); }
  // Template images follow the palette's text colour, as the symbol icons do.
  void setImageIsTemplate(bool on) { template_ = on; }
  bool imageIsTemplate() const { return template_; }

  // Shows or hides the label below the view (the toolbar's display mode).
  void setLabelShown(bool shown);

  // A blank item of fixed width.
  static ToolbarItem *fixedSpace(const QString &identifier, int width, QObject *parent);

private:
  void build();
  void applyImage();

  QString identifier_;
  QString label_;
  QString paletteLabel_;
  bool template_ = false;
  QPointer<QWidget> container_;
  QPointer<QWidget> view_;
  QPointer<QLabel> caption_;
};

} // namespace platform
