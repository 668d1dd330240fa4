#include "newreleasedlg.h"

#include "appenvironment.h"
#include "appmsgqlv.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

NewReleaseDlg::NewReleaseDlg(QWidget* parent) : QDialog(parent)
{
    auto* icon = new QLabel(this);
    icon->setPixmap(QIcon(":/intf/important.svg").pixmap(64, 64));
    icon->setAlignment(Qt::AlignCenter);
    auto* text = new QLabel(this);
    text->setTextFormat(Qt::RichText);
    text->setText("A new release of the software <b>Quelvar</b> should be available. Download the new version and "
                  "install it.<br><a href=\"" +
                  AppEnvironment::productWebPage().toHtmlEscaped() + "\">" +
                  AppMsgQLV::replace(tr("Visit the Quelvar website")) + "</a>");
    text->setOpenExternalLinks(true);
    text->setAlignment(Qt::AlignCenter);

    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &NewReleaseDlg::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons, 0, Qt::AlignRight);

    setWindowTitle(AppMsgQLV::replace(tr("New release of the Quelvar")));
    setWindowIcon(QIcon(":/intf/important.svg"));
}
