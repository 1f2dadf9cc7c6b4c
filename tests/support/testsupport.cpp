#include "testsupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QTest>
#include <QTimer>

#include <algorithm>

TScriptedRandom::TScriptedRandom(QList<int> script)
    : m_script(std::move(script))
{
    TRandom::setInstance(this);
}

TScriptedRandom::~TScriptedRandom()
{
    TRandom::setInstance(nullptr);
}

int TScriptedRandom::draw(int n)
{
    requests.append(n);
    if (m_script.isEmpty())
        return int(m_fallback.bounded(quint32(n)));
    const int value = m_script.takeFirst();
    if (value < 0 || value >= n) {
        outOfRange = true;
        return 0;
    }
    return value;
}

void TScriptedRandom::seed(quint32 seed)
{
    seeds.append(seed);
}

QList<int> TScriptedRandom::takeRequests()
{
    QList<int> taken;
    taken.swap(requests);
    return taken;
}

TClockSeededRandom::TClockSeededRandom()
{
    TRandom::setInstance(this);
}

TClockSeededRandom::~TClockSeededRandom()
{
    TRandom::setInstance(nullptr);
    if (QTest::currentTestFailed())
        for (const quint32 seed : m_seeds)
            qInfo("generator seed %u; TAVIMO_TEST_SEED=%u repeats it", seed, seed);
}

void TClockSeededRandom::seed(quint32 seed)
{
    bool replayed = false;
    const uint replay = qEnvironmentVariableIntValue("TAVIMO_TEST_SEED", &replayed);
    if (replayed)
        seed = replay;
    m_seeds.append(seed);
    m_generator.seed(seed);
}

void checkDrawsUsedScript(TScriptedRandom &random, const QList<int> &requests)
{
    QCOMPARE(random.takeRequests(), requests);
    QCOMPARE(random.remaining(), 0);
    QVERIFY(!random.outOfRange);
}

TWorkingDir::TWorkingDir()
    : m_previous(QDir::currentPath())
{
    QDir::setCurrent(m_dir.path());
}

TWorkingDir::~TWorkingDir()
{
    QDir::setCurrent(m_previous);
}

void TWorkingDir::writeDataFile(const QByteArray &content) const
{
    QFile file(m_dir.filePath(QStringLiteral("aa.txt")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(content) != content.size())
        qFatal("cannot write the test data file");
}

void TWorkingDir::writeShippedData() const
{
    writeDataFile(shippedData());
}

QByteArray shippedData()
{
    QFile file(QStringLiteral(TAVIMO_DATA_DIR "/aa.txt"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the shipped data file");
    return file.readAll();
}

QByteArray shippedWith(const QList<QByteArray> &lines)
{
    QByteArray table;
    for (const QByteArray &line : shippedData().split('\n')) {
        if (line.isEmpty())
            continue;
        const bool replaced = std::any_of(lines.begin(), lines.end(), [&line](const QByteArray &l) {
            return l.at(0) == line.at(0);
        });
        if (!replaced)
            table += line + '\n';
    }
    for (const QByteArray &line : lines)
        table += line + '\n';
    return table;
}

QByteArray dataLine(char letter, const QByteArray &code3, const QByteArray &name,
                    const QByteArray &formula, const QByteArray &structFormula,
                    const QByteArray &weight, const QByteArray &size, const QByteArray &codes)
{
    QByteArray line(92, ' ');
    const auto put = [&line](int column, const QByteArray &field) {
        line.replace(column - 1, field.size(), field);
    };
    line[0] = letter;
    put(3, code3.leftJustified(3, ' ', true));
    put(7, name.leftJustified(13, ' ', true));
    put(21, formula.leftJustified(10, ' ', true));
    put(32, structFormula.leftJustified(32, ' ', true));
    put(65, weight.rightJustified(5, ' ', true));
    put(71, size.leftJustified(10, ' ', true));
    // codes: side chain, polarity, charge, polarity/charge, hydropathy, requirement
    for (int i = 0; i < codes.size() && i < 6; ++i)
        line[81 + 2 * i] = codes[i];
    return line;
}

namespace {

QMessageBox *activeMessageBox()
{
    return qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
}

TDialogSeen describe(QMessageBox *box)
{
    TDialogSeen seen;
    seen.seen = true;
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    for (QAbstractButton *button : box->buttons())
        seen.buttons.append(box->standardButton(button));
    seen.textFormat = box->textFormat();
    seen.font = box->font();
    return seen;
}

} // namespace

void closeNextDialog(TDialogSeen *seen, QMessageBox::StandardButton button,
                     std::function<void()> whileOpen)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, seen, button, whileOpen] {
        QMessageBox *box = activeMessageBox();
        if (!box || !box->isVisible())
            return;
        *seen = describe(box);
        if (whileOpen)
            whileOpen();
        if (QAbstractButton *pressed = box->button(button))
            pressed->click();
        else
            box->reject();
        timer->deleteLater();
    });
    timer->start();
    // A dialog that never comes must not be closed, much later, into a test
    // that has returned and taken *seen with it.
    QTimer::singleShot(5000, timer, &QObject::deleteLater);
}

TDialogDismisser::TDialogDismisser()
    : m_timer(new QTimer)
{
    m_timer->setInterval(5);
    QObject::connect(m_timer, &QTimer::timeout, m_timer, [this] {
        QMessageBox *box = activeMessageBox();
        if (!box || !box->isVisible())
            return;
        seen.append(describe(box));
        if (QAbstractButton *ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->reject();
    });
    m_timer->start();
}

TDialogDismisser::~TDialogDismisser()
{
    delete m_timer;
}

bool triggerMenuItem(QMainWindow *window, const char *name)
{
    auto *action = window->findChild<QAction *>(QString::fromLatin1(name));
    if (!action) {
        qWarning("no menu item %s", name);
        return false;
    }
    if (!action->isEnabled()) {
        qWarning("menu item %s is disabled", name);
        return false;
    }
    action->trigger();
    return true;
}
