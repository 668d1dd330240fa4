// The date converter in its tool and picker forms.
#include "dateconverterdlg.h"
#include "guitestsupport.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

// Drives DateConverterDlg through its own widgets and reads back what they show, for conversions
// in both directions, typed input, year bounds and the picker's signal. LocaleGuard changes Qt's
// process-wide default locale for one scope and then restores the former one. Each test declares
// it before the dialog, so the dialog is built under the chosen locale and is gone before the old
// one returns.
struct LocaleGuard {
    // The former locale is read in the initialiser list, before the body replaces it.
    explicit LocaleGuard(const QLocale& locale) : previous(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleGuard() { QLocale::setDefault(previous); }
    QLocale previous;
};

TEST(DateConverter, JulianDayToDateAndBack)
{
    for (const auto& [language, jdText] : {std::pair{"en", "2451545.000000"}, std::pair{"fr", "2451545,000000"}}) {
        LocaleGuard locale{QLocale(language)};
        DateConverterDlg dialog;
        EXPECT_EQ(dialog.minimumYear(), 1900);
        EXPECT_EQ(dialog.maximumYear(), 3000);
        dialog.julianDayEdit()->setText("2451545");
        dialog.toDateButton()->click();
        // Julian days begin at noon, so the whole number 2451545 is 12:00 on 1 January 2000.
        EXPECT_EQ(dialog.calendar()->selectedDate(), QDate(2000, 1, 1));
        EXPECT_EQ(dialog.hourBox()->value(), 12);
        EXPECT_EQ(dialog.minuteBox()->value(), 0);
        EXPECT_EQ(dialog.secondBox()->value(), 0);
        // The conversion also rewrites the typed text with six decimals and the locale's
        // separator.
        EXPECT_EQ(dialog.julianDayEdit()->text(), jdText);
        // Cleared first, so that the text checked below can only come from the second button.
        dialog.julianDayEdit()->clear();
        dialog.toJulianDayButton()->click();
        EXPECT_EQ(dialog.julianDayEdit()->text(), jdText);
    }
}

TEST(DateConverter, BoundsAndRounding)
{
    LocaleGuard locale{QLocale("en")};
    DateConverterDlg dialog;
    // Values outside the years 1900 to 3000 are moved to the nearest bound, and an empty box
    // counts as the lower one. 2817152.5 is 0h on 1 January 3001, just past the end, so it gives
    // the last second of 3000. A quarter of a day after noon is 18:00.
    const struct {
        const char* jd;
        QDate date;
        QTime time;
    } cases[] = {
        {"0", QDate(1900, 1, 1), QTime(0, 0, 0)},
        {"", QDate(1900, 1, 1), QTime(0, 0, 0)},
        {"2817152.5", QDate(3000, 12, 31), QTime(23, 59, 59)},
        // 0.4 s before 12:00:01.
        {"2451545.0000069444", QDate(2000, 1, 1), QTime(12, 0, 1)},
        {"2451545,25", QDate(2000, 1, 1), QTime(18, 0, 0)},
    };
    for (const auto& c : cases) {
        // setText() does not consult the validator, so texts that could not be typed reach the
        // conversion as well.
        dialog.julianDayEdit()->setText(c.jd);
        dialog.toDateButton()->click();
        EXPECT_EQ(dialog.calendar()->selectedDate(), c.date) << c.jd;
        EXPECT_EQ(QTime(dialog.hourBox()->value(), dialog.minuteBox()->value(), dialog.secondBox()->value()), c.time)
            << c.jd;
    }
    dialog.julianDayEdit()->setText("0");
    dialog.toDateButton()->click();
    // The box shows the bounded value, 0h on 1 January 1900, and not the 0 that was entered.
    EXPECT_EQ(dialog.julianDayEdit()->text(), "2415020.500000");
}

// The box is read with "," turned into ".": a digit group would be read as
// another number ("2 451 545" as 2, in 1900), so the box refuses it, while a
// point or a comma stands for the decimal separator in either language.
TEST(DateConverter, JulianDayTypedAsARealNumber)
{
    const struct {
        const char* language;
        const char* typed;
        const char* shown;
        QDate date;
        QTime time;
    } cases[] = {
        {"fr", "2 451 545", "2451545", QDate(2000, 1, 1), QTime(12, 0, 0)},
        {"fr", "2451545,5", "2451545,5", QDate(2000, 1, 2), QTime(0, 0, 0)},
        {"fr", "2451545.5", "2451545.5", QDate(2000, 1, 2), QTime(0, 0, 0)},
        {"en", "2 451 545", "2451545", QDate(2000, 1, 1), QTime(12, 0, 0)},
        {"en", "2451545.5", "2451545.5", QDate(2000, 1, 2), QTime(0, 0, 0)},
        {"en", "2451545,5", "2451545,5", QDate(2000, 1, 2), QTime(0, 0, 0)},
    };
    for (const auto& c : cases) {
        LocaleGuard locale{QLocale(c.language)};
        DateConverterDlg dialog;
        // Refused spaces drop out while the digits around them stay, so "2 451 545" ends up as
        // 2451545.
        EXPECT_EQ(guitest::typeInto(dialog.julianDayEdit(), c.typed), c.shown) << c.language << " " << c.typed;
        dialog.toDateButton()->click();
        EXPECT_EQ(dialog.calendar()->selectedDate(), c.date) << c.language << " " << c.typed;
        EXPECT_EQ(QTime(dialog.hourBox()->value(), dialog.minuteBox()->value(), dialog.secondBox()->value()), c.time)
            << c.language << " " << c.typed;
    }
    // Whole texts with digit groups, in either language's marks, or with two separators.
    for (const char* language : {"fr", "en"}) {
        LocaleGuard locale{QLocale(language)};
        DateConverterDlg dialog;
        for (const char* text : {"2 451 545", "2,451,545", "2.451.545", "2\u202f451\u202f545", "2.451,5"})
            EXPECT_EQ(guitest::validated(dialog.julianDayEdit(), QString::fromUtf8(text)), QValidator::Invalid)
                << language << " " << text;
        EXPECT_EQ(guitest::validated(dialog.julianDayEdit(), "2451545,5"), QValidator::Acceptable) << language;
        EXPECT_EQ(guitest::validated(dialog.julianDayEdit(), "-1"), QValidator::Invalid) << language;
    }
}

TEST(DateConverter, FieldEditsConvertAtOnce)
{
    LocaleGuard locale{QLocale("en")};
    DateConverterDlg picker("start", 1963, 2025);
    picker.set(GregorianDateTT(2000, 1, 1, 12, 0, 0.0));
    EXPECT_EQ(picker.julianDayEdit()->text(), "2451545.000000");
    picker.minuteBox()->setValue(30);
    // 30 minutes are 30/1440 = 0.020833 of a day.
    EXPECT_EQ(picker.julianDayEdit()->text(), "2451545.020833");
    picker.zeroHourButton()->click();
    // Going back to 0h keeps the calendar date but takes the Julian day half a day below its noon
    // value, from 2451545 to 2451544.5.
    EXPECT_EQ(picker.julianDayEdit()->text(), "2451544.500000");
    EXPECT_EQ(picker.calendar()->selectedDate(), QDate(2000, 1, 1));

    picker.set(GregorianDateTT(2023, 1, 31, 0, 0, 0.0));
    picker.calendar()->setCurrentPage(2023, 2);
    // Turning the page moves the selection along, and day 31 is cut to the last day of February
    // 2023.
    EXPECT_EQ(picker.calendar()->selectedDate(), QDate(2023, 2, 28));
    EXPECT_EQ(picker.calendar()->minimumDate(), QDate(1963, 1, 1));
    EXPECT_EQ(picker.calendar()->maximumDate(), QDate(2025, 12, 31));
}

TEST(DateConverter, PickerEmitsOnOkOnly)
{
    LocaleGuard locale{QLocale("en")};
    DateConverterDlg picker("stop", 1963, 2025);
    picker.set(GregorianDateTT(2024, 3, 5, 13, 45, 10.7));
    // set() drops the fraction of a second: 10.7 shows as 10, whereas a Julian day is rounded to
    // the nearest second.
    EXPECT_EQ(picker.secondBox()->value(), 10);
    QSignalSpy spy(&picker, &DateConverterDlg::dateSet);
    picker.show();
    picker.reject();
    EXPECT_EQ(spy.count(), 0);
    picker.show();
    // The slot is called by name through the meta-object. The picker lives in this thread, so the
    // call has finished and the spy is filled by the next line.
    QMetaObject::invokeMethod(&picker, "setDate");
    ASSERT_EQ(spy.count(), 1);
    const GregorianDateTT date = spy.at(0).at(0).value<GregorianDateTT>();
    EXPECT_EQ(date.data().year, 2024);
    EXPECT_EQ(date.data().hour, 13);
    EXPECT_EQ(date.data().minute, 45);
    // The emitted date is made from the boxes, so the 0.7 s given to set() is gone.
    EXPECT_DOUBLE_EQ(date.data().second, 10.0);
    EXPECT_FALSE(picker.isVisible());
}

} // namespace
