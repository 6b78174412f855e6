// Window events and clearing.
#include "BuildSettings.h"
#include "app/App.h"
#include "app/NSToolbarMain.h"
#include "mainwindow/NavigationRules.h"
#include "mainwindow/Window1.h"
#include "places/clreversegeocodercomplete.h"
#include "platform/geocoding/Geocoder.h"
#include "platform/widgets/ImageViewer.h"
#include "platform/widgets/ListBox.h"

#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTextEdit>

namespace {

// A new toolbar object each time; the previous one leaves the window. The
// toolbar sits above the content area, which keeps its height.
void attachToolbar(Window1 &window) {
  // Taken before the new toolbar joins the window, as the height to restore at the end.
  const int contentHeight = window.content->height();
  auto *toolbar = new NSToolbarMain(&window);
  // The window's pointer still names the old toolbar here; it must be retired before the pointer
  // is overwritten.
  if (NSToolbarMain *previous = window.Maintoolbar)
    previous->retire();
  window.Maintoolbar = toolbar;
  window.addToolBar(Qt::TopToolBarArea, toolbar);
  toolbar->setVisible(true);
  // Settles the layout now; otherwise the content could still report its old height and the test
  // below would see no change.
  window.layout()->activate();
  // A content squeezed from 600 to 560 makes the window 40 taller, which gives the content its 600
  // back.
  if (window.content->height() != contentHeight)
    window.resize(window.width(), window.height() + contentHeight - window.content->height());
}

// Without an App instance the build setting decides.
bool forAppStore() {
  const App *app = App::instance();
  return app ? app->forappstore : buildsettings::forappstore;
}

} // namespace

void Window1::Event_Opening() {
  cleardetails(true);
  PhotoList->RemoveAllRows();
  refreshCount();
  if (QAction *item = FileCheckforUpdates())
    item->setVisible(!forAppStore());
  // Window transparency has no meaning here: the window paints its own background.
  getcoord = new platform::Geocoder(this);
  creversegeo = std::make_unique<clreversegeocodercomplete>();
  thefilename->setText(QString());
  // Swaps the content's height for kDesignHeight and keeps what surrounds it: a window of 700 with
  // a content of 650 becomes 50 + kDesignHeight.
  resize(width(), height() - content->height() + kDesignHeight);
  startengine();
  update();
  // Comes after the resize, since attachToolbar preserves whatever content height it finds.
  attachToolbar(*this);
  refreshCount();
}

void Window1::Event_Activated() {
  update();
  attachToolbar(*this);
  refreshCount();
}

void Window1::Event_Resized() {
  update();
  repaint();
}

// With false, latitude and longitude keep their text.
void Window1::cleardetails(bool alsoCoordinates) {
  DateTakenOn->setText(QString());
  thefilename->setText(QString());
  gpsaddress->setText(QString());
  gpscountry->setText(QString());
  if (alsoCoordinates) {
    gpslatitude->setText(QString());
    gpslongitude->setText(QString());
  }
  gpsplace->setText(QString());
  picnote->setPlainText(QString());
}

// Works from the texts on show, so it has to run after the coordinate fields are cleared or
// filled.
void Window1::applyMapButtonRule() {
  const bool enabled = navrules::mapButtonsEnabled(gpslatitude->text(), gpslongitude->text());
  centermap->setEnabled(enabled);
  openmapbtn->setEnabled(enabled);
}

void Window1::clearlist() {
  PhotoList->RemoveAllRows();
  // Nothing of the last photo may come back: not the pin its zoom was to
  // place, nor the place it asked for.
  canaddpin = false;
  candoreverse = false;
  ++geocodinground;
  cleardetails(true);
  refreshCount();
  imagepreview->setImage(QImage());
  removepins();
  currentrow = -1;
  applyMapButtonRule();
}
