// The layout's sizes, places and font are pixels at 120 pixels per inch,
// scaled to the screen's resolution as the window is made, and so are the
// offsets the code adds to the options' lefts. Qt reads
// a screen's resolution once, so each resolution runs in a process of its
// own, on an offscreen screen of that logical resolution.

#include "play.h"
#include "quiz.h"
#include "testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// What the child process is told to run at.
const char *const DpiVariable = "TAVIMO_TEST_DPI";

// A length of the layout in this screen's pixels.
int onScreen(int designPixels, int dpi)
{
    return qRound(designPixels * dpi / 120.0);
}

// A control's place in the screen's pixels, whatever Qt's own scale.
QRect screenRect(const QWidget *widget)
{
    const qreal ratio = widget->devicePixelRatioF();
    const QRect rect = widget->geometry();
    return { (QPointF(rect.topLeft()) * ratio).toPoint(), (QSizeF(rect.size()) * ratio).toSize() };
}

} // namespace

// The parent: one child run at each resolution.
class TestScale : public QObject {
    Q_OBJECT

private slots:
    void atResolution_data();
    void atResolution();
};

void TestScale::atResolution_data()
{
    QTest::addColumn<int>("dpi");
    for (const int dpi : { 96, 100, 120, 144 })
        QTest::addRow("%d dpi", dpi) << dpi;
}

void TestScale::atResolution()
{
    QFETCH(int, dpi);
    // In this folder, to be named without a drive letter, which would end
    // the platform's name on Windows.
    QTemporaryDir dir(QStringLiteral("tst_scale-XXXXXX"));
    QVERIFY(dir.isValid());
    const QJsonObject screen { { "name", "scaled" },    { "x", 0 },         { "y", 0 },
                               { "width", 1920 },       { "height", 1200 }, { "logicalDpi", dpi },
                               { "logicalBaseDpi", 96 } };
    const QString config =
        QDir::current().relativeFilePath(dir.filePath(QStringLiteral("screen.json")));
    QFile file(config);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(QJsonObject { { "screens", QJsonArray { screen } } }).toJson());
    file.close();

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                       QStringLiteral("offscreen:configfile=") + config);
    environment.insert(QString::fromLatin1(DpiVariable), QString::number(dpi));
    child.setProcessEnvironment(environment);
    // To a file: under Wine a console program's output may not reach a pipe.
    const QString log = dir.filePath(QStringLiteral("log.txt"));
    child.start(QCoreApplication::applicationFilePath(), { "-o", log + QStringLiteral(",txt") });
    QVERIFY(child.waitForFinished(300000));
    QFile logFile(log);
    QVERIFY(logFile.open(QIODevice::ReadOnly));
    const bool passed = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    // Its findings, which are longer than a message of the test takes.
    if (!passed)
        for (const QByteArray &line : logFile.readAll().split('\n'))
            qInfo("%s", line.trimmed().constData());
    QVERIFY2(passed, "the window fails at this resolution; its test's output is above");
}

// The child: the window at one resolution.
class TestScaleAtDpi : public QObject {
    Q_OBJECT

public:
    explicit TestScaleAtDpi(int dpi)
        : dpi(dpi)
    {
    }

private slots:
    void initTestCase();
    void clientAreaAndFont();
    void designedPlaces();
    void everyKind_data();
    void everyKind();

private:
    const int dpi;
};

void TestScaleAtDpi::initTestCase()
{
    QVERIFY(QGuiApplication::primaryScreen());
    QCOMPARE(QGuiApplication::primaryScreen()->logicalDotsPerInch() *
                 QGuiApplication::primaryScreen()->devicePixelRatio(),
             qreal(dpi));
}

