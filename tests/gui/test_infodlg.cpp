// The user's manual and about windows: where the manual is looked for, the
// shipped manual's pictures and credits, and one reused instance of each.
#include "aboutdlg.h"
#include "appenvironment.h"
#include "guitestsupport.h"
#include "logdlg.h"
#include "menu.h"
#include "resultdlg.h"
#include "usersmanualdlg.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

// Opens the user's manual and about windows and checks which page is found, what the shipped page
// contains, and that Menu keeps one instance of each window. AppDirGuard sets the process-wide
// application directory for a scope and ends by clearing it, not by restoring an earlier value.
// The manual is looked up while its window is being constructed, so the guard and the page files
// have to be there first.
struct AppDirGuard {
    explicit AppDirGuard(const QString& dir) { AppEnvironment::setApplicationDir(dir); }
    ~AppDirGuard() { AppEnvironment::setApplicationDir(QString()); }
};

TEST(UsersManual, FrenchDirectoryOrElseTheApplicationDirectory)
{
    QTemporaryDir app;
    AppDirGuard guard(app.path());
    // With no manual/fr directory yet, the page at the top of the application directory is the one
    // found.
    guitest::writeFile(app.filePath("index.html"), "<html><body><p>top</p></body></html>");
    {
        UsersManualDlg window;
        EXPECT_EQ(window.browser()->source().toLocalFile(), app.filePath("index.html"));
        EXPECT_EQ(window.browser()->toPlainText(), "top");
        EXPECT_EQ(window.windowTitle(), "Quelvar User's Manual");
        EXPECT_GE(window.minimumWidth(), 500);
        EXPECT_GE(window.minimumHeight(), 500);
    }
    // From now on both pages exist, and the French one takes precedence. A new window is needed to
    // see it.
    guitest::writeFile(app.filePath("manual/fr/index.html"), "<html><body><p>manuel</p></body></html>");
    {
        UsersManualDlg window;
        EXPECT_EQ(window.browser()->source().toLocalFile(), app.filePath("manual/fr/index.html"));
        EXPECT_EQ(window.browser()->source().scheme(), "file");
        EXPECT_EQ(window.browser()->toPlainText(), "manuel");
    }
    // No manual at all: an empty page, no message.
    QTemporaryDir empty;
    // Replaces the directory set by the first guard, which is still in scope.
    AppDirGuard emptyGuard(empty.path());
    // Stands before the window is built, so that a message raised during construction would be
    // counted.
    guitest::ModalScript script;
    UsersManualDlg window;
    EXPECT_TRUE(window.browser()->toPlainText().isEmpty());
    EXPECT_EQ(script.unexpected, 0);
}

