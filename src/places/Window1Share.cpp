// Open in Maps and Share.
#include "mainwindow/Window1.h"

#include "BuildSettings.h"
#include "places/ShareText.h"
#include "places/ShownDetails.h"
#include "platform/MessageDialogs.h"
#include "platform/SymbolIcons.h"
#include "platform/UrlOpener.h"
#include "platform/share/SharingServiceItems.h"
#include "platform/share/SharingServicePicker.h"
#include "platform/widgets/ImageViewer.h"
#include "platform/widgets/ListBox.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>

namespace {
QString mapsHost() { return QString::fromUtf8(buildsettings::mapswebhost); }
QString secondHost() { return QString::fromUtf8(buildsettings::secondmapshost); }

void setSymbol(QPushButton *button, const char *symbol) {
  button->setIcon(platform::SymbolIcons::icon(QString::fromLatin1(symbol), 15));
  button->setIconSize(QSize(15, 15));
}
} // namespace

// Opens nothing unless both coordinates are filled, as the link is built around the position.
void Window1::openmapbtn_Pressed() {
  const places::DetailTexts shown = places::shownDetails(*this);
  if (!places::isFilled(shown.latitude) || !places::isFilled(shown.longitude))
    return;
  platform::UrlOpener::open(QUrl(places::openInMapsAddress(mapsHost(), shown)));
}

void Window1::openmapbtn_Opening() { setSymbol(openmapbtn, "map"); }

// Shares the text, the picture and, with a position, a web address. Nothing happens, and the
// clipboard stays as it is, without a picture or with an empty photo list.
void Window1::btnshare_Pressed() {
  if (!imagepreview->hasImage() || PhotoList->RowCount() <= 0)
    return;
  shares = std::make_unique<platform::SharingServiceItems>();
  // A deep copy, so the shared picture does not depend on the viewer's pixels.
  const QImage picture = imagepreview->image().copy();

  const places::DetailTexts shown = places::shownDetails(*this);
  const QString text = places::shareText(shown, mapsHost(), secondHost());
  QGuiApplication::clipboard()->setText(text);

  shares->AddText(text);
  shares->AddImage(picture);
  if (places::hasPosition(shown)) {
    // Re-centring can set off a region change that rewrites the coordinate fields, so the address
    // below is made from a fresh reading of them. The summary text keeps the earlier reading.
    centerthemap();
    shares->AddURL(places::sharedWebAddress(mapsHost(), places::shownDetails(*this)));
  }

  // This dialog is modal: the clipboard is already filled when it shows, and the picker appears
  // only once it is dismissed.
  platform::MessageDialogs::show(
      QStringLiteral("The Notes has been Saved to the Clipboard. You can paste it into the text"));

  // Picker and items are members of the window, so they live on after this handler returns.
  picker = std::make_unique<platform::SharingServicePicker>(*shares);
  const QRect bounds = btnshare->rect();
  const QRect beside(bounds.x() + 22, bounds.y() + 15, bounds.width(), bounds.height());
  picker->showRelativeToRect(beside, btnshare, platform::SharingServicePicker::MaxY);
}

void Window1::btnshare_Opening() { setSymbol(btnshare, "square.and.arrow.up"); }
