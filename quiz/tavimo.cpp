#include "quiz.h"
#include "ui_tavimo.h"

#include "announcer.h"
#include "fonts.h"
#include "keys.h"
#include "optiongroup.h"
#include "random.h"
#include "reader.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// The layout's sizes and places, and this font's height, are pixels at this
// resolution; the window scales them to its screen's as it is made.
constexpr qreal DesignDpi = 120;
constexpr int FontPixels = 18;
const QSize ClientArea(627, 275);
// On the screen, not scaled.
const QPoint WindowPosition(308, 171);

// Screen pixels per design pixel, for the screen the window opens on.
qreal designScale()
{
    const QScreen *shownOn = QGuiApplication::screenAt(WindowPosition);
    if (!shownOn)
        shownOn = QGuiApplication::primaryScreen();
    return shownOn ? shownOn->logicalDotsPerInch() / DesignDpi : 1;
}

int scaled(int designPixels, qreal scale)
{
    return qRound(designPixels * scale);
}

// Edges rather than sizes, so that controls that meet or line up in the
// layout still do.
QRect scaled(const QRect &designed, qreal scale)
{
    const int left = scaled(designed.x(), scale);
    const int top = scaled(designed.y(), scale);
    return { left, top, scaled(designed.x() + designed.width(), scale) - left,
             scaled(designed.y() + designed.height(), scale) - top };
}

} // namespace

void prepareScreenScaling()
{
    // Qt's own scale stays whole, 1 below 192 dpi: its pixels are then the
    // screen's, which the layout is scaled to and the offsets the code adds
    // count in. A fractional one would also round the layout's edges apart.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Floor);
}

