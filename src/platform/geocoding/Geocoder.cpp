/*
 * Turns coordinates into placemarks over HTTP, pacing the sends with a queue and one single-shot
 * timer. reverseGeocodeLocation only queues a job and arms the timer; the timer's slot takes the
 * front job, builds the request and sends it. When the reply finishes, placemarkFromJson reads the
 * answer and the job's handler gets either one placemark or an error. All of this shares Private
 * without locks, so calls belong on the thread whose event loop runs the object. Sends are spaced
 * from each other, not from answers, so several replies can be under way at once.
 */
#include "platform/geocoding/Geocoder.h"

#include "BuildSettings.h"
#include "platform/http/ReplyLimit.h"
#include "platform/http/UserAgent.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrlQuery>
#include <algorithm>
#include <deque>

namespace platform {

namespace {
constexpr int kDefaultTimeoutMs = 15000;

// The finished slot captures a copy, so a job outlives its place in the queue. The handler is not
// owned: it must live until its completion or until the geocoder is gone, and it may be null.
struct Job {
  Location location;
  GeocodeCompletionHandler *handler = nullptr;
  QVariant tag;
};

// The order of the keys is their priority. A key that is missing, empty or not a string is passed
// over: with {"town": "Ely"} and the keys city, town, village the result is "Ely". Empty when no
// key has a value.
QString firstOf(const QJsonObject &address, std::initializer_list<const char *> keys) {
  for (const char *key : keys) {
    const QString value = address.value(QLatin1String(key)).toString();
    if (!value.isEmpty())
      return value;
  }
  return {};
}
} // namespace

struct Geocoder::Private {
  QNetworkAccessManager nam;
  QUrl endpoint = QUrl(QString::fromUtf8(buildsettings::geocoderEndpoint));
  int minimumInterval = buildsettings::geocoderMinIntervalMs;
  int timeout = kDefaultTimeoutMs;
  QString languages = QLocale::system().uiLanguages().join(QLatin1Char(','));
  std::deque<Job> queue;
  // Counts requests from the call until just before their completion, so those still in the queue
  // are included.
  int outstanding = 0;
  // Invalid until the first request is sent, which is how that one goes out without a wait.
  QElapsedTimer lastSent;
  QTimer sendTimer;
  QList<QPointer<QNetworkReply>> replies;
};

Geocoder::Geocoder(QObject *parent) : QObject(parent), d(std::make_unique<Private>()) {
  d->sendTimer.setSingleShot(true);
  connect(&d->sendTimer, &QTimer::timeout, this, [this] {
    if (d->queue.empty())
      return;
    Job job = d->queue.front();
    d->queue.pop_front();

    QUrl url = d->endpoint;
    // Starting from the endpoint's own query keeps parameters it already carries; setQuery below
    // replaces the whole query.
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("format"), QStringLiteral("jsonv2"));
    // Fixed notation with seven decimals: the default format keeps six significant digits, making
    // 52.5200066 into 52.52, and can switch to an exponent near zero.
    query.addQueryItem(QStringLiteral("lat"), QString::number(job.location.latitude, 'f', 7));
    query.addQueryItem(QStringLiteral("lon"), QString::number(job.location.longitude, 'f', 7));
    query.addQueryItem(QStringLiteral("zoom"), QStringLiteral("18"));
    query.addQueryItem(QStringLiteral("addressdetails"), QStringLiteral("1"));
    if (!d->languages.isEmpty())
      query.addQueryItem(QStringLiteral("accept-language"), d->languages);
    url.setQuery(query);

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    request.setRawHeader("Accept", "application/json");
    if (!d->languages.isEmpty())
      request.setRawHeader("Accept-Language", d->languages.toUtf8());
    request.setTransferTimeout(d->timeout);
    QNetworkReply *reply = d->nam.get(request);
    // The transfer time-out only notices silence; a server that trickles its
    // answer must not keep selection blocked either.
    QTimer::singleShot(d->timeout, reply, [reply] {
      // With the reply as context, the timer's call is dropped if the reply is deleted first. An
      // abort makes the reply finish with an error, so the handler still gets its completion
      // through the slot below.
      if (reply->isRunning())
        reply->abort();
    });
    limitReply(reply, kMaxAnswerBytes);
    d->lastSent.start();
    d->replies.append(reply);
    connect(reply, &QNetworkReply::finished, this, [this, reply, job] {
      d->replies.removeAll(reply);
      // Deleted later, not here, because this slot runs inside the reply's own signal.
      reply->deleteLater();
      QList<Placemark> placemarks;
      std::optional<GeocodeError> error;
      const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
      // Tested first: an aborted reply also carries a cancellation error, which would hide the
      // real reason. The byte count catches an overlong answer that the limit has not marked by
      // the time it finishes. Exactly kMaxAnswerBytes still passes.
      if (replyWasTooLong(reply) || reply->bytesAvailable() > kMaxAnswerBytes) {
        error = GeocodeError{QStringLiteral("The geocoding service's answer is too long.")};
      } else if (reply->error() != QNetworkReply::NoError) {
        error = GeocodeError{reply->errorString()};
      } else if (status >= 400) {
        error = GeocodeError{QStringLiteral("HTTP status %1").arg(status)};
      } else {
        QString message;
        if (std::optional<Placemark> pm = placemarkFromJson(reply->readAll(), &message))
          placemarks.append(*pm);
        else
          error = GeocodeError{message};
      }
      // Lowered before the handler runs, so isGeocoding() called from there tells only of other
      // requests, and the handler may queue a new one.
      --d->outstanding;
      if (job.handler)
        job.handler->Event_Completed(this, placemarks, error, job.tag);
    });
    // The next send does not wait for this answer: with an interval of 1000 ms and answers taking
    // 3000 ms, requests leave at 0, 1000 and 2000. With an empty queue the timer stays off, and
    // the next call works out what is left of the interval.
    if (!d->queue.empty())
      d->sendTimer.start(d->minimumInterval);
  });
}

