// The main window: the observing place, the date span with its step and time
// scale, the tree of computable items and the compute button; it owns the
// main configuration, the engine cache and the road of a computation.
#pragma once

#include "base.h"
#include "ephemeridetree.h"
#include "gregoriandatett.h"
#include "results.h"

#include "config/configreader.h"
#include "engine/ambrix.h"
#include "tablegenerator/tablegenerator.h"

#include <QMainWindow>
#include <QStringList>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The members and accessors below hold these widget classes only by pointer, so a declaration is
// enough here; a source file that calls into one of them must include its header itself.
class DateConverterDlg;
class Menu;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class StartupDlg;

// The data members are destroyed before the QWidget base deletes the remaining child widgets, so a
// child's destructor must not reach back for the configuration, the engines or the dates.
class Interface : public QMainWindow {
    Q_OBJECT

public:
    // With a null parent no other widget deletes the window, so its creator has to end its life.
    explicit Interface(QWidget* parent = nullptr);
    ~Interface() override;

    // Gives a copy: changing it leaves the window's own configuration as it was, whereas
    // configuration() gives a read-only reference without copying.
    ConfigData getConfigData();

    double getLongitude() const;
    double getLatitude() const;
    double getAltitude() const;
    // The number comes first and the unit second, the same two values that computeSingleResult()
    // takes as stepValue and stepUnit.
    std::pair<double, std::string> getStep() const;
    QString getLongitudeText() const;
    QString getLatitudeText() const;
    QString getAltitudeText() const;
    // Static, so a date can be formatted without a window; startDate and stopDate play no part
    // unless passed in.
    static QString getFormatedDate(const GregorianDateTT& date);

    void addLogErrorMsg(const QString& text);
    void addLogIfVerbose(const std::string& text);
    void restoreCursorAndClearStatusBar();

    bool isEpochDefined();
    std::vector<Results> getAllResults();
    Results computeSingleResult(const EphemerideTreeItemData& item, double stepValue, const std::string& stepUnit);
    // Hands its outcome back through the caller's tags map, which is changed in place.
    void addTagAccordingToDateAndTableFormats(const std::string& tableName, std::map<std::string, std::string>& tags);
    // The request and the engine configuration are strict JSON objects (comments
    // allowed); the sources name them in the messages of a refusal.
    std::string getTimeScale(const std::string& request, const std::string& requestSource = "request") const;
    // The reader comes back by value and getAmbrix() takes one by value, so a caller that is done
    // with it can move it in.
    ambrix::ConfigReader getConfig(const std::string& request, const std::string& engineConfig,
                                   const std::string& requestSource = "request",
                                   const std::string& engineSource = "engine configuration") const;
    // The engine is shared: it lives as long as the cache or any caller holds it, even after its
    // cache entry is gone.
    std::shared_ptr<ambrix::Ambrix> getAmbrix(const std::string& path, ambrix::ConfigReader library);
    Results getResult(const ambrix::TableGenerator::Result& result, const EphemerideTreeItemData& item,
                      const std::string& timeScale, bool advancedLocation);
    // Works on the caller's rows in place. Each row maps a column name to its text, so operator[]
    // with an absent name would add an empty cell; look names up with find() where that matters.
    void translateColumn(const std::vector<std::string>& names, std::vector<std::map<std::string, std::string>>& rows,
                         const EphemerideTreeItemData& item);
    bool isAdvancedLocation(const std::string& request) const;

