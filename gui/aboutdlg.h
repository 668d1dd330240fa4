// The about window: the logo, what the program is, and links to the
// product's and the maker's web sites.
#pragma once

#include <QDialog>

class QLabel;
class QTextEdit;

class AboutDlg : public QDialog {
    Q_OBJECT

public:
    explicit AboutDlg(QWidget* parent = nullptr);

    QTextEdit* textEdit() const { return text_; }
    QLabel* productLink() const { return productLink_; }
    QLabel* makerLink() const { return makerLink_; }

private:
    QTextEdit* text_ = nullptr;
    QLabel* productLink_ = nullptr;
    QLabel* makerLink_ = nullptr;
};
