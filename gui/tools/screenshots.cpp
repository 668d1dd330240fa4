// Screenshot driver: starts the application on the shipped configuration with
// fresh settings, computes every table of one body of the tree (the first
// computable item whose text starts with the second argument, "Mars" by
// default) for a week at the default place, and saves PNGs of the main, result
// and date-converter windows, of the preferences dialog and of the locations
// manager into the directory given as first argument. The result window shows
// the azimuth and elevation table, the tab with the most columns among those
// that show the place.
#include "application.h"
#include "appenvironment.h"
#include "dateconverterdlg.h"
#include "interface.h"
#include "locationmanagerdlg.h"
#include "menu.h"
#include "preferencesdlg.h"
#include "resultdlg.h"
#include "startup.h"

#include <QTableWidget>
#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidgetItemIterator>

#include <clocale>
#include <cstdio>

namespace {

bool grab(QWidget* window, const QString& path)
{
    window->show();
    window->raise();
    window->activateWindow();
    for (int k = 0; k < 20; ++k)
        QCoreApplication::processEvents();
    const bool saved = window->grab().save(path, "PNG");
    std::fprintf(stderr, "%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
    return saved;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output directory> [tree item text]\n", argv[0]);
        return 2;
    }
    QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    initQuelvarResources();
    Application app(argc, argv);
    AppEnvironment::setSettingsIdentity();
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    const QString wanted = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString("Mars");
    QDir().mkpath(outDir);

    app.setStyleSheet(getApplicationStyleSheet());
    setDefaultSettings();
    const QString language = QSettings().value("Interface/Language", "fr").toString();
    QLocale::setDefault(QLocale(language));
    std::setlocale(LC_NUMERIC, "C");
    const auto translators = installTranslators(app, language);

    int status = 0;
    try {
        throwAssertIsConfigJsonFilesExist();
        Interface window;
        window.resize(900, 620);
        GregorianDateTT start = window.getStartDate();
        GregorianDateTT stop = start;
        for (int d = 0; d < 7; ++d)
            stop = stop.getNextDay();
        window.setStopDate(stop);

        QTreeWidgetItem* chosen = nullptr;
        for (QTreeWidgetItemIterator it(window.ephemerideTree()); *it; ++it) {
            const QVariant data = (*it)->data(0, Qt::UserRole);
            if (data.userType() != qMetaTypeId<EphemerideTreeItemData>())
                continue;
            const auto item = data.value<EphemerideTreeItemData>();
            if (item.tableName.empty() && (wanted.isEmpty() || (*it)->text(0).startsWith(wanted))) {
                chosen = *it;
                break;
            }
        }
        if (chosen == nullptr) {
            std::fprintf(stderr, "no computable item found\n");
            return 1;
        }
        // The chosen item with its tables, in view and selected.
        for (QTreeWidgetItem* parent = chosen->parent(); parent != nullptr; parent = parent->parent())
            parent->setExpanded(true);
        chosen->setExpanded(true);
        chosen->setSelected(true);
        window.ephemerideTree()->scrollToItem(chosen, QAbstractItemView::PositionAtTop);
        if (!grab(&window, outDir + "/main-window.png"))
            status = 1;
        window.compute();
        ResultDlg* results = window.menu()->resultWindow();
        results->resize(960, 600);
        int shown = -1;
        int columns = -1;
        for (int i = 0; i < results->tabs()->count(); ++i) {
            const auto* page = qobject_cast<ResultPage*>(results->tabs()->widget(i));
            if (page == nullptr || page->getDetails().size() < 5)
                continue;
            if (page->tableWidget()->columnCount() >= columns) {
                columns = page->tableWidget()->columnCount();
                shown = i;
            }
        }
        if (shown >= 0)
            results->tabs()->setCurrentIndex(shown);
        if (results->tabs()->count() == 0 || !grab(results, outDir + "/result-window.png"))
            status = 1;
        window.menu()->showDateConverter();
        if (!grab(window.menu()->dateConverterWindow(), outDir + "/date-converter.png"))
            status = 1;
        results->hide();
        window.menu()->dateConverterWindow()->hide();

        // The two modal dialogs, shown without their event loop: on the tab
        // of the ephemerides defaults, and with a place of the list chosen.
        {
            PreferencesDlg preferences;
            preferences.tabs()->setCurrentIndex(1);
            preferences.resize(560, 300);
            if (!grab(&preferences, outDir + "/preferences.png"))
                status = 1;
            preferences.hide();
        }
        {
            LocationManagerDlg locations;
            locations.resize(900, 420);
            if (locations.table()->rowCount() > 0) {
                locations.table()->setCurrentCell(0, 0);
                locations.setLocationSetupFields();
            }
            if (!grab(&locations, outDir + "/location-manager.png"))
                status = 1;
            locations.hide();
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "failed: %s\n", error.what());
        return 1;
    }
    return status;
}
