/*
 * Feeds texts to a QTextToSpeech engine through a SpeechQueue. say() cuts a text into pieces and
 * queues them, the queue calls back into the engine to speak or stop, and the engine's state
 * changes tell the queue when to go on. A timer started with each sentence gives up on one that
 * never begins. The static speak() sends everything to one shared instance, or to the recorder
 * when one is set.
 */
#include "platform/speech/SpeechSynthesizer.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTextToSpeech>

namespace platform {

namespace {
constexpr int kStartTimeoutMs = 5000;

std::function<void(const QString &, bool)> &recorder() {
  static std::function<void(const QString &, bool)> value;
  return value;
}

// The application object owns the shared instance; the QPointer turns null when that deletes it.
QPointer<SpeechSynthesizer> &sharedSynthesizer() {
  static QPointer<SpeechSynthesizer> value;
  return value;
}
} // namespace

QStringList SpeechSynthesizer::preferredEngines() { return {QStringLiteral("speechd"), QStringLiteral("flite")}; }

SpeechSynthesizer::SpeechSynthesizer(const QStringList &engines, QObject *parent)
    : QObject(parent), engines_(engines), queue_({[this](const QString &text) {
                                                    // The watch starts before say(), since an engine
                                                    // that reports Speaking from inside the call would
                                                    // otherwise stop the watch before it was started.
                                                    startWatch_.start();
                                                    tts_->say(text);
                                                  },
                                                  [this] { tts_->stop(); }}) {
  startWatch_.setSingleShot(true);
  startWatch_.setInterval(kStartTimeoutMs);
  connect(&startWatch_, &QTimer::timeout, this, [this] {
    if (queue_.awaitingStart())
      queue_.skip();
  });
  openEngine();
}

SpeechSynthesizer::~SpeechSynthesizer() = default;

void SpeechSynthesizer::openEngine() {
  delete tts_;
  tts_ = nullptr;
  const QStringList available = QTextToSpeech::availableEngines();
  for (const QString &name : engines_) {
    if (!available.contains(name))
      continue;
    auto *engine = new QTextToSpeech(name, this);
    if (engine->state() == QTextToSpeech::Error) {
      delete engine;
      continue;
    }
    tts_ = engine;
    // Connected only after the state check, so a rejected engine never reports to the queue.
    connect(tts_, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State s) { engineStateChanged(s); });
    return;
  }
}

// Takes an int because the header only forward-declares QTextToSpeech and cannot name its State
// enum.
void SpeechSynthesizer::engineStateChanged(int state) {
  switch (state) {
  case QTextToSpeech::Speaking:
    startWatch_.stop();
    queue_.started();
    break;
  case QTextToSpeech::Ready:
    // The watch is left alone here: finished() may already have started it again for the next
    // sentence.
    queue_.finished();
    break;
  case QTextToSpeech::Error:
    startWatch_.stop();
    queue_.failed();
    break;
  default:
    break;
  }
}

void SpeechSynthesizer::say(const QString &text, bool interrupt) {
  // A new series may find the voice back (an audio device plugged in, the
  // speech service started).
  if (interrupt && (!tts_ || tts_->state() == QTextToSpeech::Error)) {
    // The queue drops its old sentences before the engine they were meant for is deleted. Only an
    // interrupting call tries again; other texts are dropped while there is no engine.
    queue_.failed();
    openEngine();
  }
  if (!tts_ || tts_->state() == QTextToSpeech::Error)
    return;
  bool first = true;
  for (const QString &piece : pieces(text)) {
    // Only the first piece may interrupt, or each piece would cut off the one before it.
    queue_.speak(piece, interrupt && first);
    first = false;
  }
}

QStringList SpeechSynthesizer::pieces(const QString &text) {
  QStringList result;
  qsizetype from = 0;
  while (text.size() - from > kPieceLength) {
    const qsizetype limit = from + kPieceLength;
    qsizetype cut = -1;
    // After the last sentence end or line end within the piece, else after
    // its last blank, else at the length itself.
    for (qsizetype i = limit - 1; i > from && cut < 0; --i) {
      const QChar c = text.at(i);
      // The blank stays with the piece it ends: a full stop at 289 and a blank at 290 cut at 291.
      // Since i stays above from, text.at(i - 1) lies within the piece and every cut moves
      // forward.
      if (c == QLatin1Char('\n') || (c.isSpace() && QStringView(u".!?\u2026").contains(text.at(i - 1))))
        cut = i + 1;
    }
    for (qsizetype i = limit - 1; i > from && cut < 0; --i)
      if (text.at(i).isSpace())
        cut = i + 1;
    if (cut < 0)
      cut = text.at(limit - 1).isHighSurrogate() ? limit - 1 : limit;
    result.append(text.mid(from, cut - from));
    from = cut;
  }
  // An empty text still gives one empty piece, so an interrupting say() with no text reaches the
  // queue.
  if (from < text.size() || result.isEmpty())
    result.append(text.mid(from));
  return result;
}

QString SpeechSynthesizer::engineName() const { return tts_ ? tts_->engine() : QString(); }

bool SpeechSynthesizer::hasEngine() const { return tts_ && tts_->state() != QTextToSpeech::Error; }

int SpeechSynthesizer::pending() const { return static_cast<int>(queue_.waiting().size()); }

// Also true while the current sentence has yet to start.
bool SpeechSynthesizer::isSpeaking() const { return queue_.busy(); }

void SpeechSynthesizer::speak(const QString &text, bool interrupt) {
  // With a recorder set, no engine is opened at all.
  if (recorder()) {
    recorder()(text, interrupt);
    return;
  }
  if (!sharedSynthesizer())
    sharedSynthesizer() = new SpeechSynthesizer(preferredEngines(), QCoreApplication::instance());
  sharedSynthesizer()->say(text, interrupt);
}

void SpeechSynthesizer::setRecorder(std::function<void(const QString &, bool)> r) { recorder() = std::move(r); }

} // namespace platform
