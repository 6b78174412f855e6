/*
 * Builds small HEIF files in memory and checks the single EXIF orientation that results from the
 * rotations and mirrorings tied to the primary item. The helpers nest: be32 writes numbers, box
 * and fullBox wrap payloads, and heif assembles the file that each row varies.
 */
#include "platform/image/HeifTransforms.h"

#include <QTest>

using platform::HeifTransforms;

namespace {

QByteArray be32(quint32 v) {
  return QByteArray(1, char(v >> 24)) + char((v >> 16) & 0xFF) + char((v >> 8) & 0xFF) + char(v & 0xFF);
}

// The size field counts its own four bytes and the four of the type, so a payload of 1 byte gives
// 9.
QByteArray box(const char *type, const QByteArray &payload) {
  return be32(quint32(payload.size() + 8)) + type + payload;
}

// The four zero bytes are the version and flags.
QByteArray fullBox(const char *type, const QByteArray &payload) { return box(type, QByteArray(4, '\0') + payload); }

// A HEIF file's boxes: item 1 primary; ipco holds ispe, irot 90 ccw, irot
// 180, imir vertical axis, imir horizontal axis (indices 1 to 5); `item`
// gets the associations listed.
QByteArray heif(const QList<int> &associations, quint16 item = 1) {
  const QByteArray ispe = fullBox("ispe", be32(64) + be32(48));
  const QByteArray ipco = box("ipco", ispe + box("irot", QByteArray(1, '\x01')) + box("irot", QByteArray(1, '\x02')) +
                                          box("imir", QByteArray(1, '\x00')) + box("imir", QByteArray(1, '\x01')));
  // Version 0 of this box uses a 16-bit item number, a count, then one byte for each association:
  // the top bit is the essential flag, the other seven the index counted from 1.
  QByteArray entry = QByteArray(1, char(item >> 8)) + char(item & 0xFF) + char(associations.size());
  for (int a : associations)
    entry += char(a);
  const QByteArray ipma = fullBox("ipma", be32(1) + entry);
  const QByteArray pitm = fullBox("pitm", QByteArray("\x00\x01", 2));
  return box("ftyp", QByteArray("heic\0\0\0\0mif1heic", 16)) + fullBox("meta", pitm + box("iprp", ipco + ipma));
}

} // namespace

class TestHeifTransforms : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void orientation_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("orientation"); // 0: none
    QTest::newRow("no transform") << heif({1}) << 0;
    QTest::newRow("quarter turn ccw") << heif({1, 2}) << 8;
    QTest::newRow("half turn") << heif({1, 3}) << 3;
    QTest::newRow("three quarters ccw") << heif({1, 2, 3}) << 6;
    // 90 + 180 + 90 degrees is a full turn, reported as 1 and not as no orientation.
    QTest::newRow("four quarters") << heif({1, 2, 3, 2}) << 1;
    QTest::newRow("mirror left-right") << heif({1, 4}) << 2;
    QTest::newRow("mirror top-bottom") << heif({1, 5}) << 4;
    // The same two steps in the other order give 5 in the next row, so the order must be kept.
    QTest::newRow("turn then mirror") << heif({1, 2, 4}) << 7;
    QTest::newRow("mirror then turn") << heif({1, 4, 2}) << 5;
    // 0x82 is the flag 0x80 plus index 2, so the result equals that of {1, 2}.
    QTest::newRow("essential flag") << heif({1, 0x82}) << 8;
    QTest::newRow("another item's turn") << heif({1, 2}, 2) << 0;
    QTest::newRow("index out of range") << heif({9}) << 0;
    // 60 bytes end inside the header of ipco, before any property.
    QTest::newRow("cut short") << heif({1, 2}).left(60) << 0;
    QTest::newRow("not heif") << QByteArray("plain text, nothing boxed") << 0;
  }
  void orientation() {
    QFETCH(QByteArray, file);
    QFETCH(int, orientation);
    const auto found =
        HeifTransforms::orientation(reinterpret_cast<const unsigned char *>(file.constData()), size_t(file.size()));
    QCOMPARE(found.value_or(0), orientation);
  }
};

QTEST_GUILESS_MAIN(TestHeifTransforms)
#include "tst_heiftransforms.moc"
