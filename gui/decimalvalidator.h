// The validator of the number fields whose text is read with every ","
// turned into "." (the altitude and step fields, the Julian-day box).
#pragma once

#include <QDoubleValidator>

// A real number in the notation of the default locale, except that its
// decimal separator may be written as a point or as a comma whatever the
// interface language, and that digit groups are refused: "1 000" or
// "2,451,545" would be read as another number ("1", "2.451"). So every text
// that may stand in the field reads as the number it shows.
class DecimalValidator : public QDoubleValidator {
    Q_OBJECT

public:
    // Any real number.
    explicit DecimalValidator(QObject* parent = nullptr);
    // From bottom to top with up to decimals digits after the separator.
    DecimalValidator(double bottom, double top, int decimals, QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;

private:
    void rejectGroupSeparators();
};
