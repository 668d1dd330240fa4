/*
 * Builds the about window once, in its constructor: logo on top, read-only text below it, then the
 * two web links side by side and a Close button. The link addresses come from AppEnvironment and
 * their labels from linkLabel. Widgets get the dialog as parent, so Qt deletes them with it. The
 * images are read from the embedded resources, which have to be registered before the dialog is
 * created.
 */
#include "aboutdlg.h"

#include "appenvironment.h"
#include "appmsgqlv.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// The address is escaped because it sits inside a quoted attribute: "?a=1&b=2" becomes
// "?a=1&amp;b=2". The text goes in as it is, so a "<" or "&" in it would be read as markup.
QLabel* linkLabel(const QString& address, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    label->setText("<a href=\"" + address.toHtmlEscaped() + "\">" + text + "</a>");
    // Without this a click would only emit linkActivated and open nothing.
    label->setOpenExternalLinks(true);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

AboutDlg::AboutDlg(QWidget* parent) : QDialog(parent)
{
    auto* logo = new QLabel(this);
    logo->setPixmap(QPixmap(":/logo/qlv_logo_txt_sans.png"));
    logo->setAlignment(Qt::AlignCenter);

    text_ = new QTextEdit(this);
    text_->setReadOnly(true);
    text_->setAlignment(Qt::AlignJustify);
    text_->setHtml("<p align=\"justify\">" +
                   AppMsgQLV::replace(tr("<b>Quelvar</b> is a software that provides ephemeris and phenomena "
                                         "computation for solar system objects. The ephemerides are based on theories "
                                         "developed at The Ombrel Institute (Ombrel).")) +
                   "<br><br>" +
                   AppMsgQLV::replace(tr("For all questions about the software, please refer to the Quelvar website.")) +
                   "</p>");

    productLink_ = linkLabel(AppEnvironment::productWebPage(), AppMsgQLV::replace(tr("Visit the Quelvar website")), this);
    makerLink_ = linkLabel(AppEnvironment::makerWebSite(), tr("Visit the Ombrel website"), this);
    auto* links = new QHBoxLayout;
    links->addWidget(productLink_);
    links->addWidget(makerLink_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close has the reject role, so its click arrives as rejected, not accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &AboutDlg::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(logo);
    layout->addWidget(text_);
    layout->addLayout(links);
    layout->addWidget(buttons, 0, Qt::AlignRight);

    setWindowTitle(AppMsgQLV::replace(tr("About Quelvar")));
    setWindowIcon(QIcon(":/logo/quelvar.png"));
}
