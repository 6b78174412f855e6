#pragma once

#include "places/DetailTexts.h"

#include <QList>
#include <QString>

namespace places {

// One step of speaking the details: a sentence (empty: nothing to say in
// this step), whether it cuts off what is being spoken, and whether a short
// pause follows the step.
struct SpeechStep {
  QString text;
  bool interrupt = false;
  bool pauseAfter = false;

  bool operator==(const SpeechStep &) const = default;
};

// The five steps of speaking the details, or none when there are no notes.
QList<SpeechStep> speechSentences(const DetailTexts &d);

} // namespace places
