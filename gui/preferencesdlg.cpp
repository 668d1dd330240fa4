#include "preferencesdlg.h"

#include "appmsgqlv.h"
#include "decimalvalidator.h"
#include "elidingcombobox.h"
#include "locationfile.h"
#include "quelvardatapath.h"
#include "settingssnapshot.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTranslator>
#include <QVBoxLayout>

namespace {

QLabel* rightAlignedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Each translation file names its own language through this text.
const char* const languageNameContext = "PreferencesDlg";
const char* const languageName = QT_TRANSLATE_NOOP("PreferencesDlg", "English");

} // namespace

// ---------------------------------------------------------------- Data files

DataTab::DataTab(QWidget* parent) : QWidget(parent)
{
    pathLabel_ = new QLabel(this);
    pathLabel_->setFrameShape(QFrame::Panel);
    pathLabel_->setFrameShadow(QFrame::Sunken);
    openButton_ = new QPushButton(QIcon(":/intf/open-file.svg"), QString(), this);
    auto* defaults = new QDialogButtonBox(QDialogButtonBox::RestoreDefaults, this);
    restoreButton_ = defaults->button(QDialogButtonBox::RestoreDefaults);

    auto* layout = new QGridLayout(this);
    layout->addWidget(rightAlignedLabel(tr("Locations:"), this), 0, 0);
    layout->addWidget(pathLabel_, 0, 1);
    layout->addWidget(openButton_, 0, 2);
    layout->addWidget(defaults, 0, 3);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(1, 1);

    readSettings();

    connect(openButton_, &QPushButton::clicked, this, &DataTab::setLocationFile);
    connect(restoreButton_, &QPushButton::clicked, this, &DataTab::resetLocationFile);
}

void DataTab::readSettings()
{
    pathLabel_->setText(QuelvarDataPath::resolveLocationPath());
}

bool DataTab::saveSettings()
{
    QSettings settings;
    settings.setValue("Data/Place", pathLabel_->text());
    settings.setValue("Data/defaultLocationChanged", pathLabel_->text() != QuelvarDataPath::getLocationPath());
    return syncSettings(settings);
}

QString DataTab::getLocationPath() const
{
    return pathLabel_->text();
}

void DataTab::setLocationFile()
{
    const QString path =
        QFileDialog::getOpenFileName(this, QString(), QuelvarDataPath::resolveLocationPath(), tr("INI files (*)"));
    if (path.isEmpty())
        return;
    pathLabel_->setText(path);
    setOption();
}

void DataTab::resetLocationFile()
{
    pathLabel_->setText(QuelvarDataPath::getLocationPath());
    setOption();
}

void DataTab::setOption()
{
    emit contentChanged();
}

// --------------------------------------------------------------- Ephemerides

EphemeridesTab::EphemeridesTab(QWidget* parent) : QWidget(parent)
{
    // A long place name is shown cut short: the dialog keeps its width.
    placeCombo_ = new ElidingComboBox(this);
    stepValueEdit_ = new QLineEdit(this);
    stepValueEdit_->setValidator(new DecimalValidator(stepValueEdit_));
    stepUnitCombo_ = new QComboBox(this);
    stepUnitCombo_->addItem(tr("Day"), "day");
    stepUnitCombo_->addItem(tr("Hour"), "hour");
    stepUnitCombo_->addItem(tr("Minute"), "minute");
    stepUnitCombo_->addItem(tr("Second"), "second");

    utcButton_ = new QRadioButton("UTC", this);
    ttButton_ = new QRadioButton("TT", this);
    isoButton_ = new QRadioButton("ISO", this);
    jdButton_ = new QRadioButton("JD", this);
    decimalButton_ = new QRadioButton("Decimal", this);
    sexagesimalButton_ = new QRadioButton("Sexagesimal", this);
    const auto pair = [this](QRadioButton* a, QRadioButton* b) {
        auto* group = new QButtonGroup(this);
        group->setExclusive(true);
        group->addButton(a);
        group->addButton(b);
        return group;
    };
    timeScaleGroup_ = pair(utcButton_, ttButton_);
    dateGroup_ = pair(isoButton_, jdButton_);
    resultGroup_ = pair(decimalButton_, sexagesimalButton_);

    auto* layout = new QGridLayout(this);
    layout->addWidget(rightAlignedLabel(tr("Location:"), this), 0, 0);
    layout->addWidget(placeCombo_, 0, 1, 1, 2);
    layout->addWidget(rightAlignedLabel(tr("Time step:"), this), 1, 0);
    layout->addWidget(stepValueEdit_, 1, 1);
    layout->addWidget(stepUnitCombo_, 1, 2);
    layout->addWidget(rightAlignedLabel(tr("Time scale:"), this), 2, 0);
    layout->addWidget(utcButton_, 2, 1);
    layout->addWidget(ttButton_, 2, 2);
    layout->addWidget(rightAlignedLabel(tr("Format date:"), this), 3, 0);
    layout->addWidget(isoButton_, 3, 1);
    layout->addWidget(jdButton_, 3, 2);
    layout->addWidget(rightAlignedLabel(tr("Format result:"), this), 4, 0);
    layout->addWidget(decimalButton_, 4, 1);
    layout->addWidget(sexagesimalButton_, 4, 2);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(5, 1);

    readSettings();

    connect(placeCombo_, qOverload<int>(&QComboBox::currentIndexChanged), this, &EphemeridesTab::setOption);
    connect(stepUnitCombo_, qOverload<int>(&QComboBox::currentIndexChanged), this, &EphemeridesTab::setOption);
    connect(stepValueEdit_, &QLineEdit::textEdited, this, &EphemeridesTab::setOption);
    for (QButtonGroup* group : {timeScaleGroup_, dateGroup_, resultGroup_})
        connect(group, qOverload<QAbstractButton*>(&QButtonGroup::buttonClicked), this, &EphemeridesTab::setOption);
}

