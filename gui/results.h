// The record of one computed table, from the compute road to the result window.
#pragma once

#include <QIcon>

#include <map>
#include <string>
#include <vector>

struct Results {
    std::string title;         // translated name of the item's identifier, empty for -1
    std::string displayedText; // the table's "displayedText"
    std::string info;          // the table's "info"
    std::vector<std::string> header;
    std::string timeScale;
    std::vector<std::string> unit; // one per printed column, the date column first
    std::vector<std::string> name; // "<column>-<1-based position>"
    std::vector<std::map<std::string, std::string>> table;
    QIcon icon;
    bool advancedLocation;
};
