/*
 * Checks how file contents behave when the file shrinks after it was opened, and which paths are
 * refused from the start. The tests open a file, cut it with truncate() behind the reader's back
 * and then read or decode it. Each test works in a temporary folder of its own.
 */
#include "platform/image/FileContents.h"
#include "platform/image/ImageSource.h"

#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

class TestFileContents : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void fileShortenedWhileOpenReadsZerosPastItsEnd() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Large enough to cover many memory pages: after the cut to 100 bytes nearly all of them lie
    // wholly behind the end of the file, which is where a plain mapping would fault.
    f.write(QByteArray(256 * 1024, char(0xAB)));
    f.close();

    platform::FileContents contents(path);
    // The size is the one found at opening. The reads below rely on it staying at 262144 after the
    // cut.
    QCOMPARE(contents.size(), size_t(256 * 1024));
    QVERIFY(::truncate(path.toLocal8Bit().constData(), 100) == 0);
    QCOMPARE(contents.data()[0], static_cast<unsigned char>(0xAB));
    // Past the new end: would be SIGBUS on a bare mapping.
    QCOMPARE(contents.data()[contents.size() - 1], static_cast<unsigned char>(0));
    QCOMPARE(contents.data()[128 * 1024], static_cast<unsigned char>(0));
  }

  void decodingAPhotoShortenedUnderneathFailsOrShowsWhatIsLeft() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.jpg"));
    QImage image(1600, 1200, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QImageWriter writer(path);
    writer.setQuality(100);
    QVERIFY(writer.write(image));
    const qint64 full = QFileInfo(path).size();

    platform::ImageSource source(path);
    // The source was opened on the whole file, so the cut is met only while decoding.
    QVERIFY(::truncate(path.toLocal8Bit().constData(), full / 8) == 0);
    try {
      const QImage decoded = source.createImageAtIndex(0);
      // A partly decoded picture keeps its full width.
      QVERIFY(decoded.isNull() || decoded.width() == 1600);
    } catch (const platform::PlatformError &) {
      // A clean failure is as good.
    }
  }

  void onlyRegularFilesWithContent_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder") << QStringLiteral("folder");
    QTest::newRow("fifo") << QStringLiteral("fifo");
    QTest::newRow("empty") << QStringLiteral("empty");
    QTest::newRow("missing") << QStringLiteral("missing");
  }

  void onlyRegularFilesWithContent() {
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    if (kind == QLatin1String("folder"))
      QVERIFY(QDir().mkpath(path));
    else if (kind == QLatin1String("fifo"))
      QVERIFY(::mkfifo(path.toLocal8Bit().constData(), 0600) == 0);
    else if (kind == QLatin1String("empty"))
      QVERIFY(QFile(path).open(QIODevice::WriteOnly));
    // For "missing" nothing was created. A plain blocking open of the FIFO would wait for a
    // writer, so a mistake there shows as a hang.
    QVERIFY_THROWS_EXCEPTION(platform::PlatformError, platform::FileContents{path});
  }
};

QTEST_GUILESS_MAIN(TestFileContents)
#include "tst_filecontents.moc"
