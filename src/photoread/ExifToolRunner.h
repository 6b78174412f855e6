#pragma once

#include <QString>
#include <QStringList>

// Runs the metadata tool kept in the resources folder (exiftool/exiftool).
// Each object looks the tool up once when made; make one per operation so
// that nothing about the tool is remembered between uses.
class ExifToolRunner {
public:
  // What the runs made for one selected photo share: once one of them has
  // passed the bound, the tool is taken as hung and the later ones are not
  // started, so a hung tool costs one bound per selection.
  struct Selection {
    bool timedOut = false;
  };

  explicit ExifToolRunner(Selection *selection = nullptr);

  // A missing tool is a normal state: nothing runs and every read is empty.
  bool isPresent() const { return !toolPath_.isEmpty(); }
  const QString &toolPath() const { return toolPath_; }

  // Runs the tool with `arguments` (each one argument, no shell) and returns
  // its standard output as UTF-8, unchanged. A failed run reads as empty: the
  // tool missing or failing to start, output that cannot be read, a run
  // passing the bound (it is killed then) or one not started because an
  // earlier run of the selection passed it. Output beyond kOutputLimit bytes
  // is not read: the tool is ended there and the text is what was read.
  QString run(const QStringList &arguments) const;

  // Starts the tool and lets it run on its own: not waited for, output not
  // captured. False when the tool is missing or cannot be started.
  bool startDetached(const QStringList &arguments) const;

  // The arguments of a read of one tag: the photo's path, the tag option and
  // "-s" three times, which makes the tool write the bare value.
  static QStringList valueArguments(const QString &photoPath, const QString &tagOption);

  // The tool file under the resources folder, or empty when there is no
  // executable regular file there (links followed).
  static QString lookUp();

  // The most output a read run takes, in bytes; no value the panel shows
  // comes near it.
  static constexpr qsizetype kOutputLimit = 1024 * 1024;

  // How long a read run may take, start to end, before it is killed. Tests
  // shorten it.
  static constexpr int kDefaultBoundMs = 10000;
  static int boundMs();
  static void setBoundMs(int milliseconds);

private:
  QString toolPath_;
  Selection *selection_ = nullptr;
};
