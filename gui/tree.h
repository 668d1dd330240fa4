// One entry of the "tree" section of the main configuration.
#pragma once

#include "config/configreader.h"
#include "config/configwriter.h"

#include <string>
#include <vector>

struct TreeNode {
    std::string path;               // segments separated by "/"
    std::vector<int> id;            // bodies of a path ending in "#ID#"
    std::vector<std::string> table; // keys of the "table" section
};

ambrix::ConfigReader& operator>>(ambrix::ConfigReader& reader, TreeNode& node);
ambrix::ConfigWriter& operator<<(ambrix::ConfigWriter& writer, const TreeNode& node);
