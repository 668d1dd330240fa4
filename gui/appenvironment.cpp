/*
 * Answers questions about the surroundings from one of three sources: an override, Qt, or a macro
 * set by the build. Each override lives in a function-local static that the setter writes and the
 * getter tests first, and an empty value means no override. The overrides last for the whole
 * process, so a test that sets one has to clear it again.
 */
#include "appenvironment.h"

#include <QCoreApplication>

#include <cstdlib>

#ifndef QUELVAR_RELEASE_YEAR
#error "QUELVAR_RELEASE_YEAR must be defined by the build"
#endif
#if !defined(QUELVAR_PRODUCT_WEB_PAGE) || !defined(QUELVAR_MAKER_WEB_SITE)
#error "QUELVAR_PRODUCT_WEB_PAGE and QUELVAR_MAKER_WEB_SITE must be defined by the build"
#endif

namespace {

// Returns a reference, so the same call serves for reading and assigning. The static is built on
// first use and doesn't depend on initialisation order between source files.
QString& dirOverride()
{
    static QString dir;
    return dir;
}

std::function<QDateTime()>& clockOverride()
{
    static std::function<QDateTime()> clock;
    return clock;
}

QString& yearOverride()
{
    static QString year;
    return year;
}

} // namespace

QString AppEnvironment::applicationDir()
{
    if (!dirOverride().isEmpty())
        return dirOverride();
    return QCoreApplication::applicationDirPath();
}

void AppEnvironment::setApplicationDir(const QString& dir)
{
    QString d = dir;
    // "/opt/q//" becomes "/opt/q", while a lone "/" stays, since stripping it would leave an empty
    // string and clear the override.
    while (d.size() > 1 && d.endsWith('/'))
        d.chop(1);
    dirOverride() = d;
}

QDateTime AppEnvironment::currentDateTime()
{
    if (clockOverride())
        return clockOverride()();
    return QDateTime::currentDateTime();
}

void AppEnvironment::setClock(std::function<QDateTime()> clock)
{
    clockOverride() = std::move(clock);
}

QString AppEnvironment::releaseYearText()
{
    if (!yearOverride().isEmpty())
        return yearOverride();
    // QStringLiteral needs a string literal, so the build has to define the macro with its quotes.
    return QStringLiteral(QUELVAR_RELEASE_YEAR);
}

int AppEnvironment::releaseYear()
{
    // atoi stops at the first non-digit: "2024b" gives 2024, and text without a leading number
    // gives 0.
    return std::atoi(releaseYearText().toUtf8().constData());
}

void AppEnvironment::setReleaseYear(const QString& year)
{
    yearOverride() = year;
}

// A default-constructed QSettings takes its location from these names, so call this before the
// first one is created. Changing a name makes existing settings unreachable.
void AppEnvironment::setSettingsIdentity()
{
    QCoreApplication::setOrganizationName("ombrel");
    QCoreApplication::setOrganizationDomain("ombrel.example.org");
    QCoreApplication::setApplicationName("quelvar");
}

QString AppEnvironment::supportAddress()
{
    return QStringLiteral("support@ombrel.example.org");
}

QString AppEnvironment::productWebPage()
{
    return QStringLiteral(QUELVAR_PRODUCT_WEB_PAGE);
}

QString AppEnvironment::makerWebSite()
{
    return QStringLiteral(QUELVAR_MAKER_WEB_SITE);
}