void EphemeridesTab::fillLocationComboBox(const QString& path)
{
    placeCombo_->clear();
    for (const Location& place : LocationFile::open(path).usablePlaces())
        placeCombo_->addItem(place.name);
}

void EphemeridesTab::changeListLocation(const QString& path)
{
    fillLocationComboBox(path);
    if (placeCombo_->currentIndex() < 0 && placeCombo_->count() > 0)
        placeCombo_->setCurrentIndex(0);
}

void EphemeridesTab::readSettings()
{
    QSettings settings;
    fillLocationComboBox(QuelvarDataPath::resolveLocationPath());
    const int place = placeCombo_->findText(settings.value("Ephemerides/Place", "Ombrel, Station").toString(),
                                            Qt::MatchExactly | Qt::MatchCaseSensitive);
    placeCombo_->setCurrentIndex(place >= 0 ? place : (placeCombo_->count() > 0 ? 0 : -1));
    stepValueEdit_->setText(settings.value("Ephemerides/StepValue", 1).toString());
    // A stored unit that names none of the entries selects "day": an empty unit
    // would be saved and fail every later computation.
    const int unit = stepUnitCombo_->findData(settings.value("Ephemerides/StepUnit", "day").toString(), Qt::UserRole,
                                              Qt::MatchExactly | Qt::MatchCaseSensitive);
    stepUnitCombo_->setCurrentIndex(unit >= 0 ? unit : stepUnitCombo_->findData("day"));
    (settings.value("Ephemerides/TimeScale", "UTC").toString() == "UTC" ? utcButton_ : ttButton_)->setChecked(true);
    (settings.value("Format/Date", true).toBool() ? isoButton_ : jdButton_)->setChecked(true);
    (settings.value("Format/Result", true).toBool() ? sexagesimalButton_ : decimalButton_)->setChecked(true);
}

bool EphemeridesTab::saveSettings()
{
    QSettings settings;
    settings.setValue("Ephemerides/Place", placeCombo_->currentText());
    settings.setValue("Ephemerides/StepValue", stepValueEdit_->text());
    settings.setValue("Ephemerides/StepUnit", stepUnitCombo_->currentData().toString());
    settings.setValue("Ephemerides/TimeScale", utcButton_->isChecked() ? "UTC" : "TT");
    settings.setValue("Format/Date", isoButton_->isChecked());
    settings.setValue("Format/Result", sexagesimalButton_->isChecked());
    return syncSettings(settings);
}

void EphemeridesTab::setOption()
{
    emit contentChanged();
}

// ----------------------------------------------------------------- Interface

InterfaceTab::InterfaceTab(QWidget* parent) : QWidget(parent)
{
    languageCombo_ = new QComboBox(this);
    verticalButton_ = new QRadioButton(tr("Vertical"), this);
    horizontalButton_ = new QRadioButton(tr("Horizontal"), this);

    auto* layout = new QGridLayout(this);
    layout->addWidget(rightAlignedLabel(tr("Language:"), this), 0, 0);
    layout->addWidget(languageCombo_, 0, 1, 1, 2);
    layout->addWidget(rightAlignedLabel(tr("Layout:"), this), 1, 0);
    layout->addWidget(verticalButton_, 1, 1);
    layout->addWidget(horizontalButton_, 1, 2);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(2, 1);

    readSettings();

    connect(languageCombo_, qOverload<int>(&QComboBox::currentIndexChanged), this, &InterfaceTab::setOption);
    connect(verticalButton_, &QRadioButton::toggled, this, &InterfaceTab::setOption);
    connect(horizontalButton_, &QRadioButton::toggled, this, &InterfaceTab::setOption);
}

