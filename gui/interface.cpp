/*
 * The main window: it collects the observer's place, the epoch and the chosen tables, and has the
 * ephemeris library compute them. The constructor loads the configuration, builds the fields from
 * it and fills them from the settings. compute() then checks the epoch, runs computeSingleResult
 * for each selected table and hands the results to the results window. Each run writes the values
 * of the fields as tags into the table's request text, parses it together with the engine's
 * configuration and converts the answer into a Results record. Engines are kept in engineCache
 * between runs.
 */
#include "interface.h"

#include "aboutdlg.h"
#include "appenvironment.h"
#include "appmsgqlv.h"
#include "dateconverterdlg.h"
#include "decimalvalidator.h"
#include "helper.h"
#include "locationfile.h"
#include "logdlg.h"
#include "menu.h"
#include "quelvardatapath.h"
#include "resultdlg.h"
#include "startupdlg.h"
#include "usersmanualdlg.h"

#include "base/fileutils.h"
#include "config/configwriter.h"
#include "format/formatdatadate.h"
#include "format/roundformatdata.h"
#include "engine/init.h"
#include "tablegenerator/formattabletextjson.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QStatusBar>
#include <QVBoxLayout>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace {

std::string printf6(double value)
{
    // Large enough for any double: the greatest has 309 digits before the point, and "%f" adds six
    // after it. The point itself depends on LC_NUMERIC, set to "C" by the constructor.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%f", value);
    return buffer;
}

// A number typed in a field: ',' read as '.', not a number gives 0.
double readNumber(const QString& text)
{
    // Works on a copy, since replace() changes the string it is called on.
    const QByteArray bytes = QString(text).replace(',', '.').trimmed().toUtf8();
    if (bytes.isEmpty())
        return 0.0;
    char* end = nullptr;
    const double value = std::strtod(bytes.constData(), &end);
    // The whole text must be a number: "12abc" gives 0, not 12. "inf", "nan" and overflowing texts
    // such as "1e999" are parsed by strtod but refused here as not finite.
    if (end == bytes.constData() || *end != '\0' || !std::isfinite(value))
        return 0.0;
    return value;
}

std::string formatDate(const char* format, const GregorianDateTT& date)
{
    std::ostringstream stream;
    stream << ambrix::FormatData<GregorianDateTT>(format, date);
    return stream.str();
}

QSpinBox* makeSpinBox(int maximum, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setRange(0, maximum);
    box->setSingleStep(1);
    box->setValue(0);
    return box;
}

QString fromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

