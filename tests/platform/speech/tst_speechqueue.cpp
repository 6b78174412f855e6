/*
 * Drives SpeechQueue through a scripted conversation in which the test plays the engine, calling
 * started(), finished() and failed() by hand. What the queue asks of the engine goes into log, so
 * each test checks the exact order of "say" and "stop" entries. A sentence counts as spoken once
 * started() and then finished() have been reported for it; several tests leave out one of these
 * steps on purpose.
 */
#include "platform/speech/SpeechQueue.h"

#include <QTest>

using platform::SpeechQueue;

// A fake engine that records what it is told; like the real engines, a
// stop reports the end of the stopped sentence at once.
class SpeechQueueTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Qt Test runs this before each test function, so no log entry or waiting sentence carries over.
  void init();
  void notInterruptingWaitsItsTurn();
  void interruptStopsAndDropsWhatWaits();
  void endOfStoppedSentenceIsNotTakenForTheNext();
  void engineFailureDropsWhatWaits();
  void neverStartedSentenceCanBeSkipped();

private:
  QStringList log;
  std::unique_ptr<SpeechQueue> queue;
};

void SpeechQueueTest::init() {
  log.clear();
  queue = std::make_unique<SpeechQueue>(
      SpeechQueue::Engine{[this](const QString &text) { log.append(QStringLiteral("say ") + text); },
                          [this] {
                            log.append(QStringLiteral("stop"));
                            // Runs inside the queue's own call to stop, before the interrupting
                            // sentence is handed over. The lambda reads the queue member when it
                            // runs, because the member is not yet assigned while the lambda is
                            // being made.
                            queue->finished();
                          }});
}

void SpeechQueueTest::notInterruptingWaitsItsTurn() {
  queue->speak(QStringLiteral("a"), false);
  queue->speak(QStringLiteral("b"), false);
  queue->speak(QStringLiteral("c"), false);
  // "b" and "c" must not reach the engine while "a" is still unfinished.
  QCOMPARE(log, QStringList{QStringLiteral("say a")});
  queue->started();
  queue->finished();
  // The extra parentheses keep the macro from splitting the list at its commas.
  QCOMPARE(log, (QStringList{QStringLiteral("say a"), QStringLiteral("say b")}));
  queue->started();
  queue->finished();
  queue->started();
  queue->finished();
  QCOMPARE(log, (QStringList{QStringLiteral("say a"), QStringLiteral("say b"), QStringLiteral("say c")}));
  QVERIFY(!queue->busy());
  QVERIFY(queue->waiting().isEmpty());
}

void SpeechQueueTest::interruptStopsAndDropsWhatWaits() {
  // The first press, still speaking; a second press cuts in.
  queue->speak(QStringLiteral("notes 1"), true);
  queue->started();
  queue->speak(QStringLiteral("date 1"), false);
  queue->speak(QStringLiteral("notes 2"), true);
  queue->speak(QStringLiteral("date 2"), false);
  QCOMPARE(log, (QStringList{QStringLiteral("say notes 1"), QStringLiteral("stop"), QStringLiteral("say notes 2")}));
  // "date 1" belonged to the interrupted press and is gone; only what came after the interruption
  // still waits.
  QCOMPARE(queue->waiting(), QStringList{QStringLiteral("date 2")});
  queue->started();
  queue->finished();
  QCOMPARE(log.last(), QStringLiteral("say date 2"));
  QCOMPARE(log.size(), 4);
}

void SpeechQueueTest::endOfStoppedSentenceIsNotTakenForTheNext() {
  queue->speak(QStringLiteral("a"), true);
  queue->speak(QStringLiteral("b"), false);
  // Interrupted before the engine reported the start of "a"; its late end
  // arrives after "x" was handed over.
  queue->speak(QStringLiteral("x"), true);
  queue->speak(QStringLiteral("y"), false);
  // The late end of "a". Since "x" has not been reported as started, the queue must not take this
  // as the end of "x" and move on to "y".
  queue->finished();
  QCOMPARE(log.last(), QStringLiteral("say x"));
  QCOMPARE(queue->waiting(), QStringList{QStringLiteral("y")});
  queue->started();
  queue->finished();
  QCOMPARE(log.last(), QStringLiteral("say y"));
  QVERIFY(!log.contains(QStringLiteral("say b")));
}

void SpeechQueueTest::engineFailureDropsWhatWaits() {
  queue->speak(QStringLiteral("a"), true);
  queue->speak(QStringLiteral("b"), false);
  queue->failed();
  QVERIFY(!queue->busy());
  QVERIFY(queue->waiting().isEmpty());
  // A failure must not leave the queue blocked: "c" is spoken at once even though it does not
  // interrupt.
  queue->speak(QStringLiteral("c"), false);
  QCOMPARE(log, (QStringList{QStringLiteral("say a"), QStringLiteral("say c")}));
}

void SpeechQueueTest::neverStartedSentenceCanBeSkipped() {
  queue->speak(QStringLiteral("a"), true);
  queue->speak(QStringLiteral("b"), false);
  QVERIFY(queue->awaitingStart());
  // Stands in for the missing reports on "a": the queue goes straight to "b", and the expected log
  // has no "stop" in between.
  queue->skip();
  QCOMPARE(log, (QStringList{QStringLiteral("say a"), QStringLiteral("say b")}));
}

QTEST_GUILESS_MAIN(SpeechQueueTest)
#include "tst_speechqueue.moc"
