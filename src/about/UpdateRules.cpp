#include "about/UpdateRules.h"

#include <QIODevice>
#include <QRegularExpression>
#include <QTextStream>

namespace about {

namespace {
constexpr qsizetype kOpenWrapper = 8;  // "<string>"
constexpr qsizetype kCloseWrapper = 9; // "</string>"
constexpr qsizetype kMaxVersionLength = 32;
} // namespace

QString plistNotFound() { return QStringLiteral("Not Found"); }

QString scanPlistValue(QIODevice &device, const QString &key) {
  const QString wanted = QStringLiteral("<key>") + key.trimmed() + QStringLiteral("</key>");
  QTextStream stream(&device);
  stream.setEncoding(QStringConverter::Utf8);
  while (!stream.atEnd()) {
    if (stream.readLine().trimmed().compare(wanted, Qt::CaseInsensitive) != 0)
      continue;
    // At the end of the file this is empty, too short for the wrappers.
    const QString value = stream.readLine().trimmed();
    if (value.size() < kOpenWrapper + kCloseWrapper)
      return plistNotFound();
    return value.mid(kOpenWrapper, value.size() - kOpenWrapper - kCloseWrapper);
  }
  return plistNotFound();
}

QString cutBeforeThirdDot(const QString &version) {
  qsizetype dots = 0;
  for (qsizetype i = 0; i < version.size(); ++i) {
    if (version[i] == QLatin1Char('.') && ++dots == 3)
      return version.left(i);
  }
  return version;
}

bool isNewerVersionText(const QString &server, const QString &installed) {
  return server.compare(installed, Qt::CaseInsensitive) > 0;
}

QString versionTextFromBody(const QByteArray &body) {
  static const QRegularExpression version(QStringLiteral("^[0-9][0-9A-Za-z.\\-]*$"));
  const QByteArray trimmed = body.trimmed();
  if (trimmed.isEmpty() || trimmed.size() > kMaxVersionLength)
    return {};
  const QString text = QString::fromLatin1(trimmed);
  return version.match(text).hasMatch() ? text : QString();
}

QString unreachableNotice() {
  return QStringLiteral("Our Update Server cannot be reached at the moment. Please try again later");
}

QString upToDateNotice() { return QStringLiteral("You are currently up to date"); }

QString updateQuestion(const QString &serverVersion) {
  return QStringLiteral("There is an Updated Version ") + serverVersion +
         QStringLiteral(" available. Do You Want to Download It Now ?");
}

QString versionTextAddress(const QString &base) { return base + QStringLiteral("/ver/tavrelviewer.txt"); }

QString installerAddress(const QString &base) { return base + QStringLiteral("/download/tavrelviewer-arm64.dmg"); }

} // namespace about
