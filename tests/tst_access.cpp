// What a screen reader is told. The question and the verdict appear while
// the keyboard focus stays on an answer control or the action button, so
// they are announced; each answer control carries the question as its
// description. Nothing of this shows on the screen.

#include "accessibility.h"
#include "announcer.h"
#include "play.h"
#include "quiz.h"
#include "testsupport.h"
#include "widgetsupport.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

namespace {

// Records what the window tells through its announcer and where the focus
// goes, in their order. What of it reaches the accessibility layer is
// TAccessibilityEvents' to record.
class TScreenReader {
public:
    explicit TScreenReader(TfTavimo &window)
    {
        QObject::connect(
            window.findChild<TAnnouncer *>(), &TAnnouncer::announced, &m_context,
            [this](const QString &text) { m_events << QStringLiteral("told: ") + text; });
        QObject::connect(qApp, &QApplication::focusChanged, &m_context,
                         [this](QWidget *, QWidget *now) {
                             m_events << QStringLiteral("focus: ") +
                                     (now ? now->objectName() : QStringLiteral("none"));
                         });
    }

    // What was heard since the last call.
    QStringList take() { return std::exchange(m_events, {}); }

private:
    QObject m_context;
    QStringList m_events;
};

// The answer controls that the keys can reach (all but the labels), shown or
// not, whose description is not the text.
QStringList describedOtherwise(const TfTavimo &window, const QString &text)
{
    QStringList others;
    for (const TfTavimo::TAnswerControl &answer : window.answerControls())
        if (!qobject_cast<QLabel *>(answer.widget) &&
            answer.widget->accessibleDescription() != text)
            others << answer.widget->objectName();
    return others;
}

// The shown controls that Tab stops at, besides the action button, that are
// not answer controls: a screen reader would read them without the question.
QStringList unlistedStops(const TfTavimo &window)
{
    QList<const QWidget *> listed { actionButton(window) };
    for (const TfTavimo::TAnswerControl &answer : window.answerControls())
        listed << answer.widget;
    QStringList unlisted;
    for (const QWidget *child : window.findChildren<QWidget *>())
        if (child->isVisible() && (child->focusPolicy() & Qt::TabFocus) && !listed.contains(child))
            unlisted << child->objectName();
    return unlisted;
}

// The question and, where the kind shows options or boxes with captions, the
// shown ones in their order, as a screen reader is to hear them.
QString questionWithOptions(const TfTavimo &window)
{
    QStringList captions;
    for (const TfTavimo::TAnswerControl &answer : window.answerControls())
        if (const auto *option = qobject_cast<const QAbstractButton *>(answer.widget);
            option && option->isVisible())
            captions << plainCaption(option);
    captions.removeAll(QString());
    if (captions.isEmpty())
        return questionText(window);
    return questionText(window) + QLatin1Char(' ') + captions.join(QStringLiteral(", ")) +
        QLatin1Char('.');
}

TAnnouncer *announcer(const TfTavimo &window)
{
    auto *found = window.findChild<TAnnouncer *>();
    if (!found)
        qFatal("no announcer");
    return found;
}

} // namespace

class TestAccess : public QObject {
    Q_OBJECT

private slots:
    void questionAndVerdict_data();
    void questionAndVerdict();
    void toldOptionsAreShownOnes_data();
    void toldOptionsAreShownOnes();
    void optionsReachAccessibility();
    void lastVerdictBeforeEndDialog();
    void listChoiceIsTold();
    void toldReachesAccessibility();
    void toldIsRenamedBeforeShown_data();
    void toldIsRenamedBeforeShown();
    void announcerUnseen();
};

