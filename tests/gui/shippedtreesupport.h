// What the shipped-tree tests share: the fixture (the application directory of
// the build, a fixed clock, default settings, put back after), the leaves of
// the window's tree by table name and one leaf computed through the window.
#pragma once

#include "appenvironment.h"
#include "ephemeridetree.h"
#include "guitestsupport.h"
#include "interface.h"
#include "results.h"
#include "startup.h"

#include <QDateTime>
#include <QString>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace guitest {

struct ShippedTreeFixture : ::testing::Test {
    ShippedTreeFixture()
    {
        clearSettings();
        AppEnvironment::setApplicationDir(QUELVAR_APP_DIR);
        AppEnvironment::setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(9, 0)); });
        ::setDefaultSettings();
    }
    ~ShippedTreeFixture() override
    {
        AppEnvironment::setApplicationDir(QString());
        AppEnvironment::setClock(nullptr);
        clearSettings();
    }
};

// The table leaves of the window's tree whose table name keep accepts, in tree order.
inline std::vector<QTreeWidgetItem*> leavesWhere(Interface& window, const std::function<bool(const std::string&)>& keep)
{
    std::vector<QTreeWidgetItem*> leaves;
    for (QTreeWidgetItemIterator it(window.ephemerideTree()); *it; ++it) {
        const QVariant data = (*it)->data(0, Qt::UserRole);
        if (data.userType() == qMetaTypeId<EphemerideTreeItemData>() &&
            keep(data.value<EphemerideTreeItemData>().tableName))
            leaves.push_back(*it);
    }
    return leaves;
}

// The results of leaf alone, computed through the window's road.
inline std::vector<Results> computeLeaf(Interface& window, QTreeWidgetItem* leaf)
{
    window.ephemerideTree()->clearSelection();
    leaf->setSelected(true);
    return window.getAllResults();
}

} // namespace guitest