TfTavimo::TfTavimo(QWidget *parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::TfTavimo>())
{
    // Set before the controls exist, so that they are made in it rather
    // than all laid out again when it changes.
    ensureArialMetricFace();
    const qreal scale = rDesignScale = designScale();
    QFont windowFont = font();
    windowFont.setFamilies(arialMetricFamilies());
    windowFont.setPixelSize(scaled(FontPixels, scale));
    // The application's font rather than the window's, so that menus and
    // dialogs, which are windows of their own, use it too.
    QApplication::setFont(windowFont);
    // Before the controls too: new flags give the window a new parent, and
    // with it every control its font once more and lays it out again, which
    // took a third of the start-up in the browser.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    ui->setupUi(this);
    for (QWidget *control : ui->clientArea->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        control->setGeometry(scaled(control->geometry(), scale));
    // The icons live in this static library, so register them explicitly.
    Q_INIT_RESOURCE(icons);
    QIcon icon;
    // Qt decodes every size added and sends them all to the window system;
    // larger ones come to the shell from the installed hicolor icons.
    for (const int size : { 16, 20, 24, 32, 40, 48 })
        icon.addFile(QStringLiteral(":/icons/tavimo-%1.png").arg(size), QSize(size, size));
    setWindowIcon(icon);
    for (QLabel *label : { ui->laNQuestion, ui->laQuestion, ui->lacode1, ui->lacode3 })
        label->adjustSize();
    resize(scaled(ClientArea.width(), scale),
           scaled(ClientArea.height(), scale) + ui->mMenu->sizeHint().height());
    move(WindowPosition);
    announcer = new TAnnouncer(ui->clientArea);
    connectHandlers();

    try {
        FormCreate();
    } catch (const TLoadError &error) {
        reportLoadFailure(error.message());
        // No kind is chosen, so none of the answer controls belong in the row.
        for (const TAnswerControl &control : answerControls())
            control.widget->hide();
    }
}

TfTavimo::~TfTavimo() = default;

void TfTavimo::showEvent(QShowEvent *event)
{
    // Once, before the window system shows it: Windows leaves a window where
    // it is put, even past the edge of a small or highly scaled screen.
    if (!bPlaced && !event->spontaneous()) {
        bPlaced = true;
        if (const QScreen *shownOn = screen()) {
            const QRect frame = frameGeometry();
            const QPoint shift = keptWithin(frame, shownOn->availableGeometry()) - frame.topLeft();
            if (!shift.isNull())
                move(pos() + shift);
        }
    }
    QMainWindow::showEvent(event);
}

void TfTavimo::connectHandlers()
{
    connectQuizKinds();
    connect(ui->mQuizExit, &QAction::triggered, this, &TfTavimo::mQuizExitClick);
    connect(ui->mHelpAbout, &QAction::triggered, this, &TfTavimo::mHelpAboutClick);
    connect(ui->btAction, &QPushButton::clicked, this, &TfTavimo::btActionClick);
    // Qt tells a closed list's new name as a name change of the list, which
    // Orca leaves unsaid for lists; the student choosing with the arrow keys
    // would hear nothing. On Windows the list's own value change is heard.
    connect(ui->cobAminoAcids, &QComboBox::activated, this,
            [this] { announcer->announceWithoutValueChange(ui->cobAminoAcids->currentText()); });

    // Application-wide, to see the key also in dialogs and before the
    // control that has the focus.
    QCoreApplication::instance()->installEventFilter(new TReturnKeys(this, ui->btAction));

    // The menus' titles carry no access-key marker, which would underline a
    // letter: the window's own keys open them, from the first item, as the
    // marker's would; F10 opens the first, as on GNOME, KDE and Windows.
    const auto openMenu = [this](QMenu *menu) {
        ui->mMenu->setActiveAction(menu->menuAction());
        const QList<QAction *> items = menu->actions();
        const auto first = std::find_if(items.begin(), items.end(), [](const QAction *item) {
            return item->isEnabled() && item->isVisible() && !item->isSeparator();
        });
        if (menu->isVisible() && first != items.end())
            menu->setActiveAction(*first);
    };
    const std::pair<QKeySequence, QMenu *> menuKeys[] = {
        { QKeySequence(Qt::ALT | Qt::Key_Q), ui->mQuiz },
        { QKeySequence(Qt::ALT | Qt::Key_H), ui->mHelp },
        { QKeySequence(Qt::Key_F10), ui->mQuiz },
    };
    for (const auto &[keys, menu] : menuKeys)
        connect(new QShortcut(keys, this), &QShortcut::activated, this,
                [openMenu, menu = menu] { openMenu(menu); });
}

void TfTavimo::FormCreate()
{
    rbSelects = { ui->rbSelect1, ui->rbSelect2, ui->rbSelect3, ui->rbSelect4 };
    cbSelects = { ui->cbSelect1, ui->cbSelect2, ui->cbSelect3, ui->cbSelect4 };
    const int answerRowTop = ui->lacode1->y();
    for (QRadioButton *option : rbSelects)
        option->move(option->x(), answerRowTop);
    for (QCheckBox *box : cbSelects)
        box->move(box->x(), answerRowTop);
    optionGroup = new TOptionGroup(rbSelects, ui->btAction, this);
    sTitle = QStringLiteral("Amino acids quiz");
    ReadAminoAcids(aAminoAcids);
    TRandom::instance().seed(quint32(QDeadlineTimer::current().deadline()));
    ui->mQuiz1->trigger();
}

QList<TfTavimo::TAnswerControl> TfTavimo::answerControls() const
{
    using C = TAnswerControls;
    QList<TAnswerControl> controls = {
        { ui->lacode1, C::Codes }, { ui->lacode3, C::Codes },      { ui->edCode1, C::Codes },
        { ui->edCode3, C::Codes }, { ui->cobAminoAcids, C::List }, { ui->edFormula, C::Formula },
    };
    for (int i = 0; i < int(rbSelects.size()); ++i)
        controls.append({ rbSelects[i], C::RadioButtons, i });
    for (QCheckBox *box : cbSelects)
        controls.append({ box, C::CheckBoxes });
    return controls;
}

bool TfTavimo::TAnswerControl::shownBy(const TKindRow &row) const
{
    return controls == row.controls &&
        (controls != TAnswerControls::RadioButtons || option < row.options);
}

void TfTavimo::reportLoadFailure(const QString &message)
{
    QString text = message;
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    text += QStringLiteral("\n\nPress OK to ignore and risk data corruption.\n"
                           "Press Abort to kill the program.");
    auto *box = new QMessageBox(QMessageBox::Critical, ProgramName, text,
                                QMessageBox::Ok | QMessageBox::Abort, this);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    // Closed otherwise than by a button, the box has no clicked button yet
    // when it is finished; that is its Abort, as Escape is.
    connect(box, &QDialog::finished, box, [box] {
        if (box->clickedButton() != box->button(QMessageBox::Ok)) {
            // Killed, as the box says: nothing is worth tearing down.
            std::_Exit(EXIT_SUCCESS);
        }
    });
    box->show();
}

QPoint keptWithin(const QRect &frame, const QRect &area)
{
    const auto within = [](int start, int length, int areaStart, int areaLength) {
        return std::max(areaStart, std::min(start, areaStart + areaLength - length));
    };
    return { within(frame.x(), frame.width(), area.x(), area.width()),
             within(frame.y(), frame.height(), area.y(), area.height()) };
}
