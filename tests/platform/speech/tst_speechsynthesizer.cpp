/*
 * Tests the speech wrapper with the machine's own engine, with no engine, and for cutting long
 * texts into pieces. The engine case is skipped when no preferred plugin is installed or none
 * starts, so it says nothing about speech on such a machine. The cutting cases call the static
 * pieces() and need no synthesizer.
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
  void longTextsGoInPieces_data();
  void longTextsGoInPieces();
};

void SpeechSynthesizerTest::realEngineCanBeCreated() {
  const QStringList available = QTextToSpeech::availableEngines();
  bool anyInstalled = false;
  // Other plugins that Qt finds do not count, since the check below accepts only a name from the
  // preferred list.
  for (const QString &name : SpeechSynthesizer::preferredEngines())
    anyInstalled = anyInstalled || available.contains(name);
  if (!anyInstalled)
    QSKIP(qPrintable(QStringLiteral("no speech engine plugin installed (qt6-speech-speechd-plugin or "
                                    "qt6-speech-flite-plugin); engines found: [%1]")
                         .arg(available.join(QStringLiteral(", ")))));
  SpeechSynthesizer synthesizer;
  if (!synthesizer.hasEngine())
    QSKIP("the speech engine plugins are installed but none starts on this machine");
  QVERIFY(SpeechSynthesizer::preferredEngines().contains(synthesizer.engineName()));
  qInfo("speech engine in use: %s", qPrintable(synthesizer.engineName()));
}

void SpeechSynthesizerTest::withoutEngineNothingIsSpoken() {
  // A list with one unknown name keeps the installed engines out, so the case runs alike on every
  // machine.
  SpeechSynthesizer synthesizer({QStringLiteral("no-such-engine")});
  QVERIFY(!synthesizer.hasEngine());
  QCOMPARE(synthesizer.engineName(), QString());
  synthesizer.say(QStringLiteral("first"), true);
  synthesizer.say(QStringLiteral("second"), false);
  QVERIFY(!synthesizer.isSpeaking());
  // Without an engine nothing would ever take a text off the queue, so say() must not leave one
  // there, whichever flag it gets.
  QCOMPARE(synthesizer.pending(), 0);
}

void SpeechSynthesizerTest::longTextsGoInPieces_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("count");
  QTest::addColumn<QString>("firstEnd"); // how the first piece ends
  const QString sentence = QStringLiteral("We walked along the harbour on day one. ");
  QString sentences;
  while (sentences.size() < 1000)
    sentences += sentence;
  QString words;
  while (words.size() < 1000)
    words += QStringLiteral("harbour ");
  QString face;
  while (face.size() < 1000)
    face += QString::fromUtf8("\xF0\x9F\x98\x80");
  // An empty text gives one empty piece, not an empty list, so first() in the test has something
  // to return.
  QTest::newRow("empty") << QString() << 1 << QString();
  QTest::newRow("at the length") << QString(300, QLatin1Char('a')) << 1 << QStringLiteral("a");
  // Sentences of 40 characters, 25 of them: with pieces of 300, seven fit (280), which gives 280 +
  // 280 + 280 + 160.
  QTest::newRow("sentences") << sentences << 4 << QStringLiteral("one. ");
  // A cut at 300 would also give two pieces, but the first would end in "b"; the expected ending
  // shows that the line end was preferred.
  QTest::newRow("line ends first") << QString(250, QLatin1Char('a')) + QStringLiteral("\n") +
                                          QString(250, QLatin1Char('b'))
                                   << 2 << QStringLiteral("a\n");
  // With no sentence end the cut goes behind a blank: 37 words of 8 characters make 296.
  QTest::newRow("words without sentence ends") << words << 4 << QStringLiteral("harbour ");
  QTest::newRow("one long word") << QString(1000, QLatin1Char('x')) << 4 << QStringLiteral("x");
  QTest::newRow("pairs stay whole") << face << 4 << face.left(2);
}

void SpeechSynthesizerTest::longTextsGoInPieces() {
  QFETCH(QString, text);
  QFETCH(int, count);
  QFETCH(QString, firstEnd);
  const QStringList pieces = SpeechSynthesizer::pieces(text);
  QCOMPARE(pieces.size(), count);
  // Joined without a separator, so blanks and line ends must stay in the pieces.
  QCOMPARE(pieces.join(QString()), text);
  QVERIFY(pieces.first().endsWith(firstEnd));
  for (const QString &piece : pieces) {
    QVERIFY(piece.size() <= SpeechSynthesizer::kPieceLength);
    // A high surrogate at the end would mean a pair cut in two. back() must not be called on an
    // empty string, which the first row yields.
    QVERIFY(piece.isEmpty() || !piece.back().isHighSurrogate());
  }
}

QTEST_GUILESS_MAIN(SpeechSynthesizerTest)
#include "tst_speechsynthesizer.moc"
