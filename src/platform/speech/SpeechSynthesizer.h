#pragma once

#include "platform/speech/SpeechQueue.h"

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

class QTextToSpeech;

namespace platform {

// Speaks texts with the desktop's speech engine in the order they are
// handed over. The speech-dispatcher engine is preferred (it follows the
// desktop's voice settings), flite is the fall-back. Without a working engine
// nothing is spoken and nothing is shown; speaking never waits for the voice.
class SpeechSynthesizer : public QObject {
  Q_OBJECT
public:
  // The engines tried, best first.
  static QStringList preferredEngines();

  explicit SpeechSynthesizer(const QStringList &engines = preferredEngines(), QObject *parent = nullptr);
  ~SpeechSynthesizer() override;

  // interrupt true stops what is being spoken and drops what waits, then
  // speaks; false speaks after what is already queued.
  void say(const QString &text, bool interrupt);

  // A text handed to the engine in pieces of at most kPieceLength, cut after
  // a sentence or at a blank where one is near: an engine speaks a piece to
  // its end even when stopped, and the application cannot end before it has.
  // The pieces together are the text.
  static constexpr qsizetype kPieceLength = 300;
  static QStringList pieces(const QString &text);

  // The engine in use; empty when none could be started.
  QString engineName() const;
  bool hasEngine() const;
  // Sentences still waiting their turn.
  int pending() const;
  bool isSpeaking() const;

  // The application's speech: the shared synthesizer, made at first use, or
  // the recorder a test has set.
  static void speak(const QString &text, bool interrupt);
  static void setRecorder(std::function<void(const QString &text, bool interrupt)> recorder);

private:
  void openEngine();
  void engineStateChanged(int state);

  QStringList engines_;
  QTextToSpeech *tts_ = nullptr;
  SpeechQueue queue_;
  // An engine that never starts a sentence must not hold up the rest.
  QTimer startWatch_;
};

} // namespace platform
