#pragma once

#include <QString>
#include <QStringList>

// Runs the metadata tool kept in the resources folder (exiftool/exiftool).
// Each object looks the tool up once when made; make one per operation so
// that nothing about the tool is remembered between uses.
class ExifToolRunner {
public:
  ExifToolRunner();

  // A missing tool is a normal state: nothing runs and every read is empty.
  bool isPresent() const { return !toolPath_.isEmpty(); }
  const QString &toolPath() const { return toolPath_; }

  // Runs the tool with `arguments` (each one argument, no shell), waits for
  // it to end and returns its standard output as UTF-8, unchanged. Empty
  // when the tool is missing or its output cannot be read. Throws
  // ExifToolError when the tool cannot be started, or has not ended within
  // the bound (it is killed then).
  QString run(const QStringList &arguments) const;

  // Starts the tool and lets it run on its own: not waited for, output not
  // captured. False when the tool is missing or cannot be started.
  bool startDetached(const QStringList &arguments) const;

  // The arguments of a read of one tag: the photo's path, the tag option and
  // "-s" three times, which makes the tool write the bare value.
  static QStringList valueArguments(const QString &photoPath, const QString &tagOption);

  // The tool file under the resources folder, or empty when missing.
  static QString lookUp();

  // How long a read run may take before it is killed. Tests shorten it.
  static constexpr int kDefaultBoundMs = 30000;
  static int boundMs();
  static void setBoundMs(int milliseconds);

private:
  QString toolPath_;
};