// Shows the busy state at once and takes it back exactly once.
class BusyState {
public:
    explicit BusyState(Interface& window) : window_(window)
    {
        window_.statusBar()->showMessage(Interface::tr("Computing ephemerides..."));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The computation blocks the event loop, so the message is painted now. User input is left
        // out of the events handled, or a second click could start another computation inside this
        // one.
        window_.statusBar()->repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // Covers the exits by exception, so a failed computation does not leave the wait cursor on.
    ~BusyState() { restore(); }
    void restore()
    {
        // Override cursors form a stack: a second restore would take off a cursor set by someone
        // else.
        if (active_) {
            active_ = false;
            window_.restoreCursorAndClearStatusBar();
        }
    }

private:
    Interface& window_;
    bool active_ = true;
};

void selectByUserData(QComboBox* box, const QString& data)
{
    // With no match findData gives -1, which leaves the box with nothing selected.
    box->setCurrentIndex(box->findData(data, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

} // namespace

Interface::Interface(QWidget* parent) : QMainWindow(parent)
{
    StartupDlg progress(100, nullptr);
    progress.show();
    progress.repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    // strtod and snprintf follow this locale, and Qt takes the user's own at start on Unix. With a
    // decimal comma in force, "1.5" would not be read whole and the requests would hold
    // "1,500000".
    std::setlocale(LC_NUMERIC, "C");
    // Before any engine exists: the ephemeris library's failures become errors
    // of the engine's calls instead of text on standard output.
    ambrix::init();
    progress.setValue(30);

    // Comes before the configuration is read, because getConfigData may write to the menu's log
    // window.
    menu_ = new Menu(nullptr);
    // Until the menu bar is installed, a failing construction releases it and its windows.
    struct MenuGuard {
        // A reference to the member, so that the deletion also clears menu_. The guard is needed
        // because the destructor of Interface does not run when its constructor throws.
        Menu*& menu;
        bool installed = false;
        ~MenuGuard()
        {
            if (!installed && menu != nullptr) {
                delete menu->resultWindow();
                delete menu->logWindow();
                delete menu;
                menu = nullptr;
            }
        }
    } menuGuard{menu_};
    // Both labels exist before the log is connected: updateStatusBar draws on logMarkLabel.
    statusLabel = new QLabel(tr("Ready"), this);
    logMarkLabel = new QLabel(this);
    // createEpochGroupBox reads both years, for the pickers, the title and the clamping of today's
    // date.
    minYear = 1963;
    maxYear = AppEnvironment::releaseYear() + 1;
    // Connected before the configuration is loaded, so that a message logged during loading can
    // already show the mark.
    connect(menu_->logWindow(), &LogDlg::logChanged, this, &Interface::updateStatusBar);
    connect(menu_, &Menu::logsReaded, this, &Interface::clearStatusBar);

    // The tree is built from configData, so this must come before createEphemerideGroupBox.
    configData = getConfigData();
    progress.setValue(60);

    connect(menu_, &Menu::locationChanged, this, &Interface::setCoordinate);
    connect(menu_, &Menu::epochPreferencesChanged, this, &Interface::setEpochPreferences);

    createCoordinateGroupBox();
    createEpochGroupBox();
    createEphemerideGroupBox();

    computeButton = new QPushButton(tr("Compute Ephemerides"), this);
    connect(computeButton, &QPushButton::clicked, this, &Interface::compute);

    // Needs every field to exist, and must come before the grid is laid out, since it also reads
    // horizontalLayout.
    readSettings();

    auto* grid = new QGridLayout;
    if (horizontalLayout) {
        grid->addWidget(locationBox, 0, 0);
        grid->addWidget(epochBox, 1, 0);
        // The tree spans both rows beside the location and epoch boxes, and its column takes the
        // spare width.
        grid->addWidget(ephemerisBox, 0, 1, 2, 1);
        grid->addWidget(computeButton, 2, 0, 1, 2);
        grid->setColumnStretch(1, 1);
    } else {
        grid->addWidget(locationBox, 0, 0);
        grid->addWidget(epochBox, 0, 1);
        grid->addWidget(ephemerisBox, 1, 0, 1, 2);
        grid->addWidget(computeButton, 2, 0, 1, 2);
        grid->setRowStretch(2, 1);
    }
    auto* central = new QWidget(this);
    central->setLayout(grid);
    setCentralWidget(central);
    setMenuBar(menu_);
    // setMenuBar has made the window the owner of the menu; from here the guard would delete it a
    // second time.
    menuGuard.installed = true;
    menu_->setApplicationMainWidget(this);

    statusBar()->addWidget(statusLabel, 1);
    statusBar()->addPermanentWidget(logMarkLabel, 0);

    setWindowTitle(AppMsgQLV::title());
    setWindowIcon(QIcon(":/logo/quelvar.png"));
    progress.setValue(100);
}

Interface::~Interface()
{
    // The menu bar's windows have no parent.
    if (menu_ != nullptr) {
        // The menu is a child of this window and is deleted later, by the base class, so its
        // pointers can still be read here.
        delete menu_->resultWindow();
        delete menu_->logWindow();
        delete menu_->dateConverterWindow();
        delete menu_->usersManualWindow();
        delete menu_->aboutWindow();
    }
}

// Reads the main configuration twice: first as it stands, to learn where the translations are,
// then with the translation tags replaced by their texts.
ConfigData Interface::getConfigData()
{
    const std::string path = AppEnvironment::applicationDir().toUtf8().toStdString() + "/jsonquelvar//quelvarconfig.json";
    ConfigData config;
    loadConfigFile(path, config);

    std::string language = QSettings().value("Interface/Language", "en").toString().toUtf8().toStdString();
    // An unknown language is logged and replaced by "en". If "en" is missing as well, the at()
    // below throws.
    if (config.jsonPath.translations.count(language) == 0) {
        addLogErrorMsg(QString::fromUtf8(("The json key 'jsonPath/translations/" + language +
                                          "' doesn't exist. Fallback language for unfinished translation is set to "
                                          "English.")
                                             .c_str()));
        language = "en";
    }
    const std::string translationFile = getFilesPath(config.jsonPath.translations.at(language), config);
    loadConfigFile(translationFile, config.translation);
    // Checked here so that the error can name the file; replaceJsonTag would only report an
    // internal error.
    throwAssertNoEmptyTag(config.translation, translationFile);

    std::string text = ambrix::getDataFromFileAsString(path);
    // The tags are replaced in the raw text before it is parsed, so they work in any string of the
    // file without the reader knowing of them.
    replaceJsonTag(text, config.translation);
    addLogIfVerbose("config JSON");
    addLogIfVerbose(text);
    try {
        ambrix::ConfigReader reader;
        std::istringstream stream(text);
        stream >> reader;
        reader >> config;
    } catch (const std::exception& error) {
        // The text is parsed from memory, so the error is given the path here, as loadConfigFile
        // does for a file.
        throw std::runtime_error(configFileFailure(path, error.what()));
    }
    return config;
}

void Interface::createCoordinateGroupBox()
{
    locationBox = new QGroupBox(tr("Local Coordinates"), this);
    QFont bold = locationBox->font();
    bold.setBold(true);
    locationBox->setFont(bold);

    // The item shows a translated letter but keeps the untranslated one as its data. The sign
    // tests and the selection by stored letter use the data, so they work in every language.
    auto makeHemisphere = [this](const char* first, const char* second) {
        auto* box = new QComboBox(this);
        box->addItem(tr(first), QString(first));
        box->addItem(tr(second), QString(second));
        return box;
    };
    // The layout moves the widgets under the new box, although they were created as children of
    // the window.
    auto makeBox = [this](const QString& title, std::initializer_list<QWidget*> widgets) {
        auto* box = new QGroupBox(title, locationBox);
        box->setFlat(true);
        auto* layout = new QHBoxLayout(box);
        for (QWidget* widget : widgets)
            layout->addWidget(widget);
        return box;
    };

    longitudeDegrees = makeSpinBox(180, this);
    longitudeMinutes = makeSpinBox(59, this);
    longitudeSeconds = makeSpinBox(59, this);
    longitudeHemisphere = makeHemisphere("W", "E");
    latitudeDegrees = makeSpinBox(90, this);
    latitudeMinutes = makeSpinBox(59, this);
    latitudeSeconds = makeSpinBox(59, this);
    latitudeHemisphere = makeHemisphere("N", "S");
    altitudeEdit = new QLineEdit("0", this);
    altitudeEdit->setValidator(new DecimalValidator(altitudeEdit));

    auto* layout = new QVBoxLayout(locationBox);
    layout->addWidget(makeBox(tr("Longitude (° ' \")"),
                              {longitudeDegrees, longitudeMinutes, longitudeSeconds, longitudeHemisphere}));
    layout->addWidget(
        makeBox(tr("Latitude (° ' \")"), {latitudeDegrees, latitudeMinutes, latitudeSeconds, latitudeHemisphere}));
    layout->addWidget(makeBox(tr("Altitude (m)"), {altitudeEdit}));
}

// Sets the initial dates, then builds the two pickers, their buttons, and the time scale and step
// fields.
void Interface::createEpochGroupBox()
{
    const QDateTime now = AppEnvironment::currentDateTime();
    // A clock past the last allowed year is held to that year's 31 December: with maxYear 2030, a
    // date in 2033 starts at 2030-12-31, 0h.
    if (now.date().year() > maxYear)
        startDate = GregorianDateTT(maxYear, 12, 31, 0, 0, 0.0);
    else
        startDate = GregorianDateTT(now.date().year(), now.date().month(), now.date().day(), 0, 0, 0.0);
    // One day later than the start, so the initial epoch passes the order check of isEpochDefined.
    stopDate = startDate.getNextDay();

    startDateConverter = new DateConverterDlg(getFormatedDate(startDate), minYear, maxYear, this);
    startDateConverter->set(startDate);
    stopDateConverter = new DateConverterDlg(getFormatedDate(stopDate), minYear, maxYear, this);
    stopDateConverter->set(stopDate);
    // The pickers return their choice through this signal, not through the result of exec().
    connect(startDateConverter, &DateConverterDlg::dateSet, this, &Interface::setStartDate);
    connect(stopDateConverter, &DateConverterDlg::dateSet, this, &Interface::setStopDate);

    startDateButton = new QPushButton(QIcon(":/intf/calendar.svg"), getFormatedDate(startDate), this);
    stopDateButton = new QPushButton(QIcon(":/intf/calendar.svg"), getFormatedDate(stopDate), this);
    connect(startDateButton, &QPushButton::clicked, this, &Interface::selectStartDate);
    connect(stopDateButton, &QPushButton::clicked, this, &Interface::selectStopDate);

    epochBox = new QGroupBox(QString("%1 [%2 .. %3]").arg(tr("Epoch")).arg(minYear).arg(maxYear), this);
    QFont bold = epochBox->font();
    bold.setBold(true);
    epochBox->setFont(bold);

    auto* timeScaleBox = new QGroupBox(tr("Time Scale"), epochBox);
    timeScaleBox->setFlat(true);
    utcButton = new QRadioButton("UTC", timeScaleBox);
    ttButton = new QRadioButton("TT", timeScaleBox);
    timeScaleGroup = new QButtonGroup(this);
    timeScaleGroup->setExclusive(true);
    // The layout does not make the buttons exclusive; the group does. The rest of the code can
    // thus test utcButton alone.
    timeScaleGroup->addButton(utcButton);
    timeScaleGroup->addButton(ttButton);
    auto* timeScaleLayout = new QHBoxLayout(timeScaleBox);
    timeScaleLayout->addWidget(utcButton);
    timeScaleLayout->addWidget(ttButton);

    auto* stepBox = new QGroupBox(tr("Time Step"), epochBox);
    stepBox->setFlat(true);
    stepValueEdit = new QLineEdit(stepBox);
    stepValueEdit->setValidator(new DecimalValidator(stepValueEdit));
    stepUnitCombo = new QComboBox(stepBox);
    // The data words are the ones the settings use. getAllResults later raises their first letter
    // for the request.
    stepUnitCombo->addItem(tr("Day"), QString("day"));
    stepUnitCombo->addItem(tr("Hour"), QString("hour"));
    stepUnitCombo->addItem(tr("Minute"), QString("minute"));
    stepUnitCombo->addItem(tr("Second"), QString("second"));
    auto* stepLayout = new QHBoxLayout(stepBox);
    stepLayout->addWidget(stepValueEdit);
    stepLayout->addWidget(stepUnitCombo);

    auto* layout = new QVBoxLayout(epochBox);
    layout->addWidget(startDateButton);
    layout->addWidget(stopDateButton);
    layout->addWidget(timeScaleBox);
    layout->addWidget(stepBox);
}

void Interface::createEphemerideGroupBox()
{
    ephemerisBox = new QGroupBox(tr("Ephemerides"), this);
    ephemerisBox->setFlat(true);
    QFont bold = ephemerisBox->font();
    bold.setBold(true);
    ephemerisBox->setFont(bold);
    ephemerideTree_ = new EphemerideTree(configData, ephemerisBox);
    // The group box's bold font passes to its children, so the tree is set back to normal weight.
    QFont normal = ephemerideTree_->font();
    normal.setBold(false);
    ephemerideTree_->setFont(normal);
    auto* layout = new QVBoxLayout(ephemerisBox);
    layout->addWidget(ephemerideTree_);
}

void Interface::readSettings()
{
    // Each value has a default, so a first start without settings gives a usable state.
    QSettings settings;
    horizontalLayout = settings.value("Interface/HorizontalLayout", false).toBool();
    // If the place is not found, setCoordinate returns early and the fields keep their initial
    // zeros.
    setCoordinate(settings.value("Ephemerides/Place", "Ombrel, Station").toString());
    setEpochPreferences(settings.value("Ephemerides/TimeScale", "UTC").toString(),
                        settings.value("Ephemerides/StepValue", 1).toString(),
                        settings.value("Ephemerides/StepUnit", "day").toString());
}

void Interface::setCoordinate(QString place)
{
    // Only a place that the file gives whole: a hemisphere letter that is
    // none of the list's would leave the list empty, read as east or north.
    const LocationFile file = LocationFile::open(QuelvarDataPath::resolveLocationPath());
    // The file is opened anew on each call, so places added to it are found without a restart.
    const Location* found = file.findUsable(place);
    if (found == nullptr)
        return;
    // Degrees, minutes, seconds: the order of the field numbers in longitudeSpinBox and
    // latitudeSpinBox.
    const int longitude[] = {found->lonDegrees, found->lonMinutes, found->lonSeconds};
    const int latitude[] = {found->latDegrees, found->latMinutes, found->latSeconds};
    for (int k = 0; k < 3; ++k) {
        longitudeSpinBox(k)->setValue(longitude[k]);
        latitudeSpinBox(k)->setValue(latitude[k]);
    }
    selectByUserData(longitudeHemisphere, found->lonHemisphere);
    selectByUserData(latitudeHemisphere, found->latHemisphere);
    // The shortest text that reads back to the stored number.
    altitudeEdit->setText(QString::number(found->altitude, 'g', QLocale::FloatingPointShortest)
                              .replace('.', QLocale().decimalPoint()));
}

// Any scale other than exactly "UTC" selects TT.
void Interface::setEpochPreferences(QString timeScale, QString stepValue, QString stepUnit)
{
    (timeScale == "UTC" ? utcButton : ttButton)->setChecked(true);
    // setText does not run the validator. A stored text that is no number is read as 0 later and
    // refused by isEpochDefined.
    stepValueEdit->setText(stepValue);
    // An unknown unit leaves the list without a selection, and getStep then gives an empty unit.
    selectByUserData(stepUnitCombo, stepUnit);
}

void Interface::selectStartDate()
{
    // The picker is kept between openings. Setting it again drops whatever was left in its fields
    // when it was last closed without a choice.
    startDateConverter->set(startDate);
    startDateConverter->exec();
}

void Interface::selectStopDate()
{
    stopDateConverter->set(stopDate);
    stopDateConverter->exec();
}

// The order of the two dates is not checked here, so they can be changed one after the other;
// compute() checks it.
void Interface::setStartDate(const GregorianDateTT& date)
{
    startDateButton->setText(getFormatedDate(date));
    startDate = date;
}

void Interface::setStopDate(const GregorianDateTT& date)
{
    stopDateButton->setText(getFormatedDate(date));
    stopDate = date;
}

QString Interface::getFormatedDate(const GregorianDateTT& date)
{
    // Seconds show without decimals, so the date goes through roundFormatData and not FormatData:
    // taken alone, "%02.0f" turns 59.7 into 60 beside an unchanged minute.
    const char* format = "%4dY-%02dM-%02dD %02dh:%02dm:%02.0fs";
    std::ostringstream stream;
    stream << ambrix::roundFormatData(format, date);
    return QString::fromUtf8(stream.str().c_str());
}

// Field 0 is degrees, 1 minutes, and any other value seconds.
QSpinBox* Interface::longitudeSpinBox(int field) const
{
    return field == 0 ? longitudeDegrees : field == 1 ? longitudeMinutes : longitudeSeconds;
}

QSpinBox* Interface::latitudeSpinBox(int field) const
{
    return field == 0 ? latitudeDegrees : field == 1 ? latitudeMinutes : latitudeSeconds;
}

// Decimal degrees, positive to the east: 2° 20' 14" W gives -(2 + 20/60 + 14/3600), about
// -2.337222.
double Interface::getLongitude() const
{
    const double value = longitudeDegrees->value() + longitudeMinutes->value() / 60.0 +
                         longitudeSeconds->value() / 3600.0;
    return longitudeHemisphere->currentData().toString() == "W" ? -value : value;
}

// Decimal degrees, positive to the north: 48° 50' 11" S gives about -48.836389.
double Interface::getLatitude() const
{
    const double value =
        latitudeDegrees->value() + latitudeMinutes->value() / 60.0 + latitudeSeconds->value() / 3600.0;
    return latitudeHemisphere->currentData().toString() == "S" ? -value : value;
}

// Metres in the field, thousandths of it in the request: 250 becomes 0.25. An unreadable altitude
// counts as 0.
double Interface::getAltitude() const
{
    return readNumber(altitudeEdit->text()) / 1000.0;
}

// The unit is the untranslated word kept as the item's data, in lower case.
std::pair<double, std::string> Interface::getStep() const
{
    return {readNumber(stepValueEdit->text()), stepUnitCombo->currentData().toString().toUtf8().toStdString()};
}

// Pads with zeros to fixed widths, three digits for the degrees: 2, 5 and 9 west in English give
// 002° 05' 09" W. The letter is the translated one, since this text is for display.
QString Interface::getLongitudeText() const
{
    return QString::fromUtf8("%1° %2' %3\" %4")
        .arg(longitudeDegrees->value(), 3, 10, QChar('0'))
        .arg(longitudeMinutes->value(), 2, 10, QChar('0'))
        .arg(longitudeSeconds->value(), 2, 10, QChar('0'))
        .arg(longitudeHemisphere->currentText());
}

QString Interface::getLatitudeText() const
{
    return QString::fromUtf8("%1° %2' %3\" %4")
        .arg(latitudeDegrees->value(), 2, 10, QChar('0'))
        .arg(latitudeMinutes->value(), 2, 10, QChar('0'))
        .arg(latitudeSeconds->value(), 2, 10, QChar('0'))
        .arg(latitudeHemisphere->currentText());
}

// Shows the text as typed, so it may keep a decimal comma that getAltitude reads as a point.
QString Interface::getAltitudeText() const
{
    return QString("%1 m").arg(altitudeEdit->text());
}

// Any number of log entries shows the same mark; zero takes it away.
void Interface::updateStatusBar(int count)
{
    if (count != 0)
        logMarkLabel->setPixmap(QIcon(":/intf/important.svg").pixmap(12, 12, QIcon::Normal, QIcon::Off));
    else
        clearStatusBar();
}

// Removes only the log mark. The text message of the bar is cleared by
// restoreCursorAndClearStatusBar.
void Interface::clearStatusBar()
{
    logMarkLabel->clear();
}

// Takes off one override cursor, so it must be called once for each one set; BusyState sees to
// that.
void Interface::restoreCursorAndClearStatusBar()
{
    QApplication::restoreOverrideCursor();
    statusBar()->clearMessage();
}

// Needs menu_, so it may be called only once the constructor has created the menu.
void Interface::addLogErrorMsg(const QString& text)
{
    auto* log = menu_->logWindow();
    const QString line(73, '-');
    log->add(LogDlg::ErrorLevel, line);
    log->add(LogDlg::ErrorLevel, text);
    log->add(LogDlg::ErrorLevel, tr("Please report the following bug to ") + AppEnvironment::supportAddress());
    log->add(LogDlg::ErrorLevel, line);
}

void Interface::addLogIfVerbose(const std::string&)
{
}

// ---------------------------------------------------------------------------
// The road of a computation.

void Interface::compute()
{
    // Checked before the busy state begins, so the message box opens with the normal cursor.
    if (!isEpochDefined()) {
        showQuelvarMessage(this, tr("Quelvar Message"), tr("<b>Epoch not well defined</b>"),
                           epochMessages.join("<br>") + "<br>");
        return;
    }
    BusyState busy(*this);
    // An exception from here passes to the caller, and the destructor of busy restores the cursor
    // on the way.
    const std::vector<Results> results = getAllResults();
    // A selected table either gives a result or throws, so an empty list means that no table was
    // selected; selecting only categories leads here too.
    if (results.empty()) {
        // Restored by hand because the message box waits for the user while busy is still in
        // scope.
        busy.restore();
        showQuelvarMessage(this, tr("Quelvar Message"), tr("<b>No ephemeride selected</b>"),
                           tr("Please select ephemerides you want in the tree."));
        return;
    }
    auto* window = menu_->resultWindow();
    try {
        window->addResultList(results, getLongitudeText(), getLatitudeText(), getAltitudeText(),
                              menu_->isFormatDateChecked(), menu_->isFormatResultChecked());
    } catch (const std::exception&) {
        addLogErrorMsg(tr("An internal error occurred !"));
        // The error is logged and then passed on; this function does not deal with it further.
        throw;
    }
    busy.restore();
    window->show();
    window->raise();
    window->activateWindow();
}

bool Interface::isEpochDefined()
{
    // Messages of the previous check are dropped. Both tests below always run, so the user sees
    // both problems at once.
    epochMessages.clear();
    // Equal dates are refused as well.
    if (!(startDate < stopDate))
        epochMessages << tr("Please make sure that the stop date is after the start date.");
    // An empty or unreadable step reads as 0 and is caught here.
    if (!(getStep().first > 0.0))
        epochMessages << tr("Please make sure that the time step is strictly positive.");
    return epochMessages.isEmpty();
}

std::vector<Results> Interface::getAllResults()
{
    auto [stepValue, stepUnit] = getStep();
    // "day" becomes "Day", the spelling tested in computeSingleResult. The cast matters because
    // toupper is undefined for negative char values.
    if (!stepUnit.empty())
        stepUnit[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(stepUnit[0])));
    std::vector<Results> results;
    for (const EphemerideTreeItemData& item : ephemerideTree_->getSelectedEphemerides()) {
        try {
            results.push_back(computeSingleResult(item, stepValue, stepUnit));
        } catch (const std::exception&) {
            addLogErrorMsg(tr("Compute data error") + ".\ntreepath: " + item.treePath + ", table: " +
                           fromUtf8(item.tableName));
            // One failing table ends the whole run: results already computed are dropped with the
            // vector.
            throw;
        }
    }
    return results;
}

// Two texts are prepared, the table's request and the configuration of its engine. Tags must be
// replaced before either is parsed, and the time scale must be known before the request is
// complete.
Results Interface::computeSingleResult(const EphemerideTreeItemData& item, double stepValue,
                                       const std::string& stepUnit)
{
    const ConfigEphemeris table = configData.table.at(item.tableName);
    // A table that does not give timetozero counts as false.
    const bool timeToZero = table.timetozero.value_or(false);
    // With timeToZero the time of day is written as zeros whatever the user chose: 5 March 2024 at
    // 18:30 becomes "2024Y 03M 05D 00 00 00.".
    const auto dateText = [timeToZero](const GregorianDateTT& date) {
        if (timeToZero)
            return formatDate("%4dY %02dM %02dD 00 00 00.", date);
        std::ostringstream stream;
        stream << ambrix::roundFormatData("%4dY %02dM %02dD %02dh %02dm %02.0fs", date);
        return stream.str();
    };

    std::map<std::string, std::string> tags;
    // An item without an identifier writes -1 here.
    tags.emplace("+ID+", std::to_string(item.id));
    tags.emplace("+OBSERVER_LON+", printf6(getLongitude()));
    tags.emplace("+OBSERVER_LAT+", printf6(getLatitude()));
    tags.emplace("+OBSERVER_HEIGHT+", printf6(getAltitude()));
    tags.emplace("+VALUE_START_DATE+", dateText(startDate));
    tags.emplace("+VALUE_END_DATE+", dateText(stopDate));
    tags.emplace("+VALUE_STEP+", printf6(stepValue));
    // A whole number of days, at least one: 2.7 days give 2, 0.5 day gives 1, and a step in
    // another unit gives 1.
    tags.emplace("+VALUE_STEP_DAY+", printf6(stepUnit == "Day" ? std::max(1.0, std::floor(stepValue)) : 1.0));
    tags.emplace("+UNIT_STEP+", stepUnit);
    // Comes after the tags above because emplace keeps an existing entry: a format file cannot
    // replace the values of the fields.
    addTagAccordingToDateAndTableFormats(item.tableName, tags);

    const std::string requestPath = getFilesPath(table.ephFile, configData);
    std::string request = ambrix::getDataFromFileAsString(requestPath);
    replaceJsonTag(request, tags);
    // getTimeScale looks for +TIMESCALE_DATE+ in the text itself, so this tag joins the map only
    // after the answer, and a second replacement puts it in.
    const std::string timeScale = getTimeScale(request, requestPath);
    tags.emplace("+TIMESCALE_DATE+", timeScale);
    replaceJsonTag(request, tags);

    const std::string libraryPath = getFilesPath(table.libraryFile, configData);
    std::string engineConfig = ambrix::getDataFromFileAsString(libraryPath);
    std::string applicationDir = AppEnvironment::applicationDir().toUtf8().toStdString();
    // The directory goes inside a JSON string, where a bare backslash or quote would break the
    // text. escapeDoubleQuote also changes its argument, hence the local copy.
    replaceJsonTag(engineConfig, {{"($SOURCE_DIR)", escapeDoubleQuote(applicationDir)}});

    addLogIfVerbose("get table config");
    addLogIfVerbose(request);
    addLogIfVerbose(engineConfig);
    ambrix::ConfigReader reader = getConfig(request, engineConfig, requestPath, libraryPath);
    addLogIfVerbose("load library config");
    const std::shared_ptr<ambrix::Ambrix> engine = getAmbrix(libraryPath, reader.getConfigReader("library"));
    addLogIfVerbose("compute result");
    const ambrix::TableGenerator::Result result = ambrix::TableGenerator::compute(*engine, reader);
    // The scale and the observer are taken from the finished request, so the record describes what
    // was really asked for.
    return getResult(result, item, timeScale, isAdvancedLocation(request));
}

// Adds the output formats of the table: one section for dates and one for coordinates, chosen by
// the menu and the time scale.
void Interface::addTagAccordingToDateAndTableFormats(const std::string& tableName,
                                                     std::map<std::string, std::string>& tags)
{
    const std::string path = getFilesPath(configData.table.at(tableName).quelvarFile, configData);
    ambrix::ConfigReader reader;
    try {
        reader.loadFromFile(path);
    } catch (const std::exception& error) {
        throw std::runtime_error(configFileFailure(path, error.what()));
    }

    // The UTC scale always takes the calendar format; the Julian-day format needs TT and the date
    // option switched off.
    const bool iso = menu_->isFormatDateChecked() || utcButton->isChecked();
    const ambrix::ConfigReader dates = reader.getConfigReader(iso ? "iso" : "jd");
    for (const std::string& name : dates.getKeyNames()) {
        // Checked here to name the file; in replaceJsonTag an empty tag would be an internal
        // error.
        if (name.empty())
            throw std::runtime_error("The file '" + path + "' holds an empty tag");
        std::string text;
        dates.get(name.c_str(), text);
        // The text lands inside a JSON string of the request.
        tags.emplace(name, escapeDoubleQuote(text));
    }
    const ambrix::ConfigReader coordinates = reader.getConfigReader(menu_->isFormatResultChecked() ? "sexagesimal"
                                                                                                   : "decimal");
    for (const std::string& name : coordinates.getKeyNames()) {
        if (name.empty())
            throw std::runtime_error("The file '" + path + "' holds an empty tag");
        std::vector<std::string> texts;
        coordinates.get(name.c_str(), texts);
        std::string joined;
        // The quotes belong to the value, so the tag stands for the elements of a JSON list: the
        // texts a and b become "a", "b". An empty list gives an empty text.
        for (std::size_t k = 0; k < texts.size(); ++k)
            joined += (k == 0 ? "\"" : ", \"") + escapeDoubleQuote(texts[k]) + "\"";
        tags.emplace(name, joined);
    }
}

std::string Interface::getTimeScale(const std::string& request, const std::string& requestSource) const
{
    // A request that holds the tag leaves the scale to the user. Otherwise the request fixes its
    // own, which is read from it and shown with the result whatever the buttons say.
    if (request.find("+TIMESCALE_DATE+") != std::string::npos)
        return utcButton->isChecked() ? "UTC" : "TT";
    ambrix::ConfigReader reader;
    std::istringstream stream(request);
    ambrix::readStrictObject(stream, reader, requestSource);
    return reader.getConfigReader("startDate").getConfigReader("timescale").asString();
}

// Reads both texts into one reader, so it carries the keys of both: computeSingleResult takes
// "library" from it for the engine and passes the whole to the table generator.
ambrix::ConfigReader Interface::getConfig(const std::string& request, const std::string& engineConfig,
                                          const std::string& requestSource, const std::string& engineSource) const
{
    ambrix::ConfigReader reader;
    std::istringstream requestStream(request);
    ambrix::readStrictObject(requestStream, reader, requestSource);
    std::istringstream engineStream(engineConfig);
    ambrix::readStrictObject(engineStream, reader, engineSource);
    return reader;
}

std::shared_ptr<ambrix::Ambrix> Interface::getAmbrix(const std::string& path, ambrix::ConfigReader library)
{
    // The key is the path alone. Once an engine exists for it, the library argument is ignored, so
    // a changed file takes effect only in a new window.
    const auto found = engineCache.find(path);
    if (found != engineCache.end())
        return found->second;
    auto engine = std::make_shared<ambrix::Ambrix>();
    engine->loadConfig(library);
    // Stored only after loadConfig has succeeded: a failed load leaves no half-configured engine
    // behind, and the next call tries again.
    engineCache.emplace(path, engine);
    return engine;
}

Results Interface::getResult(const ambrix::TableGenerator::Result& result, const EphemerideTreeItemData& item,
                             const std::string& timeScale, bool advancedLocation)
{
    const ConfigEphemeris& table = configData.table.at(item.tableName);
    Results record;
    // Without an identifier the title stays empty. With one, the translation exists, because the
    // tree looked up the same key to name the node.
    if (item.id != -1)
        record.title = configData.translation.at("+" + std::to_string(item.id) + "+");
    record.displayedText = table.displayedText;
    record.info = table.info;
    record.header = table.header;
    record.timeScale = timeScale;
    record.icon = item.icon;
    record.advancedLocation = advancedLocation;

    ambrix::FormatTableTextJsonOptions options;
    options.printTimescale = true;
    options.printTypes = true;
    options.gathered = false;
    // The rows are kept as maps from text to text, so the cells are asked for as strings.
    options.setStringify(true).setInvalidAsNullValue(false);
    std::ostringstream document;
    // The result is written as JSON text and read back, which gives the units, names and rows in
    // the plain form that Results holds.
    document << ambrix::FormatTableTextJson(options, result);

    ambrix::ConfigReader reader;
    std::istringstream stream(document.str());
    stream >> reader;
    // Keys and their targets alternate in the arguments.
    reader.get("unit", record.unit, "name", record.name, "table", record.table);
    if (table.translatecolumn)
        translateColumn(record.name, record.table, item);
    return record;
}

// Replaces the cells of the listed columns by their translations, in place.
void Interface::translateColumn(const std::vector<std::string>& names,
                                std::vector<std::map<std::string, std::string>>& rows,
                                const EphemerideTreeItemData& item)
{
    const ConfigEphemeris& table = configData.table.at(item.tableName);
    if (!table.translatecolumn)
        return;
    for (int position : *table.translatecolumn) {
        // Columns count from 1, so 0 is refused too. With the names "Date" and "Body", position 2
        // means "Body" and 3 throws.
        if (position < 1 || static_cast<std::size_t>(position) > names.size())
            throw std::out_of_range("translatecolumn " + std::to_string(position) + " of the table '" +
                                    item.tableName + "' is not a column of its result");
        const std::string& name = names[static_cast<std::size_t>(position) - 1];
        for (auto& row : rows) {
            // A row may lack the column; it is left as it is.
            const auto cell = row.find(name);
            if (cell == row.end())
                continue;
            // The outputs pad some texts to a width: the key is the text without its blanks. A cell
            // of blanks alone has no value to translate and stays as it is.
            const std::size_t first = cell->second.find_first_not_of(' ');
            if (first == std::string::npos)
                continue;
            const std::size_t last = cell->second.find_last_not_of(' ');
            // A cell holding Mars between blanks is looked up as "+Mars+", and the translation
            // replaces the blanks too. A text without a translation throws std::out_of_range.
            cell->second = configData.translation.at("+" + cell->second.substr(first, last - first + 1) + "+");
        }
    }
}

// Tells whether the observer is given as an object or in a simpler form, such as a plain text.
bool Interface::isAdvancedLocation(const std::string& request) const
{
    ambrix::ConfigReader reader;
    std::istringstream stream(request);
    stream >> reader;
    // Only the first entry of the table's content is examined and speaks for the whole request.
    const ambrix::ConfigReader first = reader.getConfigReader("table").getConfigReader("content").getConfigReader(0u);
    // A request without an observer, where no place is involved in that entry, counts as not
    // advanced.
    if (!first.contains("observer"))
        return false;
    return first.getConfigReader("observer").isObject();
}
