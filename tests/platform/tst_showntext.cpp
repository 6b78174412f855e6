/*
 * Checks that shownText() leaves a text within the bound alone and cuts a longer one, ending it
 * with "…". The bound counts UTF-16 units and includes the "…".
 */
#include "platform/ShownText.h"

#include <QTest>

class TestShownText : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void cutAtTheBound_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bound");
    QTest::addColumn<QString>("shown");
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two UTF-16 units
    const QString more = QString(QChar(0x2026));
    QTest::newRow("empty") << QString() << 5 << QString();
    QTest::newRow("shorter") << QStringLiteral("abc") << 5 << QStringLiteral("abc");
    QTest::newRow("at the bound") << QStringLiteral("abcde") << 5 << QStringLiteral("abcde");
    // Four of the six letters stay, as "…" takes the fifth place.
    QTest::newRow("one over") << QStringLiteral("abcdef") << 5 << QStringLiteral("abcd") + more;
    QTest::newRow("line breaks kept") << QStringLiteral("a\nb\nc\nd") << 4 << QStringLiteral("a\nb") + more;
    // The fourth unit is the first half of the pair, so only three letters stay and the result is
    // one short of the bound.
    QTest::newRow("pair across the cut goes whole")
        << QStringLiteral("abc") + face + QStringLiteral("def") << 5 << QStringLiteral("abc") + more;
    // Two letters, the pair and "…" make exactly five units.
    QTest::newRow("pair before the cut stays")
        << QStringLiteral("ab") + face + QStringLiteral("cdef") << 5 << QStringLiteral("ab") + face + more;
  }

  void cutAtTheBound() {
    QFETCH(QString, text);
    QFETCH(int, bound);
    QFETCH(QString, shown);
    QCOMPARE(platform::shownText(text, bound), shown);
    QVERIFY(platform::shownText(text, bound).size() <= bound);
  }
};

QTEST_GUILESS_MAIN(TestShownText)
#include "tst_showntext.moc"
