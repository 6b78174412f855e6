/*
 * Builds small TIFF files in memory, in both byte orders, and checks the verdict of
 * TiffStructure::holdsCameraRaw on them. image() describes a directory as a list of entries,
 * TiffBytes turns such lists into bytes with real offsets, and judge() hands the bytes over. Each
 * data function fills a table, and the test function it is named after runs once per row. Several
 * damaged files are well-formed builds overwritten or cut at offsets worked out from the layout
 * TiffBytes writes, so a change to that layout moves those offsets too.
 */
#include "platform/image/TiffStructure.h"

#include <QList>
#include <QTest>

using platform::TiffStructure;

namespace {

struct Entry {
  quint16 tag;
  quint16 type; // 1 BYTE, 3 SHORT, 4 LONG
  QList<quint32> values;
};
using Ifd = QList<Entry>;

// A TIFF of bare directories: `chain` linked from the header, `sub` hung
// under the first one as its SubIFDs. Pixel data is not needed to judge.
class TiffBytes {
public:
  explicit TiffBytes(bool little) : little_(little) {}

  // Starts the buffer afresh, so one TiffBytes can build many files. The chain is taken by value
  // because the SubIFDs entry is appended to it; the caller's directories stay as they were.
  QByteArray build(QList<Ifd> chain, const Ifd &sub = {}) {
    // The length is given because both marks contain a zero byte, at which a plain C string would
    // end.
    bytes_ = QByteArray(little_ ? "II*\0" : "MM\0*", 4);
    put32(8);
    if (!sub.isEmpty())
      chain[0].append({330, 4, {0}}); // patched below
    // Position of the SubIFDs value, the last entry of the first directory: with seven entries at
    // 8 it is 8 + 2 + 12 * 6 + 8 = 90. The real offset is patched in at the end, since sub is
    // written after the whole chain.
    QList<int> subEntry;
    for (int i = 0; i < chain.size(); ++i) {
      const int at = write(chain[i], i + 1 < chain.size());
      if (i == 0 && !sub.isEmpty())
        subEntry.append(at + 2 + 12 * (int(chain[0].size()) - 1) + 8);
    }
    if (!sub.isEmpty()) {
      const int at = int(bytes_.size());
      write(sub, false);
      patch32(subEntry[0], quint32(at));
    }
    return bytes_;
  }

private:
  void put16(quint32 v) {
    const char b[2] = {char(little_ ? v : v >> 8), char(little_ ? v >> 8 : v)};
    bytes_.append(b, 2);
  }
  void put32(quint32 v) {
    for (int i = 0; i < 4; ++i)
      bytes_.append(char(v >> (little_ ? 8 * i : 24 - 8 * i)));
  }
  void patch32(int at, quint32 v) {
    for (int i = 0; i < 4; ++i)
      bytes_[at + i] = char(v >> (little_ ? 8 * i : 24 - 8 * i));
  }
  static int width(const Entry &e) { return e.type == 3 ? 2 : e.type == 1 ? 1 : 4; }
  void putValue(const Entry &e, quint32 v) {
    if (width(e) == 1)
      bytes_.append(char(v));
    else if (width(e) == 2)
      put16(v);
    else
      put32(v);
  }
  // Returns where the directory starts; links it to the one written next.
  int write(const Ifd &ifd, bool linked) {
    const int at = int(bytes_.size());
    // First byte after the directory: count, 12 bytes per entry, link. Six entries at 8 give 8 + 2
    // + 72 + 4 = 86; three SHORTs then take 86 to 91 and the next directory starts at 92.
    int extra = at + 2 + 12 * int(ifd.size()) + 4;
    QList<int> outOfLine;
    for (const Entry &e : ifd) {
      const int bytes = width(e) * int(e.values.size());
      outOfLine.append(bytes > 4 ? extra : -1);
      if (bytes > 4)
        extra += bytes;
    }
    put16(quint32(ifd.size()));
    for (int i = 0; i < ifd.size(); ++i) {
      const Entry &e = ifd[i];
      put16(e.tag);
      put16(e.type);
      put32(quint32(e.values.size()));
      if (outOfLine[i] >= 0) {
        put32(quint32(outOfLine[i]));
      } else {
        // Values of up to four bytes sit in the field itself, first value first, and zeros fill
        // the rest. An entry without values becomes four zeros.
        const int start = int(bytes_.size());
        for (const quint32 v : e.values)
          putValue(e, v);
        bytes_.append(QByteArray(4 - (int(bytes_.size()) - start), '\0'));
      }
    }
    // By now extra has moved past all outlying values, which is where the following write() call
    // begins.
    put32(linked ? quint32(extra) : 0);
    for (int i = 0; i < ifd.size(); ++i)
      if (outOfLine[i] >= 0)
        for (const quint32 v : ifd[i].values)
          putValue(ifd[i], v);
    return at;
  }

