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

#include <cstdio>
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

// The TT Julian day of a printed "YYYY-MM-DD hh:mm:ss" (Gregorian).
inline double julianDayOfPrinted(const std::string& text)
{
    int y = 0, m = 0, d = 0, h = 0, mi = 0, s = 0;
    EXPECT_EQ(std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &y, &m, &d, &h, &mi, &s), 6) << text;
    const int a = (14 - m) / 12, yy = y + 4800 - a, mm = m + 12 * a - 3;
    const long day = d + (153 * mm + 2) / 5 + 365L * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
    return static_cast<double>(day) - 0.5 + (h * 3600.0 + mi * 60.0 + s) / 86400.0;
}

} // namespace guitest
