// Speaking the details.
#include "mainwindow/Window1.h"

#include "places/ShownDetails.h"
#include "places/SpeechSentences.h"
#include "platform/Delay.h"
#include "platform/SymbolIcons.h"
#include "platform/speech/SpeechSynthesizer.h"

#include <QPushButton>

// Without notes the list is empty and nothing is spoken. The texts are read once, so fields that
// change during a pause do not alter the rest.
void Window1::btnSpeak_Pressed() {
  const QList<places::SpeechStep> steps = places::speechSentences(places::shownDetails(*this));
  for (const places::SpeechStep &step : steps) {
    if (!step.text.isEmpty())
      platform::SpeechSynthesizer::speak(step.text, step.interrupt);
    // Empty steps pause too: the first four steps wait 0.1 seconds each, 0.4 in all.
    if (step.pauseAfter)
      platform::Delay::wait(0.1);
  }
}

void Window1::btnSpeak_Opening() {
  btnSpeak->setIcon(platform::SymbolIcons::icon(QStringLiteral("speaker.wave.2"), 15));
  btnSpeak->setIconSize(QSize(15, 15));
}
