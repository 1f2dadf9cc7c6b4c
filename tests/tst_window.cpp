/*
 * Drives the quiz main window, TfTavimo, through its own widgets and checks what it shows: it
 * looks up controls by object name, clicks buttons and menu items, and compares texts, geometry,
 * visibility, fonts, focus and the dialogs that open. Most tests build a fresh window through
 * TOpenWindow, show it and wait until it is exposed before checking geometry or visibility.
 * Data-driven tests pair a _data slot, which declares columns and adds rows, with a test body that
 * fetches them. A dialog is observed by a closer or dismisser object constructed before the click
 * that opens it. Aborting ends the whole process, so abortEndsProgram reruns this binary as a
 * child whose environment variable makes abortChild act.
 */
#include "play.h"
#include "quiz.h"
#include "testsupport.h"
#include "widgetsupport.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

// Every named control of the client area. tabOrder uses it to filter the focus chain, and
// loadFailure checks each one's visibility and enabled state, so only membership matters here, not
// order.
const QStringList AllControls = {
    "stTitle",   "laNQuestion", "laQuestion",    "lacode1",   "lacode3",   "edCode1",   "edCode3",
    "edEval",    "btAction",    "cobAminoAcids", "edFormula", "rbSelect1", "rbSelect2", "rbSelect3",
    "rbSelect4", "cbSelect1",   "cbSelect2",     "cbSelect3", "cbSelect4",
};

// AllControls less the five that every kind shows (stTitle, laNQuestion, laQuestion, edEval,
// btAction). Whether one of these is visible depends on the chosen kind.
const QStringList AnswerControls = {
    "lacode1",   "lacode3",   "edCode1",   "edCode3",   "cobAminoAcids", "edFormula", "rbSelect1",
    "rbSelect2", "rbSelect3", "rbSelect4", "cbSelect1", "cbSelect2",     "cbSelect3", "cbSelect4",
};

// Caption of the action button before a run, and again after any kind is chosen.
const QString StartText = QStringLiteral("Start");

// Takes the list by value and sorts that copy by enum value, so two button lists compare equal
// whatever order the box reports them in.
QList<QMessageBox::StandardButton> sorted(QList<QMessageBox::StandardButton> buttons)
{
    std::sort(buttons.begin(), buttons.end());
    return buttons;
}

// Builds the names rbSelect1 to rbSelect4 from number; nothing here checks that number lies in
// 1..4.
QRadioButton *radio(QWidget &window, int number)
{
    return control<QRadioButton>(window, QStringLiteral("rbSelect%1").arg(number));
}

QCheckBox *checkBox(QWidget &window, int number)
{
    return control<QCheckBox>(window, QStringLiteral("cbSelect%1").arg(number));
}

// Tries QLabel, then QLineEdit, then QAbstractButton. Any other widget, such as the QComboBox,
// ends the whole test process through qFatal instead of failing one test.
QString text(QWidget &window, const char *name)
{
    QWidget *widget = control(window, name);
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return edit->text();
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text();
    qFatal("%s has no text", name);
}

// Counts Close events reaching the watched object and passes every event on, because the base
// filter returns false, so the window still handles its close.
class TCloseCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

// abortEndsProgram sets this variable to "abort", "escape" or "close" for the child. abortChild
// skips itself when the variable is empty, so it does nothing in a normal run.
const char ChildVariable[] = "TAVIMO_TEST_ABORT_CHILD";

} // namespace

// Each private slot is one test, and QTest runs them in the order declared here, calling a *_data
// slot before its test. abortChild is a slot as well, so the child process can select it by name.
class TestWindow : public QObject {
    Q_OBJECT

private slots:
    void startUp();
    void windowFrame();
    void keptWithin_data();
    void keptWithin();
    void layout_data();
    void layout();
    void editsAndList();
    void radioButtonsFormOneGroup();
    void tabOrder();
    void menuTree();
    void menuItemsAndRows();
    void selectKind_data();
    void selectKind();
    void radioButtonPlaces_data();
    void radioButtonPlaces();
    void selectReenablesButton_data();
    void selectReenablesButton();
    void about();
    void exitClosesWindow();
    void loadFailure_data();
    void loadFailure();
    void plainTexts();
    void oneFontEverywhere();
    void abortEndsProgram_data();
    void abortEndsProgram();
    void abortChild();
};

void TestWindow::startUp()
{
    // Truncates the deadline clock to 32 bits so it can be compared with the seed. Example: with
    // before = 4294967290 and after = 5, after - before wraps to 11; a seed of 3 gives 3 - before
    // = 9, which is at most 11 and passes.
    const auto clock = [] {
        return quint32(QDeadlineTimer::current().deadline());
    };
    const quint32 before = clock();
    TOpenWindow opened;
    const quint32 after = clock();
    TfTavimo &window = *opened.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(window.windowTitle(), "Amino acids quiz");
    QCOMPARE(text(window, "stTitle"), "Amino acids quiz: Amino acid codes (I).");
    QCOMPARE(text(window, "laNQuestion"), "Question");
    QCOMPARE(text(window, "laQuestion"), "Find amino acid codes.");
    QCOMPARE(text(window, "lacode1"), "1-letter code");
    QCOMPARE(text(window, "lacode3"), "3-letter code");
    QCOMPARE(text(window, "edCode1"), "");
    QCOMPARE(text(window, "edCode3"), "");
    QCOMPARE(text(window, "edEval"), "");
    QCOMPARE(text(window, "btAction"), StartText);
    QVERIFY(actionButton(window)->isEnabled());
    // At kind 1, the default, only the two code captions and the two code edits are shown.
    for (const QString &name : AnswerControls) {
        const bool shown = name.startsWith("lacode") || name.startsWith("edCode");
        QVERIFY2(control(window, name)->isVisible() == shown, qPrintable(name));
    }

    // Before Start the question number is 0 and the shipped table defines all 20 amino acids.
    QCOMPARE(window.quizKind(), 1);
    QCOMPARE(window.questionNumber(), 0);
    QCOMPARE(window.aminoAcids().definedCount(), 20);
    // Exactly one seed is taken at start-up, and no random value is drawn until a run begins.
    QCOMPARE(opened.random.seeds.size(), 1);
    // The millisecond clock at start-up; the differences wrap as it does.
    QVERIFY2(
        quint32(opened.random.seeds[0] - before) <= quint32(after - before),
        qPrintable(
            QString("seed %1, clock %2 to %3").arg(opened.random.seeds[0]).arg(before).arg(after)));
    QVERIFY(opened.random.requests.isEmpty());
}

