/*
 * Edits a list of observing places held twice: as locations_, which is what gets saved, and as the
 * rows of table_, which the user sees. Sorting moves the rows and leaves the list alone, so the
 * two are matched by name and not by row number. The constructor builds both group boxes before it
 * loads the file, since loading fills the table. Add and Remove change list and table together and
 * set modified_; the disk is touched only by save(), which writes the places, then the settings
 * that name their file, and then announces the new content. The ways of closing share one question
 * about unsaved changes.
 */
#include "locationmanagerdlg.h"

#include "appmsgqlv.h"
#include "decimalvalidator.h"
#include "locationfile.h"
#include "quelvardatapath.h"
#include "settingssnapshot.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Matches the untranslated letter stored as user data, not the text shown. A letter that no item
// holds gives index -1, which leaves the box with nothing selected.
void selectByUserData(QComboBox* box, const QString& data)
{
    box->setCurrentIndex(box->findData(data, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// The range starts at 0: the fields take no sign, the side being chosen in the hemisphere box.
QSpinBox* makeSpinBox(int maximum, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setRange(0, maximum);
    box->setSingleStep(1);
    return box;
}

// Under the maximum, or the maximum itself with no minutes and no seconds.
bool withinBound(int degrees, int minutes, int seconds, int maximum)
{
    const int d = std::abs(degrees);
    // The spin boxes bound each field by itself, so 180° 0' 1" can be entered. With a maximum of
    // 180 that is refused here, while 180° 0' 0" and 179° 59' 59" pass.
    return d < maximum || (d == maximum && minutes == 0 && seconds == 0);
}

// Width of the name column when the dialog opens, at most, in characters of
// the average width.
constexpr int nameCharacters = 40;

// The width that shows every header and cell of the table whole, the name
// column no wider than nameWidth, with room for a vertical scroll bar.
int tableWidth(const QTableWidget* table, int nameWidth)
{
    // QTableView redeclares sizeHintForColumn() as protected, while QAbstractItemView has it
    // public: the call has to go through a pointer to the base class.
    const QAbstractItemView* view = table;
    int width = 2 * table->frameWidth() + table->verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < table->columnCount(); ++column) {
        const int needed =
            std::max(table->horizontalHeader()->sectionSizeHint(column), view->sizeHintForColumn(column));
        // Only column 0 is capped. With nameWidth at 280, a name column that needs 500 counts as
        // 280, but a coordinate column that needs 500 counts as 500.
        width += column == 0 ? std::min(needed, nameWidth) : needed;
    }
    return width;
}

} // namespace

// The order matters: loadLocation() needs the table from createLocationsBox(), saveButton() looks
// into buttonBox_, and the opening width is measured on the filled table.
LocationManagerDlg::LocationManagerDlg(QWidget* parent) : QDialog(parent)
{
    locationsBox_ = createLocationsBox();
    setupBox_ = createSetupBox();

    buttonBox_ = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Close, this);
    saveButton()->setEnabled(false);
    connect(buttonBox_, &QDialogButtonBox::accepted, this, &LocationManagerDlg::save);
    // Goes to close() and not straight to reject(), so that the Close button takes the same path
    // through closeEvent() as the window's own close control.
    connect(buttonBox_, &QDialogButtonBox::rejected, this, &LocationManagerDlg::close);

    path_ = QuelvarDataPath::resolveLocationPath();
    loadLocation(path_);

    auto* layout = new QGridLayout(this);
    layout->addWidget(locationsBox_, 0, 0);
    layout->addWidget(setupBox_, 0, 1);
    layout->addWidget(buttonBox_, 1, 0, 1, 2);
    layout->setColumnStretch(0, 1);

    setTitle();
    setWindowIcon(QIcon(":/logo/quelvar.png"));
    setWindowFlags(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);

    // Opens wide enough for the table's headers and cells, a long name cut
    // short (the table elides it) so that the dialog fits a common screen.
    table_->setMinimumWidth(tableWidth(table_, table_->fontMetrics().averageCharWidth() * nameCharacters));
    // The minimum width just set enters the size hint, which makes the dialog open that wide.
    // Setting it back to 0 afterwards lets the user make the dialog narrower again.
    resize(sizeHint());
    table_->setMinimumWidth(0);

    connect(table_, &QTableWidget::itemClicked, this, &LocationManagerDlg::setLocationSetupFields);
    connect(table_, &QTableWidget::cellEntered, this, &LocationManagerDlg::displayToolTip);
    connect(nameEdit_, &QLineEdit::textChanged, this, &LocationManagerDlg::editNewLocation);
    // addLocation has two overloads; qOverload<>() picks the slot without arguments, which reads
    // the fields, and not the one that fills a table row.
    connect(addButton_, &QPushButton::clicked, this, qOverload<>(&LocationManagerDlg::addLocation));
    connect(removeButton_, &QPushButton::clicked, this, &LocationManagerDlg::removeLocation);
}

