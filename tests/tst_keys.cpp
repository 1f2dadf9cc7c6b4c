// The keyboard as a real one behaves: held keys repeat, and the drop-down
// list opens a pop-up window of its own that takes the keys while it is up.

#include "play.h"
#include "quiz.h"
#include "testsupport.h"
#include "widgetsupport.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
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

// Keys as the window system hands them in, with the time of each, to the
// focused control. X11 repeats a held key as a release and a press of one
// time; Qt marks the two as repeated when it finds the press queued behind
// the release, which a busy program may not (marked false).
class TKeyboard {
public:
    void send(QEvent::Type type, Qt::Key key, bool repeated)
    {
        QKeyEvent event(type, key, keyModifiers(key), keyText(key), repeated);
        event.setTimestamp(m_time);
        QSpontaneKeyEvent::setSpontaneous(&event);
        QApplication::instance()->notify(keyTarget(), &event);
    }

    // The repeats of a held key.
    void repeat(Qt::Key key, int repeats, bool marked)
    {
        for (int i = 0; i < repeats; ++i) {
            m_time += 40;
            send(QEvent::KeyRelease, key, marked);
            send(QEvent::KeyPress, key, marked);
        }
    }

    // A key held down for a while: its press, its repeats, its release.
    void hold(Qt::Key key, int repeats, bool marked)
    {
        m_time += 500;
        send(QEvent::KeyPress, key, false);
        repeat(key, repeats, marked);
        m_time += 40;
        send(QEvent::KeyRelease, key, false);
    }

    void press(Qt::Key key) { hold(key, 0, false); }

private:
    ulong m_time = 1000;
};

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

// The option that has the focus, or -1.
int focusedOption(const TfTavimo &window)
{
    const TRadioButtons options = radioButtons(window);
    for (int i = 0; i < 4; ++i)
        if (QApplication::focusWidget() == options[i])
            return i;
    return -1;
}

int checkedOption(const TfTavimo &window)
{
    const TRadioButtons options = radioButtons(window);
    for (int i = 0; i < 4; ++i)
        if (options[i]->isVisible() && options[i]->isChecked())
            return i;
    return -1;
}

// What the student has chosen: the checked options and boxes, the list's
// name.
QList<int> choiceState(const TfTavimo &window)
{
    QList<int> state;
    for (const QRadioButton *option : radioButtons(window))
        state << option->isChecked();
    for (const QCheckBox *box : checkBoxes(window))
        state << box->isChecked();
    state << control<QComboBox>(window, "cobAminoAcids")->currentIndex();
    return state;
}

// Presses Tab until an option has the focus, at most as often as there are
// stops in the window; false if none came.
bool tabToOptions(const TfTavimo &window)
{
    for (int i = 0; i < 12; ++i) {
        pressKey(Qt::Key_Tab);
        if (focusedOption(window) >= 0)
            return true;
    }
    return false;
}

} // namespace

class TestKeys : public QObject {
    Q_OBJECT

private slots:
    void themeUnderTest();
    void returnAnswers_data();
    void returnAnswers();
    void modifiedReturnDoesNothing_data();
    void modifiedReturnDoesNothing();
    void heldKeyActsOnce_data();
    void heldKeyActsOnce();
    void heldKeyKeepsEndDialog_data();
    void heldKeyKeepsEndDialog();
    void keysInOpenList_data();
    void keysInOpenList();
    void tabReachesOptions_data();
    void tabReachesOptions();
    void groupIsOneStop();
    void arrowsFromActionButton_data();
    void arrowsFromActionButton();
    void arrowSelects_data();
    void arrowSelects();
    void menuKeysOpenMenus_data();
    void menuKeysOpenMenus();
};

// CTest runs this suite under the plain theme and under GTK's, which makes
// Return press a focused button; the suite proves nothing if that theme did
// not load.
void TestKeys::themeUnderTest()
{
    const bool gtk = qEnvironmentVariable("QT_QPA_PLATFORMTHEME") == QLatin1String("gtk3");
    QCheckBox box;
    box.show();
    QVERIFY(activate(box));
    box.setFocus();
    QTest::keyClick(&box, Qt::Key_Return);
    QCOMPARE(box.isChecked(), gtk);
}

