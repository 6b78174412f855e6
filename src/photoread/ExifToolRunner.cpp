#include "photoread/ExifToolRunner.h"

#include "platform/AppPaths.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {
int &bound() {
  static int value = ExifToolRunner::kDefaultBoundMs;
  return value;
}

int remaining(const QDeadlineTimer &deadline) { return int(deadline.remainingTime()); }

void end(QProcess &process) {
  process.kill();
  process.waitForFinished(5000);
}
} // namespace

ExifToolRunner::ExifToolRunner(Selection *selection) : toolPath_(lookUp()), selection_(selection) {}

QString ExifToolRunner::lookUp() {
  const QDir resources(platform::AppPaths::resourcesFolder());
  const QFileInfo tool(resources.filePath(QStringLiteral("exiftool/exiftool")));
  // Both tests follow links. A folder, a file without the run bit or a
  // dangling link cannot run: that is no tool, not an unreadable photo.
  if (!tool.isFile() || !tool.isExecutable())
    return {};
  return tool.absoluteFilePath();
}

QString ExifToolRunner::run(const QStringList &arguments) const {
  if (!isPresent() || (selection_ && selection_->timedOut))
    return {};
  QProcess process;
  process.setProgram(toolPath_);
  process.setArguments(arguments);
  // Standard input and error stay the application's own; only standard
  // output is captured.
  process.setInputChannelMode(QProcess::ForwardedInputChannel);
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // A tool stuck on a stalled mount must not hold the window: the whole run,
  // start included, has a bound.
  const QDeadlineTimer deadline(bound());
  bool timedOut = false;
  QByteArray output;
  process.start(QIODevice::ReadOnly);
  if (!process.waitForStarted(remaining(deadline))) {
    timedOut = process.state() == QProcess::Starting;
    if (timedOut)
      end(process);
  } else {
    // Reading while the tool runs keeps a full pipe from stalling it.
    for (;;) {
      output += process.read(kOutputLimit - output.size());
      if (output.size() >= kOutputLimit) {
        end(process);
        break;
      }
      if (process.state() == QProcess::NotRunning)
        break;
      if (deadline.hasExpired()) {
        timedOut = true;
        end(process);
        break;
      }
      // No more output to wait for (the tool closed it): wait for the end.
      if (!process.waitForReadyRead(remaining(deadline)) && process.state() != QProcess::NotRunning)
        process.waitForFinished(remaining(deadline));
    }
  }
  if (timedOut) {
    if (selection_)
      selection_->timedOut = true;
    return {};
  }
  // Bytes that are not UTF-8 show as replacement characters.
  return QString::fromUtf8(output);
}

bool ExifToolRunner::startDetached(const QStringList &arguments) const {
  if (!isPresent())
    return false;
  return QProcess::startDetached(toolPath_, arguments);
}

QStringList ExifToolRunner::valueArguments(const QString &photoPath, const QString &tagOption) {
  return {photoPath, tagOption, QStringLiteral("-s"), QStringLiteral("-s"), QStringLiteral("-s")};
}

int ExifToolRunner::boundMs() { return bound(); }

void ExifToolRunner::setBoundMs(int milliseconds) { bound() = milliseconds; }
