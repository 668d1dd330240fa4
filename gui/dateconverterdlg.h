// Conversion between a calendar date with its time of day and a Julian day,
// both read as TT. The tool form converts freely over the years 1900 to 3000;
// the picker form, bounded by the caller's years, chooses a date and emits it.
#pragma once

#include "gregoriandatett.h"

#include <QDateTime>
#include <QDialog>

class QCalendarWidget;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

class DateConverterDlg : public QDialog {
    Q_OBJECT

public:
    // Tool form.
    explicit DateConverterDlg(QWidget* parent = nullptr);
    // Picker form.
    DateConverterDlg(const QString& title, int minYear, int maxYear, QWidget* parent = nullptr);

    void set(const GregorianDateTT& date);
    void set(QDateTime dateTime);
    void setGdToJDTextBox(GregorianDateTT date);
    GregorianDateTT getGdFromJDTextBox();

    // Widgets, for reading the fields.
    QCalendarWidget* calendar() const { return calendar_; }
    QSpinBox* hourBox() const { return hour_; }
    QSpinBox* minuteBox() const { return minute_; }
    QSpinBox* secondBox() const { return second_; }
    QLineEdit* julianDayEdit() const { return julianDay_; }
    QPushButton* toDateButton() const { return toDateButton_; }
    QPushButton* toJulianDayButton() const { return toJulianDayButton_; }
    QPushButton* zeroHourButton() const { return zeroHourButton_; }
    QPushButton* nowButton() const { return nowButton_; }
    int minimumYear() const { return minYear; }
    int maximumYear() const { return maxYear; }

signals:
    void dateSet(const GregorianDateTT& date);

private slots:
    void convertToDate();
    void convertToJD();
    void convertToJD(int year, int month);
    void setToZeroHour();
    void setToNow();
    void setDate();

private:
    void build(bool picker);
    QGroupBox* createDateGroupBox(int minYear, int maxYear);
    QGroupBox* createJulianDayGroupBox();

    int minYear;
    int maxYear;
    bool conversionEnabled = true;
    QCalendarWidget* calendar_ = nullptr;
    QSpinBox* hour_ = nullptr;
    QSpinBox* minute_ = nullptr;
    QSpinBox* second_ = nullptr;
    QLineEdit* julianDay_ = nullptr;
    QPushButton* toDateButton_ = nullptr;
    QPushButton* toJulianDayButton_ = nullptr;
    QPushButton* zeroHourButton_ = nullptr;
    QPushButton* nowButton_ = nullptr;
};