void InterfaceTab::fillLanguageComboBox()
{
    languageCombo_->addItem("English", "en");
    const QDir locale(QuelvarDataPath::getLocalePath());
    const QStringList files = locale.entryList({"quelvar_*.qm"}, QDir::Files, QDir::Unsorted);
    for (const QString& file : files) {
        QTranslator translator;
        const QString name = translator.load(locale.filePath(file))
                                 ? translator.translate(languageNameContext, languageName)
                                 : QString();
        languageCombo_->addItem(name, QFileInfo(file).baseName().remove("quelvar_"));
    }
}

void InterfaceTab::readSettings()
{
    QSettings settings;
    fillLanguageComboBox();
    const int language = languageCombo_->findData(settings.value("Interface/Language", "en").toString(), Qt::UserRole,
                                                  Qt::MatchExactly | Qt::MatchCaseSensitive);
    languageCombo_->setCurrentIndex(language >= 0 ? language : 0);
    initialLanguageIndex_ = languageCombo_->currentIndex();
    initialHorizontalLayout_ = settings.value("Interface/HorizontalLayout", false).toBool();
    (initialHorizontalLayout_ ? horizontalButton_ : verticalButton_)->setChecked(true);
}

bool InterfaceTab::isRestartRequired() const
{
    if (initialHorizontalLayout_ ? !horizontalButton_->isChecked() : !verticalButton_->isChecked())
        return true;
    return languageCombo_->currentIndex() != initialLanguageIndex_;
}

bool InterfaceTab::saveSettings()
{
    QSettings settings;
    settings.setValue("Interface/Language", languageCombo_->currentData().toString());
    settings.setValue("Interface/HorizontalLayout", horizontalButton_->isChecked());
    return syncSettings(settings);
}

void InterfaceTab::setOption()
{
    emit contentChanged();
}

// --------------------------------------------------------------- The dialog

PreferencesDlg::PreferencesDlg(QWidget* parent) : QDialog(parent)
{
    dataTab_ = new DataTab;
    ephemeridesTab_ = new EphemeridesTab;
    interfaceTab_ = new InterfaceTab;

    tabWidget_ = new QTabWidget(this);
    tabWidget_->addTab(dataTab_, QIcon(":/intf/preferences-data.svg"), tr("Data files"));
    tabWidget_->addTab(ephemeridesTab_, QIcon(":/intf/preferences-ephemeride.svg"), tr("Ephemerides"));
    tabWidget_->addTab(interfaceTab_, QIcon(":/intf/preferences-interface.svg"), tr("Interface"));
    tabWidget_->setCurrentIndex(0);

    connect(dataTab_, &DataTab::contentChanged, this, &PreferencesDlg::enableSaveButton);
    connect(dataTab_, &DataTab::contentChanged, this, &PreferencesDlg::changeListLocation);
    connect(ephemeridesTab_, &EphemeridesTab::contentChanged, this, &PreferencesDlg::enableSaveButton);
    connect(interfaceTab_, &InterfaceTab::contentChanged, this, &PreferencesDlg::enableSaveButton);

    buttonBox_ = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    saveButton()->setEnabled(false);
    connect(buttonBox_, &QDialogButtonBox::accepted, this, &PreferencesDlg::save);
    connect(buttonBox_, &QDialogButtonBox::rejected, this, &PreferencesDlg::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabWidget_);
    layout->addWidget(buttonBox_);

    setWindowTitle(AppMsgQLV::replace(tr("Quelvar Preferences")));
    setWindowIcon(QIcon(":/logo/quelvar.png"));
    setWindowFlags(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
}

QPushButton* PreferencesDlg::saveButton() const
{
    return buttonBox_->button(QDialogButtonBox::Save);
}

QPushButton* PreferencesDlg::cancelButton() const
{
    return buttonBox_->button(QDialogButtonBox::Cancel);
}

void PreferencesDlg::enableSaveButton()
{
    saveButton()->setEnabled(true);
}

void PreferencesDlg::changeListLocation()
{
    ephemeridesTab_->changeListLocation(dataTab_->getLocationPath());
}

void PreferencesDlg::save()
{
    const bool restart = interfaceTab_->isRestartRequired();
    const SettingsSnapshot stored;
    // Every tab is written even after a failure: each forces the store to disk.
    bool written = dataTab_->saveSettings();
    written = ephemeridesTab_->saveSettings() && written;
    written = interfaceTab_->saveSettings() && written;
    if (!written) {
        // Nothing of the dialog is applied: the run goes on with what the file holds.
        stored.restore();
        showWriteFailure(this, QSettings().fileName());
        return;
    }
    if (restart)
        showQuelvarMessage(this, tr("Quelvar Message"), tr("<b>Preferences saved</b>"),
                           AppMsgQLV::replace(tr("Please restart Quelvar to take into account your modifications.")));
    accept();
}