void TestWindow::windowFrame()
{
    TOpenWindow opened;
    TfTavimo &window = *opened.window;

    // The frame may be minimized and closed but offers no maximize button.
    QVERIFY(!window.windowIcon().isNull());
    const Qt::WindowFlags flags = window.windowFlags();
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Offscreen's screen is 800 wide: at 308 the window would stand past its
    // right edge, so it is moved left just enough.
    const QRect available = window.screen()->availableGeometry();
    QVERIFY(available.contains(window.frameGeometry()));
    QCOMPARE(window.frameGeometry().right(), available.right());
    // The vertical place, 171, fits, so only the horizontal one is moved.
    QCOMPARE(window.pos().y(), 171);
    // Placed once: where the student moves it, it stays when shown again.
    window.hide();
    // Moves the window to a point 200 left of the right edge and 100 above the bottom, to prove
    // the placement is not redone on the second show.
    const QPoint moved(available.right() - 200, available.bottom() - 100);
    window.move(moved);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.pos(), moved);
    QWidget *clientArea = window.centralWidget();
    QVERIFY(clientArea);
    QCOMPARE(clientArea->objectName(), "clientArea");
    // The client area is a fixed 627 x 275 directly under the menu bar, and the window's height is
    // only these two, so nothing else takes height.
    QCOMPARE(clientArea->size(), QSize(627, 275));
    auto *menuBar = control<QMenuBar>(window, "mMenu");
    QCOMPARE(window.menuBar(), menuBar);
    QVERIFY(menuBar->isVisible());
    QCOMPARE(clientArea->y(), menuBar->geometry().bottom() + 1);
    QCOMPARE(window.height(), menuBar->height() + 275);
    QCOMPARE(window.font().pixelSize(), 18);
}

void TestWindow::keptWithin_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QPoint>("topLeft");

    // A 1920 x 1040 area into which the designed frame fits unchanged.
    const QRect screen(0, 0, 1920, 1040);
    QTest::newRow("fits: stays") << QRect(308, 171, 633, 331) << screen << QPoint(308, 171);
    QTest::newRow("fits exactly") << QRect(0, 0, 1920, 1040) << screen << QPoint(0, 0);
    // 1366 x 768 at 150 %, less a task bar
    const QRect small(0, 0, 911, 480);
    // Traced: right() of small is 910, so the left becomes 911 - 633 = 278. The bottom 171 + 331 =
    // 502 passes 480, so the top becomes 480 - 331 = 149.
    QTest::newRow("past the right edge") << QRect(308, 171, 633, 331) << small << QPoint(278, 149);
    QTest::newRow("past the bottom only") << QRect(100, 171, 633, 331) << small << QPoint(100, 149);
    // A negative left is raised to the area's left, 0, while the top 10 already fits and stays.
    QTest::newRow("past the left edge") << QRect(-40, 10, 300, 200) << small << QPoint(0, 10);
    // The area itself may start at a negative x. The left -1500 is raised to -1280, and the right,
    // -1500 + 633, then lies inside the area.
    QTest::newRow("a second screen to the left")
        << QRect(-1500, 171, 633, 331) << QRect(-1280, 0, 1280, 984) << QPoint(-1280, 171);
    // A top of 0 above an area starting at 32 is pushed down to 32.
    QTest::newRow("an area below a top panel")
        << QRect(308, 0, 633, 331) << QRect(0, 32, 1920, 1048) << QPoint(308, 32);
    // When the frame is wider and taller than the area, the top-left corner wins: the frame starts
    // at the area's corner (0, 0) and overhangs to the right and bottom.
    QTest::newRow("larger than the area: its corner in it")
        << QRect(308, 171, 1000, 600) << small << QPoint(0, 0);
}

void TestWindow::keptWithin()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, area);
    QFETCH(QPoint, topLeft);

    // The scope operator calls the free function keptWithin, not this slot of the same name.
    QCOMPARE(::keptWithin(frame, area), topLeft);
}

void TestWindow::layout_data()
{
    QTest::addColumn<QString>("name");
    // An empty size: the control is fitted to its caption.
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("underline");

    // The row name serves both as the data tag and as the control name. Captions are neither bold
    // nor underlined unless stated.
    const auto row = [](const char *name, QRect geometry, bool bold = false,
                        bool underline = false) {
        QTest::newRow(name) << QString::fromLatin1(name) << geometry << bold << underline;
    };
    // An empty size marks a control that the test compares with its size hint.
    const auto fitted = [](int left, int top) {
        return QRect(QPoint(left, top), QSize());
    };
    // Only the title is bold, and only the question counter is underlined.
    row("stTitle", QRect(10, 10, 503, 29), true);
    row("laNQuestion", fitted(10, 56), false, true);
    row("laQuestion", fitted(10, 96));
    row("lacode1", fitted(10, 140));
    row("edCode1", QRect(120, 136, 32, 33));
    row("lacode3", fitted(224, 140));
    row("edCode3", QRect(334, 136, 50, 33));
    row("edEval", QRect(10, 192, 610, 33));
    row("btAction", QRect(509, 240, 111, 29));
    // The list and the formula edit share the left and top of the answer row with the code
    // controls, one pixel apart in width.
    row("cobAminoAcids", QRect(10, 136, 182, 33));
    row("edFormula", QRect(10, 136, 181, 33));
    // Moved into the answer row, still with the size they were designed at:
    // nothing has captioned them yet.
    row("rbSelect1", QRect(10, 140, 24, 23));
    row("rbSelect2", QRect(152, 140, 24, 23));
    row("rbSelect3", QRect(273, 140, 24, 23));
    row("rbSelect4", QRect(392, 140, 24, 23));
    row("cbSelect1", QRect(10, 140, 24, 23));
    row("cbSelect2", QRect(161, 140, 24, 23));
    row("cbSelect3", QRect(312, 140, 24, 23));
    row("cbSelect4", QRect(463, 140, 24, 23));
}

