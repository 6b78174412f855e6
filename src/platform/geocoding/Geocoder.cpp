#include "platform/geocoding/Geocoder.h"

namespace platform {

struct Geocoder::Private {};

Geocoder::Geocoder(QObject *parent) : QObject(parent), d(std::make_unique<Private>()) {}

Geocoder::~Geocoder() = default;

bool Geocoder::isGeocoding() const { return false; }

void Geocoder::reverseGeocodeLocation(const Location &, GeocodeCompletionHandler *, const QVariant &) {}

} // namespace platform
