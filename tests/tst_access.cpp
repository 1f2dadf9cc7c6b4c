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

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPushButton>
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

const char *const AnswerControls[] = { "edCode1",   "edCode3",   "cobAminoAcids", "edFormula",
                                       "rbSelect1", "rbSelect2", "rbSelect3",     "rbSelect4",
                                       "cbSelect1", "cbSelect2", "cbSelect3",     "cbSelect4" };

// The answer controls whose description is not the text.
QStringList describedOtherwise(const TfTavimo &window, const QString &text)
{
    QStringList others;
    for (const char *name : AnswerControls)
        if (control(window, QLatin1String(name))->accessibleDescription() != text)
            others << QLatin1String(name);
    return others;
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
    void lastVerdictBeforeEndDialog();
    void listChoiceIsTold();
    void toldReachesAccessibility();
    void announcerUnseen();
};

void TestAccess::questionAndVerdict_data()
{
    QTest::addColumn<QByteArray>("menuItem");
    QTest::addColumn<QString>("focus"); // what takes the focus at a new question
    QTest::addColumn<bool>("right");

    const struct {
        const char *menuItem;
        const char *focus;
    } rows[] = {
        { "mQuiz1", "edCode1" },   { "mQuiz2", "" }, { "mQuiz3", "" },
        { "mQuiz4", "edFormula" }, { "mQuiz6", "" }, { "mQuiz7", "" },
        { "mQuiz8", "" },          { "mQuiz9", "" }, { "mQuiz10", "" },
    };
    for (const auto &row : rows)
        for (const bool right : { true, false })
            QTest::addRow("%s, %s answer", row.menuItem, right ? "right" : "wrong")
                << QByteArray(row.menuItem) << QString::fromLatin1(row.focus) << right;
}

void TestAccess::questionAndVerdict()
{
    QFETCH(QByteArray, menuItem);
    QFETCH(QString, focus);
    QFETCH(bool, right);

    TShownWindow opened;
    TfTavimo &window = *opened.window;
    QVERIFY(activate(window));
    QVERIFY(triggerMenuItem(&window, menuItem.constData()));
    QCOMPARE(describedOtherwise(window, questionText(window)), QStringList());
    actionButton(window)->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), actionButton(window));
    TScreenReader reader(window);

    for (int question = 1; question <= 2; ++question) {
        // The question first, then the control that takes the focus, which a
        // screen reader reads with the question as its description.
        clickAction(window);
        QCOMPARE(window.questionNumber(), question);
        QStringList expected { QStringLiteral("told: ") + questionText(window) };
        if (question == 1 && !focus.isEmpty())
            expected << QStringLiteral("focus: ") + focus;
        QCOMPARE(reader.take(), expected);
        QCOMPARE(describedOtherwise(window, questionText(window)), QStringList());

        // The verdict, and the focus stays where it was.
        QVERIFY(right ? giveRightAnswer(window) : giveWrongAnswer(window));
        reader.take();
        clickAction(window);
        QCOMPARE(verdict(window).startsWith(Correct), right);
        QCOMPARE(reader.take(), QStringList { QStringLiteral("told: ") + verdict(window) });
    }

    // A kind chosen anew describes its controls with its instruction.
    QVERIFY(triggerMenuItem(&window, menuItem.constData()));
    QCOMPARE(describedOtherwise(window, questionText(window)), QStringList());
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
