#include "app/Startup.h"

#include "app/App.h"
#include "mainwindow/FileTypes1.h"
#include "mainwindow/Window1.h"
#include "platform/image/ImageLibraries.h"

#include <QTimer>

void Startup::earlyStartup() {
  // High-resolution drawing and dark mode are Qt's own; the plugin kit has
  // nothing to register here.
  FileTypes1::_Initialize();
  platform::ImageLibraries::initialize();
}

int Startup::run(int argc, char **argv) {
  earlyStartup();
  App app(argc, argv);
  app._ApplicationAddMenuHandlers();

  // Late start-up: the default window, then the application's Opening event
  // once the event loop runs.
  Window1::instance()->show();
  QTimer::singleShot(0, &app, [&app] { app.Event_Opening(); });
  return App::exec();
}