// The bold font is meant for the title, but child widgets inherit it, so the table is given a
// normal one of its own.
QGroupBox* LocationManagerDlg::createLocationsBox()
{
    auto* box = new QGroupBox(tr("Locations"), this);
    QFont bold = box->font();
    bold.setBold(true);
    box->setFont(bold);

    table_ = new QTableWidget(0, 4, box);
    QFont normal = table_->font();
    normal.setBold(false);
    table_->setFont(normal);
    table_->setHorizontalHeaderLabels({tr("Name"), tr("Longitude"), tr("Latitude"), tr("Altitude")});
    table_->verticalHeader()->hide();
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setAlternatingRowColors(true);
    // Without mouse tracking, cellEntered comes only while a button is held down, and
    // displayToolTip() would not follow a plain hover.
    table_->setMouseTracking(true);
    // The names take the width left by the coordinates, which show whole.
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Has to follow the call without a column, which sets the mode of every section and would undo
    // this one.
    table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);

    auto* layout = new QVBoxLayout(box);
    layout->addWidget(table_);
    return box;
}

QGroupBox* LocationManagerDlg::createSetupBox()
{
    auto* box = new QGroupBox(tr("Location Setup"), this);
    QFont bold = box->font();
    bold.setBold(true);
    box->setFont(bold);
    QFont normal = bold;
    normal.setBold(false);

    const auto flatBox = [box, &normal](const QString& title) {
        auto* group = new QGroupBox(title, box);
        group->setFlat(true);
        group->setFont(normal);
        return group;
    };

    auto* nameBox = flatBox(tr("Name"));
    nameEdit_ = new QLineEdit(nameBox);
    (new QHBoxLayout(nameBox))->addWidget(nameEdit_);

    auto* lonBox = flatBox(tr("Longitude (° ' \")"));
    auto* lonLayout = new QHBoxLayout(lonBox);
    // Upper limits for degrees, minutes and seconds, each on its own. The limit on the whole angle
    // is checked by withinBound() when the place is added.
    const int lonMaxima[] = {180, 59, 59};
    for (int k = 0; k < 3; ++k) {
        lonBoxes_[k] = makeSpinBox(lonMaxima[k], lonBox);
        lonLayout->addWidget(lonBoxes_[k]);
    }
    lonHemisphere_ = new QComboBox(lonBox);
    // The shown text is translated, the user data is not: placeFromFields() stores the data, so
    // the letter in a Location does not depend on the language of the interface.
    lonHemisphere_->addItem(tr("W"), "W");
    lonHemisphere_->addItem(tr("E"), "E");
    lonLayout->addWidget(lonHemisphere_);

    auto* latBox = flatBox(tr("Latitude (° ' \")"));
    auto* latLayout = new QHBoxLayout(latBox);
    const int latMaxima[] = {90, 59, 59};
    for (int k = 0; k < 3; ++k) {
        latBoxes_[k] = makeSpinBox(latMaxima[k], latBox);
        latLayout->addWidget(latBoxes_[k]);
    }
    latHemisphere_ = new QComboBox(latBox);
    latHemisphere_->addItem(tr("N"), "N");
    latHemisphere_->addItem(tr("S"), "S");
    latLayout->addWidget(latHemisphere_);

    auto* altitudeBox = flatBox(tr("Altitude (m)"));
    altitudeEdit_ = new QLineEdit("0", altitudeBox);
    altitudeEdit_->setValidator(new DecimalValidator(altitudeEdit_));
    (new QHBoxLayout(altitudeBox))->addWidget(altitudeEdit_);

    auto* buttons = new QDialogButtonBox(box);
    buttons->setFont(normal);
    addButton_ = buttons->addButton(tr("Add"), QDialogButtonBox::ActionRole);
    addButton_->setIcon(QIcon(":/intf/add.svg"));
    // Stays disabled until the name changes or a row is clicked.
    addButton_->setEnabled(false);
    removeButton_ = buttons->addButton(tr("Remove"), QDialogButtonBox::ActionRole);
    removeButton_->setIcon(QIcon(":/intf/remove.svg"));
    // Stays disabled until a row is clicked; removeLocation() disables it again once the table is
    // empty.
    removeButton_->setEnabled(false);

    auto* layout = new QVBoxLayout(box);
    for (QWidget* group : {nameBox, lonBox, latBox, altitudeBox})
        layout->addWidget(group);
    layout->addWidget(buttons);
    layout->addStretch();
    return box;
}