void TestAccess::questionAndVerdict_data()
{
    QTest::addColumn<QByteArray>("menuItem");
    QTest::addColumn<QString>("focus"); // what has the focus after each question
    QTest::addColumn<QString>("answeredFrom"); // where the focus is left before the next one
    QTest::addColumn<bool>("right");

    const struct {
        const char *menuItem;
        const char *focus;
        const char *answeredFrom;
    } rows[] = {
        { "mQuiz1", "edCode1", "edCode3" },    { "mQuiz2", "btAction", "cobAminoAcids" },
        { "mQuiz3", "btAction", "btAction" },  { "mQuiz4", "edFormula", "edFormula" },
        { "mQuiz6", "btAction", "rbSelect1" }, { "mQuiz7", "btAction", "rbSelect4" },
        { "mQuiz8", "btAction", "rbSelect3" }, { "mQuiz9", "btAction", "cbSelect2" },
        { "mQuiz10", "btAction", "btAction" },
    };
    for (const auto &row : rows)
        for (const bool right : { true, false })
            QTest::addRow("%s, %s answer", row.menuItem, right ? "right" : "wrong")
                << QByteArray(row.menuItem) << QString::fromLatin1(row.focus)
                << QString::fromLatin1(row.answeredFrom) << right;
}

void TestAccess::questionAndVerdict()
{
    QFETCH(QByteArray, menuItem);
    QFETCH(QString, focus);
    QFETCH(QString, answeredFrom);
    QFETCH(bool, right);

    TShownWindow opened;
    TfTavimo &window = *opened.window;
    QPushButton *button = actionButton(window);
    QVERIFY(activate(window));
    QVERIFY(triggerMenuItem(&window, menuItem.constData()));
    QCOMPARE(describedOtherwise(window, questionText(window)), QStringList());
    QCOMPARE(button->accessibleDescription(), QString());
    button->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), button);
    TScreenReader reader(window);

    for (int question = 1; question <= 2; ++question) {
        // The question with its options first, then the control that takes
        // the focus, the same at every question, which a screen reader reads
        // with what was told as its description.
        QWidget *before = QApplication::focusWidget();
        clickAction(window);
        QCOMPARE(window.questionNumber(), question);
        const QString told = questionWithOptions(window);
        QStringList expected { QStringLiteral("told: ") + told };
        if (before->objectName() != focus)
            expected << QStringLiteral("focus: ") + focus;
        QCOMPARE(reader.take(), expected);
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QCOMPARE(describedOtherwise(window, told), QStringList());
        QCOMPARE(button->accessibleDescription(), told);
        QCOMPARE(unlistedStops(window), QStringList());

        // The verdict, and the focus stays where it was; the button no longer
        // describes an answered question.
        QVERIFY(right ? giveRightAnswer(window) : giveWrongAnswer(window));
        QWidget *answering = control(window, answeredFrom);
        answering->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), answering);
        reader.take();
        clickAction(window);
        QCOMPARE(verdict(window).startsWith(Correct), right);
        QCOMPARE(reader.take(), QStringList { QStringLiteral("told: ") + verdict(window) });
        QCOMPARE(QApplication::focusWidget(), answering);
        QCOMPARE(button->accessibleDescription(), QString());
    }

    // A kind chosen anew describes its controls with its instruction.
    QVERIFY(triggerMenuItem(&window, menuItem.constData()));
    QCOMPARE(describedOtherwise(window, questionText(window)), QStringList());
    QCOMPARE(button->accessibleDescription(), QString());
}

void TestAccess::toldOptionsAreShownOnes_data()
{
    QTest::addColumn<QByteArray>("before"); // played first, leaving its captions
    QTest::addColumn<QByteArray>("menuItem");

    TOpenWindow opened;
    for (const char *before : { "mQuiz7", "mQuiz9" })
        for (const TfTavimo::TKindRow &row : quizKinds()) {
            const QByteArray item = menuItemName(*opened.window, row);
            QTest::addRow("%s, then %s", before, item.constData()) << QByteArray(before) << item;
        }
}

// Options and boxes that a kind hides keep the captions of the kind before;
// the question names only those shown, at the kind's choice and at each
// question.
void TestAccess::toldOptionsAreShownOnes()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, menuItem);

    TShownWindow opened;
    TfTavimo &window = *opened.window;
    QVERIFY(triggerMenuItem(&window, before.constData()));
    clickAction(window);
    QVERIFY(triggerMenuItem(&window, menuItem.constData()));
    QCOMPARE(actionButton(window)->accessibleDescription(), QString());
    QCOMPARE(describedOtherwise(window, questionText(window)), QStringList());

    for (int question = 1; question <= 2; ++question) {
        clickAction(window);
        const QString told = questionWithOptions(window);
        QCOMPARE(announcer(window)->text(), told);
        QCOMPARE(actionButton(window)->accessibleDescription(), told);
        QCOMPARE(describedOtherwise(window, told), QStringList());
        clickAction(window);
    }
}

