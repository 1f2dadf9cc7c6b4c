// The keyboard as a real one behaves: held keys repeat, and the drop-down
// list opens a pop-up window of its own that takes the keys while it is up.

#include "play.h"
#include "quiz.h"
#include "testsupport.h"
#include "widgetsupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

// Where keys go: the focused control of the active pop-up or window.
QWidget *keyTarget()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    if (QWidget *focus = QApplication::focusWidget())
        return focus;
    return QApplication::activeWindow();
}

QString keyText(Qt::Key key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter ? QStringLiteral("\r") : QString();
}

Qt::KeyboardModifiers keyModifiers(Qt::Key key)
{
    return key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
}

// The repeats of a held key, as X11 sends them: each a release and a press
// marked as auto-repeated.
void repeatKey(Qt::Key key, int repeats)
{
    for (int i = 0; i < repeats; ++i) {
        QTest::simulateEvent(keyTarget(), false, key, keyModifiers(key), keyText(key), true);
        QTest::simulateEvent(keyTarget(), true, key, keyModifiers(key), keyText(key), true);
    }
}

// A key held down for a while: its press, its repeats, its release.
void holdKey(Qt::Key key, int repeats)
{
    QTest::simulateEvent(keyTarget(), true, key, keyModifiers(key), keyText(key), false);
    repeatKey(key, repeats);
    QTest::simulateEvent(keyTarget(), false, key, keyModifiers(key), keyText(key), false);
}

void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(keyTarget(), key, modifiers | keyModifiers(key));
}

QComboBox *nameList(TfTavimo &window)
{
    return control<QComboBox>(window, "cobAminoAcids");
}

bool listIsOpen(TfTavimo &window)
{
    return nameList(window)->view()->isVisible();
}

} // namespace

class TestKeys : public QObject {
    Q_OBJECT

private slots:
    void heldKeyActsOnce_data();
    void heldKeyActsOnce();
    void heldKeyKeepsEndDialog();
    void keysInOpenList_data();
    void keysInOpenList();
};

void TestKeys::heldKeyActsOnce_data()
{
    QTest::addColumn<QByteArray>("menuItem");
    QTest::addColumn<QByteArray>("focus"); // the control that has the focus
    QTest::addColumn<int>("key");

    QTest::newRow("codes, in the edit")
        << QByteArray("mQuiz1") << QByteArray("edCode1") << int(Qt::Key_Return);
    QTest::newRow("codes, keypad Enter")
        << QByteArray("mQuiz1") << QByteArray("edCode3") << int(Qt::Key_Enter);
    QTest::newRow("name list, closed")
        << QByteArray("mQuiz2") << QByteArray("cobAminoAcids") << int(Qt::Key_Return);
    QTest::newRow("formula edit") << QByteArray("mQuiz4") << QByteArray("edFormula")
                                  << int(Qt::Key_Return);
    QTest::newRow("radio button") << QByteArray("mQuiz10") << QByteArray("rbSelect2")
                                  << int(Qt::Key_Return);
    QTest::newRow("action button")
        << QByteArray("mQuiz7") << QByteArray("btAction") << int(Qt::Key_Return);
}

void TestKeys::heldKeyActsOnce()
{
    QFETCH(QByteArray, menuItem);
    QFETCH(QByteArray, focus);
    QFETCH(int, key);

    TShownWindow opened;
    TfTavimo &window = *opened.window;
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(triggerMenuItem(&window, menuItem.constData()));
    TDialogDismisser dialogs;

    // From "Start": one question set up, not a run played through.
    control(window, focus)->setFocus();
    holdKey(Qt::Key(key), 30);
    QCOMPARE(window.questionNumber(), 1);
    QCOMPARE(actionCaption(window), QStringLiteral("Answer"));
    QVERIFY(verdict(window).isEmpty());

    // From "Answer": judged once, and the next question waits.
    QVERIFY(giveRightAnswer(window));
    control(window, focus)->setFocus();
    holdKey(Qt::Key(key), 30);
    QCOMPARE(window.questionNumber(), 1);
    QCOMPARE(actionCaption(window), QStringLiteral("Question"));
    QCOMPARE(verdict(window), Correct);
    QCOMPARE(window.correctCount(), 1);

    // Each new press still acts.
    control(window, focus)->setFocus();
    pressKey(Qt::Key(key));
    QCOMPARE(window.questionNumber(), 2);
    QCOMPARE(actionCaption(window), QStringLiteral("Answer"));
    QVERIFY(dialogs.seen.isEmpty());
}