    // Read access for the tests and the screenshot driver.
    const ConfigData& configuration() const { return configData; }
    // The underscore in menu_ and ephemerideTree_ keeps the field apart from the accessor of the
    // same name.
    Menu* menu() const { return menu_; }
    EphemerideTree* ephemerideTree() const { return ephemerideTree_; }
    // A const window still hands out a modifiable widget here: const protects the pointer, not
    // what it points to.
    QGroupBox* locationGroupBox() const { return locationBox; }
    QGroupBox* epochGroupBox() const { return epochBox; }
    QGroupBox* ephemerisGroupBox() const { return ephemerisBox; }
    QPushButton* computeEphemeridesButton() const { return computeButton; }
    QPushButton* startButton() const { return startDateButton; }
    QPushButton* stopButton() const { return stopDateButton; }
    DateConverterDlg* startConverter() const { return startDateConverter; }
    DateConverterDlg* stopConverter() const { return stopDateConverter; }
    QRadioButton* utcRadioButton() const { return utcButton; }
    QRadioButton* ttRadioButton() const { return ttButton; }
    QLineEdit* stepEdit() const { return stepValueEdit; }
    QComboBox* stepUnitBox() const { return stepUnitCombo; }
    QLineEdit* altitudeField() const { return altitudeEdit; }
    // The three longitude spin boxes share this one accessor, told apart by field.
    QSpinBox* longitudeSpinBox(int field) const;
    QSpinBox* latitudeSpinBox(int field) const;
    QComboBox* longitudeHemisphereBox() const { return longitudeHemisphere; }
    QComboBox* latitudeHemisphereBox() const { return latitudeHemisphere; }
    QLabel* logMark() const { return logMarkLabel; }
    // A reference to the member, so it shows later changes and dies with the window; copy the date
    // to keep an earlier value.
    const GregorianDateTT& getStartDate() const { return startDate; }
    const GregorianDateTT& getStopDate() const { return stopDate; }
    const QStringList& getEpochMessages() const { return epochMessages; }
    // Counts cache entries, not living engines: one that only a caller still holds is left out.
    std::size_t engineCount() const { return engineCache.size(); }
    bool isHorizontalLayout() const { return horizontalLayout; }

public slots:
    void setCoordinate(QString place);
    void setEpochPreferences(QString timeScale, QString stepValue, QString stepUnit);
    void selectStartDate();
    void selectStopDate();
    void setStartDate(const GregorianDateTT& date);
    void setStopDate(const GregorianDateTT& date);
    void compute();
    void updateStatusBar(int count);
    void clearStatusBar();

private:
    void createCoordinateGroupBox();
    void createEpochGroupBox();
    void createEphemerideGroupBox();
    void readSettings();

    ConfigData configData;
    std::map<std::string, std::shared_ptr<ambrix::Ambrix>> engineCache;
    GregorianDateTT startDate;
    GregorianDateTT stopDate;
    int minYear = 0;
    int maxYear = 0;
    bool horizontalLayout = false;
    // The widget pointers start as null and the inline accessors return them unchecked, so nothing
    // may use a widget before the code that creates it has run.
    Menu* menu_ = nullptr;
    EphemerideTree* ephemerideTree_ = nullptr;
    QGroupBox* locationBox = nullptr;
    QGroupBox* epochBox = nullptr;
    QGroupBox* ephemerisBox = nullptr;
    QLineEdit* altitudeEdit = nullptr;
    // Spin boxes hold whole numbers, so an angle is spread over three of them: 48.5 degrees is 48,
    // 30 and 0, with the side given by the hemisphere box.
    QSpinBox* longitudeDegrees = nullptr;
    QSpinBox* longitudeMinutes = nullptr;
    QSpinBox* longitudeSeconds = nullptr;
    QSpinBox* latitudeDegrees = nullptr;
    QSpinBox* latitudeMinutes = nullptr;
    QSpinBox* latitudeSeconds = nullptr;
    QComboBox* longitudeHemisphere = nullptr;
    QComboBox* latitudeHemisphere = nullptr;
    QPushButton* startDateButton = nullptr;
    QPushButton* stopDateButton = nullptr;
    // A QButtonGroup draws nothing and does not own its buttons; being exclusive by default, it
    // unchecks the others when one is checked.
    QButtonGroup* timeScaleGroup = nullptr;
    QRadioButton* utcButton = nullptr;
    QRadioButton* ttButton = nullptr;
    QComboBox* stepUnitCombo = nullptr;
    QLineEdit* stepValueEdit = nullptr;
    QLabel* statusLabel = nullptr;
    QLabel* logMarkLabel = nullptr;
    QStringList epochMessages;
    DateConverterDlg* startDateConverter = nullptr;
    DateConverterDlg* stopDateConverter = nullptr;
    QPushButton* computeButton = nullptr;
};
