/*
 * Builds the tree once, in the constructor, from the paths of the configuration. The inner
 * segments of a path become categories, shared between paths through itemByKey; the last segment
 * becomes one computable node, or one for each identifier, with a leaf below it for each table.
 * The items made here carry a sorting record in the user role of column 0, and nodes and leaves
 * add a path and a table name to it. operator< reads that record to order siblings, and
 * getSelectedEphemerides reads it to turn the selection into a list of tables.
 */
#include "ephemeridetree.h"

#include "base/fileutils.h"

#include <QHeaderView>

#include <regex>
#include <stdexcept>

namespace {

// QVariant keeps the exact type that was stored, so a derived record is not found under its base
// type and both types are tried. The derived one is cut down to its sorting part on return.
SortingTreeItemData getSortPart(const QTreeWidgetItem& item)
{
    const QVariant data = item.data(0, Qt::UserRole);
    if (data.canConvert<EphemerideTreeItemData>() && data.userType() == qMetaTypeId<EphemerideTreeItemData>())
        return data.value<EphemerideTreeItemData>();
    if (data.userType() == qMetaTypeId<SortingTreeItemData>())
        return data.value<SortingTreeItemData>();
    // An item without a record, such as one never given data, sorts as text with no identifier.
    return SortingTreeItemData();
}

} // namespace

// Identifiers count only when both items ask for them: 2 then comes before 10, where text order
// would put "10" first.
bool EphemerideTreeItem::operator<(const QTreeWidgetItem& other) const
{
    const SortingTreeItemData mine = getSortPart(*this);
    const SortingTreeItemData theirs = getSortPart(other);
    if (mine.sortingMethod == IdSorting && theirs.sortingMethod == IdSorting) {
        const bool mineHasId = mine.id != -1;
        const bool theirsHasId = theirs.id != -1;
        if (mineHasId && theirsHasId)
            return mine.id < theirs.id;
        // Items with an identifier come before the others: comparing an item
        // of each kind by text would not be a consistent order and would mix
        // the categories into the identifier order.
        if (mineHasId != theirsHasId)
            return mineHasId;
    }
    // Also reached when neither item has an identifier. The text compared is the displayed one,
    // with its count suffix.
    return text(0) < other.text(0);
}

EphemerideTree::EphemerideTree(const ConfigData& configData, QWidget* parent) : QTreeWidget(parent)
{
    // With the invisible root under the key "root", a first-level segment finds its parent in the
    // map as any deeper one does.
    itemByKey.insert("root", invisibleRootItem());
    const std::regex number("^[0-9][0-9]*$", std::regex::ECMAScript);

    for (const TreeNode& node : configData.tree) {
        // Must come before the leaves are made: addLeafItem looks the tables up with at(), whose
        // failure would name neither the table nor the path.
        throwAssertIsNodeTablesExist(node, configData.table);
        // Empty parts are dropped, so "/a//b/" and "a/b" lead to the same categories.
        QStringList segments = QString::fromUtf8(node.path.c_str()).split('/', Qt::SkipEmptyParts, Qt::CaseSensitive);
        segments.prepend("root");
        const int tableCount = static_cast<int>(node.table.size());
        for (int i = 1; i < segments.size(); ++i) {
            const QString parentKey = buildKeyName(segments, i - 1);
            // Never null: the parent's key is "root" or an inner segment that the previous pass
            // inserted or found.
            QTreeWidgetItem* parentItem = itemByKey.value(parentKey);
            const bool firstLevel = i == 1;
            const SortingMethod method = firstLevel ? TextSorting : IdSorting;
            const std::string segment = segments[i].toUtf8().toStdString();
            if (i < segments.size() - 1) {
                const QString key = buildKeyName(segments, i);
                // An earlier path has already made this category. Adding it again would show it
                // twice and split its children.
                if (itemByKey.contains(key))
                    continue;
                int id = -1;
                // Only a segment made wholly of digits becomes an identifier; at the first level
                // even such a segment keeps -1, since that level sorts by text.
                if (!firstLevel && std::regex_match(segment, number)) {
                    bool ok = false;
                    id = segments[i].toInt(&ok);
                    if (!ok)
                        id = -1; // too long for a 32-bit identifier: sorted as text
                }
                itemByKey.insert(key, addCategoryItem(parentItem, getCategoryName(segment, configData.translation), id,
                                                      getIcon(segment, configData.icons), method));
            } else if (segment == "#ID#") {
                // "#ID#" stands for one node per identifier of the configuration node. For the
                // path "a/#ID#" with identifiers 3 and 12, two nodes go under "a", and their
                // leaves carry the paths "root/a/3" and "root/a/12".
                for (int id : node.id) {
                    const std::string idText = std::to_string(id);
                    const QIcon icon = getIcon(idText, configData.icons);
                    // Unlike a category name, which falls back to its segment, a missing
                    // translation here throws std::out_of_range and ends the construction.
                    const std::string& name = configData.translation.at("+" + idText + "+");
                    QTreeWidgetItem* item = addComputableNodeItem(parentItem, id, name, icon, method, tableCount);
                    addLeafItem(item, parentKey + "/" + QString::number(id), id, node.table, configData.table);
                }
            } else {
                // Below the first level a named node takes the icon registered under "-1",
                // whatever its name. It has no identifier, so it sorts after its numbered
                // siblings.
                const QIcon icon = getIcon(firstLevel ? segment : std::string("-1"), configData.icons);
                QTreeWidgetItem* item = addComputableNodeItem(parentItem, -1, segment, icon, method, tableCount);
                addLeafItem(item, parentKey, -1, node.table, configData.table);
            }
        }
    }

    header()->hide();
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The counts go in before the sort, and sorting is enabled last, so that items do not move
    // while children are added and texts change.
    addItemCountToCategories();
    setSortingEnabled(true);
    sortItems(0, Qt::AscendingOrder);
}

