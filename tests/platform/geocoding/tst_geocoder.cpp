/*
 * Checks the reverse geocoder over real HTTP on the local machine, so no outside service takes
 * part. Before each test a fresh server is built; a test fills the shared answer, makes a
 * geocoder, asks for a place and then turns the event loop with a QTRY macro until the recorder
 * holds the expected completions. Checks placed before that loop therefore see the busy state, and
 * checks after it see the result. Two tests do without that server's answer: one runs its own
 * socket server that drips bytes, one points at port 9.
 */
#include "platform/geocoding/Geocoder.h"
#include "platform/http/UserAgent.h"
#include "support/TestHttpServer.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

using platform::Geocoder;
using platform::Placemark;

namespace {
// What one call of the completion handler delivered, together with the state of the geocoder at
// that very moment.
struct Completion {
  QList<Placemark> placemarks;
  std::optional<platform::GeocodeError> error;
  // Sampled during the callback, because a check made after the event loop returns can no longer
  // tell whether other requests were outstanding then.
  bool busyInside = false;
  // Milliseconds since the recorder was built, which the tests do right before the first request,
  // so it serves as the duration of that request.
  qint64 at = 0;
};

// The geocoder is handed a plain pointer to this object, so a test keeps the recorder alive for as
// long as a completion may arrive.
class Recorder : public platform::GeocodeCompletionHandler {
public:
  QList<Completion> completions;
  QElapsedTimer clock;
  Recorder() { clock.start(); }
  void Event_Completed(Geocoder *geocoder, const QList<Placemark> &placemarks,
                       const std::optional<platform::GeocodeError> &error, const QVariant &) override {
    completions.append({placemarks, error, geocoder->isGeocoding(), clock.elapsed()});
  }
};

// The name is empty on purpose, so a placemark name must be put together from house number and
// road. The country code is lower case here and expected in upper case.
const QByteArray kFullAnswer =
    "{\"place_id\":1,\"lat\":\"51.5\",\"lon\":\"-0.12\",\"category\":\"building\",\"type\":\"yes\","
    "  \"name\":\"\",\"display_name\":\"12, Harbour Street, Old Town, Springfield, XY, 12345, Utopia\","
    "  \"address\":{\"house_number\":\"12\",\"road\":\"Harbour Street\",\"suburb\":\"Old "
    "Town\",\"city\":\"Springfield\","
    "  \"state\":\"XY\",\"postcode\":\"12345\",\"country\":\"Utopia\",\"country_code\":\"ut\"}}";
} // namespace

class TestGeocoder : public QObject {
  Q_OBJECT

  TestHttpServer::Response answer;
  std::unique_ptr<TestHttpServer> server;

  // Must run after init, since the endpoint needs the port the server is listening on. A test that
  // needs another time-out sets it again on the result.
  std::unique_ptr<Geocoder> makeGeocoder() {
    auto g = std::make_unique<Geocoder>();
    g->setEndpoint(QUrl(server->baseUrl() + QStringLiteral("/reverse")));
    g->setTimeout(1500);
    g->setLanguages(QStringLiteral("de-CH,de"));
    return g;
  }

private Q_SLOTS:
  void init() {
    answer = {};
    answer.headers.insert("Content-Type", "application/json");
    // The handler copies the answer when a request arrives, not now. A test can therefore fill the
    // answer after init, as long as it does so before the event loop runs.
    server = std::make_unique<TestHttpServer>([this](const TestHttpServer::Request &) { return answer; });
    QVERIFY(server->listen());
  }

  void fullAddress() {
    answer.body = kFullAnswer;
    auto g = makeGeocoder();
    Recorder rec;
    QVERIFY(!g->isGeocoding());
    g->reverseGeocodeLocation({51.5, -0.12}, &rec);
    // Busy at once; the answer never comes inside the call.
    QVERIFY(g->isGeocoding());
    // An immediate callback would reach callers that have not finished setting up the request, so
    // an empty list is required here.
    QVERIFY(rec.completions.isEmpty());
    QTRY_COMPARE(rec.completions.size(), 1);
    QVERIFY(!g->isGeocoding());

    const Completion &c = rec.completions.first();
    QVERIFY(!c.error);
    QCOMPARE(c.placemarks.size(), 1);
    const Placemark &pm = c.placemarks.first();
    // The empty name in the answer is replaced by house number and road: 12 and Harbour Street
    // give 12 Harbour Street.
    QCOMPARE(pm.name, QStringLiteral("12 Harbour Street"));
    QCOMPARE(pm.country, QStringLiteral("Utopia"));
    QCOMPARE(pm.subLocality, QStringLiteral("Old Town"));
    QCOMPARE(pm.subThoroughfare, QStringLiteral("12"));
    QCOMPARE(pm.thoroughfare, QStringLiteral("Harbour Street"));
    QCOMPARE(pm.addressDictionary.value(QStringLiteral("City")).toString(), QStringLiteral("Springfield"));
    QCOMPARE(pm.addressDictionary.value(QStringLiteral("CountryCode")).toString(), QStringLiteral("UT"));
    QCOMPARE(pm.administrativeArea, QStringLiteral("XY"));
    QCOMPARE(pm.postalCode, QStringLiteral("12345"));

    QCOMPARE(server->requestCount(), 1);
    const TestHttpServer::Request &r = server->requests().first();
    QCOMPARE(r.method, QByteArray("GET"));
    const QUrl url(QString::fromLatin1(r.path));
    QCOMPARE(url.path(), QStringLiteral("/reverse"));
    const QUrlQuery q(url);
    QCOMPARE(q.queryItemValue(QStringLiteral("format")), QStringLiteral("jsonv2"));
    QCOMPARE(q.queryItemValue(QStringLiteral("addressdetails")), QStringLiteral("1"));
    // Compared as numbers, so the test accepts 51.5 as well as 51.500000 in the query.
    QCOMPARE(q.queryItemValue(QStringLiteral("lat")).toDouble(), 51.5);
    QCOMPARE(q.queryItemValue(QStringLiteral("lon")).toDouble(), -0.12);
    QCOMPARE(q.queryItemValue(QStringLiteral("accept-language")), QStringLiteral("de-CH,de"));
    QCOMPARE(r.headers.value("user-agent"), platform::userAgent());
    QVERIFY(platform::userAgent().startsWith("TavrelViewer/2.6.6 ("));
    QVERIFY(platform::userAgent().contains('@'));
  }