QPushButton* LocationManagerDlg::saveButton() const
{
    return buttonBox_->button(QDialogButtonBox::Save);
}

QPushButton* LocationManagerDlg::closeButton() const
{
    return buttonBox_->button(QDialogButtonBox::Close);
}

void LocationManagerDlg::setTitle()
{
    setWindowTitle(path_ + " - " + tr("Location Manager"));
}

// Appends each place to locations_ and to the table. Nothing is cleared first, so a second call
// adds to what the dialog already holds. A missing or unreadable file adds no row.
void LocationManagerDlg::loadLocation(const QString& path)
{
    const LocationFile file = LocationFile::open(path);
    // With sorting on, a row could move as soon as its first cell is set, and the remaining cells
    // would land in another row. The order is made by an explicit sortItems() once the rows are
    // whole.
    table_->setSortingEnabled(false);
    for (const Location& place : file.places()) {
        locations_.append(place);
        table_->insertRow(table_->rowCount());
        addLocation(locations_.last(), table_->rowCount() - 1);
    }
    table_->sortItems(0, Qt::AscendingOrder);
    table_->resizeColumnsToContents();
    table_->resizeRowsToContents();
}

// Fills a row that must already exist. setItem() takes ownership of the new item and deletes the
// one it replaces, so the same call serves a new row and a replaced place.
void LocationManagerDlg::addLocation(const Location& place, int row)
{
    const QString texts[] = {place.name, place.getLongitudeString(), place.getLatitudeString(),
                             place.getAltitudeString()};
    const QString tip = place.getToolTip();
    for (int column = 0; column < 4; ++column) {
        auto* item = new QTableWidgetItem(texts[column]);
        // Leaves out the editable flag: a cell edited in place would no longer agree with
        // locations_, and lookups by name would miss it.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        item->setForeground(Qt::black);
        item->setToolTip(tip);
        table_->setItem(row, column, item);
    }
}

// Compares names only, exactly and with letter case; the coordinates play no part. Gives the first
// match, or -1.
int LocationManagerDlg::indexOfLocation(const Location& place) const
{
    for (int k = 0; k < locations_.size(); ++k)
        if (locations_[k].name == place.name)
            return k;
    return -1;
}

void LocationManagerDlg::displayToolTip(int row, int column)
{
    if (QTableWidgetItem* item = table_->item(row, column))
        QToolTip::showText(QCursor::pos(), item->toolTip(), table_);
}

void LocationManagerDlg::editNewLocation()
{
    // Any change of the text enables the button, even one that empties the field; addLocation()
    // does the checking.
    addButton_->setEnabled(true);
}

// Ignores the item and works from the current row, so removeLocation() can call it without one.
// The row leads to a name and the name to the entry in locations_, which holds the separate
// degrees, minutes and seconds.
void LocationManagerDlg::setLocationSetupFields(QTableWidgetItem*)
{
    const int row = table_->currentRow();
    QTableWidgetItem* nameItem = row >= 0 ? table_->item(row, 0) : nullptr;
    if (nameItem != nullptr) {
        const QString name = nameItem->text();
        for (const Location& place : locations_) {
            if (place.name != name)
                continue;
            nameEdit_->setText(place.name);
            const int lon[] = {place.lonDegrees, place.lonMinutes, place.lonSeconds};
            const int lat[] = {place.latDegrees, place.latMinutes, place.latSeconds};
            for (int k = 0; k < 3; ++k) {
                lonBoxes_[k]->setValue(lon[k]);
                latBoxes_[k]->setValue(lat[k]);
            }
            selectByUserData(lonHemisphere_, place.lonHemisphere);
            selectByUserData(latHemisphere_, place.latHemisphere);
            // The number is formatted with a dot, then given the locale's decimal sign: 1234.5
            // shows as "1234,5" where the comma is used. placeFromFields() turns a comma back into
            // a dot.
            altitudeEdit_->setText(
                QString("%1").arg(place.altitude, 0, 'g', 6).replace('.', QLocale().decimalPoint()));
            break;
        }
    }
    addButton_->setEnabled(true);
    removeButton_->setEnabled(true);
}

