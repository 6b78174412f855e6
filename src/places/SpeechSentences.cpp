/*
 * Turns the detail texts into a plan for speaking. A step with blank fields keeps its place with
 * an empty text, so the number of steps and their pauses stay the same.
 */
#include "places/SpeechSentences.h"

namespace places {

QList<SpeechStep> speechSentences(const DetailTexts &d) {
  if (!isFilled(d.notes))
    return {};
  const QChar lf = QLatin1Char('\n');
  QList<SpeechStep> steps;
  // Only the notes cut off running speech; if a later step did, it would silence the notes.
  steps.append({d.notes + lf + lf, true, true});
  steps.append({isFilled(d.date) ? QLatin1String("Taken On  ") + d.date + lf : QString(), false, true});
  steps.append({hasPosition(d) ? QLatin1String("GPS Coordinates. Latitude ") + d.latitude +
                                     QLatin1String(" Longitude ") + d.longitude + lf
                               : QString(),
                false, true});
  steps.append({isFilled(d.place) ? QLatin1String("    Place ") + d.place + lf : QString(), false, true});
  QString last;
  if (isFilled(d.address))
    last += QLatin1String("Address ") + d.address + lf;
  if (isFilled(d.country))
    last += QLatin1Char(' ') + d.country + lf;
  steps.append({last, false, false});
  return steps;
}

} // namespace places