void TestWindow::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(bool, bold);
    QFETCH(bool, underline);

    TOpenWindow opened;
    TfTavimo &window = *opened.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget *widget = control(window, name);

    QCOMPARE(widget->parentWidget(), window.centralWidget());
    QCOMPARE(widget->pos(), geometry.topLeft());
    // For fitted rows, e.g. laQuestion, the expected size is the widget's own sizeHint at check
    // time.
    QCOMPARE(widget->size(), geometry.isEmpty() ? widget->sizeHint() : geometry.size());
    QCOMPARE(widget->font().pixelSize(), 18);
    QCOMPARE(widget->font().bold(), bold);
    QCOMPARE(widget->font().underline(), underline);

    // Nothing is laid out: a bigger frame moves and stretches no control.
    const QRect before = widget->geometry();
    // The resize reaches the client area through events, so QTRY waits until it is 827 wide before
    // the geometry is compared.
    window.resize(window.width() + 200, window.height() + 120);
    QTRY_COMPARE(window.centralWidget()->width(), 627 + 200);
    QCOMPARE(widget->geometry(), before);
}

void TestWindow::editsAndList()
{
    TOpenWindow opened;
    TfTavimo &window = *opened.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    auto *code1 = control<QLineEdit>(window, "edCode1");
    auto *code3 = control<QLineEdit>(window, "edCode3");
    // With a limit of one character, the typed "x" after "A" is dropped.
    QCOMPARE(code1->maxLength(), 1);
    QCOMPARE(code1->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QTest::keyClicks(code1, "Ax");
    QCOMPARE(code1->text(), "A");
    QCOMPARE(code3->maxLength(), 3);
    QCOMPARE(code3->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // With a limit of three, "Alax" keeps only "Ala".
    QTest::keyClicks(code3, "Alax");
    QCOMPARE(code3->text(), "Ala");
    // Each code caption is the buddy of the edit beside it.
    QCOMPARE(control<QLabel>(window, "lacode1")->buddy(), code1);
    QCOMPARE(control<QLabel>(window, "lacode3")->buddy(), code3);

    // Kind 4 brings in the formula edit. It has no length limit: all 360 characters of the
    // repeated formula are kept.
    QVERIFY(triggerMenuItem(&window, "mQuiz4"));
    auto *formula = control<QLineEdit>(window, "edFormula");
    QCOMPARE(formula->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    const QString longFormula = QString("C6H14N4O2").repeated(40);
    QTest::keyClicks(formula, longFormula);
    QCOMPARE(formula->text(), longFormula);
    QVERIFY(!formula->accessibleName().isEmpty());

    auto *verdict = control<QLineEdit>(window, "edEval");
    // Read-only, and with click-only focus, so Tab passes over it (see tabOrder) and typed keys
    // change nothing.
    QVERIFY(verdict->isReadOnly());
    QCOMPARE(verdict->focusPolicy(), Qt::ClickFocus);
    QTest::keyClicks(verdict, "typed");
    QCOMPARE(verdict->text(), "");
    QVERIFY(!verdict->accessibleName().isEmpty());

    // Kind 2 shows the list of names.
    QVERIFY(triggerMenuItem(&window, "mQuiz2"));
    auto *list = control<QComboBox>(window, "cobAminoAcids");
    QVERIFY(!list->isEditable());
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    // The items equal AminoAcidNames in order, and the first is selected.
    QCOMPARE(items, AminoAcidNames);
    QCOMPARE(list->currentIndex(), 0);
    QVERIFY(!list->accessibleName().isEmpty());
    // Typing in a list that only offers its items selects one, never adds text.
    QTest::keyClicks(list, "serx");
    // Typed letters may move the selection, but no item is added.
    QCOMPARE(list->count(), 20);
    QVERIFY(AminoAcidNames.contains(list->currentText()));

    // The title label never takes focus.
    QCOMPARE(control(window, "stTitle")->focusPolicy(), Qt::NoFocus);
}

void TestWindow::radioButtonsFormOneGroup()
{
    TOpenWindow opened;
    TfTavimo &window = *opened.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Kind 7 shows all four radio buttons, and Start asks its first question.
    QVERIFY(triggerMenuItem(&window, "mQuiz7"));
    QPushButton *button = actionButton(window);
    button->click();
    QCOMPARE(button->text(), "Answer");

    for (int chosen = 1; chosen <= 4; ++chosen) {
        // A point 6,6 from the corner lies inside each button even at its designed 24 x 23 size.
        QTest::mouseClick(radio(window, chosen), Qt::LeftButton, {}, QPoint(6, 6));
        // After each click, exactly the clicked button is checked, so the four exclude each other.
        for (int i = 1; i <= 4; ++i)
            QVERIFY2(radio(window, i)->isChecked() == (i == chosen),
                     qPrintable(QString("chose %1, looked at %2").arg(chosen).arg(i)));
    }
}

void TestWindow::tabOrder()
{
    TOpenWindow opened;
    TfTavimo &window = *opened.window;
    // The focus chain exists without showing the window, so the walk below needs no show.
    QPushButton *button = actionButton(window);

    QStringList tabStops;
    QWidget *widget = button;
    // A do-while visits the starting button before the loop test, and stops on returning to it.
    // Captions, without focus, and edEval, click-only, are filtered out by the Tab check.
    do {
        if ((widget->focusPolicy() & Qt::TabFocus) && AllControls.contains(widget->objectName()))
            tabStops << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != button);
    // The list starts with btAction only because the walk starts there.
    const QStringList expected = {
        "btAction",  "edCode1",   "edCode3",   "cobAminoAcids", "edFormula",
        "rbSelect1", "rbSelect2", "rbSelect3", "rbSelect4",     "cbSelect1",
        "cbSelect2", "cbSelect3", "cbSelect4",
    };
    QCOMPARE(tabStops, expected);

    // The Tab key itself, over the controls of kind 1: the verdict line and
    // the hidden controls are passed over.
    window.show();
    // Focus moves through events, so the window is activated and QTRY waits for the button to hold
    // focus.
    QVERIFY(activate(window));
    button->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), button);
    // btAction to edCode1 to edCode3, then back to btAction and round to edCode1; hidden controls
    // are skipped.
    const QStringList forward = { "edCode1", "edCode3", "btAction", "edCode1" };
    for (const QString &name : forward) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), name);
    }
    // Backtab from edCode1 goes back to btAction.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget()->objectName(), "btAction");
}

