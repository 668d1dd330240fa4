// A combo box for texts of any length, such as place names: its width does
// not follow its longest text, and the closed box shows a text too long for
// it cut short with an ellipsis at its right end; the texts stay whole.
#pragma once

#include <QComboBox>

class ElidingComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit ElidingComboBox(QWidget* parent = nullptr);

    // The text that the closed box shows at its present width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