void TestKeys::heldKeyKeepsEndDialog()
{
    TShownWindow opened;
    TfTavimo &window = *opened.window;
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    {
        TDialogDismisser early;
        for (int question = 1; question < QuestionsPerRun; ++question) {
            clickAction(window);
            clickAction(window);
        }
        QVERIFY(early.seen.isEmpty());
    }
    clickAction(window);
    QCOMPARE(window.questionNumber(), QuestionsPerRun);
    QVERIFY(giveRightAnswer(window));

    // Inside the dialog's own event loop, once it has the keyboard, while the
    // Return that answered question 20 is still held.
    bool openAfterRepeats = false;
    bool closedByNewPress = false;
    QString captionMeanwhile;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || QApplication::activeWindow() != box || !box->focusWidget())
            return;
        poll.stop();
        captionMeanwhile = actionCaption(window);
        QWidget *focus = box->focusWidget();
        for (int i = 0; i < 30; ++i) {
            QTest::simulateEvent(focus, false, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"),
                                 true);
            QTest::simulateEvent(focus, true, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"),
                                 true);
        }
        QTest::simulateEvent(focus, false, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"),
                             false);
        openAfterRepeats = box->isVisible();
        if (!openAfterRepeats)
            return;
        QTest::keyClick(focus, Qt::Key_Return);
        closedByNewPress = !box->isVisible();
        if (!closedByNewPress)
            box->reject();
    });
    poll.start();
    // Never left open, whatever happens above.
    QTimer::singleShot(5000, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->reject();
    });
    QTest::simulateEvent(keyTarget(), true, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"),
                         false);

    QVERIFY(openAfterRepeats);
    QVERIFY(closedByNewPress);
    QCOMPARE(captionMeanwhile, QStringLiteral("Question"));
    QCOMPARE(window.correctCount(), 1);
    QVERIFY(!actionButton(window)->isEnabled());
}

void TestKeys::keysInOpenList_data()
{
    QTest::addColumn<QByteArray>("menuItem");
    QTest::addColumn<QList<int>>("script");
    QTest::addColumn<int>("openKey");
    QTest::addColumn<int>("openModifiers");
    QTest::addColumn<int>("closeKey");
    QTest::addColumn<int>("index"); // of the name the list shows afterwards

    QTest::newRow("codes (II), Alt+Down, Return takes the name")
        << QByteArray("mQuiz2") << QList<int> { pick('C') } << int(Qt::Key_Down)
        << int(Qt::AltModifier) << int(Qt::Key_Return) << 4;
    QTest::newRow("formulas (I), F4, keypad Enter takes the name")
        << QByteArray("mQuiz3") << QList<int> { pick('C'), 0 } << int(Qt::Key_F4)
        << int(Qt::NoModifier) << int(Qt::Key_Enter) << 4;
    QTest::newRow("codes (II), Escape leaves the name")
        << QByteArray("mQuiz2") << QList<int> { pick('C') } << int(Qt::Key_Down)
        << int(Qt::AltModifier) << int(Qt::Key_Escape) << 0;
}

void TestKeys::keysInOpenList()
{
    QFETCH(QByteArray, menuItem);
    QFETCH(QList<int>, script);
    QFETCH(int, openKey);
    QFETCH(int, openModifiers);
    QFETCH(int, closeKey);
    QFETCH(int, index);

    TShownWindow opened;
    TfTavimo &window = *opened.window;
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(opened.askFirstQuestion(menuItem.constData(), script));
    QCOMPARE(actionCaption(window), QStringLiteral("Answer"));
    QComboBox *list = nameList(window);
    QCOMPARE(list->currentIndex(), 0);

    list->setFocus();
    pressKey(Qt::Key(openKey), Qt::KeyboardModifiers(openModifiers));
    QTRY_VERIFY(listIsOpen(window));
    for (int down = 0; down < 4; ++down)
        pressKey(Qt::Key_Down);
    pressKey(Qt::Key(closeKey));

    QTRY_VERIFY(!listIsOpen(window));
    QCOMPARE(list->currentIndex(), index);
    QCOMPARE(actionCaption(window), QStringLiteral("Answer"));
    QVERIFY(verdict(window).isEmpty());
    QCOMPARE(window.questionNumber(), 1);

    // The next Return answers with the name the list shows.
    QTRY_COMPARE(QApplication::focusWidget(), list);
    pressKey(Qt::Key_Return);
    QCOMPARE(actionCaption(window), QStringLiteral("Question"));
    QCOMPARE(verdict(window),
             list->itemText(index) == QLatin1String("cysteine")
                 ? Correct
                 : falseAnswer(QStringLiteral("cysteine")));
}

QTEST_MAIN(TestKeys)
#include "tst_keys.moc"
