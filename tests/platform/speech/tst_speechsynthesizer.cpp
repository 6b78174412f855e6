/*
 * Checks SpeechSynthesizer against the engines really installed, and against an engine name that
 * does not exist. The first test depends on the machine and skips itself where speech cannot work;
 * the second gives the same result everywhere.
 */
#include "platform/speech/SpeechSynthesizer.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTextToSpeech>

using platform::SpeechSynthesizer;

class SpeechSynthesizerTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void realEngineCanBeCreated();
  void withoutEngineNothingIsSpoken();
};

void SpeechSynthesizerTest::realEngineCanBeCreated() {
  const QStringList available = QTextToSpeech::availableEngines();
  bool anyInstalled = false;
  for (const QString &name : SpeechSynthesizer::preferredEngines())
    anyInstalled = anyInstalled || available.contains(name);
  // A missing plugin is a matter of the machine's setup, so it skips the test and lists what was
  // found.
  if (!anyInstalled)
    QSKIP(qPrintable(QStringLiteral("no speech engine plugin installed (qt6-speech-speechd-plugin or "
                                    "qt6-speech-flite-plugin); engines found: [%1]")
                         .arg(available.join(QStringLiteral(", ")))));
  SpeechSynthesizer synthesizer;
  // An installed plugin can still fail to start, for example without a running speech service.
  if (!synthesizer.hasEngine())
    QSKIP("the speech engine plugins are installed but none starts on this machine");
  QVERIFY(SpeechSynthesizer::preferredEngines().contains(synthesizer.engineName()));
  qInfo("speech engine in use: %s", qPrintable(synthesizer.engineName()));
}

void SpeechSynthesizerTest::withoutEngineNothingIsSpoken() {
  SpeechSynthesizer synthesizer({QStringLiteral("no-such-engine")});
  QVERIFY(!synthesizer.hasEngine());
  QCOMPARE(synthesizer.engineName(), QString());
  // Without an engine no end of sentence would ever be reported, so a queued text would wait
  // forever. Both calls must leave nothing speaking and nothing pending.
  synthesizer.say(QStringLiteral("first"), true);
  synthesizer.say(QStringLiteral("second"), false);
  QVERIFY(!synthesizer.isSpeaking());
  QCOMPARE(synthesizer.pending(), 0);
}

QTEST_GUILESS_MAIN(SpeechSynthesizerTest)
#include "tst_speechsynthesizer.moc"
