/*
 * Builds the User-Agent text from the build settings; an application named My App at version 1.2
 * starts with "MyApp/1.2".
 */
#include "platform/http/UserAgent.h"

#include "BuildSettings.h"

namespace platform {

QByteArray userAgent() {
  QByteArray name = QByteArray(buildsettings::appName).replace(' ', "");
  return name + '/' + buildsettings::appVersion + " (+" + buildsettings::companionWebPage + "; " +
         buildsettings::supportMail + ')';
}

} // namespace platform
