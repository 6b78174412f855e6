/*
 * Checks which answer a modal message box gives when it is dismissed by Escape or by closing:
 * Cancel where it is shown, else the alternate button, else the action button. showModal() blocks,
 * so each row starts a timer first; its callback runs inside the box's event loop, finds the box
 * and dismisses it.
 */
#include "platform/MessageDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

using platform::DialogButton;
using platform::MessageDialogSpec;

// Test data columns are stored by metatype, so the enum has to be declared as one.
Q_DECLARE_METATYPE(DialogButton)

// The real message box, dismissed as a user would without pressing a button.
class TestMessageDialogs : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void dismissedWithoutAButton_data() {
    QTest::addColumn<bool>("alternate");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<bool>("byEscape"); // else closed as by the window's close button
    QTest::addColumn<DialogButton>("answer");
    QTest::newRow("question, Escape") << true << false << true << DialogButton::Alternate;
    QTest::newRow("question, closed") << true << false << false << DialogButton::Alternate;
    QTest::newRow("alert, Escape") << false << false << true << DialogButton::Action;
    QTest::newRow("alert, closed") << false << false << false << DialogButton::Action;
    QTest::newRow("with Cancel, Escape") << true << true << true << DialogButton::Cancel;
    QTest::newRow("with Cancel, closed") << true << true << false << DialogButton::Cancel;
  }

  void dismissedWithoutAButton() {
    QFETCH(bool, alternate);
    QFETCH(bool, cancel);
    QFETCH(bool, byEscape);
    QFETCH(DialogButton, answer);
    MessageDialogSpec spec;
    spec.title = QStringLiteral("Load All Sub Folders");
    spec.message = QStringLiteral("Do You Want to Load All Images in All Sub Folders?");
    spec.actionCaption = QStringLiteral("Yes");
    spec.alternateCaption = QStringLiteral("No");
    spec.alternateVisible = alternate;
    spec.cancelVisible = cancel;

    bool stayedOpen = false;
    QPointer<QMessageBox> box;
    // A std::function and not auto, because the lambda names itself to try again.
    std::function<void()> dismiss = [&] {
      box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
      // The box may not be up yet when the timer fires, so this looks again every 20 ms.
      if (!box) {
        QTimer::singleShot(20, dismiss);
        return;
      }
      // QMessageBox ignores Escape and closing alike when it cannot tell which button they stand
      // for, as with two buttons of which none is marked for it.
      if (byEscape)
        QTest::keyClick(box, Qt::Key_Escape);
      else
        box->close();
      // A box that refuses is ended with its first button, so the test goes on.
      QTimer::singleShot(200, [&] {
        if (box && box->isVisible()) {
          stayedOpen = true;
          box->buttons().first()->click();
        }
      });
    };
    QTimer::singleShot(20, dismiss);
    const DialogButton result = platform::MessageDialogs::showModal(spec);
    QVERIFY(!stayedOpen);
    QCOMPARE(result, answer);
  }
};

QTEST_MAIN(TestMessageDialogs)
#include "tst_messagedialogs.moc"
