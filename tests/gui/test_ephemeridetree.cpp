// The ephemeris tree: categories, computable nodes, leaves, order and selection.
#include "ephemeridetree.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Builds EphemerideTree from small configurations made in memory and checks the nodes' texts,
// their order, the data on the leaves and what a selection returns. makeConfig supplies the
// tables, translations and icons around the tree under test, and the other helpers look into the
// finished tree. A node's text ends in its number of children, in parentheses for a category and
// in brackets for a computable node, so the expected names change whenever a test adds a path or a
// table.
ConfigData makeConfig(const std::vector<TreeNode>& tree)
{
    ConfigData config;
    for (const char* name : {"t1", "t2", "t3"}) {
        ConfigEphemeris table;
        table.displayedText = std::string("Table ") + name;
        config.table[name] = table;
    }
    // Sorted by displayed text, t2 comes before t1, the reverse of their names. This tells the two
    // orders apart.
    config.table["t1"].displayedText = "b first";
    config.table["t2"].displayedText = "a second";
    config.translation = {{"+501+", "Io"}, {"+502+", "Europa"}, {"+Planets+", "Planètes"}};
    config.icons = {{"Sun", "/bodies/sun.svg"}};
    config.tree = tree;
    return config;
}

// Looks at direct children only and compares the whole text, count included. Returns null when
// nothing matches, so check the result before using it.
QTreeWidgetItem* child(QTreeWidgetItem* item, const QString& text)
{
    for (int k = 0; k < item->childCount(); ++k)
        if (item->child(k)->text(0) == text)
            return item->child(k);
    return nullptr;
}

QStringList texts(QTreeWidgetItem* item)
{
    QStringList list;
    for (int k = 0; k < item->childCount(); ++k)
        list << item->child(k)->text(0);
    return list;
}

// An item that holds no such data gives a default-constructed value.
EphemerideTreeItemData dataOf(QTreeWidgetItem* item)
{
    return item->data(0, Qt::UserRole).value<EphemerideTreeItemData>();
}

TEST(EphemerideTree, ShapesOfPaths)
{
    // "#ID#" stands for one node per identifier, and the path "//", which has no names, adds no
    // node.
    EphemerideTree tree(makeConfig({{"Sun", {}, {"t1", "t2"}},
                                    {"Planets/Mars", {}, {"t1"}},
                                    {"Planets/Venus", {}, {"t1"}},
                                    {"Satellites/Jupiter/#ID#", {502, 501}, {"t3"}},
                                    {"//", {}, {"t1"}},
                                    {"Moon/Moon", {}, {}},
                                    {"Numbers/10/a", {}, {"t1"}},
                                    {"Numbers/9/a", {}, {"t1"}},
                                    {"10/x", {}, {"t1"}},
                                    {"9/x", {}, {"t1"}}}));
    QTreeWidgetItem* root = tree.invisibleRootItem();
    // The first level is in plain text order, which puts "10" before "9".
    EXPECT_EQ(texts(root), QStringList({"10 (1)", "9 (1)", "Moon (1)", "Numbers (2)", "Planètes (2)", "Satellites (1)",
                                        "Sun [2]"}));

    QTreeWidgetItem* sun = child(root, "Sun [2]");
    ASSERT_NE(sun, nullptr);
    EXPECT_FALSE(sun->icon(0).isNull());
    EXPECT_EQ(texts(sun), QStringList({"a second", "b first"}));
    // For a path that ends in a name, the leaf's tree path leaves out the computable node itself,
    // so a table of "Sun" has just "root". The id is -1 when the path has no identifier.
    EXPECT_EQ(dataOf(sun->child(0)).treePath, "root");
    EXPECT_EQ(dataOf(sun->child(0)).tableName, "t2");
    EXPECT_EQ(dataOf(sun->child(0)).id, -1);

    QTreeWidgetItem* jupiter = child(child(root, "Satellites (1)"), "Jupiter (2)");
    ASSERT_NE(jupiter, nullptr);
    // The identifiers were given as 502, 501 and appear by number, not by name: "Io" is 501 and
    // comes before "Europa".
    EXPECT_EQ(texts(jupiter), QStringList({"Io [1]", "Europa [1]"}));
    // Here the identifier closes the tree path, as a number and not as the translated name.
    EXPECT_EQ(dataOf(jupiter->child(0)->child(0)).treePath, "root/Satellites/Jupiter/501");
    EXPECT_EQ(dataOf(jupiter->child(1)->child(0)).treePath, "root/Satellites/Jupiter/502");
    EXPECT_EQ(dataOf(jupiter->child(1)->child(0)).id, 502);

    // Below the first level, names that are numbers are ordered by value, so 9 precedes 10.
    EXPECT_EQ(texts(child(root, "Numbers (2)")), QStringList({"9 (1)", "10 (1)"}));
    // An entry without tables still gets its computable node, with a count of 0.
    EXPECT_EQ(texts(child(root, "Moon (1)")), QStringList({"Moon [0]"}));
    EXPECT_EQ(child(root, "Moon (1)")->child(0)->childCount(), 0);
}