// What reaches the accessibility layer, in order, as a student plays
// "Side-chain structure" from the keys: after Start the question with the
// four options while the focus stays on the button; Down selects the first
// option; the verdict; the next question moves the focus from the option,
// now unchecked under another caption, to the button, which carries the
// question and its options.
void TestAccess::optionsReachAccessibility()
{
    TShownWindow opened;
    TfTavimo &window = *opened.window;
    QPushButton *button = actionButton(window);
    QVERIFY(activate(window));
    QVERIFY(triggerMenuItem(&window, "mQuiz7"));
    button->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), button);
    TAccessibilityEvents layer;

    QTest::keyClick(button, Qt::Key_Return);
    const QString first = questionWithOptions(window);
    const QString firstOption = plainCaption(radioButtons(window)[0]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    const QString told = verdict(window);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    const QString next = questionWithOptions(window);
    QVERIFY(next != first);

    QCOMPARE(layer.take().filter(QRegularExpression(QStringLiteral("^(shown note:|focus )"))),
             (QStringList {
                 QStringLiteral("shown note: ") + first,
                 QStringLiteral("focus rbSelect1: ") + firstOption + QStringLiteral(". ") + first,
                 QStringLiteral("shown note: ") + told, QStringLiteral("shown note: ") + next,
                 QStringLiteral("focus btAction: Answer. ") + next }));
}

void TestAccess::lastVerdictBeforeEndDialog()
{
    TShownWindow opened;
    TfTavimo &window = *opened.window;
    QVERIFY(triggerMenuItem(&window, "mQuiz2"));
    TScreenReader reader(window);
    QVERIFY(playToLastQuestion(window));
    QVERIFY(giveRightAnswer(window));
    reader.take();

    // The dialog is read by the screen reader when it opens; the verdict of
    // the last answer must have been told before it.
    QStringList heardBeforeDialog;
    TDialogCloser dialog(QMessageBox::Ok, [&] { heardBeforeDialog = reader.take(); });
    clickAction(window);
    QTRY_VERIFY(dialog.closed());
    QCOMPARE(dialog.seen.title, QStringLiteral("End of quiz"));
    QCOMPARE(heardBeforeDialog.filter(QStringLiteral("told: ")),
             QStringList { QStringLiteral("told: ") + Correct });
}

void TestAccess::listChoiceIsTold()
{
    TShownWindow opened;
    TfTavimo &window = *opened.window;
    QVERIFY(activate(window));
    QVERIFY(triggerMenuItem(&window, "mQuiz2"));
    clickAction(window);
    auto *list = control<QComboBox>(window, QStringLiteral("cobAminoAcids"));
    list->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), list);
    TScreenReader reader(window);

    // Each name the arrow keys choose in the closed list, and none that the
    // program sets itself.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(reader.take(),
             (QStringList { QStringLiteral("told: arginine"), QStringLiteral("told: asparagine"),
                            QStringLiteral("told: arginine") }));
    clickAction(window);
    clickAction(window);
    QCOMPARE(list->currentIndex(), 0);
    QCOMPARE(reader.take().filter(QStringLiteral("alanine")), QStringList());
}

void TestAccess::toldReachesAccessibility()
{
    TShownWindow opened;
    TfTavimo &window = *opened.window;
    QVERIFY(activate(window));
    QVERIFY(triggerMenuItem(&window, "mQuiz2"));
    auto *list = control<QComboBox>(window, QStringLiteral("cobAminoAcids"));
    TAccessibilityEvents layer;

    clickAction(window);
    const QString question = questionText(window);
    list->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), list);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Up);
    clickAction(window);
    const QString told = verdict(window);
    // The next question sets the list back to its first name.
    clickAction(window);
    const QString next = questionText(window);
    const QStringList events = layer.take();

    // Orca speaks the note when it shows, by the name it has then.
    QCOMPARE(events.filter(QRegularExpression(QStringLiteral("^shown note: "))),
             (QStringList {
                 QStringLiteral("shown note: ") + question, QStringLiteral("shown note: arginine"),
                 QStringLiteral("shown note: asparagine"), QStringLiteral("shown note: arginine"),
                 QStringLiteral("shown note: ") + told, QStringLiteral("shown note: ") + next }));

    // Qt's UI Automation bridge raises every value change that carries a
    // text as a notification, whoever sends it. The list sends its own new
    // names, so on Windows the note sends only the questions and the
    // verdict, and elsewhere none.
    QStringList raised { QStringLiteral("value cobAminoAcids: arginine"),
                         QStringLiteral("value cobAminoAcids: asparagine"),
                         QStringLiteral("value cobAminoAcids: arginine"),
                         QStringLiteral("value cobAminoAcids: alanine") };
