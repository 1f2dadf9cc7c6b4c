/*
 * Names the Arial-metric families the window prefers and the faces the program carries.
 * ensureArialMetricFace registers the carried faces from the resources only when none of the
 * listed families is installed. The carried family ends the list, so a call after registration
 * finds it and returns early.
 */
#include "fonts.h"

#include <QFontDatabase>

#include <algorithm>

QString carriedFamily()
{
    return QStringLiteral("Tavimo Sans");
}

QStringList carriedFaceFiles()
{
    return { QStringLiteral(":/fonts/TavimoSans-Regular.ttf"),
             QStringLiteral(":/fonts/TavimoSans-Bold.ttf") };
}

QStringList arialMetricFamilies()
{
    return { QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
             QStringLiteral("Arial"),           QStringLiteral("Nimbus Sans"),
             QStringLiteral("Helvetica"),       carriedFamily() };
}

void ensureArialMetricFace()
{
    const QStringList families = arialMetricFamilies();
    if (std::any_of(families.begin(), families.end(),
                    [](const QString &family) { return QFontDatabase::hasFamily(family); }))
        return;
    // The resources live in this static library, so register them explicitly.
    Q_INIT_RESOURCE(fonts);
    for (const QString &face : carriedFaceFiles())
        QFontDatabase::addApplicationFont(face);
}
