/*
 * Draws named SVG resources as icons in the palette's text colour. icon and has build the resource
 * path through the same helper, so both accept the same names.
 */
#include "platform/SymbolIcons.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QSvgRenderer>

namespace platform {

namespace {
QString resourceOf(const QString &name) {
  QString file = name;
  if (file == QLatin1String("doc"))
    file = QStringLiteral("document");
  return QStringLiteral(":/icons/%1.svg").arg(file);
}
} // namespace

bool SymbolIcons::has(const QString &symbolName) { return QFile::exists(resourceOf(symbolName)); }

QIcon SymbolIcons::icon(const QString &symbolName, int pointSize) {
  QSvgRenderer renderer(resourceOf(symbolName));
  if (!renderer.isValid())
    return {};
  const QColor tint = QGuiApplication::palette().color(QPalette::WindowText);
  QIcon result;
  // A pointSize of 16 gives pixmaps 16, 32 and 48 pixels wide; the ratio set on each makes them
  // all count as 16 wide in layout.
  for (int ratio = 1; ratio <= 3; ++ratio) {
    const int side = pointSize * ratio;
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    {
      QPainter painter(&pixmap);
      painter.setRenderHint(QPainter::Antialiasing);
      renderer.render(&painter, QRectF(0, 0, side, side));
      // SourceIn keeps the drawing's alpha and replaces its colours, so the fill has to come after
      // the render.
      painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
      painter.fillRect(pixmap.rect(), tint);
    }
    pixmap.setDevicePixelRatio(ratio);
    result.addPixmap(pixmap);
  }
  return result;
}

} // namespace platform