// Below the first level, computable nodes of identifiers keep their order
// beside categories of names, whatever the texts: the identifiers first, then
// the categories in text order.
TEST(EphemerideTree, IdentifiersBeforeCategoriesOfNames)
{
    ConfigData config = makeConfig({{"P/B/#ID#", {502}, {"t1"}},
                                    {"P/#ID#", {502, 599, 501}, {"t1"}},
                                    {"P/A/#ID#", {501}, {"t1"}},
                                    {"P/Z/#ID#", {501}, {"t1"}}});
    // Each identifier needs a translation, otherwise building the tree throws.
    config.translation["+599+"] = "Jupiter";
    EphemerideTree tree(config);
    EXPECT_EQ(texts(child(tree.invisibleRootItem(), "P (6)")),
              QStringList({"Io [1]", "Europa [1]", "Jupiter [1]", "A (1)", "B (1)", "Z (1)"}));
}

TEST(EphemerideTree, SelectionOrder)
{
    EphemerideTree tree(makeConfig({{"Sun", {}, {"t1", "t2"}}, {"Planets/Mars", {}, {"t3"}}}));
    QTreeWidgetItem* root = tree.invisibleRootItem();
    QTreeWidgetItem* sun = child(root, "Sun [2]");
    QTreeWidgetItem* planets = child(root, "Planètes (1)");
    ASSERT_NE(sun, nullptr);
    ASSERT_NE(planets, nullptr);
    planets->setSelected(true);
    // A selected category contributes nothing, not even the tables below it.
    EXPECT_TRUE(tree.getSelectedEphemerides().isEmpty());
    sun->setSelected(true);
    sun->child(1)->setSelected(true);
    const QList<EphemerideTreeItemData> selected = tree.getSelectedEphemerides();
    QStringList names;
    for (const auto& item : selected)
        names << QString::fromStdString(item.tableName);
    // The selected "Sun" gives its tables in displayed order, t2 then t1. Its second leaf,
    // selected as well, adds t1 again, since duplicates are kept.
    EXPECT_EQ(names, QStringList({"t2", "t1", "t1"}));
}

TEST(EphemerideTree, MissingTableOrTranslationStopsTheBuild)
{
    try {
        EphemerideTree tree(makeConfig({{"Sun", {}, {"t1"}}, {"A/B", {}, {"nope"}}}));
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "\nIn the Json key 'tree', the table 'nope' is invalid. (path:A/B).\n"
                                             "Possible value: [ 't1', 't2', 't3' ]");
    }
    // There is no "+499+" among the translations.
    EXPECT_THROW(EphemerideTree(makeConfig({{"P/#ID#", {499}, {"t1"}}})), std::out_of_range);
    // The table name is checked even when the path is empty.
    EXPECT_THROW(EphemerideTree(makeConfig({{"", {}, {"missing"}}})), std::runtime_error);
}

} // namespace
