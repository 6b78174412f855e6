#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

namespace about {

// A version text is a few bytes: a reply is read no further than this, and a
// longer one counts as an empty body.
inline constexpr qint64 kMaxVersionBodyBytes = 64 * 1024;

// The text getplistinfo gives when the key or its value cannot be read.
QString plistNotFound();

// Scans the XML form of a property list line by line (no plist parser): the
// line after the first line that reads "<key>" + key + "</key>" (trimmed,
// any letter case) holds the value, with its 8-character "<string>" and
// 9-character "</string>" wrappers cut off. A key that is missing, that is
// the last line, or whose value line is shorter than the two wrappers gives
// plistNotFound().
QString scanPlistValue(QIODevice &device, const QString &key);

// The installed version as compared: cut before its third ".".
QString cutBeforeThirdDot(const QString &version);

// Compares two versions part by part, split at ".", a missing part counting
// as "0". Parts that both begin with digits compare by the number those
// digits make (any length, leading zeros aside), then by the rest as text;
// any other pair compares as text. Text comparisons ignore letter case.
// Negative, zero or positive as a is below, equal to or above b.
int compareVersions(const QString &a, const QString &b);

// The server's version is offered when it compares above the installed one.
bool isNewerVersionText(const QString &server, const QString &installed);

// The version text in a response body: the body without one leading UTF-8
// byte-order mark and trimmed, when it is one
// short version (1 to 32 digits, letters, dots and dashes, beginning with a
// digit); otherwise empty, so that an error page, a portal's HTML or a word
// such as "OK" is not offered as a version.
QString versionTextFromBody(const QByteArray &body);

QString unreachableNotice();
QString upToDateNotice();
QString updateQuestion(const QString &serverVersion);

// The update server's addresses under a base such as "https://host".
QString versionTextAddress(const QString &base);
QString installerAddress(const QString &base);

} // namespace about