void TestWindow::menuTree()
{
    TOpenWindow opened;
    TfTavimo &window = *opened.window;
    auto *menuBar = control<QMenuBar>(window, "mMenu");
    auto *quiz = control<QMenu>(window, "mQuiz");
    auto *help = control<QMenu>(window, "mHelp");

    // The bar holds two entries, Quiz then Help.
    const QList<QAction *> top = menuBar->actions();
    QCOMPARE(top.size(), 2);
    QCOMPARE(top[0]->menu(), quiz);
    QCOMPARE(top[1]->menu(), help);
    // No access-key marker, so no letter is underlined; the window's own
    // keys open them (tst_keys).
    QCOMPARE(quiz->title(), "Quiz");
    QCOMPARE(help->title(), "Help");
    // The accessible names of the bar's two children are the plain titles.
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(menuBar);
    QVERIFY(bar);
    QCOMPARE(bar->childCount(), 2);
    QCOMPARE(bar->child(0)->text(QAccessible::Name), "Quiz");
    QCOMPARE(bar->child(1)->text(QAccessible::Name), "Help");

    const QList<std::pair<QString, QString>> quizItems = {
        { "mQuiz1", "Amino acid codes (I)" },
        { "mQuiz2", "Amino acid codes (II)" },
        { "mQuiz3", "Formulas (I)" },
        { "mQuiz4", "Formulas (II)" },
        { "mQuiz5", "Formulas (III)" },
        { "mQuiz6", "Size and weight" },
        { "mQuiz7", "Side-chain structure" },
        { "mQuiz8", "Properties (I)" },
        { "mQuiz9", "Properties (II)" },
        { "mQuiz10", "Nutritive requirement" },
        { "mQuizExit", "Exit" },
    };
    const QList<std::pair<QString, QString>> helpItems = { { "mHelpAbout", "About" } };

    // For each action, it records the name and text and checks: no separator, no shortcut, no '&',
    // not checkable, and enabled unless it is mQuiz5. The Help items are never named mQuiz5, so
    // all of them must be enabled.
    const auto checkItems = [](QMenu *menu, const QList<std::pair<QString, QString>> &expected) {
        QList<std::pair<QString, QString>> seen;
        for (const QAction *action : menu->actions()) {
            seen.append({ action->objectName(), action->text() });
            const QByteArray name = action->objectName().toLatin1();
            QVERIFY2(!action->isSeparator(), name);
            QVERIFY2(action->shortcuts().isEmpty(), name);
            QVERIFY2(!action->text().contains('&'), name);
            QVERIFY2(!action->isCheckable(), name);
            QVERIFY2(action->isEnabled() == (name != "mQuiz5"), name);
        }
        // The comparison also checks order and count, e.g. eleven Quiz items with Exit last.
        QCOMPARE(seen, expected);
    };
    checkItems(quiz, quizItems);
    // A failed check inside the lambda only returns from the lambda, so the test stops here
    // explicitly.
    if (QTest::currentTestFailed())
        return;
    checkItems(help, helpItems);
}

// The Quiz menu and the table of kinds agree: every row has an enabled item
// of its own at the place its number says, choosing it chooses the row's
// kind, and every enabled quiz item but Exit has a row.
void TestWindow::menuItemsAndRows()
{
    TOpenWindow opened;
    TfTavimo &window = *opened.window;
    const QList<QAction *> items = control<QMenu>(window, "mQuiz")->actions();
    QList<const QAction *> rowItems;
    // Each table row must have its own menu item.
    for (const TfTavimo::TKindRow &row : quizKinds()) {
        const QByteArray name = menuItemName(window, row);
        const QAction *item = window.menuItem(row);
        QVERIFY2(item, name);
        // No two rows may share an item.
        QVERIFY2(!rowItems.contains(item), name);
        // The item's place follows the kind: kind 10 sits at index 9. Index 4, mQuiz5, is disabled
        // and needs no row.
        QCOMPARE(items.indexOf(item), int(row.kind) - 1);
        QVERIFY2(item->isEnabled(), name);
        rowItems.append(item);
        QVERIFY(chooseKind(window, row.kind));
        QCOMPARE(window.quizKind(), int(row.kind));
        // An address comparison: the chosen kind is the very row in the table.
        QCOMPARE(window.chosenKind(), &row);
        QCOMPARE(text(window, "stTitle"), "Amino acids quiz" + QLatin1String(row.titleSuffix));
    }
    // The reverse direction: each enabled item other than Exit belongs to some row.
    for (const QAction *item : items)
        if (item->isEnabled() && item->objectName() != "mQuizExit")
            QVERIFY2(rowItems.contains(item), qPrintable(item->objectName()));
}

void TestWindow::selectKind_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("instruction");
    // What the kind shows is also what it empties and unchecks.
    QTest::addColumn<QStringList>("shown");
    // Lefts of rbSelect2 to rbSelect4; -1: where it was before.
    QTest::addColumn<QList<int>>("lefts");

    // The four controls that kind 1 shows.
    const QStringList codes = { "lacode1", "lacode3", "edCode1", "edCode3" };
    const QStringList threeButtons = { "rbSelect1", "rbSelect2", "rbSelect3" };
    // -1 for rbSelect2 to rbSelect4: the kind leaves all three where they were.
    const QList<int> unchanged = { -1, -1, -1 };
    QTest::newRow("codes (I)") << "mQuiz1" << 1 << ": Amino acid codes (I)."
                               << "Find amino acid codes." << codes << unchanged;
    QTest::newRow("codes (II)") << "mQuiz2" << 2 << ": Amino acid codes (II)."
                                << "Find amino acid name by code."
                                << QStringList { "cobAminoAcids" } << unchanged;
    QTest::newRow("formulas (I)") << "mQuiz3" << 3 << ": Formulas (I)."
                                  << "Find amino acid name by formula."
                                  << QStringList { "cobAminoAcids" } << unchanged;
    QTest::newRow("formulas (II)")
        << "mQuiz4" << 4 << ": Formulas (II)."
        << "Find amino acid formula." << QStringList { "edFormula" } << unchanged;
    // Kind 6 moves rbSelect2 to 140 and rbSelect3 to 273 and leaves rbSelect4. Kind 5 has no row
    // because its item is disabled.
    QTest::newRow("size and weight") << "mQuiz6" << 6 << ": Size and weight."
                                     << "Find amino acid size or molecular weight." << threeButtons
                                     << QList<int> { 140, 273, -1 };
    QTest::newRow("side chain") << "mQuiz7" << 7 << ": Side-chain structure."
                                << "Find structure of amino acid's side-chain."
                                << (threeButtons + QStringList { "rbSelect4" })
                                << QList<int> { 140, 273, 392 };
    QTest::newRow("properties (I)")
        << "mQuiz8" << 8 << ": Properties (I)."
        << "Find amino acid's properties." << threeButtons << QList<int> { 140, 273, -1 };
    QTest::newRow("properties (II)")
        << "mQuiz9" << 9 << ": Properties (II)."
        << "Find amino acids with given property."
        << QStringList { "cbSelect1", "cbSelect2", "cbSelect3", "cbSelect4" } << unchanged;
    // Kind 10 spaces its three buttons wider, at 165 and 325.
    QTest::newRow("requirement") << "mQuiz10" << 10 << ": Nutritive requirement."
                                 << "Find amino acid's nutritive requirement for humans."
                                 << threeButtons << QList<int> { 165, 325, -1 };
}

