#include "propertywords.h"

#include "random.h"

#include <QLocale>

#include <cmath>

QString SideChainText(const std::array<bool, 7> &sideChain, const QString &avoid)
{
    if (!avoid.isEmpty()) {
        QString word;
        do
            word = SideChainClasses[draw(int(SideChainClasses.size()))];
        while (word == avoid);
        return word;
    }
    // The last class is the default, whatever its own flag says.
    for (int i = 0; i < int(SideChainClasses.size()) - 1; ++i)
        if (sideChain[i])
            return SideChainClasses[i];
    return SideChainClasses.back();
}

QString PolarityText(const TAminoAcid &aminoAcid)
{
    return aminoAcid.Polar ? PolarityWords[0] : PolarityWords[1];
}

QString ChargeText(const TAminoAcid &aminoAcid)
{
    if (aminoAcid.Positive)
        return ChargeWords[0];
    if (aminoAcid.Negative)
        return ChargeWords[1];
    return ChargeWords[2];
}

QString PolarityChargeText(const TAminoAcid &aminoAcid)
{
    if (aminoAcid.PCPositive)
        return PolarityChargeWords[0];
    if (aminoAcid.PCNegative)
        return PolarityChargeWords[1];
    if (aminoAcid.PCUnchargedPolar)
        return PolarityChargeWords[2];
    return PolarityChargeWords[3];
}

QString HydropathyText(const TAminoAcid &aminoAcid)
{
    if (aminoAcid.Hydrophobic)
        return HydropathyWords[0];
    if (aminoAcid.Hydrophilic)
        return HydropathyWords[1];
    return HydropathyWords[2];
}

QString RequirementText(const TAminoAcid &aminoAcid)
{
    if (aminoAcid.Essential)
        return QStringLiteral("essential");
    if (aminoAcid.NonEssential)
        return QStringLiteral("non-essential");
    return QStringLiteral("semi-essential");
}

QString RandomPolarity()
{
    return PolarityWords[draw(int(PolarityWords.size()))];
}

QString RandomCharge()
{
    return ChargeWords[draw(int(ChargeWords.size()))];
}

QString RandomPolarityCharge()
{
    return PolarityChargeWords[draw(int(PolarityChargeWords.size()))];
}

QString RandomHydropathy()
{
    // Nobody is asked which amino acids are "neutral".
    return HydropathyWords[draw(2)];
}

QString WeightText(double weight)
{
    const QLocale locale;
    if (!std::isfinite(weight))
        return locale.toString(weight, 'g', 15);
    // The rest of the window writes its numbers in ASCII digits, so the
    // weight does too; only the decimal separator is the user's.
    if (weight == 0)
        return QString::number(weight, 'g', 15);
    // The 15 significant digits and the decimal exponent of the rounded weight.
    const QString scientific = QString::number(weight, 'e', 14);
    const qsizetype exponentAt = scientific.indexOf(QLatin1Char('e'));
    const int exponent = scientific.mid(exponentAt + 1).toInt();
    if (exponent >= 14) {
        // No decimals are left. A double that large holds more digits than the
        // 15 that are shown (and rounding may even leave its range), so write
        // the digits themselves and fill up with zeros.
        QString digits = scientific.left(exponentAt);
        digits.remove(QLatin1Char('.'));
        return digits + QString(exponent - 14, QLatin1Char('0'));
    }
    const int decimals = 14 - exponent;
    QString text = QString::number(scientific.toDouble(), 'f', decimals);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text.replace(QLatin1Char('.'), locale.decimalPoint());
}

QString AsciiUpper(const QString &text)
{
    QString upper = text;
    for (QChar &c : upper)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return upper;
}
