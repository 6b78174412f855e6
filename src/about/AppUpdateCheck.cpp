// The update check: App's methods of the about subsystem.
#include "app/App.h"

#include "about/UpdateRules.h"
#include "platform/AppPaths.h"
#include "platform/MessageDialogs.h"
#include "platform/UrlOpener.h"
#include "platform/http/HttpsGet.h"
#include "platform/http/UpdateServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Reads one value from the Info.plist in the application folder. A missing, unreadable or
// unopenable file gives the same text as a missing key, so callers need to handle only one failure
// value.
QString App::getplistinfo(const QString &key) {
  const QFileInfo info(QDir(platform::AppPaths::applicationFolder()).filePath(QStringLiteral("Info.plist")));
  QFile file(info.canonicalFilePath());
  if (!info.exists() || !info.isReadable() || !file.open(QIODevice::ReadOnly))
    return about::plistNotFound();
  return about::scanPlistValue(file, key);
}

// True only for the Yes button; any other result of the dialog counts as a refusal.
bool App::messagedlg(const QString &message) {
  platform::MessageDialogSpec spec;
  spec.icon = platform::MessageDialogSpec::Icon::Question;
  spec.message = message.trimmed();
  spec.actionCaption = QStringLiteral("Yes");
  spec.cancelCaption = QStringLiteral("No");
  spec.cancelVisible = true;
  return platform::MessageDialogs::showModal(spec) == platform::DialogButton::Action;
}

// `show` controls only the unreachable and up-to-date notices; a newer version leads to the
// question either way.
void App::CheckforUpdates(bool show) {
  // If the version can't be read this is "Not Found", which compares as text: "2" sorts before
  // "n", so no update is offered.
  const QString installed = about::cutBeforeThirdDot(getplistinfo(pappversion));

  const QString base = platform::UpdateServer::baseUrl();
  // A failed transfer, an error status, a body past the bound or one that is
  // no version all count as an empty version text.
  const platform::HttpsGet::Result reply =
      platform::HttpsGet::fetch(QUrl(about::versionTextAddress(base)), about::kMaxVersionBodyBytes);
  const QString server = reply.ok ? about::versionTextFromBody(reply.body) : QString();

  if (server.isEmpty()) {
    if (show)
      platform::MessageDialogs::show(about::unreachableNotice());
    return;
  }
  if (!about::isNewerVersionText(server, installed)) {
    if (show)
      platform::MessageDialogs::show(about::upToDateNotice());
    return;
  }
  // Accepting only opens the installer's address; nothing is downloaded or installed here.
  if (messagedlg(about::updateQuestion(server)))
    platform::UrlOpener::open(QUrl(about::installerAddress(base)));
}