  bool little_;
  QByteArray bytes_;
};

Ifd image(quint32 compression, quint32 photometric, quint32 samples, quint32 bits) {
  QList<quint32> bps(int(samples), bits);
  return {{256, 4, {640}},         {257, 4, {480}},         {258, 3, bps},
          {259, 3, {compression}}, {262, 3, {photometric}}, {277, 3, {samples}}};
}

bool judge(const QByteArray &bytes) {
  return TiffStructure::holdsCameraRaw(reinterpret_cast<const unsigned char *>(bytes.constData()),
                                       size_t(bytes.size()));
}

} // namespace

class TestTiffStructure : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void judgedByWhatItHolds_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("raw");
    for (const bool little : {true, false}) {
      TiffBytes t(little);
      const QByteArray order = little ? "II " : "MM ";
      const Ifd preview = image(6, 6, 3, 8); // a maker's JPEG preview first
      auto row = [&](const char *name) -> QTestData & { return QTest::newRow((order + name).constData()); };
      row("8-bit RGB") << t.build({image(1, 2, 3, 8)}) << false;
      row("16-bit RGB, LZW") << t.build({image(5, 2, 3, 16)}) << false;
      row("16-bit grey") << t.build({image(1, 1, 1, 16)}) << false;
      row("8-bit palette") << t.build({image(1, 3, 1, 8)}) << false;
      row("8-bit JPEG YCbCr") << t.build({image(7, 6, 3, 8)}) << false;
      row("8-bit grey, JPEG") << t.build({image(7, 1, 1, 8)}) << false;
      row("colour filter array") << t.build({image(1, 32803, 1, 16)}) << true;
      row("linear raw") << t.build({image(1, 34892, 3, 16)}) << true;
      row("colour filter array in a SubIFD") << t.build({preview}, image(1, 32803, 1, 12)) << true;
      row("colour filter array further down the chain") << t.build({preview, image(1, 32803, 1, 14)}) << true;
      row("Nikon compression in a SubIFD") << t.build({preview}, image(34713, 1, 1, 14)) << true;
      row("Pentax compression") << t.build({image(65535, 1, 1, 12)}) << true;
      row("Sony compression") << t.build({preview}, image(32767, 1, 1, 12)) << true;
      row("Samsung compression") << t.build({image(32770, 1, 1, 12)}) << true;
      // Differs from the 8-bit grey JPEG above in its 14 bits per sample and its place in a
      // SubIFD; compression 7 alone must not decide.
      row("lossless JPEG sensor values") << t.build({preview}, image(7, 1, 1, 14)) << true;
      Ifd dng = image(1, 2, 3, 8);
      dng.append({50706, 1, {1, 4, 0, 0}});
      row("DNG version") << t.build({dng}) << true;
      Ifd camera = image(1, 1, 1, 16);
      camera.append({271, 2, {}}); // a Make of no length: still no raw
      row("16-bit grey with a camera tag") << t.build({camera}) << false;
    }
    QByteArray cr2 = TiffBytes(true).build({image(6, 6, 3, 8)});
    cr2.insert(8, QByteArray("CR\x02\0\0\0\0\0", 8));
    // The eight inserted bytes push the directory from 8 to 16, so the header's offset follows; in
    // little-endian order its low byte is at 4.
    cr2[4] = 16;
    QTest::newRow("CR2 header") << cr2 << true;
  }
  void judgedByWhatItHolds() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, raw);
    QCOMPARE(judge(bytes), raw);
  }

  // Damaged directories end the walk instead of looping or reading past the end.
  void damagedDirectories_data() {
    QTest::addColumn<QByteArray>("bytes");
    QByteArray circular = TiffBytes(true).build({image(1, 2, 3, 8)});
    // 8 + 2 + 12 * 6 = 82 is the link field behind the six entries.
    circular.replace(8 + 2 + 12 * 6, 4, QByteArray("\x08\0\0\0", 4)); // next: itself
    QTest::newRow("chain in a circle") << circular;
    QByteArray beyond = TiffBytes(true).build({image(1, 2, 3, 8)});
    beyond.replace(4, 4, QByteArray("\xff\xff\xff\x7f", 4));
    QTest::newRow("first directory beyond the end") << beyond;
    QByteArray cut = TiffBytes(false).build({image(1, 2, 3, 8)});
    // Leaves the header, the count of six and 30 bytes of entries: two whole ones and half of a
    // third.
    cut.truncate(40);
    QTest::newRow("directory cut short") << cut;
    QByteArray many = TiffBytes(true).build({image(1, 2, 3, 8)});
    // Claims 65535 entries in a file of 92 bytes.
    many.replace(8, 2, QByteArray("\xff\xff", 2));
    QTest::newRow("entry count past the end") << many;
    QTest::newRow("header only") << QByteArray("II*\0\x08\0\0\0", 8);
    QTest::newRow("not a TIFF") << QByteArray("GIF89a....................");
  }
  void damagedDirectories() {
    QFETCH(QByteArray, bytes);
    QVERIFY(!judge(bytes));
  }
};

QTEST_GUILESS_MAIN(TestTiffStructure)
#include "tst_tiffstructure.moc"
