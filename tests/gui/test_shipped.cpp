// The shipped configuration beside the executable: the tree parses after tag
// replacement in both languages, every named file exists, both translations
// share their tags, headers fit the columns, and each table computes through
// the window's road on the shipped data.
#include "appenvironment.h"
#include "ephemeridetree.h"
#include "guitestsupport.h"
#include "interface.h"
#include "logdlg.h"
#include <QTextEdit>
#include "menu.h"
#include "resultdlg.h"
#include "startup.h"

#include "config/configwriter.h"

#include <QAction>
#include <QRadioButton>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <set>

namespace {

struct ShippedFixture : ::testing::Test {
    ShippedFixture()
    {
        guitest::clearSettings();
        AppEnvironment::setApplicationDir(QUELVAR_APP_DIR);
        AppEnvironment::setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(9, 0)); });
        setDefaultSettings();
    }
    ~ShippedFixture() override
    {
        AppEnvironment::setApplicationDir(QString());
        AppEnvironment::setClock(nullptr);
        guitest::clearSettings();
    }
};

std::set<std::string> keysOf(const std::map<std::string, std::string>& map)
{
    std::set<std::string> keys;
    for (const auto& entry : map)
        keys.insert(entry.first);
    return keys;
}

TEST_F(ShippedFixture, BothLanguagesParseAndShareTheirTags)
{
    EXPECT_NO_THROW(throwAssertIsConfigJsonFilesExist());
    std::map<std::string, std::set<std::string>> keys;
    for (const char* language : {"fr", "en"}) {
        QSettings().setValue("Interface/Language", language);
        Interface window;
        const ConfigData& config = window.configuration();
        keys[language] = keysOf(config.translation);
        EXPECT_EQ(window.menu()->logWindow()->textEdit()->toPlainText(), "") << language;
        for (const auto& [name, table] : config.table) {
            EXPECT_EQ(table.displayedText.find('+'), std::string::npos) << name;
            EXPECT_EQ(table.info.find("+INFO"), std::string::npos) << name;
            for (const std::string& header : table.header)
                EXPECT_EQ(header.find('+'), std::string::npos) << name;
        }
        for (const TreeNode& node : config.tree)
            EXPECT_EQ(node.path.find('+'), std::string::npos) << node.path;
        EXPECT_GT(window.ephemerideTree()->topLevelItemCount(), 0);
    }
    EXPECT_EQ(keys["fr"], keys["en"]);
}

TEST_F(ShippedFixture, EveryTableComputesInBothMenuChoicesAndScales)
{
    QSettings().setValue("Interface/Language", "en");
    Interface window;
    std::vector<QTreeWidgetItem*> leaves;
    for (QTreeWidgetItemIterator it(window.ephemerideTree()); *it; ++it) {
        const QVariant data = (*it)->data(0, Qt::UserRole);
        if (data.userType() == qMetaTypeId<EphemerideTreeItemData>() &&
            !data.value<EphemerideTreeItemData>().tableName.empty())
            leaves.push_back(*it);
    }
    ASSERT_FALSE(leaves.empty());
    ResultDlg* results = window.menu()->resultWindow();
    const struct {
        int year;
        bool iso;
        bool sexagesimal;
        bool utc;
    } runs[] = {{1965, true, true, true}, {2024, false, false, false}, {2024, true, false, true},
                {1965, false, true, false}};
    for (const auto& run : runs) {
        window.setStartDate(GregorianDateTT(run.year, 6, 1, 0, 0, 0.0));
        window.setStopDate(GregorianDateTT(run.year, 6, 3, 0, 0, 0.0));
        (run.iso ? window.menu()->isoDateAction() : window.menu()->julianDayDateAction())->setChecked(true);
        (run.sexagesimal ? window.menu()->sexagesimalAction() : window.menu()->decimalAction())->setChecked(true);
        (run.utc ? window.utcRadioButton() : window.ttRadioButton())->setChecked(true);
        for (QTreeWidgetItem* leaf : leaves) {
            window.ephemerideTree()->clearSelection();
            leaf->setSelected(true);
            const std::vector<Results> records = window.getAllResults();
            ASSERT_EQ(records.size(), 1u) << leaf->text(0).toStdString();
            const Results& record = records.front();
            EXPECT_EQ(record.table.size(), 3u) << leaf->text(0).toStdString();
            EXPECT_EQ(record.name.size(), record.header.size() + 1) << leaf->text(0).toStdString();
            EXPECT_NO_THROW(results->addResult(record, "", "", "", run.iso, run.sexagesimal));
        }
    }
    results->closeTabs();
}

} // namespace