void TestWindow::selectKind()
{
    QFETCH(QString, item);
    QFETCH(int, kind);
    QFETCH(QString, suffix);
    QFETCH(QString, instruction);
    QFETCH(QStringList, shown);
    QFETCH(QList<int>, lefts);

    TOpenWindow opened;
    TfTavimo &window = *opened.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QPushButton *button = actionButton(window);
    auto *list = control<QComboBox>(window, "cobAminoAcids");
    auto *verdict = control<QLineEdit>(window, "edEval");
    // In the middle of a run: question 2 of kind 1 waits for its answer.
    button->click();
    button->click();
    button->click();
    QCOMPARE(window.questionNumber(), 2);
    QCOMPARE(button->text(), "Answer");
    // Kept so the test can show that choosing a kind does not redraw the run's answers.
    const TArray answers = window.expectedAnswers();

    // Whichever radio button is checked, the kind unchecks exactly its own.
    for (int checked = 1; checked <= 4; ++checked) {
        const QString context = QString("rbSelect%1 was checked").arg(checked);
        control<QLineEdit>(window, "edCode1")->setText("X");
        control<QLineEdit>(window, "edCode3")->setText("Xaa");
        control<QLineEdit>(window, "edFormula")->setText("C1");
        list->setCurrentIndex(5);
        verdict->setText("Earlier verdict");
        for (int i = 1; i <= 4; ++i) {
            setCaption(radio(window, i), QString("radio %1").arg(i));
            setCaption(checkBox(window, i), QString("box %1").arg(i));
            checkBox(window, i)->setChecked(true);
            // rbSelect2 to rbSelect4 go to x 42, 43 and 44, places no kind uses, so a kind that
            // leaves a button is seen to leave it.
            if (i > 1)
                radio(window, i)->move(40 + i, 140);
        }
        radio(window, checked)->setChecked(true);

        QVERIFY(triggerMenuItem(&window, item.toLatin1().constData()));

        QCOMPARE(text(window, "stTitle"), "Amino acids quiz" + suffix);
        QCOMPARE(text(window, "laQuestion"), instruction);
        auto *question = control(window, "laQuestion");
        // After the new instruction text, the question label is refitted to its size hint.
        QCOMPARE(question->size(), question->sizeHint());
        for (const QString &name : AnswerControls)
            QVERIFY2(control(window, name)->isVisible() == shown.contains(name), qPrintable(name));
        for (const char *name : { "stTitle", "laNQuestion", "laQuestion", "edEval", "btAction" })
            QVERIFY2(control(window, name)->isVisible(), name);

        // Shown controls are emptied and hidden ones keep their text. Example: kind 4 shows
        // edFormula, so it reads "" while edCode1 still reads "X".
        const auto expectText = [&](const char *name, const QString &earlier) {
            return shown.contains(name) ? QString() : earlier;
        };
        QCOMPARE(text(window, "edCode1"), expectText("edCode1", "X"));
        QCOMPARE(text(window, "edCode3"), expectText("edCode3", "Xaa"));
        QCOMPARE(text(window, "edFormula"), expectText("edFormula", "C1"));
        // The list's selection is left as it was for every kind.
        QCOMPARE(list->currentIndex(), 5);
        for (int i = 1; i <= 4; ++i) {
            QRadioButton *option = radio(window, i);
            // A shown radio button loses its caption and check. A hidden one keeps both, so under
            // kind 1 the checked one stays checked.
            const bool emptied = shown.contains(option->objectName());
            QCOMPARE(option->text(), emptied ? QString() : QString("radio %1").arg(i));
            QVERIFY2(option->isChecked() == (!emptied && i == checked), qPrintable(context));
            QCOMPARE(option->size(), option->sizeHint());
            QCOMPARE(option->y(), 140);

            QCheckBox *box = checkBox(window, i);
            const bool boxEmptied = shown.contains(box->objectName());
            QCOMPARE(box->text(), boxEmptied ? QString() : QString("box %1").arg(i));
            // Shown boxes are unchecked; hidden ones stay checked.
            QCOMPARE(box->isChecked(), !boxEmptied);
            QCOMPARE(box->size(), box->sizeHint());
            // Check boxes always stand at 10, 161, 312 and 463, whatever the kind.
            QCOMPARE(box->pos(), QPoint(QList<int> { 10, 161, 312, 463 }[i - 1], 140));
        }
        QCOMPARE(radio(window, 1)->x(), 10);
        for (int i = 2; i <= 4; ++i)
            QCOMPARE(radio(window, i)->x(), lefts[i - 2] < 0 ? 40 + i : lefts[i - 2]);

        QCOMPARE(text(window, "laNQuestion"), "Question");
        auto *counter = control(window, "laNQuestion");
        QCOMPARE(counter->size(), counter->sizeHint());
        QCOMPARE(button->text(), StartText);
        QVERIFY(button->isEnabled());
        QCOMPARE(verdict->text(), "");
        QCOMPARE(window.quizKind(), kind);
        QCOMPARE(window.windowTitle(), "Amino acids quiz");
        // The run's counts wait for the next "Start".
        QCOMPARE(window.questionNumber(), 2);
        QVERIFY(window.expectedAnswers() == answers);
    }

    // The next Start opens no dialog and begins a fresh run of 20 questions.
    TDialogDismisser dismisser;
    button->click();
    QCOMPARE(window.questionNumber(), 1);
    QCOMPARE(text(window, "laNQuestion"), "Question 1/20.");
    QCOMPARE(button->text(), "Answer");
    QVERIFY(dismisser.seen.isEmpty());
}

