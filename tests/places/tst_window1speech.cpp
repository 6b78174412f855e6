// Speak on the real window: the sentences, their flags and the pauses, in order.
#include "mainwindow/Window1.h"

#include "platform/Delay.h"
#include "platform/speech/SpeechSynthesizer.h"
#include "support/TestMain.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

namespace {
// Turns UTF-8 literals into QString, so a row can hold text beyond ASCII.
QString s(const char *text) { return QString::fromUtf8(text); }

// The rows fill this by position, so the order here is the order of the values in each row; {}
// leaves a field empty.
struct Fields {
  QString notes, date, lat, lon, place, address, country;
};

// One recorded event: a sentence with its interrupt flag, or a pause.
QString said(const char *text, bool interrupt) {
  // The prefix must match what the recorder in initTestCase writes, since the two strings are
  // compared as they are: said("Hi", true) gives "say! Hi".
  return (interrupt ? s("say! ") : s("say ")) + QString::fromUtf8(text);
}
// The pause handler formats its seconds with QString::number, so 0.1 comes out as "0.1"; a pause
// of another length would fail the comparison.
const QString kPause = QStringLiteral("pause 0.1");
} // namespace

Q_DECLARE_METATYPE(Fields)

class Window1SpeechTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  void cleanupTestCase();
  void speaksTheShownDetails_data();
  void speaksTheShownDetails();

private:
  Window1 *w = nullptr;
  // Both callbacks append here, which keeps sentences and pauses in one common order.
  QStringList events;
};

void Window1SpeechTest::initTestCase() {
  // Both callbacks capture this object and go in before the window is created; cleanupTestCase
  // takes them out again.
  platform::Delay::setHandler([this](double seconds) { events.append(s("pause ") + QString::number(seconds)); });
  platform::SpeechSynthesizer::setRecorder(
      [this](const QString &text, bool interrupt) { events.append((interrupt ? s("say! ") : s("say ")) + text); });
  w = Window1::instance();
  w->show();
  QVERIFY(QTest::qWaitForWindowExposed(w));
}

void Window1SpeechTest::cleanupTestCase() {
  // The window goes first, while the callbacks still have a live object to write to.
  delete w;
  platform::SpeechSynthesizer::setRecorder({});
  platform::Delay::setHandler({});
}

void Window1SpeechTest::speaksTheShownDetails_data() {
  QTest::addColumn<Fields>("fields");
  QTest::addColumn<QStringList>("expected");

  // Without notes nothing is spoken and no pause is made, even though all the other fields are
  // filled.
  QTest::newRow("empty notes") << Fields{{}, s("today"), s("1.5"), s("2.5"), s("Rome"), s("Via"), s("Italy")}
                               << QStringList{};
  QTest::newRow("notes of blanks") << Fields{s("  \n "), s("today"), s("1.5"), s("2.5"), s("Rome"), {}, {}}
                                   << QStringList{};
  // The notes are followed by two newlines and carry the only interrupt flag. The four pauses stay
  // although the sentences between them are left out.
  QTest::newRow("notes only") << Fields{s("Hello"), {}, {}, {}, {}, {}, {}}
                              << QStringList{said("Hello\n\n", true), kPause, kPause, kPause, kPause};
  QTest::newRow("notes and date, no coordinates")
      << Fields{s("Hello"), s("1 June 2024"), {}, {}, {}, {}, {}}
      << QStringList{said("Hello\n\n", true), kPause, said("Taken On  1 June 2024\n", false), kPause, kPause, kPause};
  // A blank longitude counts as absent, and one coordinate alone drops the sentence but not its
  // pause.
  QTest::newRow("one coordinate only") << Fields{s("Hello"), {}, s("1.5"), s(" "), {}, {}, {}}
                                       << QStringList{said("Hello\n\n", true), kPause, kPause, kPause, kPause};
  QTest::newRow("address empty, country present")
      << Fields{s("Hello"), {}, {}, {}, {}, s(" "), s("Norway")}
      << QStringList{said("Hello\n\n", true), kPause, kPause, kPause, kPause, said(" Norway\n", false)};
  QTest::newRow("address present, country empty")
      << Fields{s("Hello"), {}, {}, {}, {}, s("Karl Johans gate"), {}}
      << QStringList{
             said("Hello\n\n", true), kPause, kPause, kPause, kPause, said("Address Karl Johans gate\n", false)};
  // The coordinates are spoken as the labels show them, so the long latitude keeps all its digits.
  QTest::newRow("form B coordinates")
      << Fields{s("Hello"), {}, s("59.913900000000005"), s("10.7522"), {}, {}, {}}
      << QStringList{said("Hello\n\n", true),
                     kPause,
                     kPause,
                     said("GPS Coordinates. Latitude 59.913900000000005 Longitude 10.7522\n", false),
                     kPause,
                     kPause};
  // Emptiness is judged on trimmed text, but the text is spoken untrimmed: "Opera House " keeps
  // its last blank. Address and country share one sentence.
  QTest::newRow("every field, untrimmed")
      << Fields{s(" Trip\nday two "), s("2 May 2024"),      s("-33.856784"), s("151.215297"),
                s("Opera House "),    s("Bennelong Point"), s("Australia")}
      << QStringList{said(" Trip\nday two \n\n", true),
                     kPause,
                     said("Taken On  2 May 2024\n", false),
                     kPause,
                     said("GPS Coordinates. Latitude -33.856784 Longitude 151.215297\n", false),
                     kPause,
                     said("    Place Opera House \n", false),
                     kPause,
                     said("Address Bennelong Point\n Australia\n", false)};
}

void Window1SpeechTest::speaksTheShownDetails() {
  QFETCH(Fields, fields);
  QFETCH(QStringList, expected);
  w->picnote->setPlainText(fields.notes);
  w->DateTakenOn->setText(fields.date);
  w->gpslatitude->setText(fields.lat);
  w->gpslongitude->setText(fields.lon);
  w->gpsplace->setText(fields.place);
  w->gpsaddress->setText(fields.address);
  w->gpscountry->setText(fields.country);
  // Drops what earlier rows and the opening of the window recorded, so that only this click
  // counts.
  events.clear();
  // A disabled button ignores the click. The comparison comes right after it, so all speaking has
  // to happen within the click itself.
  w->btnSpeak->setEnabled(true);
  QTest::mouseClick(w->btnSpeak, Qt::LeftButton);
  QCOMPARE(events, expected);
}

TAVREL_TEST_MAIN(Window1SpeechTest)
#include "tst_window1speech.moc"
