#include "menu.h"

#include "aboutdlg.h"
#include "application.h"
#include "appenvironment.h"
#include "appmsgqlv.h"
#include "dateconverterdlg.h"
#include "locationfile.h"
#include "locationmanagerdlg.h"
#include "logdlg.h"
#include "preferencesdlg.h"
#include "quelvardatapath.h"
#include "resultdlg.h"
#include "usersmanualdlg.h"

#include <QActionGroup>
#include <QApplication>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QKeySequence>
#include <QMenu>
#include <QSettings>
#include <QStyle>
#include <QUrl>

Menu::Menu(QWidget* parent) : QMenuBar(parent)
{
    auto* quelvarMenu = new QMenu(tr("&Quelvar"), this);
    quitAction_ = quelvarMenu->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), tr("&Quit"));
    quitAction_->setShortcut(QKeySequence::Quit);

    auto* editMenu = new QMenu(tr("&Edit"), this);
    auto* dateGroup = new QActionGroup(editMenu);
    dateGroup->setExclusive(true);
    isoDateAction_ = editMenu->addAction(tr("Format Dates in ISO"));
    julianDayDateAction_ = editMenu->addAction(tr("Format Dates in Julian Day"));
    for (QAction* action : {isoDateAction_, julianDayDateAction_}) {
        action->setCheckable(true);
        dateGroup->addAction(action);
    }
    editMenu->addSeparator();
    auto* coordinateGroup = new QActionGroup(editMenu);
    coordinateGroup->setExclusive(true);
    sexagesimalAction_ = editMenu->addAction(tr("Format Coordinates in Sexagesimal"));
    decimalAction_ = editMenu->addAction(tr("Format Coordinates in Decimal"));
    for (QAction* action : {sexagesimalAction_, decimalAction_}) {
        action->setCheckable(true);
        coordinateGroup->addAction(action);
    }
    editMenu->addSeparator();
    locationsMenu_ = editMenu->addMenu(tr("Locations"));
    placeGroup_ = new QActionGroup(locationsMenu_);
    placeGroup_->setExclusive(true);
    editMenu->addSeparator();
    preferencesAction_ = editMenu->addAction(QIcon(":/intf/preferences.svg"), tr("&Preferences..."));
    preferencesAction_->setShortcuts(QKeySequence::Preferences);

    auto* toolsMenu = new QMenu(tr("&Tools"), this);
    dateConverterAction_ = toolsMenu->addAction(QIcon(":/intf/calendar.svg"), tr("&Date Converter..."));

    auto* windowsMenu = new QMenu(tr("&Windows"), this);
    resultsAction_ = windowsMenu->addAction(tr("&Results..."));
    resultsAction_->setCheckable(true);
    logsAction_ = windowsMenu->addAction(tr("&Logs..."));
    logsAction_->setCheckable(true);

    auto* helpMenu = new QMenu(tr("&Help"), this);
    usersManualAction_ = helpMenu->addAction(QIcon(":/intf/help.svg"), tr("User's Manual"));
    usersManualAction_->setShortcuts(QKeySequence::HelpContents);
    helpMenu->addSeparator();
    websiteAction_ = helpMenu->addAction(AppMsgQLV::replace(tr("Quelvar Website")));
    ombrelAction_ = helpMenu->addAction(tr("&Ombrel Website"));
    helpMenu->addSeparator();
    aboutAction_ = helpMenu->addAction(QIcon(":/intf/star.svg"), AppMsgQLV::replace(tr("&About Quelvar")));

    for (QMenu* menu : {quelvarMenu, editMenu, toolsMenu, windowsMenu, helpMenu})
        addMenu(menu);

    connect(quitAction_, &QAction::triggered, this, &Menu::quit);
    connect(preferencesAction_, &QAction::triggered, this, &Menu::showPreferences);
    connect(dateConverterAction_, &QAction::triggered, this, &Menu::showDateConverter);
    connect(resultsAction_, &QAction::triggered, this, &Menu::toggleResults);
    connect(logsAction_, &QAction::triggered, this, &Menu::toggleLogs);
    connect(websiteAction_, &QAction::triggered, this, &Menu::showHelpContents);
    connect(ombrelAction_, &QAction::triggered, this, &Menu::showOmbrel);
    connect(usersManualAction_, &QAction::triggered, this, &Menu::showUsersManual);
    connect(aboutAction_, &QAction::triggered, this, &Menu::showAbout);

    resultDlg_ = new ResultDlg(nullptr);
    logDlg_ = new LogDlg(nullptr);
    connect(resultDlg_, &ResultDlg::resultClosed, this, &Menu::uncheckResultAction);
    connect(resultDlg_, &ResultDlg::resultShown, this, &Menu::checkResultAction);
    connect(logDlg_, &LogDlg::logClosed, this, &Menu::uncheckLogAction);
    if (auto* app = qobject_cast<Application*>(QCoreApplication::instance())) {
        connect(app, &Application::exceptionThrown, logDlg_, &LogDlg::addLog);
        connect(app, &Application::exceptionThrown, this, &Menu::showLogs);
        connect(app, &Application::exceptionThrown, this, &Menu::checkLogAction);
    }
    // Once the log window listens: reading the locations file may have
    // something to say.
    updateMenuPreference();
}

void Menu::setApplicationMainWidget(QWidget* widget)
{
    mainWidget_ = widget;
}

bool Menu::isFormatResultChecked() const
{
    return sexagesimalAction_->isChecked();
}

