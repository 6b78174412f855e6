#include "photoread/ExifToolRunner.h"

#include "photoread/ExifToolError.h"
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
} // namespace

ExifToolRunner::ExifToolRunner() : toolPath_(lookUp()) {}

QString ExifToolRunner::lookUp() {
  const QDir resources(platform::AppPaths::resourcesFolder());
  const QFileInfo tool(resources.filePath(QStringLiteral("exiftool/exiftool")));
  // exists() follows links: a dangling link counts as missing.
  if (!tool.exists())
    return {};
  return tool.absoluteFilePath();
}

QString ExifToolRunner::run(const QStringList &arguments) const {
  if (!isPresent())
    return {};
  QProcess process;
  process.setProgram(toolPath_);
  process.setArguments(arguments);
  // Standard input and error stay the application's own; only standard
  // output is captured.
  process.setInputChannelMode(QProcess::ForwardedInputChannel);
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // A tool stuck on a stalled mount must not hold the window for ever: the
  // whole run, start included, has a bound.
  const QDeadlineTimer deadline(bound());
  process.start(QIODevice::ReadOnly);
  if (!process.waitForStarted(int(deadline.remainingTime()))) {
    const bool stuck = process.state() == QProcess::Starting;
    const QString reason = process.errorString();
    if (stuck) {
      process.kill();
      process.waitForFinished(5000);
    }
    throw ExifToolError("the metadata tool could not be started: " + reason.toStdString());
  }
  // waitForFinished drains the output pipe into the process buffer as it
  // waits, so a tool writing more than the pipe holds never stalls.
  if (!process.waitForFinished(int(deadline.remainingTime())) && process.state() != QProcess::NotRunning) {
    process.kill();
    process.waitForFinished(5000);
    throw ExifToolError("the metadata tool did not end in time");
  }
  const QByteArray output = process.readAllStandardOutput();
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