// Builds the place without judging it; the checks are in addLocation(). The name loses its outer
// spaces, so " Paris " and "Paris" are the same place.
Location LocationManagerDlg::placeFromFields() const
{
    Location place;
    place.name = nameEdit_->text().trimmed();
    place.lonDegrees = lonBoxes_[0]->value();
    place.lonMinutes = lonBoxes_[1]->value();
    place.lonSeconds = lonBoxes_[2]->value();
    place.lonHemisphere = lonHemisphere_->currentData().toString();
    place.latDegrees = latBoxes_[0]->value();
    place.latMinutes = latBoxes_[1]->value();
    place.latSeconds = latBoxes_[2]->value();
    place.latHemisphere = latHemisphere_->currentData().toString();
    bool ok = false;
    // Takes a comma or a dot whatever the locale: "12,5" and "12.5" both give 12.5. Text that is
    // no number, an empty field included, gives 0.
    const double altitude = altitudeEdit_->text().trimmed().replace(',', '.').toDouble(&ok);
    place.altitude = ok ? altitude : 0.0;
    return place;
}

void LocationManagerDlg::showMessage(const QString& text)
{
    showQuelvarMessage(this, tr("Quelvar Message"), text, QString());
}

// Checks the fields, then appends a new place or, once confirmed, replaces the one of that name.
// Every early return comes before the list, the table or modified_ is changed.
void LocationManagerDlg::addLocation()
{
    const Location place = placeFromFields();
    // The name is the group of the file: the settings reader takes a slash or
    // a backslash as a group separator, and an empty group cannot be read back.
    if (place.name.isEmpty() || place.name.contains('/') || place.name.contains('\\')) {
        showQuelvarMessage(this, tr("Quelvar Message"), tr("<b>Invalid location name</b>"),
                           tr("A location name can be neither empty nor hold the characters / and \\."));
        return;
    }
    // The settings writer writes every "general" group, whatever its letter
    // case, as "[%General]", which reads back as "General".
    if (place.name.compare("General", Qt::CaseInsensitive) == 0 && place.name != "General") {
        showQuelvarMessage(this, tr("Quelvar Message"), tr("<b>Invalid location name</b>"),
                           tr("The locations file keeps the name \"%1\" only as \"General\".").arg(place.name));
        return;
    }
    if (!withinBound(place.lonDegrees, place.lonMinutes, place.lonSeconds, 180) ||
        !withinBound(place.latDegrees, place.latMinutes, place.latSeconds, 90)) {
        showMessage(tr("<b>Longitude should be less or equal than 180°00'00\"W/E and latitude should be less or "
                       "equal than 90°00'00\"N/S</b>"));
        return;
    }

    const int index = indexOfLocation(place);
    if (index < 0) {
        locations_.append(place);
        // The new row goes in last and is selected there; the sort below moves it into place, and
        // the selection moves with it.
        const int row = table_->rowCount();
        table_->insertRow(row);
        addLocation(place, row);
        table_->selectRow(row);
    } else {
        QMessageBox box(this);
        box.setWindowTitle(AppMsgQLV::replace(tr("Quelvar Message")));
        box.setIconPixmap(QIcon(":/intf/important.svg").pixmap(32, 32));
        box.setText(tr("<b>Location already exists</b>"));
        box.setInformativeText(tr("The location \"%1\" already exists. Do you want to replace it?").arg(place.name));
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::No);
        if (box.exec() != QMessageBox::Yes)
            return;
        // The index holds for locations_ only. The table is sorted on its own, so the row to
        // refresh is searched by its name.
        locations_[index] = place;
        for (int row = 0; row < table_->rowCount(); ++row) {
            if (table_->item(row, 0) != nullptr && table_->item(row, 0)->text() == place.name) {
                addLocation(place, row);
                break;
            }
        }
    }
    table_->sortItems(0, Qt::AscendingOrder);
    saveButton()->setEnabled(true);
    modified_ = true;
}