bool Menu::isFormatDateChecked() const
{
    return isoDateAction_->isChecked();
}

QWidget* Menu::logDlg() const
{
    return logDlg_;
}

QWidget* Menu::resultDlg() const
{
    return resultDlg_;
}

void Menu::updateMenuPreference()
{
    QSettings settings;
    (settings.value("Format/Result", true).toBool() ? sexagesimalAction_ : decimalAction_)->setChecked(true);
    (settings.value("Format/Date", true).toBool() ? isoDateAction_ : julianDayDateAction_)->setChecked(true);
    populateLocationMenu();
}

void Menu::populateLocationMenu()
{
    const LocationFile file = LocationFile::open(QuelvarDataPath::resolveLocationPath());
    const QString stored = QSettings().value("Ephemerides/Place", "Ombrel, Station").toString();

    locationsMenu_->clear();
    delete placeGroup_;
    placeGroup_ = new QActionGroup(locationsMenu_);
    placeGroup_->setExclusive(true);
    // A name too long for the menu is cut short with an ellipsis; the entry
    // keeps the whole name, and an '&' stays a character, not a shortcut mark.
    constexpr int shownCharacters = 48; // in characters of the average width
    const QFontMetrics metrics(locationsMenu_->font());
    const int widest = metrics.averageCharWidth() * shownCharacters;
    for (const Location& place : file.usablePlaces()) {
        const QString shown = metrics.elidedText(place.name, Qt::ElideRight, widest);
        QAction* action = locationsMenu_->addAction(QString(shown).replace('&', "&&"));
        action->setData(place.name);
        if (shown != place.name)
            action->setToolTip(place.name);
        placeGroup_->addAction(action);
        action->setCheckable(true);
        action->setChecked(place.name == stored);
    }
    locationsMenu_->setToolTipsVisible(true);
    locationsMenu_->addSeparator();
    // Owned by the menu bar, so that rebuilding the submenu from its own
    // triggered() (after the locations manager) does not delete it.
    if (locationManagerAction_ == nullptr) {
        locationManagerAction_ = new QAction(QIcon(":/intf/location.svg"), tr("Location &Manager..."), this);
        connect(locationManagerAction_, &QAction::triggered, this, &Menu::showLocationManager);
    }
    locationsMenu_->addAction(locationManagerAction_);
    connect(placeGroup_, &QActionGroup::triggered, this, &Menu::setLocation);
}

void Menu::setLocation(QAction* action)
{
    emit locationChanged(action->data().toString());
}

void Menu::quit()
{
    QCoreApplication::quit();
}

void Menu::showPreferences()
{
    PreferencesDlg dialog(nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return;
    updateMenuPreference();
    QSettings settings;
    emit locationChanged(settings.value("Ephemerides/Place", "Ombrel, Station").toString());
    emit epochPreferencesChanged(settings.value("Ephemerides/TimeScale", "UTC").toString(),
                                 settings.value("Ephemerides/StepValue", 1).toString(),
                                 settings.value("Ephemerides/StepUnit", "day").toString());
}

void Menu::showLocationManager()
{
    {
        LocationManagerDlg dialog(nullptr);
        dialog.exec();
    }
    // A save may have pointed "Data/Place" at another file.
    populateLocationMenu();
}

void Menu::showDateConverter()
{
    if (dateConverterDlg_ == nullptr)
        dateConverterDlg_ = new DateConverterDlg(nullptr);
    dateConverterDlg_->show();
    dateConverterDlg_->raise();
    dateConverterDlg_->activateWindow();
}

void Menu::showUsersManual()
{
    if (usersManualDlg_ == nullptr)
        usersManualDlg_ = new UsersManualDlg(nullptr);
    usersManualDlg_->show();
    usersManualDlg_->raise();
    usersManualDlg_->activateWindow();
}

void Menu::showAbout()
{
    if (aboutDlg_ == nullptr)
        aboutDlg_ = new AboutDlg(nullptr);
    aboutDlg_->show();
    aboutDlg_->raise();
    aboutDlg_->activateWindow();
}

void Menu::openWebAddress(const QString& address)
{
    if (!QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode))) {
        QMessageBox box;
        box.setIconPixmap(QIcon(":/intf/important.svg").pixmap(32, 32));
        box.setWindowTitle(AppMsgQLV::replace(tr("Quelvar Message")));
        box.setText(tr("<b>Cannot open <a>%1</a></b>").arg(address.toHtmlEscaped()));
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
    }
}

void Menu::showHelpContents()
{
    openWebAddress(AppEnvironment::productWebPage());
}

void Menu::showOmbrel()
{
    openWebAddress(AppEnvironment::makerWebSite());
}

void Menu::toggleResults()
{
    if (resultDlg_->isVisible()) {
        resultDlg_->hide();
    } else {
        resultDlg_->show();
        resultDlg_->raise();
        resultDlg_->activateWindow();
    }
}

void Menu::showLogs()
{
    logDlg_->show();
    logDlg_->raise();
    logDlg_->activateWindow();
    emit logsReaded();
}

void Menu::toggleLogs()
{
    if (logDlg_->isVisible())
        logDlg_->hide();
    else
        showLogs();
}

void Menu::uncheckLogAction()
{
    logsAction_->setChecked(false);
}

void Menu::checkLogAction()
{
    logsAction_->setChecked(true);
}

void Menu::uncheckResultAction()
{
    resultsAction_->setChecked(false);
}

void Menu::checkResultAction()
{
    resultsAction_->setChecked(true);
}