// Return answers with what the student chose, from whichever control has
// the focus, and leaves the choice as it was; the next Return asks on.
void TestKeys::returnAnswers_data()
{
    QTest::addColumn<QByteArray>("menuItem");
    QTest::addColumn<QList<int>>("script");
    QTest::addColumn<QByteArray>("focus");
    QTest::addColumn<int>("choiceKey"); // pressed once in the focused control

    const int A = pick('A');
    QTest::newRow("option chosen with Space") << QByteArray("mQuiz10") << QList<int> { pick('M') }
                                              << QByteArray("rbSelect1") << int(Qt::Key_Space);
    QTest::newRow("option chosen with Right") << QByteArray("mQuiz6") << QList<int> { pick('G'), 0 }
                                              << QByteArray("rbSelect1") << int(Qt::Key_Right);
    QTest::newRow("box ticked with Space")
        << QByteArray("mQuiz9")
        << QList<int> { pick('K'), 0, 0, A, pick('F'), pick('G'), pick('I') }
        << QByteArray("cbSelect2") << int(Qt::Key_Space);
    QTest::newRow("closed list, name chosen with Down")
        << QByteArray("mQuiz2") << QList<int> { pick('R') } << QByteArray("cobAminoAcids")
        << int(Qt::Key_Down);
    QTest::newRow("action button")
        << QByteArray("mQuiz7") << QList<int> { pick('W') } << QByteArray("btAction") << 0;
}

void TestKeys::returnAnswers()
{
    QFETCH(QByteArray, menuItem);
    QFETCH(QList<int>, script);
    QFETCH(QByteArray, focus);
    QFETCH(int, choiceKey);

    TShownWindow opened;
    TfTavimo &window = *opened.window;
    QVERIFY(activate(window));
    QVERIFY(opened.askFirstQuestion(menuItem.constData(), script));
    QWidget *focused = control(window, focus);
    focused->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), focused);
    if (choiceKey)
        pressKey(Qt::Key(choiceKey));
    const QList<int> chosenBefore = choiceState(window);

    pressKey(Qt::Key_Return);
    QCOMPARE(actionCaption(window), QStringLiteral("Question"));
    QVERIFY(!verdict(window).isEmpty());
    QVERIFY(!listIsOpen(window));
    QCOMPARE(choiceState(window), chosenBefore);
    QCOMPARE(verdict(window) == Correct, window.correctCount() == 1);

    pressKey(Qt::Key_Return);
    QCOMPARE(window.questionNumber(), 2);
    QCOMPARE(actionCaption(window), QStringLiteral("Answer"));
    QVERIFY(!listIsOpen(window));
}

// With Shift, Ctrl or Alt, Return neither answers nor asks, nor presses,
// ticks or opens the focused control, as GTK's theme would have it do.
void TestKeys::modifiedReturnDoesNothing_data()
{
    QTest::addColumn<QByteArray>("menuItem");
    QTest::addColumn<QList<int>>("script");
    QTest::addColumn<bool>("started");
    QTest::addColumn<QByteArray>("focus");
    QTest::addColumn<int>("modifier");

    const struct {
        const char *name;
        const char *menuItem;
        QList<int> script;
        bool started;
        const char *focus;
    } controls[] = {
        { "action button, Start", "mQuiz7", {}, false, "btAction" },
        { "action button, Answer", "mQuiz7", { pick('W') }, true, "btAction" },
        { "option", "mQuiz10", { pick('M') }, true, "rbSelect1" },
        { "box",
          "mQuiz9",
          { pick('K'), 0, 0, pick('A'), pick('F'), pick('G'), pick('I') },
          true,
          "cbSelect2" },
        { "closed list", "mQuiz2", { pick('R') }, true, "cobAminoAcids" },
        { "edit", "mQuiz1", { pick('A') }, true, "edCode1" },
    };
    const struct {
        const char *name;
        Qt::KeyboardModifier modifier;
    } modifiers[] = { { "Shift", Qt::ShiftModifier },
                      { "Ctrl", Qt::ControlModifier },
                      { "Alt", Qt::AltModifier } };
    for (const auto &row : controls)
        for (const auto &held : modifiers)
            QTest::addRow("%s, %s+Return", row.name, held.name)
                << QByteArray(row.menuItem) << row.script << row.started << QByteArray(row.focus)
                << int(held.modifier);
}

