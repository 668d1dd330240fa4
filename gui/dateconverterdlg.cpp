/*
 * Converts between a calendar date with time and a Julian day, either as a standalone converter or
 * as a date picker that emits dateSet. Changes to the calendar or spin boxes go through
 * convertToJD to set, which brings all controls and the Julian day field into line. The other
 * direction runs only on request: getGdFromJDTextBox parses, rounds and limits the typed value.
 * conversionEnabled stops the controls' signals from starting further conversions while set fills
 * them from a Gregorian date.
 */
#include "dateconverterdlg.h"

#include "appenvironment.h"
#include "decimalvalidator.h"

#include "timescale/juliandayconversion.h"
#include "timescale/rounddate.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

QSpinBox* makeSpinBox(int maximum, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setRange(0, maximum);
    box->setSingleStep(1);
    box->setValue(0);
    return box;
}

// The Julian day (sum of both parts) with six decimals, in the default locale's notation.
QString formatJulianDay(const ambrix::JulianDay<double, ambrix::TT>& jd)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", jd.date1() + jd.date2());
    // getGdFromJDTextBox turns a comma back into a point before parsing.
    return QString::fromLatin1(buffer).replace('.', QLocale().decimalPoint());
}

} // namespace

// The converter starts at the current time; setToNow needs the controls that build creates.
DateConverterDlg::DateConverterDlg(QWidget* parent) : QDialog(parent), minYear(1900), maxYear(3000)
{
    build(false);
    setWindowTitle(tr("Date Converter"));
    setWindowFlags(Qt::WindowMinMaxButtonsHint);
    setToNow();
}

// Picker form: no date is filled in here, so the Julian day field stays empty until a set call or
// a change in the controls.
DateConverterDlg::DateConverterDlg(const QString& title, int minYear, int maxYear, QWidget* parent)
    : QDialog(parent), minYear(minYear), maxYear(maxYear)
{
    build(true);
    setWindowTitle(title);
}

void DateConverterDlg::build(bool picker)
{
    auto* grid = new QGridLayout(this);
    grid->addWidget(createDateGroupBox(minYear, maxYear), 0, 0);

    auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
    buttons->setCenterButtons(true);
    toDateButton_ = new QPushButton(QIcon(":/intf/previous.svg"), QString(), this);
    toJulianDayButton_ = new QPushButton(QIcon(":/intf/next.svg"), QString(), this);
    buttons->addButton(toDateButton_, QDialogButtonBox::ActionRole);
    buttons->addButton(toJulianDayButton_, QDialogButtonBox::ActionRole);
    connect(toDateButton_, &QPushButton::clicked, this, &DateConverterDlg::convertToDate);
    // convertToJD is overloaded, so qOverload picks the version without arguments.
    connect(toJulianDayButton_, &QPushButton::clicked, this, qOverload<>(&DateConverterDlg::convertToJD));
    if (picker) {
        zeroHourButton_ = new QPushButton("00:00:00", this);
        nowButton_ = new QPushButton(tr("Now"), this);
        buttons->addButton(zeroHourButton_, QDialogButtonBox::ActionRole);
        buttons->addButton(nowButton_, QDialogButtonBox::ActionRole);
        connect(zeroHourButton_, &QPushButton::clicked, this, &DateConverterDlg::setToZeroHour);
        connect(nowButton_, &QPushButton::clicked, this, &DateConverterDlg::setToNow);
    }
    grid->addWidget(buttons, 0, 1);
    grid->addWidget(createJulianDayGroupBox(), 0, 2);

    auto* closeBox =
        new QDialogButtonBox(picker ? QDialogButtonBox::Ok | QDialogButtonBox::Cancel : QDialogButtonBox::Close, this);
    if (picker)
        connect(closeBox, &QDialogButtonBox::accepted, this, &DateConverterDlg::setDate);
    connect(closeBox, &QDialogButtonBox::rejected, this, &DateConverterDlg::reject);
    grid->addWidget(closeBox, 1, 0, 1, 3);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);

    setWindowIcon(QIcon(":/logo/quelvar.png"));

    // Connected last, when all controls exist: an earlier signal from setting up the calendar
    // would reach convertToJD while julianDay_ is not yet created.
    connect(calendar_, &QCalendarWidget::selectionChanged, this, qOverload<>(&DateConverterDlg::convertToJD));
    connect(calendar_, &QCalendarWidget::currentPageChanged, this,
            qOverload<int, int>(&DateConverterDlg::convertToJD));
    for (QSpinBox* box : {hour_, minute_, second_})
        connect(box, qOverload<int>(&QSpinBox::valueChanged), this, qOverload<>(&DateConverterDlg::convertToJD));
}

QGroupBox* DateConverterDlg::createDateGroupBox(int minYear, int maxYear)
{
    auto* group = new QGroupBox(tr("Date and Time"), this);
    calendar_ = new QCalendarWidget(group);
    calendar_->setDateRange(QDate(minYear, 1, 1), QDate(maxYear, 12, 31));
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar_->setFirstDayOfWeek(Qt::Monday);
    calendar_->setGridVisible(true);
    hour_ = makeSpinBox(23, group);
    minute_ = makeSpinBox(59, group);
    second_ = makeSpinBox(59, group);

    auto* time = new QHBoxLayout;
    time->addWidget(hour_);
    time->addWidget(new QLabel(tr("H"), group));
    time->addWidget(minute_);
    time->addWidget(new QLabel(tr("M"), group));
    time->addWidget(second_);
    time->addWidget(new QLabel(tr("S"), group));

    auto* layout = new QVBoxLayout(group);
    layout->addWidget(calendar_);
    layout->addLayout(time);
    layout->addStretch(1);
    return group;
}