TEST(UsersManual, ShippedManualHasItsPicturesAndCredits)
{
    const QString dir = QString(QUELVAR_APP_DIR) + "/manual/fr";
    const std::string html = guitest::readFile(dir + "/index.html");
    // readFile() reports an absent file as "<missing>". Stopping here keeps the checks below from
    // running on that text.
    ASSERT_NE(html, "<missing>");
    const QString text = QString::fromStdString(html);
    EXPECT_FALSE(text.contains('@')) << "an address left unconfigured";
    EXPECT_TRUE(text.contains(AppEnvironment::productWebPage()));
    // Every picture it shows is shipped beside it, among them both dialogs.
    QStringList pictures;
    // Captures the src value of each img tag; [^>]* keeps the match inside a single tag. Only
    // values in double quotes are found.
    const QRegularExpression img("<img[^>]*src=\"([^\"]+)\"");
    for (auto it = img.globalMatch(text); it.hasNext();)
        pictures << it.next().captured(1);
    for (const char* needed : {"main-window.png", "result-window.png", "preferences.png", "location-manager.png"})
        EXPECT_TRUE(pictures.contains(QString("images/") + needed)) << needed;
    // The sources are relative to the page, so they are resolved against its directory.
    for (const QString& picture : pictures)
        EXPECT_TRUE(QFileInfo(dir + "/" + picture).isFile()) << picture.toStdString();
    // Inner links lead to anchors of the page.
    const QRegularExpression link("href=\"#([^\"]+)\"");
    for (auto it = link.globalMatch(text); it.hasNext();) {
        const QString anchor = it.next().captured(1);
        // Each "#name" link needs an element whose id is exactly that name.
        EXPECT_TRUE(text.contains("id=\"" + anchor + "\"")) << anchor.toStdString();
    }
    // The shipped data and their licences: every file of data/ (beside its English README) has its row.
    for (const char* credit : {"DE405", "IERS", "Morrison", "VI/49", "astronomy-engine", "MIT", "Standish"})
        EXPECT_TRUE(text.contains(credit)) << credit;
    const QDir data(QString(AMBRIX_SOURCE_DIR) + "/data");
    ASSERT_TRUE(data.exists()) << data.path().toStdString();
    for (QDirIterator it(data.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        // Paths are relative to data/, so a file in a subdirectory must be listed with its
        // subdirectory. For the same reason only the README.md at the top is skipped.
        const QString file = data.relativeFilePath(it.next());
        if (file == "README.md")
            continue;
        EXPECT_TRUE(text.contains("<tt>" + file + "</tt>")) << file.toStdString();
    }

    // The checks above read the file directly; from here the window has to find the shipped manual
    // through the application directory.
    AppDirGuard guard(QUELVAR_APP_DIR);
    UsersManualDlg shipped;
    EXPECT_TRUE(shipped.browser()->toPlainText().contains("Quelvar"));
}

TEST(About, TextsAndLinks)
{
    AboutDlg window;
    EXPECT_EQ(window.windowTitle(), "About Quelvar");
    EXPECT_TRUE(window.textEdit()->isReadOnly());
    EXPECT_TRUE(window.textEdit()->toPlainText().startsWith("Quelvar is a software that provides ephemeris"));
    EXPECT_TRUE(window.textEdit()->toPlainText().contains("please refer to the Quelvar website."));
    // The address is compared with the one AppEnvironment gives, so the link has to follow a
    // change made there.
    EXPECT_TRUE(window.productLink()->text().contains("href=\"" + AppEnvironment::productWebPage() + "\""));
    EXPECT_TRUE(window.productLink()->text().contains(">Visit the Quelvar website</a>"));
    EXPECT_TRUE(window.makerLink()->text().contains("href=\"" + AppEnvironment::makerWebSite() + "\""));
    EXPECT_TRUE(window.makerLink()->text().contains(">Visit the Ombrel website</a>"));
    // Without this property a QLabel only emits linkActivated() on a click and does not open the
    // page itself.
    EXPECT_TRUE(window.productLink()->openExternalLinks());
    EXPECT_TRUE(window.makerLink()->openExternalLinks());
}

TEST(InformationWindows, OneInstanceEachReused)
{
    QTemporaryDir app;
    AppDirGuard guard(app.path());
    guitest::writeFile(app.filePath("manual/fr/index.html"),
                       "<html><body><p id=\"a\">a</p><p><a href=\"second.html\">next</a></p></body></html>");
    guitest::writeFile(app.filePath("manual/fr/second.html"), "<html><body><p>second</p></body></html>");
    Menu menu;
    EXPECT_EQ(menu.usersManualAction()->text(), "User's Manual");
    EXPECT_EQ(menu.aboutAction()->text(), "&About Quelvar");
    // Neither window exists until it is first asked for.
    EXPECT_EQ(menu.usersManualWindow(), nullptr);
    EXPECT_EQ(menu.aboutWindow(), nullptr);

    menu.usersManualAction()->trigger();
    UsersManualDlg* manual = menu.usersManualWindow();
    ASSERT_NE(manual, nullptr);
    EXPECT_TRUE(manual->isVisible());
    // Leaves the start page, so that the text read after reopening shows whether the page was
    // loaded afresh.
    manual->browser()->setSource(QUrl::fromLocalFile(app.filePath("manual/fr/second.html")));
    manual->close();
    EXPECT_FALSE(manual->isVisible());
    menu.usersManualAction()->trigger();
    // Closing only hid the window: the menu hands out the same object and shows it again.
    EXPECT_EQ(menu.usersManualWindow(), manual);
    EXPECT_TRUE(manual->isVisible());
    EXPECT_EQ(manual->browser()->toPlainText(), "second") << "the browsing position is kept";

    menu.aboutAction()->trigger();
    AboutDlg* about = menu.aboutWindow();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    about->reject();
    EXPECT_FALSE(about->isVisible());
    // Calling showAbout() directly reaches the same instance as the action did.
    menu.showAbout();
    EXPECT_EQ(menu.aboutWindow(), about);
    EXPECT_TRUE(about->isVisible());

    // The test deletes the four windows itself, while menu is still in scope.
    delete manual;
    delete about;
    delete menu.resultWindow();
    delete menu.logWindow();
}

} // namespace
