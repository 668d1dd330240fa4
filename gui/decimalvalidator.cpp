#include "decimalvalidator.h"

#include <QLocale>

DecimalValidator::DecimalValidator(QObject* parent) : QDoubleValidator(parent)
{
    rejectGroupSeparators();
}

DecimalValidator::DecimalValidator(double bottom, double top, int decimals, QObject* parent)
    : QDoubleValidator(bottom, top, decimals, parent)
{
    rejectGroupSeparators();
}

void DecimalValidator::rejectGroupSeparators()
{
    QLocale numbers = locale();
    numbers.setNumberOptions(numbers.numberOptions() | QLocale::RejectGroupSeparator);
    setLocale(numbers);
}

QValidator::State DecimalValidator::validate(QString& input, int& pos) const
{
    // Both separators stand for the locale's own; with groups refused, a
    // second one makes the text invalid instead of a group mark.
    QString text = input;
    const QChar point = locale().decimalPoint();
    for (QChar& c : text)
        if (c == '.' || c == ',')
            c = point;
    return QDoubleValidator::validate(text, pos);
}
