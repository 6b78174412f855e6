// The companion-app button.
#include "mainwindow/Window1.h"

#include "BuildSettings.h"
#include "about/AboutTexts.h"
#include "app/App.h"
#include "platform/UrlOpener.h"

#include <QPushButton>

// Hands forappstore to companionAddress, just as the caption's method hands it to
// companionCaption, so the button's text and the page it opens depend on the same flag.
void Window1::BevelButton2_Pressed() {
  platform::UrlOpener::open(
      QUrl(about::companionAddress(App::instance()->forappstore, QString::fromUtf8(buildsettings::companionStorePage),
                                   QString::fromUtf8(buildsettings::companionWebPage))));
}

void Window1::BevelButton2_Opening() { BevelButton2->setText(about::companionCaption(App::instance()->forappstore)); }
