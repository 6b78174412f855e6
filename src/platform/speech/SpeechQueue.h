#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

// Our own order of sentences in front of a speech engine whose say() always
// cuts off what it is speaking: an interrupting sentence stops the engine and
// drops what waits; any other sentence waits until the engine has finished.
class SpeechQueue {
public:
  struct Engine {
    std::function<void(const QString &)> say;
    std::function<void()> stop;
  };

  explicit SpeechQueue(Engine engine) : engine_(std::move(engine)) {}

  void speak(const QString &text, bool interrupt);

  // What the engine reports. A finish is only taken once the current
  // sentence has started, so the stop of an interrupted one is not mistaken
  // for the end of the next.
  void started();
  void finished();
  // The current sentence is given up (the engine never started it).
  void skip();
  // The engine broke down: nothing more is spoken of what waits.
  void failed();

  bool busy() const { return busy_; }
  bool awaitingStart() const { return busy_ && !started_; }
  const QStringList &waiting() const { return waiting_; }

private:
  void sayNow(const QString &text);
  void next();

  Engine engine_;
  QStringList waiting_;
  bool busy_ = false;
  bool started_ = false;
};

} // namespace platform
