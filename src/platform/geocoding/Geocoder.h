#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <memory>
#include <optional>

namespace platform {

struct Location {
  double latitude = 0.0;
  double longitude = 0.0;
};

// One answer of the reverse geocoder, with the fields the program reads.
struct Placemark {
  QString name;
  QString country;
  QString subLocality;
  QString subThoroughfare;
  QString thoroughfare;
  QString administrativeArea;
  QString postalCode;
  QVariantMap addressDictionary; // "City", "Street", "State", "ZIP", "Country", "CountryCode"
};

struct GeocodeError {
  QString message;
};

class Geocoder;

// The program's completion handler derives from this.
class GeocodeCompletionHandler {
public:
  virtual ~GeocodeCompletionHandler() = default;
  virtual void Event_Completed(Geocoder *geocoder, const QList<Placemark> &placemarks,
                               const std::optional<GeocodeError> &error, const QVariant &tag) = 0;
};

// Reverse geocoding through a Nominatim-compatible service. Every request
// completes exactly once, later than the call that made it, on the main
// thread: with placemarks, or with an error when the request fails, times
// out, gets an HTTP error, an error object, an answer that is no JSON or
// one longer than kMaxAnswerBytes.
// Requests are spaced by the service's least interval; one that comes
// sooner waits, none is dropped.
class Geocoder : public QObject {
  Q_OBJECT
public:
  // A reverse answer is a few kilobytes; reading stops past this.
  static constexpr qint64 kMaxAnswerBytes = 1024 * 1024;

  explicit Geocoder(QObject *parent = nullptr);
  ~Geocoder() override;

  bool isGeocoding() const;
  void reverseGeocodeLocation(const Location &location, GeocodeCompletionHandler *handler,
                              const QVariant &tag = QVariant());

  // Defaults: the build settings' endpoint and interval, a 15 s time-out.
  void setEndpoint(const QUrl &endpoint);
  QUrl endpoint() const;
  void setMinimumInterval(int milliseconds);
  void setTimeout(int milliseconds);
  // Sent as accept-language; defaults to the user's UI languages.
  void setLanguages(const QString &languages);

  // Placemark from one Nominatim reverse answer (format jsonv2 with address
  // details); an error when the text is no JSON object or holds "error".
  static std::optional<Placemark> placemarkFromJson(const QByteArray &json, QString *errorMessage);

private:
  struct Private;
  std::unique_ptr<Private> d;
};

} // namespace platform