void EphemerideTree::throwAssertIsNodeTablesExist(const TreeNode& node,
                                                  const std::map<std::string, ConfigEphemeris>& tables)
{
    for (const std::string& table : node.table)
        if (tables.count(table) == 0)
            throw std::runtime_error("\nIn the Json key 'tree', the table '" + table + "' is invalid. (path:" +
                                     node.path + ").\nPossible value: " + ambrix::buildStringFromKeysMap(tables));
}

QString EphemerideTree::buildKeyName(const QStringList& segments, int n)
{
    // Joins segments 0 to n inclusive: for root, a, b and n = 1 the key is "root/a".
    return segments.mid(0, n + 1).join('/');
}

std::string EphemerideTree::getCategoryName(const std::string& segment,
                                            const std::map<std::string, std::string>& translation)
{
    const auto found = translation.find("+" + segment + "+");
    return found != translation.end() ? found->second : segment;
}

QIcon EphemerideTree::getIcon(const std::string& key, const std::map<std::string, std::string>& icons)
{
    const auto found = icons.find(key);
    // The leading ":" makes the configured name a path in the Qt resources.
    if (found != icons.end())
        return QIcon(QString::fromUtf8((":" + found->second).c_str()));
    return QIcon(":/quelvar/noimg.svg");
}

QTreeWidgetItem* EphemerideTree::addCategoryItem(QTreeWidgetItem* parent, const std::string& name, int id,
                                                 const QIcon& icon, SortingMethod method)
{
    auto* item = new EphemerideTreeItem(QStringList(QString::fromUtf8(name.c_str())), QTreeWidgetItem::Type);
    item->setIcon(0, icon);
    // A category gets the base record only. Its different type is what makes
    // getSelectedEphemerides pass over it.
    item->setData(0, Qt::UserRole, QVariant::fromValue(SortingTreeItemData(id, method)));
    parent->addChild(item);
    return item;
}

QTreeWidgetItem* EphemerideTree::addNodeItem(QTreeWidgetItem* parent, const QString& treePath, int id,
                                             const std::string& tableName, const QString& text, const QIcon& icon,
                                             SortingMethod method)
{
    auto* item = new EphemerideTreeItem;
    item->setText(0, text);
    item->setIcon(0, icon);
    // The record keeps the icon of the parent, not the item's own: a leaf shows a bullet but
    // carries the icon of its node, which later goes with its result.
    item->setData(0, Qt::UserRole,
                  QVariant::fromValue(EphemerideTreeItemData(treePath, id, tableName, parent->icon(0), method)));
    parent->addChild(item);
    return item;
}

QTreeWidgetItem* EphemerideTree::addComputableNodeItem(QTreeWidgetItem* parent, int id, const std::string& name,
                                                       const QIcon& icon, SortingMethod method, int tableCount)
{
    const QString text = QString("%1 [%2]").arg(QString::fromUtf8(name.c_str())).arg(tableCount);
    // The empty table name marks a computable node. Its path stays empty too, since only its
    // leaves are computed.
    return addNodeItem(parent, QString(), id, std::string(), text, icon, method);
}

void EphemerideTree::addLeafItem(QTreeWidgetItem* node, const QString& treePath, int id,
                                 const std::vector<std::string>& tables,
                                 const std::map<std::string, ConfigEphemeris>& tableSection)
{
    // Leaves repeat the identifier of their node because a computation starts from the leaf's
    // record alone, yet they sort by text.
    for (const std::string& table : tables)
        addNodeItem(node, treePath, id, table, QString::fromUtf8(tableSection.at(table).displayedText.c_str()),
                    QIcon(":/quelvar/bullet.svg"), TextSorting);
}

void EphemerideTree::addItemCountToCategories()
{
    // Direct children only: a category holding two nodes of five tables each shows "(2)".
    for (auto it = itemByKey.begin(); it != itemByKey.end(); ++it)
        it.value()->setText(0, QString("%1 (%2)").arg(it.value()->text(0)).arg(it.value()->childCount()));
}

QList<EphemerideTreeItemData> EphemerideTree::getSelectedEphemerides()
{
    QList<EphemerideTreeItemData> selected;
    for (QTreeWidgetItem* item : selectedItems()) {
        const QVariant data = item->data(0, Qt::UserRole);
        if (data.userType() != qMetaTypeId<EphemerideTreeItemData>())
            continue;
        const EphemerideTreeItemData itemData = data.value<EphemerideTreeItemData>();
        // A selected node stands for all its tables. Its children are leaves, so their records
        // always hold a table name.
        if (itemData.tableName.empty()) {
            for (int c = 0; c < item->childCount(); ++c)
                selected.append(item->child(c)->data(0, Qt::UserRole).value<EphemerideTreeItemData>());
        } else {
            selected.append(itemData);
        }
    }
    return selected;
}
