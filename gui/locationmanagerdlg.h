// The dialog that adds, replaces and removes the observing places of a
// locations file and saves the list into a file of the user's own.
#pragma once

#include "location.h"

#include <QDialog>
#include <QList>
#include <QString>

class QComboBox;
class QDialogButtonBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTableWidgetItem;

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
    // Writes the list; false when nothing was written (the file dialog
    // cancelled) or a write failed, the dialog then left as it was.
    bool save();
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QGroupBox* createLocationsBox();
    QGroupBox* createSetupBox();
    Location placeFromFields() const;
    // True once the changes are saved or discarded, or when there are none.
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
