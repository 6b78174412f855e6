#pragma once

#include "app/App.h"
#include "app/Startup.h"

#include <QTest>

// A test main with the real application object, as the program starts it:
// file types and the image libraries first, then App with its menu handlers.
#define TAVREL_TEST_MAIN(TestObject)                                                                                   \
  int main(int argc, char *argv[]) {                                                                                   \
    Startup::earlyStartup();                                                                                           \
    App app(argc, argv);                                                                                               \
    app.setAttribute(Qt::AA_Use96Dpi, true);                                                                           \
    app._ApplicationAddMenuHandlers();                                                                                 \
    TestObject tc;                                                                                                     \
    QTEST_SET_MAIN_SOURCE_PATH                                                                                         \
    return QTest::qExec(&tc, argc, argv);                                                                              \
  }
