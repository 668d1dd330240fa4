// The tree of computable items: categories, computable nodes (a body or a
// topic with the number of its tables) and leaves (one table each).
#pragma once

#include "base.h"

#include <QIcon>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <map>
#include <string>

// IdSorting takes effect only between two items that both have it; any other pair is compared by
// text.
enum SortingMethod { IdSorting = 0, TextSorting = 1 };

// The whole record of a category, and the sorting part of the record of a node or leaf.
struct SortingTreeItemData {
    SortingTreeItemData() = default;
    SortingTreeItemData(int id, SortingMethod sortingMethod) : id(id), sortingMethod(sortingMethod) {}
    // -1 means no identifier; such items come after the numbered ones under IdSorting.
    int id = -1;
    SortingMethod sortingMethod = TextSorting;
};

// Record of a computable node or a leaf. tableName tells the two apart.
struct EphemerideTreeItemData : SortingTreeItemData {
    EphemerideTreeItemData() = default;
    EphemerideTreeItemData(QString treePath, int id, std::string tableName, QIcon icon, SortingMethod sortingMethod)
        : SortingTreeItemData(id, sortingMethod), treePath(std::move(treePath)), tableName(std::move(tableName)),
          icon(std::move(icon))
    {
    }
    // Keys from "root" down, joined with "/", plus the identifier if there is one; empty for a
    // computable node.
    QString treePath;
    std::string tableName; // empty for a computable node
    // Icon of the item's parent, taken when the item is added.
    QIcon icon;
};

// Both types are declared so that a QVariant can hold them and its type can tell a category from
// the rest.
Q_DECLARE_METATYPE(SortingTreeItemData)
Q_DECLARE_METATYPE(EphemerideTreeItemData)

class EphemerideTreeItem : public QTreeWidgetItem {
public:
    EphemerideTreeItem() = default;
    EphemerideTreeItem(const QStringList& strings, int type) : QTreeWidgetItem(strings, type) {}
    // QTreeWidget calls this when it sorts, so the order of the whole tree rests on it.
    bool operator<(const QTreeWidgetItem& other) const override;
};

class EphemerideTree : public QTreeWidget {
    Q_OBJECT

public:
    EphemerideTree(const ConfigData& configData, QWidget* parent = nullptr);

    // One record per table to compute; selected categories add nothing.
    QList<EphemerideTreeItemData> getSelectedEphemerides();

private:
    void throwAssertIsNodeTablesExist(const TreeNode& node, const std::map<std::string, ConfigEphemeris>& tables);
    static QString buildKeyName(const QStringList& segments, int n);
    static std::string getCategoryName(const std::string& segment, const std::map<std::string, std::string>& translation);
    static QIcon getIcon(const std::string& key, const std::map<std::string, std::string>& icons);
    QTreeWidgetItem* addCategoryItem(QTreeWidgetItem* parent, const std::string& name, int id, const QIcon& icon,
                                     SortingMethod method);
    QTreeWidgetItem* addNodeItem(QTreeWidgetItem* parent, const QString& treePath, int id, const std::string& tableName,
                                 const QString& text, const QIcon& icon, SortingMethod method);
    QTreeWidgetItem* addComputableNodeItem(QTreeWidgetItem* parent, int id, const std::string& name, const QIcon& icon,
                                           SortingMethod method, int tableCount);
    void addLeafItem(QTreeWidgetItem* node, const QString& treePath, int id, const std::vector<std::string>& tables,
                     const std::map<std::string, ConfigEphemeris>& tableSection);
    void addItemCountToCategories();

    // Holds the invisible root and the categories, not the nodes or leaves. The pointers do not
    // own: the tree deletes its items.
    QMap<QString, QTreeWidgetItem*> itemByKey;
};
