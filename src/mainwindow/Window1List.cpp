// Photo list rows and painting.
#include "mainwindow/Window1.h"

#include "mainwindow/FileTypes1.h"
#include "mainwindow/RowRules.h"
#include "platform/Appearance.h"
#include "platform/widgets/ListBox.h"

#include <QPainter>
#include <QTextOption>

// Column 2 gets no caption here, yet it holds the full path that painting, preview and detail
// loading read back with CellTextAt(row, 2).
void Window1::PhotoList_Opening() {
  PhotoList->HeaderAt(0, QStringLiteral("Preview"));
  PhotoList->HeaderAt(1, QStringLiteral("File Name"));
  PhotoList->AcceptFileDrop(FileTypes1::All());
  PhotoList->viewport()->update();
}

// Returns true only after both picture and text are drawn. The photo is decoded and its
// coordinates are read again on each call, since nothing is kept between paints.
bool Window1::PhotoList_PaintCellText(QPainter &g, int row, int, int, int) {
  if (row >= PhotoList->RowCount())
    return false;
  const QString path = PhotoList->CellTextAt(row, 2);
  if (path.trimmed().isEmpty() || !QFileInfo::exists(path))
    return false;
  try {
    const QImage picture = loadpicturefast(path);
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.drawImage(rowrules::pictureRect(picture.size()), picture, QRectF(0, 0, picture.width(), picture.height()));

    // This reader takes only the coordinates and starts no run of the metadata tool, so painting a
    // row does not wait for another process.
    const filecoord coord = getonlygpsfromfile(path);
    const QString text = rowrules::rowText(PhotoList->CellTextAt(row, 1), coord.latitude, coord.longitude);

    g.setPen(platform::Appearance::isDarkMode() ? QColor(255, 255, 255) : QColor(0, 0, 0));
    QFont font = g.font();
    font.setPixelSize(rowrules::kFontPixels);
    font.setBold(false);
    g.setFont(font);
    // The first line's baseline lies at the text position; long names without
    // blanks still wrap rather than being cut. The visible width leaves out
    // the vertical scroll bar.
    const double top = rowrules::kTextBaseline - QFontMetricsF(font).ascent();
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    g.drawText(QRectF(rowrules::kTextX, top, rowrules::wrapWidth(PhotoList->viewport()->width()), 1000), text, option);
    return true;
  } catch (...) {
    // A photo that vanishes or cannot be decoded after the check above ends here as a plain false,
    // because Qt does not support exceptions passing through its event handling.
    return false;
  }
}

bool Window1::PhotoList_PaintCellBackground(QPainter &, int, int) { return false; }

bool Window1::PhotoList_CellPressed(int, int, int, int) { return false; }

bool Window1::PhotoList_KeyDown(const QString &) { return false; }
