/*
 * Stacks a logo, a caption and a progress bar in a dialog; the caller advances the bar, which
 * holds the only progress state.
 */
#include "startupdlg.h"

#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

StartupDlg::StartupDlg(int maximum, QWidget* parent) : QDialog(parent)
{
    auto* logo = new QLabel(this);
    logo->setPixmap(QPixmap(":/logo/qlv_logo_txt_sans.png"));
    logo->setAlignment(Qt::AlignCenter);
    auto* loading = new QLabel(tr("Loading files"), this);
    QFont italic = loading->font();
    italic.setItalic(true);
    loading->setFont(italic);
    loading->setAlignment(Qt::AlignCenter);
    progressBar = new QProgressBar(this);
    progressBar->setRange(0, maximum);
    // Until the first setValue(), value() returns -1, one below the minimum.
    progressBar->reset();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(logo);
    layout->addWidget(loading);
    layout->addWidget(progressBar);

    setWindowTitle(tr("Quelvar Startup"));
    setWindowIcon(QIcon(":/logo/quelvar.png"));
}

void StartupDlg::setValue(int value)
{
    progressBar->setValue(value);
    if (isVisible()) {
        repaint();
        // Clicks and keys stay queued, so they cannot re-enter the caller's unfinished work; other
        // events are still handled here.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

int StartupDlg::value() const
{
    return progressBar->value();
}