void TestScaleAtDpi::clientAreaAndFont()
{
    TShownWindow opened;
    TfTavimo &window = *opened.window;
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // 627x275 at the layout's resolution, the font 18 pixels high.
    struct TExpected {
        int dpi;
        QSize clientArea;
        int fontPixels;
    };
    const TExpected expected[] = {
        { 96, { 502, 220 }, 14 },
        { 100, { 523, 229 }, 15 },
        { 120, { 627, 275 }, 18 },
        { 144, { 752, 330 }, 22 },
    };
    const auto found = std::find_if(std::begin(expected), std::end(expected),
                                    [this](const TExpected &e) { return e.dpi == dpi; });
    QVERIFY(found != std::end(expected));

    QCOMPARE(screenRect(window.centralWidget()).size(), found->clientArea);
    QCOMPARE(window.devicePixelRatioF(), qreal(1));
    QCOMPARE(window.height(), window.menuBar()->height() + window.centralWidget()->height());
    for (const char *name : { "stTitle", "laNQuestion", "laQuestion", "edEval", "btAction" })
        QCOMPARE(QFontInfo(control(window, name)->font()).pixelSize(), found->fontPixels);
    QVERIFY(QFontInfo(control(window, "stTitle")->font()).bold());
    QVERIFY(QFontInfo(control(window, "laNQuestion")->font()).underline());
    // The menus and dialogs are windows of their own, in the same font.
    QCOMPARE(QFontInfo(window.menuBar()->font()).pixelSize(), found->fontPixels);
    QCOMPARE(QFontInfo(QApplication::font()).pixelSize(), found->fontPixels);
}

void TestScaleAtDpi::designedPlaces()
{
    TShownWindow opened;
    TfTavimo &window = *opened.window;
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Fixed sizes keep their edges; labels size themselves from their places.
    struct TPlace {
        const char *name;
        QRect designed;
    };
    const TPlace fixed[] = {
        { "stTitle", { 10, 10, 503, 29 } },    { "edCode1", { 120, 136, 32, 33 } },
        { "edCode3", { 334, 136, 50, 33 } },   { "edEval", { 10, 192, 610, 33 } },
        { "btAction", { 509, 240, 111, 29 } },
    };
    for (const TPlace &place : fixed) {
        const QRect &d = place.designed;
        const QRect expected(QPoint(onScreen(d.left(), dpi), onScreen(d.top(), dpi)),
                             QPoint(onScreen(d.left() + d.width(), dpi) - 1,
                                    onScreen(d.top() + d.height(), dpi) - 1));
        QCOMPARE(screenRect(control(window, place.name)), expected);
    }
    for (const char *name : { "laNQuestion", "laQuestion", "lacode1", "lacode3" }) {
        const QRect label = screenRect(control(window, name));
        QVERIFY2(window.centralWidget()->rect().contains(label), name);
    }
    QCOMPARE(screenRect(control(window, "lacode1")).topLeft(),
             QPoint(onScreen(10, dpi), onScreen(140, dpi)));
    QCOMPARE(screenRect(control(window, "lacode3")).topLeft(),
             QPoint(onScreen(224, dpi), onScreen(140, dpi)));
    // The options and boxes in the answer row, at the top of lacode1.
    const int lefts[] = { 10, 152, 273, 392, 10, 161, 312, 463 };
    const char *const names[] = { "rbSelect1", "rbSelect2", "rbSelect3", "rbSelect4",
                                  "cbSelect1", "cbSelect2", "cbSelect3", "cbSelect4" };
    for (int i = 0; i < 8; ++i)
        QCOMPARE(screenRect(control(window, names[i])).topLeft(),
                 QPoint(onScreen(lefts[i], dpi), onScreen(140, dpi)));
}