void TestKeys::modifiedReturnDoesNothing()
{
    QFETCH(QByteArray, menuItem);
    QFETCH(QList<int>, script);
    QFETCH(bool, started);
    QFETCH(QByteArray, focus);
    QFETCH(int, modifier);

    TShownWindow opened;
    TfTavimo &window = *opened.window;
    QVERIFY(activate(window));
    if (started)
        QVERIFY(opened.askFirstQuestion(menuItem.constData(), script));
    else
        QVERIFY(triggerMenuItem(&window, menuItem.constData()));
    QWidget *focused = control(window, focus);
    focused->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), focused);
    const QString caption = actionCaption(window);
    const int question = window.questionNumber();
    const QList<int> chosenBefore = choiceState(window);

    pressKey(Qt::Key_Return, Qt::KeyboardModifiers(modifier));
    QCOMPARE(actionCaption(window), caption);
    QCOMPARE(window.questionNumber(), question);
    QVERIFY(verdict(window).isEmpty());
    QCOMPARE(choiceState(window), chosenBefore);
    QVERIFY(!listIsOpen(window));
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(QApplication::focusWidget(), focused);

    // Return alone still answers.
    pressKey(Qt::Key_Return);
    QCOMPARE(actionCaption(window),
             started ? QStringLiteral("Question") : QStringLiteral("Answer"));
}

void TestKeys::heldKeyActsOnce_data()
{
    QTest::addColumn<QByteArray>("menuItem");
    QTest::addColumn<QByteArray>("focus"); // the control that has the focus
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("marked"); // whether Qt marked the repeats

    const struct {
        const char *name;
        const char *menuItem;
        const char *focus;
        Qt::Key key;
    } rows[] = {
        { "codes, in the edit", "mQuiz1", "edCode1", Qt::Key_Return },
        { "codes, keypad Enter", "mQuiz1", "edCode3", Qt::Key_Enter },
        { "name list, closed", "mQuiz2", "cobAminoAcids", Qt::Key_Return },
        { "formula edit", "mQuiz4", "edFormula", Qt::Key_Return },
        { "radio button", "mQuiz10", "rbSelect2", Qt::Key_Return },
        { "action button", "mQuiz7", "btAction", Qt::Key_Return },
    };
    for (const auto &row : rows)
        for (const bool marked : { true, false })
            QTest::addRow("%s, repeats %s", row.name, marked ? "marked" : "unmarked")
                << QByteArray(row.menuItem) << QByteArray(row.focus) << int(row.key) << marked;
}

void TestKeys::heldKeyActsOnce()
{
    QFETCH(QByteArray, menuItem);
    QFETCH(QByteArray, focus);
    QFETCH(int, key);
    QFETCH(bool, marked);

    TShownWindow opened;
    TfTavimo &window = *opened.window;
    QVERIFY(activate(window));
    QVERIFY(triggerMenuItem(&window, menuItem.constData()));
    TDialogDismisser dialogs;
    TKeyboard keyboard;

    // From "Start": one question set up, not a run played through.
    control(window, focus)->setFocus();
    keyboard.hold(Qt::Key(key), 30, marked);
    QCOMPARE(window.questionNumber(), 1);
    QCOMPARE(actionCaption(window), QStringLiteral("Answer"));
    QVERIFY(verdict(window).isEmpty());

    // From "Answer": judged once, and the next question waits.
    QVERIFY(giveRightAnswer(window));
    control(window, focus)->setFocus();
    keyboard.hold(Qt::Key(key), 30, marked);
    QCOMPARE(window.questionNumber(), 1);
    QCOMPARE(actionCaption(window), QStringLiteral("Question"));
    QCOMPARE(verdict(window), Correct);
    QCOMPARE(window.correctCount(), 1);

    // Each new press still acts.
    control(window, focus)->setFocus();
    keyboard.press(Qt::Key(key));
    QCOMPARE(window.questionNumber(), 2);
    QCOMPARE(actionCaption(window), QStringLiteral("Answer"));
    QVERIFY(dialogs.seen.isEmpty());
}

void TestKeys::heldKeyKeepsEndDialog_data()
{
    QTest::addColumn<bool>("marked");

    QTest::newRow("repeats marked") << true;
    QTest::newRow("repeats unmarked") << false;
}