QGroupBox* DateConverterDlg::createJulianDayGroupBox()
{
    auto* group = new QGroupBox(tr("Julian Day"), this);
    julianDay_ = new QLineEdit(group);
    ambrix::JulianDay<double, ambrix::TT> last;
    ambrix::convertGregorianDateToJulianDay(GregorianDateTT(maxYear, 12, 31, 23, 59, 59.0), last);
    // The upper bound is the last second of maxYear, but the lower one is just 1. Values before
    // minYear can therefore be typed, and getGdFromJDTextBox raises them.
    auto* validator = new DecimalValidator(1.0, last.date1() + last.date2(), 15, julianDay_);
    validator->setNotation(QDoubleValidator::StandardNotation);
    julianDay_->setValidator(validator);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(julianDay_);
    layout->addStretch(1);
    return group;
}

// Fills the controls with conversion switched off, so that no signal converts a half-updated date.
// Fractions of a second are cut off because the spin box holds whole seconds. The flag ends as
// true whatever it was before.
void DateConverterDlg::set(const GregorianDateTT& date)
{
    conversionEnabled = false;
    const ambrix::GregorianCalendarDateRaw d = date.data();
    set(QDateTime(QDate(d.year, d.month, d.day), QTime(d.hour, d.minute, static_cast<int>(std::trunc(d.second)))));
    conversionEnabled = true;
}

// When conversion is enabled, each setter here can trigger convertToJD and so a nested call with a
// mix of new and old values. The result is still right, because date and time are local copies and
// the last line writes the Julian day from them, after all nested calls.
void DateConverterDlg::set(QDateTime dateTime)
{
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    calendar_->setSelectedDate(date);
    hour_->setValue(time.hour());
    minute_->setValue(time.minute());
    second_->setValue(time.second());
    setGdToJDTextBox(GregorianDateTT(date.year(), date.month(), date.day(), time.hour(), time.minute(),
                                     static_cast<double>(time.second())));
}

void DateConverterDlg::setGdToJDTextBox(GregorianDateTT date)
{
    ambrix::JulianDay<double, ambrix::TT> jd;
    ambrix::convertGregorianDateToJulianDay(date, jd);
    julianDay_->setText(formatJulianDay(jd));
}

// Reads the field, limits the date to minYear through maxYear and writes the result back, so the
// text shown matches the date returned.
GregorianDateTT DateConverterDlg::getGdFromJDTextBox()
{
    const QByteArray text = julianDay_->text().replace(',', '.').toUtf8();
    char* end = nullptr;
    double value = std::strtod(text.constData(), &end);
    // strtod found no number; 0 is a Julian day far before 1900, so it is left to the year limits
    // below.
    if (end == text.constData())
        value = 0.0;
    GregorianDateTT date;
    ambrix::convertJulianDayToGregorianDate(ambrix::JulianDay<double, ambrix::TT>(0.0, value), date);
    // Six decimals of a day are steps of 0.0864 s, so whole seconds don't survive exactly: 7 s
    // after noon is shown as .000081, which reads back as 6.998 s and would be cut to 6 by set.
    // Rounding comes before the year check because it can carry the last moment of maxYear into
    // the next year.
    date = ambrix::round(date, 's', 0);
    if (date.data().year < minYear)
        date = GregorianDateTT(minYear, 1, 1, 0, 0, 0.0);
    else if (date.data().year > maxYear)
        date = GregorianDateTT(maxYear, 12, 31, 23, 59, 59.0);
    setGdToJDTextBox(date);
    return date;
}

void DateConverterDlg::convertToDate()
{
    set(getGdFromJDTextBox());
}

// The controls already hold these values, so set changes only the Julian day text.
void DateConverterDlg::convertToJD()
{
    if (!conversionEnabled)
        return;
    set(QDateTime(calendar_->selectedDate(), QTime(hour_->value(), minute_->value(), second_->value())));
}

// Turning the calendar page moves the selected date along with it. The day is limited to the
// length of the new month: 31 March turned to April becomes 30 April, where day 31 would give an
// invalid QDate.
void DateConverterDlg::convertToJD(int year, int month)
{
    if (!conversionEnabled)
        return;
    int day = calendar_->selectedDate().day();
    const int days = GregorianDateTT::getDaysInMonth(year, month);
    if (day > days)
        day = days;
    set(QDateTime(QDate(year, month, day), QTime(hour_->value(), minute_->value(), second_->value())));
}

void DateConverterDlg::setToZeroHour()
{
    hour_->setValue(0);
    minute_->setValue(0);
    second_->setValue(0);
    // Needed when the time was already 00:00:00: no spin box signals a change then, and a Julian
    // day typed by hand would stay in the field.
    convertToJD();
}

void DateConverterDlg::setToNow()
{
    set(AppEnvironment::currentDateTime());
}

// Takes the date from the Julian day field, so a typed value counts even if it was never converted
// to the calendar. Callers get the date through dateSet; close() doesn't set an accepted result,
// so the dialog's result code can't tell OK from Cancel.
void DateConverterDlg::setDate()
{
    const GregorianDateTT date = getGdFromJDTextBox();
    emit dateSet(date);
    close();
}