void TestScaleAtDpi::everyKind_data()
{
    QTest::addColumn<QByteArray>("menuItem");
    QTest::addColumn<QList<int>>("script");
    // The lefts of the options after the first, design pixels right of it.
    QTest::addColumn<QList<int>>("offsets");

    const QList<int> none;
    QTest::newRow("amino acid codes (I)")
        << QByteArray("mQuiz1") << QList<int> { pick('F') } << none;
    QTest::newRow("amino acid codes (II)")
        << QByteArray("mQuiz2") << QList<int> { pick('W') } << none;
    QTest::newRow("formulas (I), arginine's structural formula")
        << QByteArray("mQuiz3") << QList<int> { pick('R'), 1 } << none;
    QTest::newRow("formulas (II)") << QByteArray("mQuiz4") << QList<int> { pick('F') } << none;
    QTest::newRow("size and weight, the size")
        << QByteArray("mQuiz6") << QList<int> { pick('W'), 0 } << QList<int> { 144, 263 };
    QTest::newRow("size and weight, the weight")
        << QByteArray("mQuiz6") << QList<int> { pick('W'), 1 } << QList<int> { 130, 263 };
    QTest::newRow("side-chain structure")
        << QByteArray("mQuiz7") << QList<int> { pick('W') } << QList<int> { 130, 263, 382 };
    QTest::newRow("properties (I), uncharged polar last")
        << QByteArray("mQuiz8") << QList<int> { pick('C'), 0 } << QList<int> { 130, 263, 453 };
    QTest::newRow("properties (I), hydropathy")
        << QByteArray("mQuiz8") << QList<int> { pick('C'), 1 } << QList<int> { 160, 315 };
    QTest::newRow("properties (II), phenylalanine second")
        << QByteArray("mQuiz9")
        << QList<int> { pick('K'), 0, 0, pick('A'), pick('F'), pick('G'), pick('I') } << none;
    QTest::newRow("nutritive requirement")
        << QByteArray("mQuiz10") << QList<int> { pick('H') } << QList<int> { 155, 315 };
}

void TestScaleAtDpi::everyKind()
{
    QFETCH(QByteArray, menuItem);
    QFETCH(QList<int>, script);
    QFETCH(QList<int>, offsets);

    TShownWindow opened;
    TfTavimo &window = *opened.window;
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(opened.askFirstQuestion(menuItem.constData(), script));

    const QRect clientArea(QPoint(0, 0), screenRect(window.centralWidget()).size());
    const int rowTop = screenRect(control(window, "lacode1")).top();
    QList<QWidget *> answerRow;
    QStringList offWindow;
    for (QWidget *shown :
         window.centralWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!shown->isVisible() || shown->size().isEmpty())
            continue;
        if (!clientArea.contains(screenRect(shown)))
            offWindow << shown->objectName();
        if (shown->y() == control(window, "lacode1")->y() &&
            shown->objectName().contains(QLatin1String("Select")))
            answerRow << shown;
    }
    std::sort(answerRow.begin(), answerRow.end(),
              [](const QWidget *a, const QWidget *b) { return a->x() < b->x(); });

    // The first option at its designed left, the others right of it by the
    // code's offsets, scaled alike.
    if (!offsets.isEmpty()) {
        QCOMPARE(answerRow.size(), offsets.size() + 1);
        const int first = screenRect(answerRow[0]).left();
        QCOMPARE(first, onScreen(10, dpi));
        QList<int> shownOffsets;
        for (int i = 1; i < answerRow.size(); ++i)
            shownOffsets << screenRect(answerRow[i]).left() - first;
        QList<int> expected;
        for (const int offset : offsets)
            expected << onScreen(offset, dpi);
        QCOMPARE(shownOffsets, expected);
    }
    for (const QWidget *option : answerRow)
        QCOMPARE(screenRect(option).top(), rowTop);

    QVERIFY2(offWindow.isEmpty(),
             qPrintable(offWindow.join(QStringLiteral(", ")) + QStringLiteral(" off the window")));

    // A caption ends a blank at least before the next option's indicator, or
    // the two read as one. Hinting widens text a little more than the layout
    // at some sizes (phenylalanine's box at 144 dpi keeps 11 pixels, not 12).
    QStringList touching;
    const int gap = window.fontMetrics().horizontalAdvance(QLatin1Char(' '));
    for (int i = 1; i < answerRow.size(); ++i)
        if (screenRect(answerRow[i - 1]).right() + gap >= screenRect(answerRow[i]).left())
            touching << answerRow[i - 1]->objectName() + QStringLiteral(" touches ") +
                    answerRow[i]->objectName();
    QVERIFY2(touching.isEmpty(), qPrintable(touching.join(QStringLiteral(", "))));
}

int main(int argc, char *argv[])
{
    const QByteArray dpi = qgetenv(DpiVariable);
    if (dpi.isEmpty()) {
        QCoreApplication application(argc, argv);
        TestScale test;
        return QTest::qExec(&test, argc, argv);
    }
    prepareScreenScaling();
    QApplication application(argc, argv);
    TestScaleAtDpi test(dpi.toInt());
    return QTest::qExec(&test, argc, argv);
}

#include "tst_scale.moc"