void TestKeys::heldKeyKeepsEndDialog()
{
    QFETCH(bool, marked);

    TShownWindow opened;
    TfTavimo &window = *opened.window;
    QVERIFY(activate(window));
    QVERIFY(playToLastQuestion(window));
    QCOMPARE(window.questionNumber(), QuestionsPerRun);
    QVERIFY(giveRightAnswer(window));

    // Once the dialog has the keyboard, while the Return that answered
    // question 20 is still held.
    TKeyboard keyboard;
    bool openAfterRepeats = false;
    bool closedByNewPress = false;
    QString captionMeanwhile;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || QApplication::activeWindow() != box ||
            QGuiApplication::focusWindow() != box->windowHandle())
            return;
        poll.stop();
        captionMeanwhile = actionCaption(window);
        keyboard.repeat(Qt::Key_Return, 30, marked);
        keyboard.send(QEvent::KeyRelease, Qt::Key_Return, false);
        openAfterRepeats = box->isVisible();
        if (!openAfterRepeats)
            return;
        keyboard.press(Qt::Key_Return);
        closedByNewPress = !box->isVisible();
        if (!closedByNewPress)
            box->reject();
    });
    poll.start();
    keyboard.send(QEvent::KeyPress, Qt::Key_Return, false);
    // The dialog is open; the poll finds it from the event loop.
    QTRY_VERIFY(!poll.isActive());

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
    QVERIFY(activate(window));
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

// The fourth option is chosen from the keys, then another kind or question
// hides it: the options that remain are reached with Tab all the same.
void TestKeys::tabReachesOptions_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QList<int>>("firstScript");
    QTest::addColumn<QByteArray>("next"); // empty: the run's next question
    QTest::addColumn<QList<int>>("nextScript");
    QTest::addColumn<bool>("start"); // asks the next question before Tab

    const QList<int> sideChain = { pick('W') };
    QTest::newRow("side-chain, then size and weight")
        << QByteArray("mQuiz7") << sideChain << QByteArray("mQuiz6") << QList<int> { pick('A'), 0 }
        << true;
    QTest::newRow("side-chain, then nutritive requirement")
        << QByteArray("mQuiz7") << sideChain << QByteArray("mQuiz10") << QList<int> { pick('A') }
        << true;
    QTest::newRow("side-chain, then a hydropathy question")
        << QByteArray("mQuiz7") << sideChain << QByteArray("mQuiz8") << QList<int> { pick('A'), 1 }
        << true;
    QTest::newRow("properties (I): uncharged polar, then hydropathy")
        << QByteArray("mQuiz8") << QList<int> { pick('S'), 0 } << QByteArray()
        << QList<int> { pick('A'), 1 } << true;
    // The choice of the kind resets the group too, before any question.
    QTest::newRow("side-chain, then size and weight, before Start")
        << QByteArray("mQuiz7") << sideChain << QByteArray("mQuiz6") << QList<int>() << false;
}

void TestKeys::tabReachesOptions()
{
    QFETCH(QByteArray, first);
    QFETCH(QList<int>, firstScript);
    QFETCH(QByteArray, next);
    QFETCH(QList<int>, nextScript);
    QFETCH(bool, start);

    TShownWindow opened;
    TfTavimo &window = *opened.window;
    QVERIFY(activate(window));
    const TRadioButtons options = radioButtons(window);
    QVERIFY(triggerMenuItem(&window, first.constData()));
    opened.random.script(firstScript);
    actionButton(window)->setFocus();
    pressKey(Qt::Key_Return);
    QCOMPARE(actionCaption(window), QStringLiteral("Answer"));
    QVERIFY(options[3]->isVisible());

    QVERIFY(tabToOptions(window));
    for (int i = 0; i < 3 && focusedOption(window) != 3; ++i)
        pressKey(Qt::Key_Right);
    QCOMPARE(focusedOption(window), 3);
    pressKey(Qt::Key_Space);
    QVERIFY(options[3]->isChecked());
    pressKey(Qt::Key_Return);
    QCOMPARE(actionCaption(window), QStringLiteral("Question"));

    if (!next.isEmpty())
        QVERIFY(triggerMenuItem(&window, next.constData()));
    if (start) {
        opened.random.script(nextScript);
        pressKey(Qt::Key_Return);
        QCOMPARE(actionCaption(window), QStringLiteral("Answer"));
    }
    QVERIFY(!options[3]->isVisible());

    QVERIFY2(tabToOptions(window), "Tab never reached an option");
    QVERIFY(QApplication::focusWidget()->isVisible());
    // Still one stop for the group: the next Tab leaves it.
    pressKey(Qt::Key_Tab);
    QCOMPARE(focusedOption(window), -1);
    QVERIFY(tabToOptions(window));
}

