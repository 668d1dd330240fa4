// The one reading of a locations file, shared by every window that lists or
// reads its places: the places in the settings reader's order, with the names
// of a file written by hand in UTF-8 as written, and what the file cannot
// give whole, said in the log window and kept out of the computations.
#pragma once

#include "location.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

class LocationFile {
    Q_DECLARE_TR_FUNCTIONS(LocationFile)

public:
    // Reads the file, then writes what it cannot give whole to the log window
    // (warning level, through Application::exceptionThrown), once for each
    // content of a path: the readers that read the same file again in turn
    // do not repeat it.
    static LocationFile open(const QString& path);
    // Reads the file without writing to the log. Never fails: a missing or
    // unreadable file gives no place.
    static LocationFile read(const QString& path);

    const QString& path() const { return path_; }
    // Every group of the file, in the settings reader's order; what the
    // locations manager edits.
    const QList<Location>& places() const { return places_; }
    // The places that can be offered for a computation: their group header is
    // whole, and their longitude and latitude have the four fields with a
    // hemisphere letter of their own ("W" or "E", "N" or "S").
    QList<Location> usablePlaces() const;
    // The first usable place of that exact name, or null.
    const Location* findUsable(const QString& name) const;
    // One text per group that is not used and per line that cannot be read.
    const QStringList& problems() const { return problems_; }

private:
    QString path_;
    QList<Location> places_;
    QList<bool> usable_;
    QStringList problems_;
};