void TestWindow::radioButtonPlaces_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QList<int>>("lefts"); // rbSelect1 to rbSelect4

    // Without a menu choice, the default kind 1 leaves the designed lefts.
    QTest::newRow("as designed") << QStringList {} << QList<int> { 10, 152, 273, 392 };
    QTest::newRow("size and weight after side chain")
        << QStringList { "mQuiz7", "mQuiz6" } << QList<int> { 10, 140, 273, 392 };
    QTest::newRow("requirement") << QStringList { "mQuiz10" } << QList<int> { 10, 165, 325, 392 };
    QTest::newRow("properties (I) after requirement")
        << QStringList { "mQuiz10", "mQuiz8" } << QList<int> { 10, 140, 273, 392 };
    QTest::newRow("codes after requirement")
        << QStringList { "mQuiz10", "mQuiz1", "mQuiz2", "mQuiz3", "mQuiz4", "mQuiz9" }
        << QList<int> { 10, 165, 325, 392 };
    QTest::newRow("side chain after requirement")
        << QStringList { "mQuiz10", "mQuiz7" } << QList<int> { 10, 140, 273, 392 };
}

void TestWindow::radioButtonPlaces()
{
    QFETCH(QStringList, items);
    QFETCH(QList<int>, lefts);

    TOpenWindow opened;
    TfTavimo &window = *opened.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (const QString &item : items)
        QVERIFY(triggerMenuItem(&window, item.toLatin1().constData()));

    // rbSelect4 ends at 392 in every row: kind 7 puts it there, and the others leave it.
    for (int i = 1; i <= 4; ++i)
        QCOMPARE(radio(window, i)->pos(), QPoint(lefts[i - 1], 140));
    for (int i = 1; i <= 4; ++i)
        QCOMPARE(checkBox(window, i)->pos(), QPoint(QList<int> { 10, 161, 312, 463 }[i - 1], 140));
}

void TestWindow::selectReenablesButton_data()
{
    QTest::addColumn<bool>("toTheEnd");
    QTest::addColumn<QString>("item");

    QTest::newRow("after an answer, same kind") << false << "mQuiz1";
    QTest::newRow("after an answer, other kind") << false << "mQuiz2";
    QTest::newRow("after the end, same kind") << true << "mQuiz1";
    QTest::newRow("after the end, other kind") << true << "mQuiz8";
}

void TestWindow::selectReenablesButton()
{
    QFETCH(bool, toTheEnd);
    QFETCH(QString, item);

    TOpenWindow opened;
    TfTavimo &window = *opened.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QPushButton *button = actionButton(window);
    {
        TDialogDismisser dismisser;
        // Each question takes two clicks, ask then answer, so 2 * QuestionsPerRun clicks end the
        // run and open its single box. Four clicks stop after question 2 is answered.
        const int clicks = toTheEnd ? 2 * QuestionsPerRun : 4;
        for (int i = 0; i < clicks; ++i)
            button->click();
        QCOMPARE(dismisser.seen.size(), toTheEnd ? 1 : 0);
        // The inner scope ends the dismisser only after its box has closed.
        QVERIFY(dismisser.waitUntilClosed());
    }
    QCOMPARE(button->text(), "Question");
    // After the last answer the button stays disabled; after an ordinary answer it stays enabled.
    QCOMPARE(button->isEnabled(), !toTheEnd);
    QVERIFY(!text(window, "edEval").isEmpty());

    // Any kind, including the same one, re-enables the button and clears the verdict and counter.
    QVERIFY(triggerMenuItem(&window, item.toLatin1().constData()));
    QCOMPARE(button->text(), StartText);
    QVERIFY(button->isEnabled());
    QCOMPARE(text(window, "laNQuestion"), "Question");
    QCOMPARE(text(window, "edEval"), "");

    // The next Start begins from question 1 with no correct answers carried over.
    button->click();
    QCOMPARE(window.questionNumber(), 1);
    QCOMPARE(window.correctCount(), 0);
    QCOMPARE(button->text(), "Answer");
}

void TestWindow::about()
{
    TOpenWindow opened;
    TfTavimo &window = *opened.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QPushButton *button = actionButton(window);
    button->click();
    const QString question = text(window, "laQuestion");
    // Captured to show that the About box leaves the run untouched.
    const TArray answers = window.expectedAnswers();

    // Constructed before the menu item is triggered so it can observe and close the box.
    TDialogCloser about;
    QVERIFY(triggerMenuItem(&window, "mHelpAbout"));
    // Open without a loop of its own, which the browser could not wait in.
    QVERIFY(openMessageBox());
    QTRY_VERIFY(about.closed());
    const TDialogSeen &seen = about.seen;
    QCOMPARE(seen.modality, Qt::ApplicationModal);
    QCOMPARE(seen.title, "About \"Tavimo\"");
    QCOMPARE(seen.text,
             "Biochemistry: Amino acids quiz.\r\n"
             "Quiz concerning amino acid codes, formulas, molecular weight and size, side-chain "
             "structure, properties and human nutritive requirement.\r\n"
             "\r\n"
             "Version 1.0, August 2024.");
    QCOMPARE(seen.icon, QMessageBox::Information);
    QCOMPARE(seen.buttons, QList<QMessageBox::StandardButton> { QMessageBox::Ok });

    // The run goes on where it was.
    QCOMPARE(button->text(), "Answer");
    QCOMPARE(text(window, "laNQuestion"), "Question 1/20.");
    QCOMPARE(text(window, "laQuestion"), question);
    QCOMPARE(window.questionNumber(), 1);
    QVERIFY(window.expectedAnswers() == answers);
    QCOMPARE(window.quizKind(), 1);
}

void TestWindow::exitClosesWindow()
{
    TOpenWindow opened;
    TfTavimo &window = *opened.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Exit is chosen in the middle of a run.
    actionButton(window)->click();
    // A close, not a hide: only closing the main window ends the event loop.
    TCloseCounter closes;
    window.installEventFilter(&closes);

    TDialogDismisser dismisser;
    QVERIFY(triggerMenuItem(&window, "mQuizExit"));
    // Exactly one Close event reached the window.
    QCOMPARE(closes.count, 1);
    QVERIFY(!window.isVisible());
    // Waits 50 ms so that a box opened late would still be seen by the dismisser.
    QTest::qWait(50);
    QVERIFY(dismisser.seen.isEmpty());
}