// Requests still queued or running end here without a completion. The private data, and with it
// the network manager and its replies, is destroyed before the QObject base would cut the
// connections, so they are cut by hand first.
Geocoder::~Geocoder() {
  // No completion may reach a handler while we are being torn down.
  for (const QPointer<QNetworkReply> &reply : std::as_const(d->replies)) {
    if (reply)
      reply->disconnect(this);
  }
}

bool Geocoder::isGeocoding() const { return d->outstanding > 0; }

void Geocoder::reverseGeocodeLocation(const Location &location, GeocodeCompletionHandler *handler,
                                      const QVariant &tag) {
  ++d->outstanding;
  d->queue.push_back({location, handler, tag});
  // An armed timer already covers the new job: its slot takes jobs in order and rearms itself
  // while any are left.
  if (d->sendTimer.isActive())
    return;
  // Sent from the event loop, never inside the caller; spaced from the last one.
  qint64 wait = 0;
  // With an interval of 1000 ms, a request sent 300 ms ago gives a wait of 700; one sent 1500 ms
  // ago gives 0, which fires on the next pass of the event loop.
  if (d->lastSent.isValid())
    wait = std::max<qint64>(0, d->minimumInterval - d->lastSent.elapsed());
  d->sendTimer.start(static_cast<int>(wait));
}

// Read when a request is sent, so jobs already queued go to the new address too.
void Geocoder::setEndpoint(const QUrl &endpoint) { d->endpoint = endpoint; }

QUrl Geocoder::endpoint() const { return d->endpoint; }

void Geocoder::setMinimumInterval(int milliseconds) { d->minimumInterval = std::max(0, milliseconds); }

// At least 1, because Qt takes a transfer time-out of 0 as none, while the total limit started
// beside it would fire at once.
void Geocoder::setTimeout(int milliseconds) { d->timeout = std::max(1, milliseconds); }

void Geocoder::setLanguages(const QString &languages) { d->languages = languages; }

// Address keys of the service and the placemark fields they fill:
//   house_number                                  -> subThoroughfare
//   road (else pedestrian, footway, path)         -> thoroughfare, "Street"
//   suburb (else neighbourhood, quarter,
//     city_district, borough)                     -> subLocality
//   city (else town, village, hamlet,
//     municipality)                               -> "City"
//   state (else province, region, state_district) -> administrativeArea, "State"
//   postcode                                      -> postalCode, "ZIP"
//   country, country_code                         -> country, "Country", "CountryCode"
// name is the answer's "name", else house number and road, else the first
// part of "display_name".
std::optional<Placemark> Geocoder::placemarkFromJson(const QByteArray &json, QString *errorMessage) {
  QJsonParseError parseError{};
  const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
  // Valid JSON that is not an object, such as an array, is refused too. errorMessage may be null,
  // and is written only on failure.
  if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
    if (errorMessage)
      *errorMessage = QStringLiteral("The geocoding service's answer is not understood.");
    return std::nullopt;
  }
  const QJsonObject root = doc.object();
  if (root.contains(QLatin1String("error"))) {
    if (errorMessage) {
      // The error may be a plain string or an object with a "message". Anything else, such as a
      // number, reads as empty and gets the general text below.
      const QJsonValue e = root.value(QLatin1String("error"));
      *errorMessage = e.isObject() ? e.toObject().value(QLatin1String("message")).toString() : e.toString();
      if (errorMessage->isEmpty())
        *errorMessage = QStringLiteral("The geocoding service reported an error.");
    }
    return std::nullopt;
  }
  // A missing address reads as an empty object: the fields stay empty, but the answer still counts
  // as a placemark and can take its name from "name" or "display_name".
  const QJsonObject address = root.value(QLatin1String("address")).toObject();
  Placemark pm;
  pm.subThoroughfare = firstOf(address, {"house_number"});
  pm.thoroughfare = firstOf(address, {"road", "pedestrian", "footway", "path"});
  pm.subLocality = firstOf(address, {"suburb", "neighbourhood", "quarter", "city_district", "borough"});
  const QString city = firstOf(address, {"city", "town", "village", "hamlet", "municipality"});
  pm.administrativeArea = firstOf(address, {"state", "province", "region", "state_district"});
  pm.postalCode = firstOf(address, {"postcode"});
  pm.country = firstOf(address, {"country"});
  const QString countryCode = firstOf(address, {"country_code"}).toUpper();

  pm.name = root.value(QLatin1String("name")).toString();
  // House number "10" and road "High Street" give "10 High Street". A house number without a road
  // is not used as a name; the display name is tried instead.
  if (pm.name.isEmpty() && !pm.thoroughfare.isEmpty())
    pm.name = pm.subThoroughfare.isEmpty() ? pm.thoroughfare : pm.subThoroughfare + QLatin1Char(' ') + pm.thoroughfare;
  if (pm.name.isEmpty())
    pm.name = root.value(QLatin1String("display_name")).toString().section(QLatin1Char(','), 0, 0).trimmed();

  // Empty values are left out, so a key present in the dictionary has text behind it.
  auto put = [&pm](const char *key, const QString &value) {
    if (!value.isEmpty())
      pm.addressDictionary.insert(QString::fromLatin1(key), value);
  };
  put("City", city);
  put("Street", pm.thoroughfare);
  put("State", pm.administrativeArea);
  put("ZIP", pm.postalCode);
  put("Country", pm.country);
  put("CountryCode", countryCode);
  return pm;
}

} // namespace platform
