// Helpers of the desktop application's tests: a scratch application
// directory, settings reset, and modal dialogs answered by timers.
#pragma once

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

namespace guitest {

// Clears every setting of the application.
inline void clearSettings()
{
    QSettings settings;
    settings.clear();
    settings.sync();
}

inline void writeFile(const QString& path, const std::string& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(content.data(), static_cast<qint64>(content.size()));
}

inline std::string readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll().toStdString();
}

// Runs action on the next modal widget as soon as one is shown (polling every
// 20 ms); gives up after 10 s so that a missing dialog cannot outlive its test.
inline void onNextModal(std::function<void(QWidget*)> action)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    auto polls = std::make_shared<int>(0);
    auto seen = std::make_shared<QWidget*>(nullptr);
    QObject::connect(timer, &QTimer::timeout, [timer, action, polls, seen] {
        if (++*polls > 500) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        // Acted on at the second sight only: a dialog met while it is being
        // shown has not entered its event loop yet, and closing it then is lost.
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal != *seen) {
            *seen = modal;
            return;
        }
        {
            timer->stop();
            timer->deleteLater();
            action(modal);
        }
    });
    timer->start();
}

// Closes the next message box and records its text and informative text.
struct MessageRecord {
    bool shown = false;
    QString text;
    QString informative;
    QString title;
};

inline void answerNextMessageBox(MessageRecord& record)
{
    onNextModal([&record](QWidget* widget) {
        if (auto* box = qobject_cast<QMessageBox*>(widget)) {
            record.shown = true;
            record.text = box->text();
            record.informative = box->informativeText();
            record.title = box->windowTitle();
            box->accept();
        } else {
            widget->close();
        }
    });
}

} // namespace guitest
