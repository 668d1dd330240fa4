// Screenshot driver: starts the application on the shipped configuration with
// fresh settings, computes every table of one body of the tree (the first
// computable item whose text starts with the second argument, "Mars" by
// default) for a week at the default place, and saves PNGs of the main, result
// and date-converter windows, of the preferences dialog and of the locations
// manager into the directory given as first argument. The result window shows
// the azimuth and elevation table, the tab with the most columns among those
// that show the place. Then it computes, each alone, one position table of the
// chosen body, the moon phases, the Sun's rising, transit and setting and the
// lunar eclipses over fixed spans, and saves the result window of each (a
// table wider than the window also scrolled to its end, "-end.png"); it
// fails when a column of these is narrower than its header or a cell, and
// warns of a header that gives its unit twice.
#include "application.h"
#include "appenvironment.h"
#include "dateconverterdlg.h"
#include "interface.h"
#include "locationmanagerdlg.h"
#include "menu.h"
#include "preferencesdlg.h"
#include "resultdlg.h"
#include "startup.h"

#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidgetItemIterator>

#include <clocale>
#include <cstdio>
#include <string>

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

// The first table leaf of the tree for table, under an item whose text starts
// with body when body is not empty.
QTreeWidgetItem* leafOf(Interface& window, const std::string& table, const QString& body)
{
    for (QTreeWidgetItemIterator it(window.ephemerideTree()); *it; ++it) {
        const QVariant data = (*it)->data(0, Qt::UserRole);
        if (data.userType() != qMetaTypeId<EphemerideTreeItemData>() ||
            data.value<EphemerideTreeItemData>().tableName != table)
            continue;
        if (body.isEmpty())
            return *it;
        for (QTreeWidgetItem* parent = (*it)->parent(); parent != nullptr; parent = parent->parent())
            if (parent->text(0).startsWith(body))
                return *it;
    }
    return nullptr;
}

// False, after a message, when a column of the shown table is narrower than its
// header label or one of its cells (the text would be cut short). A header
// whose unit is given twice, as in "Distance (km) (km)" or "Phase (min) (m)",
// is reported only.
bool isReadable(QTableWidget* table, const QString& name)
{
    bool readable = true;
    const QFontMetrics headerMetrics(table->horizontalHeader()->font());
    // Two parenthesised units at the end: the label's own and the suffix.
    static const QRegularExpression twice(R"(\([^()]*\)\s*\([^()]*\)\s*$)");
    for (int c = 0; c < table->columnCount(); ++c) {
        const QString label = table->horizontalHeaderItem(c)->text();
        if (twice.match(label).hasMatch())
            std::fprintf(stderr, "%s: unit given twice in \"%s\"\n", qPrintable(name), qPrintable(label));
        int needed = headerMetrics.horizontalAdvance(label);
        for (int r = 0; r < table->rowCount(); ++r)
            if (const QTableWidgetItem* item = table->item(r, c))
                needed = std::max(needed, QFontMetrics(item->font()).horizontalAdvance(item->text()));
        if (table->columnWidth(c) < needed) {
            std::fprintf(stderr, "%s: column \"%s\" is %d px wide for %d px of text\n", qPrintable(name),
                         qPrintable(label), table->columnWidth(c), needed);
            readable = false;
        }
    }
    return readable;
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

        // Single tables over fixed spans, in UTC with ISO dates: each alone in
        // the result window, as wide as the virtual screen allows.
        const struct {
            const char* file;
            const char* table;
            QString body;
            GregorianDateTT start;
            GregorianDateTT stop;
        } singles[] = {
            {"result-position.png", "pos_radec_apparent_topocentric", wanted, GregorianDateTT(2025, 6, 1, 0, 0, 0.0),
             GregorianDateTT(2025, 6, 8, 0, 0, 0.0)},
            {"result-moon-phases.png", "phen_moon_phases", QString(), GregorianDateTT(2025, 1, 1, 0, 0, 0.0),
             GregorianDateTT(2025, 4, 1, 0, 0, 0.0)},
            {"result-rise-set.png", "rts_rise_transit_set_topocentric", QString(),
             GregorianDateTT(2025, 6, 1, 0, 0, 0.0), GregorianDateTT(2025, 6, 8, 0, 0, 0.0)},
            {"result-lunar-eclipses.png", "ecl_lunar_topocentric", QString(), GregorianDateTT(2025, 1, 1, 0, 0, 0.0),
             GregorianDateTT(2026, 12, 31, 0, 0, 0.0)},
        };
        window.setEpochPreferences("UTC", "1", "day");
        window.menu()->isoDateAction()->setChecked(true);
        for (const auto& single : singles) {
            results->closeTabs();
            QTreeWidgetItem* leaf = leafOf(window, single.table, single.body);
            if (leaf == nullptr) {
                std::fprintf(stderr, "no leaf for %s\n", single.table);
                status = 1;
                continue;
            }
            window.ephemerideTree()->clearSelection();
            leaf->setSelected(true);
            window.setStartDate(single.start);
            window.setStopDate(single.stop);
            const std::vector<Results> computed = window.getAllResults();
            if (computed.empty()) {
                std::fprintf(stderr, "%s computed nothing\n", single.table);
                status = 1;
                continue;
            }
            results->addResultList(computed, window.getLongitudeText(), window.getLatitudeText(),
                                   window.getAltitudeText(), window.menu()->isFormatDateChecked(),
                                   window.menu()->isFormatResultChecked());
            results->resize(1240, 640);
            const QString path = outDir + "/" + single.file;
            if (!grab(results, path))
                status = 1;
            const auto* page = qobject_cast<ResultPage*>(results->tabs()->currentWidget());
            if (page == nullptr || !isReadable(page->tableWidget(), single.file)) {
                status = 1;
                continue;
            }
            // A table wider than the window once more, scrolled to its last column.
            QScrollBar* scroll = page->tableWidget()->horizontalScrollBar();
            if (scroll->isVisible()) {
                scroll->setValue(scroll->maximum());
                if (!grab(results, path.chopped(4) + "-end.png"))
                    status = 1;
            }
        }
        results->closeTabs();
        results->hide();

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