void TestWindow::loadFailure_data()
{
    QTest::addColumn<QString>("file"); // what stands in the place of the data file
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("held");

    // "none" puts nothing in the working directory, so no data file exists.
    QTest::newRow("no data file") << "none"
                                  << "File not found." << 0;
    // A directory named aa.txt stands where the data file is looked for.
    QTest::newRow("a folder") << "folder"
                              << "\"aa.txt\" is a folder, not a data file." << 0;
    // The failing line's entry keeps its name: three count as held.
    QTest::newRow("weight not a number") << "weight: 8x09"
                                         << "\"8x09\" is an invalid float." << 3;
    QTest::newRow("weight in markup") << "weight:<i>1<"
                                      << "\"<i>1<\" is an invalid float." << 3;
}

void TestWindow::loadFailure()
{
    QFETCH(QString, file);
    QFETCH(QString, message);
    QFETCH(int, held);

    TWorkingDir dir;
    // Any other value, such as "none", leaves the working directory empty.
    if (file == "folder") {
        QVERIFY(QDir(dir.path()).mkdir("aa.txt"));
    } else if (file.startsWith("weight:")) {
        // Keeps the first four lines of the shipped data and overwrites 5 bytes at offset 64 of
        // the third. The text after "weight:", " 8x09" or "<i>1<", is 5 bytes long in both rows,
        // so the line keeps its length.
        const QList<QByteArray> lines = shippedData().split('\n');
        QByteArray broken = lines[2];
        broken.replace(64, 5, file.mid(7).toLatin1());
        // A four-line file leaves the table well below 20 amino acids.
        dir.writeDataFile(lines[0] + "\n" + lines[1] + "\n" + broken + "\n" + lines[3] + "\n");
    }
    TScriptedRandom random;
    // Constructed before the window so that it presses OK on the box the constructor opens.
    TDialogCloser loadError(QMessageBox::Ok);
    TfTavimo window;
    // The window is made with its box open; it opens once OK is pressed.
    QVERIFY(openMessageBox());
    // The box belongs to the window, even though the window is not yet shown.
    QCOMPARE(openMessageBox()->parentWidget(), &window);
    QVERIFY(!window.isVisible());
    QTRY_VERIFY(loadError.closed());
    TDialogSeen seen = loadError.seen;
    QCOMPARE(seen.modality, Qt::ApplicationModal);
    QCOMPARE(seen.title, "Tavimo");
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.text,
             message +
                 "\n\nPress OK to ignore and risk data corruption.\n"
                 "Press Abort to kill the program.");
    QCOMPARE(seen.textFormat, Qt::PlainText);
    // Exactly OK and Abort are offered, in any order.
    QCOMPARE(sorted(seen.buttons), sorted({ QMessageBox::Ok, QMessageBox::Abort }));

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QPushButton *button = actionButton(window);
    // With no kind chosen, the title has no kind suffix.
    QCOMPARE(text(window, "stTitle"), "Amino acids quiz.");
    QCOMPARE(text(window, "laNQuestion"), "Question");
    QCOMPARE(text(window, "laQuestion"), "Find amino acid codes.");
    QCOMPARE(button->text(), StartText);
    QVERIFY(button->isEnabled());
    // Without a kind no answer control is shown, rather than all of them
    // drawn over each other in the one row.
    for (const QString &name : AllControls) {
        QVERIFY2(control(window, name)->isVisible() != AnswerControls.contains(name),
                 qPrintable(name));
        QVERIFY2(control(window, name)->isEnabled(), qPrintable(name));
    }
    // The answer row stays at its designed top, 140.
    const int rowTop = control(window, "lacode1")->y();
    QCOMPARE(rowTop, 140);
    for (int i = 1; i <= 4; ++i) {
        QCOMPARE(radio(window, i)->pos(), QPoint(QList<int> { 10, 152, 273, 392 }[i - 1], rowTop));
        QCOMPARE(checkBox(window, i)->pos(),
                 QPoint(QList<int> { 10, 161, 312, 463 }[i - 1], rowTop));
    }
    // A failed load chooses no kind, and no seed is taken.
    QCOMPARE(window.quizKind(), 0);
    QCOMPARE(window.aminoAcids().definedCount(), held);
    QVERIFY(random.seeds.isEmpty());

    // Without a kind there is nothing to start.
    TDialogCloser noKind;
    button->click();
    QVERIFY(openMessageBox());
    QTRY_VERIFY(noKind.closed());
    seen = noKind.seen;
    QCOMPARE(seen.modality, Qt::ApplicationModal);
    QCOMPARE(seen.title, "Tavimo");
    QCOMPARE(seen.icon, QMessageBox::Information);
    QCOMPARE(seen.text, "No quiz is chosen. Choose one from the Quiz menu.");
    QCOMPARE(button->text(), StartText);
    QCOMPARE(text(window, "laNQuestion"), "Question");

    // A kind can still be chosen with a small table.
    QVERIFY(triggerMenuItem(&window, "mQuiz1"));
    QCOMPARE(text(window, "stTitle"), "Amino acids quiz: Amino acid codes (I).");
    QCOMPARE(window.quizKind(), 1);
    for (const QString &name : AnswerControls) {
        const bool codes = name.startsWith("lacode") || name.startsWith("edCode");
        QVERIFY2(control(window, name)->isVisible() == codes, qPrintable(name));
    }

    // A table this small cannot give a run its twenty different questions.
    TDialogCloser tooSmall;
    button->click();
    QVERIFY(openMessageBox());
    QTRY_VERIFY(tooSmall.closed());
    seen = tooSmall.seen;
    QCOMPARE(seen.modality, Qt::ApplicationModal);
    QCOMPARE(seen.title, "Tavimo");
    QCOMPARE(seen.icon, QMessageBox::Information);
    // The message names the count held, e.g. 0 for a missing file and 3 for a broken weight.
    QCOMPARE(seen.text,
             QString("The amino acid table holds %1 amino acids, but this quiz needs at "
                     "least 20. Check the data file \"aa.txt\".")
                 .arg(held));
    QCOMPARE(button->text(), StartText);
    QCOMPARE(text(window, "laNQuestion"), "Question");
    QCOMPARE(text(window, "laQuestion"), "Find amino acid codes.");
    // Nothing was started: no question number and no random request.
    QCOMPARE(window.questionNumber(), 0);
    QVERIFY(random.requests.isEmpty());
}

