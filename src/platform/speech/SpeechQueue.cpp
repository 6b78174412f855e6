/*
 * Keeps at most one sentence with the engine at a time: sayNow() marks it busy and next() releases
 * the following one.
 */
#include "platform/speech/SpeechQueue.h"

namespace platform {

void SpeechQueue::speak(const QString &text, bool interrupt) {
  if (interrupt) {
    // Emptied before the stop: an engine that reports the finish from within stop() would
    // otherwise start the next waiting sentence.
    waiting_.clear();
    if (busy_)
      engine_.stop();
    sayNow(text);
    return;
  }
  if (busy_) {
    waiting_.append(text);
    return;
  }
  sayNow(text);
}

void SpeechQueue::started() {
  if (busy_)
    started_ = true;
}

void SpeechQueue::finished() {
  if (!busy_ || !started_)
    return;
  next();
}

void SpeechQueue::skip() {
  if (busy_)
    next();
}

void SpeechQueue::failed() {
  waiting_.clear();
  busy_ = false;
  started_ = false;
}

void SpeechQueue::sayNow(const QString &text) {
  busy_ = true;
  started_ = false;
  engine_.say(text);
}

void SpeechQueue::next() {
  busy_ = false;
  started_ = false;
  if (!waiting_.isEmpty())
    sayNow(waiting_.takeFirst());
}

} // namespace platform
