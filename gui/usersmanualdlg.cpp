#include "usersmanualdlg.h"

#include "appenvironment.h"
#include "appmsgqlv.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QIcon>
#include <QTextBrowser>
#include <QUrl>

UsersManualDlg::UsersManualDlg(QWidget* parent) : QDialog(parent)
{
    // The manual is the French one whatever the interface language; without
    // its directory, index.html is looked for in the application directory.
    QDir dir(AppEnvironment::applicationDir());
    dir.cd("manual/fr");
    const QString index = dir.absoluteFilePath("index.html");

    browser_ = new QTextBrowser(this);
    browser_->setOpenExternalLinks(true);
    // A file URL of the local path, whether it starts with a drive letter or a slash.
    browser_->setSource(QUrl::fromLocalFile(index));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &UsersManualDlg::reject);

    auto* layout = new QGridLayout(this);
    layout->addWidget(browser_, 1, 0, 1, 2);
    layout->addWidget(buttons, 2, 0, 1, 2);
    layout->setRowStretch(1, 1);

    setMinimumSize(500, 500);
    setWindowTitle(AppMsgQLV::replace(tr("Quelvar User's Manual")));
    setWindowIcon(QIcon(":/logo/quelvar.png"));
}