#ifdef Q_OS_WIN
    raised.insert(0, QStringLiteral("value note: ") + question);
    raised.insert(4, QStringLiteral("value note: ") + told);
    raised << QStringLiteral("value note: ") + next;
#endif
    QCOMPARE(events.filter(QRegularExpression(QStringLiteral("^value "))), raised);
}

void TestAccess::toldIsRenamedBeforeShown_data()
{
    QTest::addColumn<QByteArray>("menuItem");
    QTest::newRow("typed codes") << QByteArray("mQuiz1");
    QTest::newRow("closed list") << QByteArray("mQuiz2");
    QTest::newRow("options") << QByteArray("mQuiz7");
    QTest::newRow("boxes") << QByteArray("mQuiz9");
}

// A client that keeps the names it has read (Orca 48) speaks the note's show
// by the name it holds: each text, not the one before, must reach it first.
void TestAccess::toldIsRenamedBeforeShown()
{
    QFETCH(QByteArray, menuItem);

    TShownWindow opened;
    TfTavimo &window = *opened.window;
    QVERIFY(activate(window));
    QVERIFY(triggerMenuItem(&window, menuItem.constData()));
    auto *list = control<QComboBox>(window, QStringLiteral("cobAminoAcids"));
    QStringList told;
    QObject::connect(announcer(window), &TAnnouncer::announced, &window,
                     [&told](const QString &text) { told << text; });
    TAccessibilityEvents layer;

    for (const bool right : { true, false }) {
        clickAction(window);
        if (list->isVisible()) {
            list->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), list);
            QTest::keyClick(list, Qt::Key_Down);
        }
        QVERIFY(right ? giveRightAnswer(window) : giveWrongAnswer(window));
        clickAction(window);
    }
    clickAction(window);

    QVERIFY(told.size() >= 5);
    QStringList expected;
    for (const QString &text : std::as_const(told))
        expected << QStringLiteral("renamed note: ") + text
                 << QStringLiteral("shown note: ") + text;
    QCOMPARE(layer.take().filter(QRegularExpression(QStringLiteral("^(renamed|shown) note: "))),
             expected);
}

void TestAccess::announcerUnseen()
{
    TShownWindow opened;
    TfTavimo &window = *opened.window;
    TAnnouncer *told = announcer(window);

    // For a screen reader: a notification in a status bar, which Orca reads
    // without calling it one, and whose name is the text last told.
    told->announce(QStringLiteral("What are the codes of amino acid GLYCINE?"));
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(told);
    QVERIFY(bar);
    QCOMPARE(bar->role(), QAccessible::StatusBar);
    QCOMPARE(bar->childCount(), 1);
    QAccessibleInterface *note = bar->child(0);
    QCOMPARE(note->role(), QAccessible::Notification);
    QCOMPARE(note->text(QAccessible::Name),
             QStringLiteral("What are the codes of amino acid GLYCINE?"));
    QCOMPARE(told->text(), note->text(QAccessible::Name));

    // For the eye and the keys: nothing drawn, no focus to take.
    QVERIFY(told->isVisible());
    QVERIFY(told->size().isEmpty());
    QVERIFY(told->childrenRect().isEmpty());
    QCOMPARE(told->focusPolicy(), Qt::NoFocus);
    for (const QWidget *child : told->findChildren<QWidget *>())
        QCOMPARE(child->focusPolicy(), Qt::NoFocus);
    const QImage seen = window.grab().toImage();
    told->hide();
    QCOMPARE(window.grab().toImage(), seen);
}

QTEST_MAIN(TestAccess)
#include "tst_access.moc"
