#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>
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
  QVariantMap addressDictionary; // "City", ...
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

// Reverse geocoding through a Nominatim-compatible service. Completions are
// delivered on the main thread.
class Geocoder : public QObject {
  Q_OBJECT
public:
  explicit Geocoder(QObject *parent = nullptr);
  ~Geocoder() override;

  bool isGeocoding() const;
  void reverseGeocodeLocation(const Location &location, GeocodeCompletionHandler *handler,
                              const QVariant &tag = QVariant());

private:
  struct Private;
  std::unique_ptr<Private> d;
};

} // namespace platform