// Names from the data file are shown as they stand: no markup, no
// accelerator markers. What a screen reader says shows what is drawn.
void TestWindow::plainTexts()
{
    // A name containing tags and one containing '&', to see whether either is interpreted.
    const QByteArray markup =
        dataLine('W', "Trp", "<u>trypto</u>", "C11H12N2O2", "", "20423", "very large", "RNUNOE");
    const QByteArray ampersand =
        dataLine('G', "Gly", "gly & co", "C2H5NO2", "", "7507", "very small", "NNUNNS");
    TShownWindow opened(shippedWith({ markup, ampersand }));
    TfTavimo &window = *opened.window;
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Reads what a screen reader would announce for a widget.
    const auto spoken = [](QWidget *widget) {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
    };

    QVERIFY(opened.askFirstQuestion("mQuiz1", { pick('W') }));
    auto *question = control<QLabel>(window, "laQuestion");
    // The name is upper-cased with its tags, and they are shown as literal text.
    QCOMPARE(question->text(), "What are the codes of amino acid <U>TRYPTO</U>?");
    QCOMPARE(spoken(question), question->text());
    // Every label uses plain text format, so no name can turn into markup.
    for (QLabel *label : window.findChildren<QLabel *>())
        QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName()));

    // Polarity: which are polar? Glycine first, tryptophan second.
    QVERIFY(opened.askFirstQuestion(
        "mQuiz9", { pick('A'), 0, 0, pick('G'), pick('W'), pick('S'), pick('K') }));
    QCheckBox *box = checkBox(window, 1);
    // The ampersand stays in both the spoken name and the caption, so it marks no access key.
    QCOMPARE(spoken(box), "gly & co");
    QCOMPARE(plainCaption(box), "gly & co");
    QCOMPARE(spoken(checkBox(window, 2)), "<u>trypto</u>");
}

// Menus and dialogs are windows of their own, which a platform theme may
// give fonts of their own; all of them use the window's.
void TestWindow::oneFontEverywhere()
{
    // Installs a 7-point serif font for these widget classes before the window exists, as a
    // platform theme might.
    const QFont themed(QStringLiteral("DejaVu Serif"), 7);
    for (const char *className : { "QMenu", "QMenuBar", "QMessageBox", "QLabel" })
        QApplication::setFont(themed, className);
    TOpenWindow opened;
    TfTavimo &window = *opened.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QFont font = window.font();
    QCOMPARE(font.pixelSize(), 18);

    // Each menu uses the window's 18-pixel size and family.
    for (QMenu *menu : window.findChildren<QMenu *>()) {
        QCOMPARE(menu->font().pixelSize(), 18);
        QCOMPARE(menu->font().family(), font.family());
    }
    QCOMPARE(window.menuBar()->font().pixelSize(), 18);

    TDialogCloser about;
    QVERIFY(triggerMenuItem(&window, "mHelpAbout"));
    QTRY_VERIFY(about.closed());
    // The About box, a separate window, carries the same font.
    QCOMPARE(about.seen.font.pixelSize(), 18);
    QCOMPARE(about.seen.font.family(), font.family());
}

void TestWindow::abortEndsProgram_data()
{
    QTest::addColumn<QString>("how"); // the box is closed

    QTest::newRow("Abort pressed") << "abort";
    QTest::newRow("Escape") << "escape";
    // Closing it otherwise is its Abort too.
    QTest::newRow("closed") << "close";
}

void TestWindow::abortEndsProgram()
{
    QFETCH(QString, how);

    TWorkingDir dir; // without a data file
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Tells the child how to close its box.
    environment.insert(ChildVariable, how);
    // The child draws offscreen and needs no display.
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(environment);
    child.setWorkingDirectory(dir.path());
    // Reruns this same binary with only the abortChild test selected.
    child.start(QCoreApplication::applicationFilePath(), { "abortChild" });
    QVERIFY(child.waitForFinished(60000));

    // Both streams are merged, since the child prints to stdout and the test framework may use
    // either.
    const QByteArray output = child.readAllStandardOutput() + child.readAllStandardError();
    // Abort ends the child normally with exit code 0.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    // The window was made with its box open, then the box closed.
    const qsizetype made = output.indexOf("window made");
    QVERIFY2(made >= 0 && output.indexOf("dialog shown: Tavimo / File not found.") > made,
             output.constData());
    // The child prints "went on" only after closing returns, so its absence means the process
    // ended inside the close.
    QVERIFY2(!output.contains("went on"), output.constData());
    // The test run itself was cut short too.
    QVERIFY2(!output.contains("Totals:"), output.constData());
}

// The child process of abortEndsProgram: makes the window without a data file
// and closes its box as told.
void TestWindow::abortChild()
{
    // Empty in ordinary runs, so the test is skipped there.
    const QString how = qEnvironmentVariable(ChildVariable);
    if (how.isEmpty())
        QSKIP("runs only as the child process of abortEndsProgram");

    bool wentOn = false;
    // The window's constructor returns with its box open, so the timer polls every 10 ms for the
    // box. It is started only after "window made" is printed, which fixes the order the parent
    // checks.
    QTimer timer;
    timer.setInterval(10);
    connect(&timer, &QTimer::timeout, &timer, [&timer, &wentOn, how] {
        QMessageBox *box = openMessageBox();
        if (!box)
            return;
        // Stopped first, so the box is handled once.
        timer.stop();
        std::printf("dialog shown: %s / %s\n", qPrintable(box->windowTitle()),
                    qPrintable(box->text().section('\n', 0, 0)));
        std::fflush(stdout);
        if (how == "abort")
            box->button(QMessageBox::Abort)->click();
        else if (how == "escape")
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->close();
        // Reached only if closing the box returned instead of ending the process.
        wentOn = true;
        std::printf("went on after the box closed\n");
        std::fflush(stdout);
    });
    TfTavimo window;
    std::printf("window made\n");
    std::fflush(stdout);
    timer.start();
    // Spins the event loop for up to 20 s so the timer can fire. If the flag is never set the
    // check fails here; if it is set, the fail below reports that the program went on.
    QVERIFY(QTest::qWaitFor([&wentOn] { return wentOn; }, 20000));
    QFAIL("the program went on after the box closed");
}

// Creates the application and runs the slots selected on the command line, which lets the child
// run only abortChild. The moc include is needed because Q_OBJECT is declared in this .cpp.
QTEST_MAIN(TestWindow)
#include "tst_window.moc"
