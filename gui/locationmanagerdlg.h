// The observing places of a locations file, and the dialog that adds,
// replaces and removes them and saves the list into a file of the user's own.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QComboBox;
class QDialogButtonBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSettings;
class QSpinBox;
class QTableWidget;
class QTableWidgetItem;

// One named place of the locations file: longitude and latitude as whole
// degrees, minutes and seconds with a hemisphere letter, altitude in metres.
struct Location {
    QString name;
    int lonDegrees = 0;
    int lonMinutes = 0;
    int lonSeconds = 0;
    QString lonHemisphere;
    int latDegrees = 0;
    int latMinutes = 0;
    int latSeconds = 0;
    QString latHemisphere;
    double altitude = 0.0;

    QString getLongitudeString() const;
    QString getLatitudeString() const;
    QString getAltitudeString() const;
    QString getToolTip() const;

    // The group `name` of an open locations file. A value with fewer than four
    // fields gives 0 for the missing numbers and no hemisphere; a missing key, 0.
    static Location read(QSettings& file, const QString& name);
    // "longitude" or "latitude" as the file stores it: "%1 %2 %3 %4".
    QString longitudeValue() const;
    QString latitudeValue() const;
};

class LocationManagerDlg : public QDialog {
    Q_OBJECT

public:
    explicit LocationManagerDlg(QWidget* parent = nullptr);

    void loadLocation(const QString& path);
    void addLocation(const Location& place, int row);
    int indexOfLocation(const Location& place) const;
    void setTitle();

    // Read access for the tests and the screenshot driver.
    const QString& editedPath() const { return path_; }
    bool isModified() const { return modified_; }
    const QList<Location>& locations() const { return locations_; }
    QTableWidget* table() const { return table_; }
    QLineEdit* nameField() const { return nameEdit_; }
    QLineEdit* altitudeField() const { return altitudeEdit_; }
    QSpinBox* longitudeSpinBox(int field) const { return lonBoxes_[field]; }
    QSpinBox* latitudeSpinBox(int field) const { return latBoxes_[field]; }
    QComboBox* longitudeHemisphereBox() const { return lonHemisphere_; }
    QComboBox* latitudeHemisphereBox() const { return latHemisphere_; }
    QPushButton* addButton() const { return addButton_; }
    QPushButton* removeButton() const { return removeButton_; }
    QPushButton* saveButton() const;
    QPushButton* closeButton() const;

signals:
    void contentChanged();

public slots:
    void setLocationSetupFields(QTableWidgetItem* item = nullptr);
    void displayToolTip(int row, int column);
    void editNewLocation();
    void addLocation();
    void removeLocation();
    void save();
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QGroupBox* createLocationsBox();
    QGroupBox* createSetupBox();
    Location placeFromFields() const;
    bool maySaveAndClose();
    void showMessage(const QString& text);

    QString path_;
    bool writeFailed_ = false;
    bool modified_ = false;
    bool closeConfirmed_ = false;
    QList<Location> locations_;
    QTableWidget* table_ = nullptr;
    QGroupBox* locationsBox_ = nullptr;
    QGroupBox* setupBox_ = nullptr;
    QLineEdit* nameEdit_ = nullptr;
    QLineEdit* altitudeEdit_ = nullptr;
    QSpinBox* lonBoxes_[3] = {};
    QSpinBox* latBoxes_[3] = {};
    QComboBox* lonHemisphere_ = nullptr;
    QComboBox* latHemisphere_ = nullptr;
    QPushButton* addButton_ = nullptr;
    QPushButton* removeButton_ = nullptr;
    QDialogButtonBox* buttonBox_ = nullptr;
};