// A new question takes the focus from the option chosen last, now unchecked
// under another caption, to the action button, and the group is one stop as
// in a new one: Tab enters it at its first option, the next Tab leaves it,
// Shift+Tab comes back.
void TestKeys::groupIsOneStop()
{
    TShownWindow opened;
    TfTavimo &window = *opened.window;
    QVERIFY(activate(window));
    QVERIFY(opened.askFirstQuestion("mQuiz10", { pick('M') }));
    actionButton(window)->setFocus();
    QVERIFY(tabToOptions(window));
    pressKey(Qt::Key_Right);
    QCOMPARE(focusedOption(window), 1);
    pressKey(Qt::Key_Return);
    QCOMPARE(actionCaption(window), QStringLiteral("Question"));
    opened.random.script({ pick('A') });
    pressKey(Qt::Key_Return);
    QCOMPARE(window.questionNumber(), 2);
    QCOMPARE(QApplication::focusWidget(), actionButton(window));
    QCOMPARE(checkedOption(window), -1);

    pressKey(Qt::Key_Tab);
    QCOMPARE(focusedOption(window), 0);
    pressKey(Qt::Key_Tab);
    QCOMPARE(focusedOption(window), -1);
    pressKey(Qt::Key_Backtab);
    QCOMPARE(focusedOption(window), 0);
}

// The arrows on the action button move the focus as Tab and Shift+Tab do;
// an option they land on is selected, so that what the student sees and
// hears chosen is what Return answers. A choice already made stays, and
// boxes are never ticked by them.
void TestKeys::arrowsFromActionButton_data()
{
    QTest::addColumn<QByteArray>("menuItem");
    QTest::addColumn<QList<int>>("script");
    QTest::addColumn<QList<int>>(
        "before"); // keys from the first option, then Tab back to the button
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("option"); // focused and checked afterwards; -1: none
    QTest::addColumn<QByteArray>("focus");

    const QList<int> sideChain = { pick('W') };
    const QList<int> requirement = { pick('M') };
    QTest::newRow("side-chain, Down") << QByteArray("mQuiz7") << sideChain << QList<int>()
                                      << int(Qt::Key_Down) << 0 << QByteArray("rbSelect1");
    QTest::newRow("side-chain, Right") << QByteArray("mQuiz7") << sideChain << QList<int>()
                                       << int(Qt::Key_Right) << 0 << QByteArray("rbSelect1");
    QTest::newRow("side-chain, Left to the fourth")
        << QByteArray("mQuiz7") << sideChain << QList<int>() << int(Qt::Key_Left) << 3
        << QByteArray("rbSelect4");
    QTest::newRow("nutritive requirement, Left to the third, the fourth hidden")
        << QByteArray("mQuiz10") << requirement << QList<int>() << int(Qt::Key_Left) << 2
        << QByteArray("rbSelect3");
    QTest::newRow("nutritive requirement, Up to the third")
        << QByteArray("mQuiz10") << requirement << QList<int>() << int(Qt::Key_Up) << 2
        << QByteArray("rbSelect3");
    QTest::newRow("nutritive requirement, the second chosen, Down back to it")
        << QByteArray("mQuiz10") << requirement << QList<int> { Qt::Key_Right } << int(Qt::Key_Down)
        << 1 << QByteArray("rbSelect2");
    QTest::newRow("properties (I), hydropathy, Left to the third")
        << QByteArray("mQuiz8") << QList<int> { pick('A'), 1 } << QList<int>() << int(Qt::Key_Left)
        << 2 << QByteArray("rbSelect3");
    QTest::newRow("properties (II), Down to a box, unticked")
        << QByteArray("mQuiz9")
        << QList<int> { pick('K'), 0, 0, pick('A'), pick('F'), pick('G'), pick('I') }
        << QList<int>() << int(Qt::Key_Down) << -1 << QByteArray("cbSelect1");
}

