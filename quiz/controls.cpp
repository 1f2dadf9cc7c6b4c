#include "controls.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>

void setCaption(QLabel *label, const QString &text)
{
    label->setText(text);
    label->adjustSize();
}

void setCaption(QAbstractButton *button, const QString &text)
{
    // A '&' from the data file is shown, not taken as an accelerator marker.
    button->setText(QString(text).replace(QLatin1Char('&'), QLatin1String("&&")));
    button->adjustSize();
}

QString plainCaption(const QAbstractButton *button)
{
    const QString text = button->text();
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (++i == text.size())
                break;
        }
        plain += text[i];
    }
    return plain;
}

void showInformation(QWidget *parent, const QString &title, const QString &text,
                     std::function<void()> whenClosed)
{
    auto *box = new QMessageBox(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Not open(): a window-modal box lets a click raise the window over it.
    box->setWindowModality(Qt::ApplicationModal);
    if (whenClosed)
        QObject::connect(box, &QDialog::finished, box, std::move(whenClosed));
    box->show();
}

void uncheck(QAbstractButton *button)
{
    // An exclusive group refuses to uncheck its checked button.
    const bool exclusive = button->autoExclusive();
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(exclusive);
}
