/*
 * Maps a tree node to three configuration keys; reader and writer must keep the same names and
 * pairing.
 */
#include "tree.h"

ambrix::ConfigReader& operator>>(ambrix::ConfigReader& reader, TreeNode& node)
{
    reader.get("path", node.path, "id", node.id, "table", node.table);
    return reader;
}

ambrix::ConfigWriter& operator<<(ambrix::ConfigWriter& writer, const TreeNode& node)
{
    writer.set("path", node.path, "id", node.id, "table", node.table);
    return writer;
}
