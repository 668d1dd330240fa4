// The preferences dialog: the locations file in use, the default place, step
// and time scale, the result formats, the interface language and the layout
// of the main window. Nothing is written before Save.
#pragma once

#include <QDialog>
#include <QWidget>

class QButtonGroup;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

class DataTab : public QWidget {
    Q_OBJECT

public:
    explicit DataTab(QWidget* parent = nullptr);

    // Writes the tab's keys and forces them to disk; false when the store
    // reports that they could not be written.
    bool saveSettings();
    void readSettings();
    QString getLocationPath() const;

    QPushButton* openButton() const { return openButton_; }
    QPushButton* restoreDefaultsButton() const { return restoreButton_; }

signals:
    void contentChanged();

public slots:
    void setLocationFile();
    void resetLocationFile();
    void setOption();

private:
    QLabel* pathLabel_ = nullptr;
    QPushButton* openButton_ = nullptr;
    QPushButton* restoreButton_ = nullptr;
};

class EphemeridesTab : public QWidget {
    Q_OBJECT

public:
    explicit EphemeridesTab(QWidget* parent = nullptr);

    // Writes the tab's keys and forces them to disk; false when the store
    // reports that they could not be written.
    bool saveSettings();
    void readSettings();
    void fillLocationComboBox(const QString& path);
    void changeListLocation(const QString& path);

    QComboBox* placeBox() const { return placeCombo_; }
    QComboBox* stepUnitBox() const { return stepUnitCombo_; }
    QLineEdit* stepEdit() const { return stepValueEdit_; }
    QRadioButton* utcButton() const { return utcButton_; }
    QRadioButton* ttButton() const { return ttButton_; }
    QRadioButton* jdButton() const { return jdButton_; }
    QRadioButton* isoButton() const { return isoButton_; }
    QRadioButton* decimalButton() const { return decimalButton_; }
    QRadioButton* sexagesimalButton() const { return sexagesimalButton_; }

signals:
    void contentChanged();

public slots:
    void setOption();

private:
    QComboBox* placeCombo_ = nullptr;
    QComboBox* stepUnitCombo_ = nullptr;
    QLineEdit* stepValueEdit_ = nullptr;
    QButtonGroup* timeScaleGroup_ = nullptr;
    QButtonGroup* dateGroup_ = nullptr;
    QButtonGroup* resultGroup_ = nullptr;
    QRadioButton* utcButton_ = nullptr;
    QRadioButton* ttButton_ = nullptr;
    QRadioButton* jdButton_ = nullptr;
    QRadioButton* isoButton_ = nullptr;
    QRadioButton* decimalButton_ = nullptr;
    QRadioButton* sexagesimalButton_ = nullptr;
};

class InterfaceTab : public QWidget {
    Q_OBJECT

public:
    explicit InterfaceTab(QWidget* parent = nullptr);

    // Writes the tab's keys and forces them to disk; false when the store
    // reports that they could not be written.
    bool saveSettings();
    void readSettings();
    void fillLanguageComboBox();
    bool isRestartRequired() const;

    QComboBox* languageBox() const { return languageCombo_; }
    QRadioButton* horizontalButton() const { return horizontalButton_; }
    QRadioButton* verticalButton() const { return verticalButton_; }

signals:
    void contentChanged();

public slots:
    void setOption();

private:
    QComboBox* languageCombo_ = nullptr;
    QRadioButton* horizontalButton_ = nullptr;
    QRadioButton* verticalButton_ = nullptr;
    qint32 initialLanguageIndex_ = 0;
    bool initialHorizontalLayout_ = false;
};

class PreferencesDlg : public QDialog {
    Q_OBJECT

public:
    explicit PreferencesDlg(QWidget* parent = nullptr);

    DataTab* dataTab() const { return dataTab_; }
    EphemeridesTab* ephemeridesTab() const { return ephemeridesTab_; }
    InterfaceTab* interfaceTab() const { return interfaceTab_; }
    QTabWidget* tabs() const { return tabWidget_; }
    QPushButton* saveButton() const;
    QPushButton* cancelButton() const;

public slots:
    void enableSaveButton();
    void changeListLocation();
    // Writes every tab and ends the dialog accepted; when the settings cannot
    // be written, says so, keeps this run's settings as stored and stays open.
    void save();

private:
    DataTab* dataTab_ = nullptr;
    EphemeridesTab* ephemeridesTab_ = nullptr;
    InterfaceTab* interfaceTab_ = nullptr;
    QTabWidget* tabWidget_ = nullptr;
    QDialogButtonBox* buttonBox_ = nullptr;
};