void TestKeys::arrowsFromActionButton()
{
    QFETCH(QByteArray, menuItem);
    QFETCH(QList<int>, script);
    QFETCH(QList<int>, before);
    QFETCH(int, key);
    QFETCH(int, option);
    QFETCH(QByteArray, focus);

    TShownWindow opened;
    TfTavimo &window = *opened.window;
    QVERIFY(activate(window));
    QVERIFY(opened.askFirstQuestion(menuItem.constData(), script));
    // Where a question of these kinds leaves the focus.
    QTRY_COMPARE(QApplication::focusWidget(), actionButton(window));
    if (!before.isEmpty()) {
        QVERIFY(tabToOptions(window));
        for (const int pressed : before)
            pressKey(Qt::Key(pressed));
        for (int i = 0; i < 12 && QApplication::focusWidget() != actionButton(window); ++i)
            pressKey(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), actionButton(window));
    }
    const QList<int> boxesBefore = choiceState(window).mid(4, 4);

    pressKey(Qt::Key(key));
    QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(focus));
    QCOMPARE(focusedOption(window), option);
    QCOMPARE(checkedOption(window), option);
    QCOMPARE(choiceState(window).mid(4, 4), boxesBefore);

    // Return judges the option that is seen selected.
    if (option >= 0) {
        const QString expected = window.expectedAnswers()[0];
        const QString chosen = plainCaption(radioButtons(window)[option]);
        pressKey(Qt::Key_Return);
        QCOMPARE(verdict(window), chosen == expected ? Correct : falseAnswer(expected));
    }
}

void TestKeys::arrowSelects_data()
{
    QTest::addColumn<QByteArray>("menuItem");
    QTest::addColumn<QList<int>>("script");
    QTest::addColumn<QList<int>>("keys"); // after Tab has reached the first option
    QTest::addColumn<int>("checked"); // -1: none
    QTest::addColumn<int>("focused");

    const int right = Qt::Key_Right;
    const int left = Qt::Key_Left;
    const int down = Qt::Key_Down;
    const int up = Qt::Key_Up;
    QTest::newRow("nutritive requirement, Right")
        << QByteArray("mQuiz10") << QList<int> { pick('M') } << QList<int> { right } << 1 << 1;
    QTest::newRow("nutritive requirement, Right Right Left")
        << QByteArray("mQuiz10") << QList<int> { pick('M') } << QList<int> { right, right, left }
        << 1 << 1;
    QTest::newRow("nutritive requirement, Space selects the focused one")
        << QByteArray("mQuiz10") << QList<int> { pick('M') } << QList<int> { Qt::Key_Space } << 0
        << 0;
    QTest::newRow("nutritive requirement, Right Left back to the first")
        << QByteArray("mQuiz10") << QList<int> { pick('M') } << QList<int> { right, left } << 0
        << 0;
    QTest::newRow("side-chain, Right Right Up Up back to the first")
        << QByteArray("mQuiz7") << QList<int> { pick('W') } << QList<int> { right, right, up, up }
        << 0 << 0;
    QTest::newRow("nutritive requirement, Left at the first moves nowhere")
        << QByteArray("mQuiz10") << QList<int> { pick('M') } << QList<int> { left } << -1 << 0;
    QTest::newRow("properties (I), Right to the fourth")
        << QByteArray("mQuiz8") << QList<int> { pick('S'), 0 } << QList<int> { right, right, right }
        << 3 << 3;
    QTest::newRow("side-chain, Right")
        << QByteArray("mQuiz7") << QList<int> { pick('W') } << QList<int> { right } << 1 << 1;
    // The options stand in one row, where Qt's moves by geometry find
    // nothing above or below.
    QTest::newRow("nutritive requirement, Down")
        << QByteArray("mQuiz10") << QList<int> { pick('M') } << QList<int> { down } << 1 << 1;
    QTest::newRow("nutritive requirement, Down Down Up")
        << QByteArray("mQuiz10") << QList<int> { pick('M') } << QList<int> { down, down, up } << 1
        << 1;
    QTest::newRow("nutritive requirement, Up at the first moves nowhere")
        << QByteArray("mQuiz10") << QList<int> { pick('M') } << QList<int> { up } << -1 << 0;
    QTest::newRow("nutritive requirement, Down at the last stays")
        << QByteArray("mQuiz10") << QList<int> { pick('M') } << QList<int> { down, down, down } << 2
        << 2;
    QTest::newRow("side-chain, Down to the fourth, Up")
        << QByteArray("mQuiz7") << QList<int> { pick('W') } << QList<int> { down, down, down, up }
        << 2 << 2;
    QTest::newRow("size and weight, Right Down Left")
        << QByteArray("mQuiz6") << QList<int> { pick('G'), 0 } << QList<int> { right, down, left }
        << 1 << 1;
}

