#include "settingssnapshot.h"

#include <QSettings>
#include <QStringList>

SettingsSnapshot::SettingsSnapshot()
{
    const QSettings settings;
    for (const QString& key : settings.allKeys())
        values_.insert(key, settings.value(key));
}

void SettingsSnapshot::restore() const
{
    QSettings settings;
    for (const QString& key : settings.allKeys())
        if (!values_.contains(key))
            settings.remove(key);
    for (auto value = values_.cbegin(); value != values_.cend(); ++value)
        settings.setValue(value.key(), value.value());
}

bool syncSettings(QSettings& settings)
{
    // A write that fails leaves AccessError. A file read with a syntax error
    // leaves FormatError, which stays once set (a later AccessError is then
    // not reported) although the write goes on: the writable check covers it.
    const bool writable = settings.isWritable();
    settings.sync();
    return writable && settings.status() != QSettings::AccessError;
}
