// The layout's lefts leave room for captions in Arial's metrics. Run with a
// font configuration that offers DejaVu only, as a minimal system does: the
// window must use the face the program carries, and its longest texts must
// stay inside the window and clear of each other. The faces it carries hold
// every character of the shipped table and of a Western European one, under
// a name of their own.

#include "fonts.h"
#include "play.h"
#include "quiz.h"
#include "testsupport.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QRawFont>
#include <QTest>

#include <algorithm>

class TestFonts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void carriedFace();
    void carriedCharacters();
    void longestTextsFit_data();
    void longestTextsFit();
};

void TestFonts::initTestCase()
{
    // Otherwise the tests below would prove nothing.
    QVERIFY(QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans")));
    for (const QString &family : arialMetricFamilies())
        QVERIFY2(!QFontDatabase::hasFamily(family),
                 qPrintable(family + QStringLiteral(" is offered; see FONTCONFIG_FILE")));
}

void TestFonts::carriedFace()
{
    TOpenWindow opened;
    TfTavimo &window = *opened.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QFontInfo shown(control<QLabel>(window, "laQuestion")->font());
    QCOMPARE(shown.family(), carriedFamily());
    QCOMPARE(shown.pixelSize(), 18);
    const QFontInfo title(control<QLabel>(window, "stTitle")->font());
    QCOMPARE(title.family(), carriedFamily());
    QVERIFY(title.bold());
    QVERIFY(QFontDatabase::styles(carriedFamily()).contains("Bold"));
}

void TestFonts::carriedCharacters()
{
    TOpenWindow opened; // registers the faces' resources
    QList<char32_t> wanted;
    for (const char32_t c : QString::fromUtf8(shippedData()).toUcs4())
        if (c >= U' ')
            wanted << c;
    // A teacher's table in French, German, Spanish, Polish or Czech, and
    // the punctuation of numbers (U+202F) and quotes.
    for (char32_t c = U' '; c <= U'~'; ++c)
        wanted << c;
    for (char32_t c = 0xA0; c <= 0x17F; ++c)
        wanted << c;
    wanted << U'\u2013' << U'\u2019' << U'\u201C' << U'\u201D' << U'\u2026' << U'\u202F';

    const QStringList files = carriedFaceFiles();
    QCOMPARE(files.size(), 2);
    for (const QString &file : files) {
        QFile face(file);
        QVERIFY2(face.open(QIODevice::ReadOnly), qPrintable(file));
        const QRawFont font(face.readAll(), 18);
        QVERIFY2(font.isValid(), qPrintable(file));
        // The faces' licence reserves the original names for the original faces.
        QCOMPARE(font.familyName(), carriedFamily());
        for (const char32_t c : wanted)
            QVERIFY2(font.supportsCharacter(c),
                     qPrintable(file + QStringLiteral(" has no U+") +
                                QString::number(uint(c), 16).toUpper()));
    }
}

void TestFonts::longestTextsFit_data()
{
    QTest::addColumn<QByteArray>("menuItem");
    QTest::addColumn<QList<int>>("script");
    QTest::addColumn<int>("options"); // shown in the answer row

    const int A = pick('A');
    QTest::newRow("formulas (I), arginine's structural formula")
        << QByteArray("mQuiz3") << QList<int> { pick('R'), 1 } << 0;
    QTest::newRow("properties (I), uncharged polar last")
        << QByteArray("mQuiz8") << QList<int> { pick('C'), 0 } << 4;
    QTest::newRow("properties (II), phenylalanine second")
        << QByteArray("mQuiz9")
        << QList<int> { pick('K'), 0, 0, A, pick('F'), pick('G'), pick('I') } << 4;
    QTest::newRow("nutritive requirement")
        << QByteArray("mQuiz10") << QList<int> { pick('H') } << 3;
    QTest::newRow("side-chain structure") << QByteArray("mQuiz7") << QList<int> { pick('W') } << 4;
}

void TestFonts::longestTextsFit()
{
    QFETCH(QByteArray, menuItem);
    QFETCH(QList<int>, script);
    QFETCH(int, options);

    TShownWindow opened;
    TfTavimo &window = *opened.window;
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(opened.askFirstQuestion(menuItem.constData(), script));
    QCOMPARE(opened.random.remaining(), 0);

    QWidget *clientArea = window.centralWidget();
    QList<QWidget *> answerRow;
    for (QWidget *shown : clientArea->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!shown->isVisible() || shown->size().isEmpty())
            continue;
        QVERIFY2(clientArea->rect().contains(shown->geometry()),
                 qPrintable(shown->objectName() + QStringLiteral(" runs off the window")));
        if (shown->y() == control(window, "lacode1")->y() &&
            shown->objectName().contains(QLatin1String("Select")))
            answerRow << shown;
    }
    QCOMPARE(answerRow.size(), options);
    std::sort(answerRow.begin(), answerRow.end(),
              [](const QWidget *a, const QWidget *b) { return a->x() < b->x(); });
    // Apart by two blanks at least, or two captions read as one.
    const int gap = 2 * answerRow.value(0, clientArea)->fontMetrics().horizontalAdvance(' ');
    for (int i = 1; i < answerRow.size(); ++i)
        QVERIFY2(answerRow[i - 1]->geometry().right() + gap < answerRow[i]->x(),
                 qPrintable(answerRow[i - 1]->objectName() + QStringLiteral(" touches ") +
                            answerRow[i]->objectName()));
}

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