  // An empty address object is still a success. With no road to build a name from, the display
  // name steps in, and the address fields stay empty instead of failing the request.
  void placemarkWithoutAddressKeys() {
    answer.body = "{\"place_id\":2,\"name\":\"\",\"display_name\":\"North Sea\",\"address\":{}}";
    auto g = makeGeocoder();
    Recorder rec;
    g->reverseGeocodeLocation({55, 3}, &rec);
    QTRY_COMPARE(rec.completions.size(), 1);
    QVERIFY(!rec.completions[0].error);
    QCOMPARE(rec.completions[0].placemarks.size(), 1);
    const Placemark &pm = rec.completions[0].placemarks.first();
    QCOMPARE(pm.name, QStringLiteral("North Sea"));
    QVERIFY(pm.country.isEmpty() && pm.thoroughfare.isEmpty() && pm.postalCode.isEmpty());
    QVERIFY(pm.addressDictionary.isEmpty());
  }

  void failures_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("never");
    // The body is a valid object, so the status alone has to make this row fail.
    QTest::newRow("HTTP 500") << 500 << QByteArray("{\"place_id\":1}") << false;
    QTest::newRow("error object") << 200 << QByteArray("{\"error\":\"Unable to geocode\"}") << false;
    QTest::newRow("garbage") << 200 << QByteArray("<html>oops") << false;
    QTest::newRow("JSON array") << 200 << QByteArray("[]") << false;
    QTest::newRow("no answer within the time-out") << 200 << QByteArray() << true;
  }

  void failures() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, never);
    answer.status = status;
    answer.body = body;
    answer.neverAnswer = never;
    auto g = makeGeocoder();
    // Replaces the 1500 ms from makeGeocoder, so the row without an answer ends soon. The wait
    // below is far longer, which keeps a slow machine from failing the test.
    g->setTimeout(400);
    Recorder rec;
    g->reverseGeocodeLocation({1, 2}, &rec);
    QVERIFY(g->isGeocoding());
    QTRY_COMPARE_WITH_TIMEOUT(rec.completions.size(), 1, 10000);
    QVERIFY(rec.completions[0].error);
    QVERIFY(!rec.completions[0].error->message.isEmpty());
    QVERIFY(rec.completions[0].placemarks.isEmpty());
    QVERIFY(!g->isGeocoding());
  }

  // A valid object followed by blanks: only its length tells it apart.
  void answerLengthIsBounded_data() {
    QTest::addColumn<qint64>("length");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("exactly the bound") << Geocoder::kMaxAnswerBytes << true;
    QTest::newRow("one byte over") << Geocoder::kMaxAnswerBytes + 1 << false;
    QTest::newRow("64 MiB") << qint64(64) * 1024 * 1024 << false;
  }

  void answerLengthIsBounded() {
    QFETCH(qint64, length);
    QFETCH(bool, accepted);
    answer.body = kFullAnswer;
    // Blanks after the closing brace leave the JSON valid. The body ends up exactly as long as the
    // row says, so the two rows around the bound differ by a single byte.
    answer.body.append(QByteArray(length - kFullAnswer.size(), ' '));
    auto g = makeGeocoder();
    g->setTimeout(10000);
    Recorder rec;
    g->reverseGeocodeLocation({51.5, -0.12}, &rec);
    QTRY_COMPARE_WITH_TIMEOUT(rec.completions.size(), 1, 15000);
    QVERIFY(!g->isGeocoding());
    const Completion &c = rec.completions.first();
    QCOMPARE(!c.error, accepted);
    QCOMPARE(c.placemarks.size(), accepted ? 1 : 0);
    if (accepted)
      QCOMPARE(c.placemarks.first().country, QStringLiteral("Utopia"));
    else
      QVERIFY(!c.error->message.isEmpty());
  }

  // Data keeps arriving here, so a time-out that restarts with every byte would never fire. At one
  // byte per 100 ms the promised 100000 bytes would take almost three hours; the limit of 800 ms
  // has to cover the whole request.
  void aTricklingAnswerStillEndsAtTheTimeOut() {
    // Headers, then one byte every 100 ms of a body that never completes.
    QTcpServer trickler;
    QVERIFY(trickler.listen(QHostAddress::LocalHost, 0));
    QTimer drip;
    // Guarded pointers turn null when a socket is deleted, and the drip skips those.
    QList<QPointer<QTcpSocket>> clients;
    connect(&trickler, &QTcpServer::pendingConnectionAvailable, this, [&] {
      while (QTcpSocket *s = trickler.nextPendingConnection()) {
        clients << s;
        s->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100000\r\n\r\n{");
      }
    });
    connect(&drip, &QTimer::timeout, this, [&] {
      for (const QPointer<QTcpSocket> &s : std::as_const(clients)) {
        if (s)
          s->write(" ");
      }
    });
    drip.start(100);
    auto g = std::make_unique<Geocoder>();
    g->setEndpoint(QUrl(QStringLiteral("http://127.0.0.1:%1/reverse").arg(trickler.serverPort())));
    g->setTimeout(800);
    Recorder rec;
    g->reverseGeocodeLocation({1, 2}, &rec);
    QTRY_COMPARE_WITH_TIMEOUT(rec.completions.size(), 1, 10000);
    QVERIFY(rec.completions[0].error);
    QVERIFY2(rec.completions[0].at < 5000, "the request outlived its time-out");
    QVERIFY(!g->isGeocoding());
  }

  void unreachableService() {
    auto g = std::make_unique<Geocoder>();
    g->setEndpoint(QUrl(QStringLiteral("http://127.0.0.1:9/reverse")));
    Recorder rec;
    g->reverseGeocodeLocation({1, 2}, &rec);
    // Even a refused connection is reported later through the event loop, never from inside the
    // call.
    QVERIFY(rec.completions.isEmpty());
    QTRY_COMPARE(rec.completions.size(), 1);
    QVERIFY(rec.completions[0].error);
  }

  // Requests made at once are queued and sent in order, one interval apart. The third leaves about
  // 2000 ms after it was asked for, which is longer than the 1500 ms time-out, so the time spent
  // waiting in the queue must not count against it.
  void quickSuccessionIsSpacedAndBothComplete() {
    int n = 0;
    QList<qint64> arrivals;
    QElapsedTimer clock;
    clock.start();
    server->setHandler([&](const TestHttpServer::Request &) {
      arrivals.append(clock.elapsed());
      TestHttpServer::Response r;
      r.body = QByteArray("{\"name\":\"answer ") + QByteArray::number(++n) + "\"}";
      return r;
    });
    auto g = makeGeocoder();
    g->setMinimumInterval(1000);
    Recorder rec;
    g->reverseGeocodeLocation({1, 1}, &rec);
    g->reverseGeocodeLocation({2, 2}, &rec);
    g->reverseGeocodeLocation({3, 3}, &rec);
    QTRY_COMPARE_WITH_TIMEOUT(rec.completions.size(), 3, 10000);
    // The limits below allow 800 ms instead of 1000, since arrival at the server is measured and
    // delivery can shift the gaps a little.
    QCOMPARE(arrivals.size(), 3);
    // The service's usage policy: a request a second at most; none dropped.
    QVERIFY2(arrivals[1] - arrivals[0] >= 800, qPrintable(QString::number(arrivals[1] - arrivals[0])));
    QVERIFY2(arrivals[2] - arrivals[1] >= 800, qPrintable(QString::number(arrivals[2] - arrivals[1])));
    // Taking value(0) yields an empty placemark if the list is empty, so a failed request shows up
    // as a wrong name and not as an index assertion.
    QCOMPARE(rec.completions[0].placemarks.value(0).name, QStringLiteral("answer 1"));
    QCOMPARE(rec.completions[2].placemarks.value(0).name, QStringLiteral("answer 3"));
    // Busy while later requests are still outstanding.
    QVERIFY(rec.completions[0].busyInside);
    // The busy state has to be cleared before the last callback runs, not after it returns.
    QVERIFY(!rec.completions[2].busyInside);
    QVERIFY(!g->isGeocoding());
  }

  void destroyedWhileBusy() {
    answer.neverAnswer = true;
    // Declared outside the block, so it outlives the geocoder and a late callback would be
    // recorded.
    Recorder rec;
    {
      auto g = makeGeocoder();
      g->reverseGeocodeLocation({1, 2}, &rec);
      // Waits until the request has reached the server, so that the geocoder is destroyed with a
      // reply truly pending and not with one still unsent.
      QTRY_COMPARE(server->requestCount(), 1);
    }
    QTest::qWait(50);
    QVERIFY(rec.completions.isEmpty());
  }
};

QTEST_GUILESS_MAIN(TestGeocoder)
#include "tst_geocoder.moc"