void TestKeys::arrowSelects()
{
    QFETCH(QByteArray, menuItem);
    QFETCH(QList<int>, script);
    QFETCH(QList<int>, keys);
    QFETCH(int, checked);
    QFETCH(int, focused);

    TShownWindow opened;
    TfTavimo &window = *opened.window;
    QVERIFY(activate(window));
    QVERIFY(opened.askFirstQuestion(menuItem.constData(), script));
    actionButton(window)->setFocus();
    QVERIFY(tabToOptions(window));
    QCOMPARE(focusedOption(window), 0);
    QCOMPARE(checkedOption(window), -1);

    for (const int key : keys)
        pressKey(Qt::Key(key));
    QCOMPARE(focusedOption(window), focused);
    QCOMPARE(checkedOption(window), checked);

    // Return judges the option that is seen selected.
    const QString expected = window.expectedAnswers()[0];
    const QString chosen = checked < 0 ? QString() : plainCaption(radioButtons(window)[checked]);
    pressKey(Qt::Key_Return);
    QCOMPARE(verdict(window), chosen == expected ? Correct : falseAnswer(expected));
}

// Alt+Q, Alt+H and F10 open a menu wherever the focus is, also in an edit,
// which must not take the letter, and the keys go on in it from its first
// item; Right moves on to the next menu.
void TestKeys::menuKeysOpenMenus_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QByteArray>("focus");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("firstItem");
    QTest::addColumn<QString>("nextMenu"); // reached with Right

    const struct {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *menu;
        const char *firstItem;
        const char *nextMenu;
    } keys[] = {
        { "Alt+Q", Qt::Key_Q, Qt::AltModifier, "mQuiz", "Amino acid codes (I)", "mHelp" },
        { "Alt+H", Qt::Key_H, Qt::AltModifier, "mHelp", "About", "mQuiz" },
        { "F10", Qt::Key_F10, Qt::NoModifier, "mQuiz", "Amino acid codes (I)", "mHelp" },
    };
    for (const auto &row : keys)
        for (const char *focus : { "edCode1", "btAction" })
            QTest::addRow("%s, from %s", row.name, focus)
                << int(row.key) << int(row.modifiers) << QByteArray(focus)
                << QString::fromLatin1(row.menu) << QString::fromLatin1(row.firstItem)
                << QString::fromLatin1(row.nextMenu);
}

void TestKeys::menuKeysOpenMenus()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QByteArray, focus);
    QFETCH(QString, menu);
    QFETCH(QString, firstItem);
    QFETCH(QString, nextMenu);

    TShownWindow opened;
    TfTavimo &window = *opened.window;
    QVERIFY(activate(window));
    QVERIFY(opened.askFirstQuestion("mQuiz1", { pick('A') }));
    auto *edit = control<QLineEdit>(window, "edCode1");
    QWidget *focused = control(window, focus);
    focused->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), focused);

    pressKey(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(QApplication::activePopupWidget());
    auto *shown = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(shown);
    QCOMPARE(shown->objectName(), menu);
    QVERIFY(edit->text().isEmpty());
    QVERIFY(shown->activeAction());
    QCOMPARE(shown->activeAction()->text(), firstItem);

    pressKey(Qt::Key_Right);
    QTRY_COMPARE(QApplication::activePopupWidget() ? QApplication::activePopupWidget()->objectName()
                                                   : QString(),
                 nextMenu);
    pressKey(Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(window.questionNumber(), 1);
    QVERIFY(edit->text().isEmpty());
}

QTEST_MAIN(TestKeys)
#include "tst_keys.moc"