// Removes the current row and the first entry of that name from the list. The fields then show the
// row that has become current, so pressing Remove again takes that one.
void LocationManagerDlg::removeLocation()
{
    const int row = table_->currentRow();
    if (row < 0 || table_->item(row, 0) == nullptr)
        return;
    const QString name = table_->item(row, 0)->text();
    for (int k = 0; k < locations_.size(); ++k) {
        if (locations_[k].name == name) {
            locations_.removeAt(k);
            break;
        }
    }
    table_->removeRow(row);
    if (table_->rowCount() > 0)
        setLocationSetupFields();
    else
        removeButton_->setEnabled(false);
    saveButton()->setEnabled(true);
    modified_ = true;
}

// Works in three steps: the places file, the settings that point to it, then the dialog's own
// state. A failure in either write returns before path_ and modified_ change, so the changes still
// count as unsaved.
bool LocationManagerDlg::save()
{
    QString path = path_;
    // Asks for a file when the default one is in use, or when the last attempt could not write.
    // The choice stays in the local path until everything has succeeded; cancelling changes
    // nothing.
    if (QuelvarDataPath::isDefaultlocationPath() || writeFailed_) {
        path = QFileDialog::getSaveFileName(
            nullptr, QCoreApplication::translate("QCoreApplication", "Save the location file as"), QDir::homePath());
        if (path.isEmpty())
            return false;
    }

    {
        QSettings file(path, QSettings::IniFormat);
        // Empties the file's old content first; otherwise a place removed or no longer in the list
        // would keep its group and come back at the next load.
        file.clear();
        for (const Location& place : locations_) {
            file.beginGroup(place.name);
            file.setValue("altitude", place.altitude);
            file.setValue("longitude", place.longitudeValue());
            file.setValue("latitude", place.latitudeValue());
            file.endGroup();
        }
        if (!syncSettings(file)) {
            showWriteFailure(this, path);
            // Makes the next Save ask for another file instead of trying the same one again.
            writeFailed_ = true;
            return false;
        }
    }

    // Every reader takes the file that "Data/Place" names: the list is in use
    // only once the settings name its file. When they cannot be written, the
    // dialog stays as it was, and so does this run's "Data/Place".
    {
        // Taken before the values are set, because restore() has to bring back the state from
        // before them.
        const SettingsSnapshot stored;
        QSettings settings;
        // The settings are written only if they differ: saving again to the file already named
        // there skips this step and cannot fail on it.
        if (settings.value("Data/Place").toString() != path ||
            !settings.value("Data/defaultLocationChanged").toBool()) {
            settings.setValue("Data/Place", path);
            settings.setValue("Data/defaultLocationChanged", true);
            if (!syncSettings(settings)) {
                stored.restore();
                showWriteFailure(this, settings.fileName());
                return false;
            }
        }
    }

    path_ = path;
    writeFailed_ = false;
    setTitle();
    saveButton()->setEnabled(false);
    modified_ = false;
    // Sent last, when the file and the settings are both written, so that a receiver reading them
    // gets the new list.
    emit contentChanged();
    return true;
}

// Save passes on the result of save(), so a cancelled file dialog or a failed write keeps the
// dialog open.
bool LocationManagerDlg::maySaveAndClose()
{
    if (!modified_)
        return true;
    QMessageBox box(this);
    box.setWindowTitle(AppMsgQLV::replace(tr("Quelvar Message")));
    box.setIconPixmap(QIcon(":/intf/important.svg").pixmap(32, 32));
    box.setText(tr("<b>List of locations modified</b>"));
    box.setInformativeText(tr("Do you want to save your changes?"));
    box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        // Closing after a save that did not happen would drop the changes.
        return save();
    case QMessageBox::Discard:
        return true;
    // Cancel lands here, and the dialog stays open with its changes.
    default:
        return false;
    }
}

void LocationManagerDlg::closeEvent(QCloseEvent* event)
{
    if (!maySaveAndClose()) {
        event->ignore();
        return;
    }
    // QDialog's close ends the modal run through reject(), which must not ask again.
    closeConfirmed_ = true;
    QDialog::closeEvent(event);
    // Cleared again so that the question is asked the next time the same dialog is shown and
    // closed.
    closeConfirmed_ = false;
}

void LocationManagerDlg::reject()
{
    // Escape reaches reject() without a close event: it asks the same question.
    if (!closeConfirmed_ && !maySaveAndClose())
        return;
    // Reached in two ways: from closeEvent(), where the question has been settled already, or
    // directly, once maySaveAndClose() has agreed here.
    QDialog::reject();
}
