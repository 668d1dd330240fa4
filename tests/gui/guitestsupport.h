// Helpers of the desktop application's tests: a scratch application
// directory, settings reset, and modal dialogs answered by timers.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QValidator>
#include <QWidget>

#include <csignal>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace guitest {

// The location file the dialog tests start from: two places.
inline const char* const defaultPlaces =
    "[Ombrel%2C%20Station]\nlongitude=2 20 14 E\nlatitude=48 50 11 N\naltitude=67\n\n"
    "[Mauna%20Kea]\nlongitude=155 28 34 W\nlatitude=19 49 32 N\naltitude=4205\n";

// While it lives, no file of this process can grow past `bytes`: a write past
// the limit fails as on a full disk (with EFBIG, "File too large"), and no
// privilege is needed. SIGXFSZ, which would end the process, is ignored
// meanwhile.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &previous_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

// Every entry of a directory, hidden ones included, sorted by name.
inline QStringList entries(const QString& directory)
{
    return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                     QDir::Name);
}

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

// Types the text into the emptied field key by key, as the user does: the
// field's validator refuses the keystrokes that cannot lead to a number.
// Returns what the field then shows.
inline QString typeInto(QLineEdit* field, const QString& text)
{
    field->clear();
    QTest::keyClicks(field, text);
    return field->text();
}

// The state the field's validator gives a whole text (pasted, say).
inline QValidator::State validated(const QLineEdit* field, QString text)
{
    int position = text.size();
    return field->validator()->validate(text, position);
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

// A script of answers to the modal windows that appear one after the other,
// nested or not: each step runs on the next new modal window, from the event
// loop (so that a step may open further modal windows, answered by the next
// steps). A modal window beyond the script is closed and counted. Polls every
// 20 ms; after 20 s any modal window still open is closed, so that a wrong
// script fails its test instead of hanging it.
class ModalScript {
public:
    using Step = std::function<void(QWidget*)>;

    ModalScript()
    {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    ModalScript& then(Step step)
    {
        steps_.push_back(std::move(step));
        return *this;
    }
    // The next window is a message box: record its texts and press the button.
    ModalScript& answer(QMessageBox::StandardButton button)
    {
        return then([this, button](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box == nullptr) {
                ++unexpected;
                widget->close();
                return;
            }
            messages.push_back(box->text());
            informatives.push_back(box->informativeText());
            if (QAbstractButton* b = box->button(button))
                b->click();
            else
                box->close();
        });
    }
    // The next window is a file dialog: answer with the path, or cancel when empty.
    ModalScript& chooseFile(const QString& path)
    {
        return then([this, path](QWidget* widget) {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            if (dialog == nullptr) {
                ++unexpected;
                widget->close();
                return;
            }
            fileDialogs.push_back(dialog->windowTitle());
            if (path.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->setDirectory(QFileInfo(path).absolutePath());
            if (auto* nameEdit = dialog->findChild<QLineEdit*>("fileNameEdit"))
                nameEdit->setText(QFileInfo(path).fileName());
            else
                dialog->selectFile(path);
            static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
        });
    }

    bool finished() const { return next_ == steps_.size(); }

    std::vector<QString> messages;
    std::vector<QString> informatives;
    std::vector<QString> fileDialogs;
    int unexpected = 0;

private:
    bool handled(QWidget* widget) const
    {
        for (const QPointer<QWidget>& w : handled_)
            if (w.data() == widget)
                return true;
        return false;
    }

    void poll()
    {
        if (++polls_ > 1000) {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ++unexpected;
                modal->close();
            }
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        // Acted on at the second sight only: a window met while it is being
        // shown has not entered its event loop yet.
        if (modal == nullptr || handled(modal) || modal != seen_.data()) {
            seen_ = modal;
            return;
        }
        handled_.push_back(modal);
        QPointer<QWidget> target = modal;
        if (next_ < steps_.size()) {
            Step step = steps_[next_++];
            QTimer::singleShot(0, &timer_, [step, target] {
                if (target)
                    step(target);
            });
        } else {
            ++unexpected;
            QTimer::singleShot(0, &timer_, [target] {
                if (target)
                    target->close();
            });
        }
    }

    QTimer timer_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    int polls_ = 0;
    QPointer<QWidget> seen_;
    std::vector<QPointer<QWidget>> handled_;
};

// Every setting of the application as text, for comparing before and after.
inline std::map<QString, QString> settingsSnapshot()
{
    QSettings settings;
    std::map<QString, QString> values;
    for (const QString& key : settings.allKeys())
        values[key] = settings.value(key).toString();
    return values;
}

// The application's settings moved, for the life of the object, to a store
// that cannot be written whoever runs the tests (root included, whom a
// read-only file would not stop): its file's place is taken by a directory.
// Reading it gives no key. A settings object is kept open meanwhile, so that
// every settings object of the test shares one store in memory, as they do
// with a file that was read (Qt keeps it cached): what a failed write leaves
// there is what the rest of the run would read.
class UnwritableSettings {
public:
    UnwritableSettings()
    {
        // <root>/<organisation>/<application>.conf: the root is two levels up.
        const QFileInfo file(QSettings().fileName());
        previousRoot_ = file.dir().absolutePath();
        previousRoot_.truncate(previousRoot_.lastIndexOf('/'));
        const QString organisation = file.dir().dirName();
        setRoot(root_.path());
        QDir().mkpath(root_.path() + "/" + organisation + "/" + file.fileName());
        held_ = std::make_unique<QSettings>();
    }
    UnwritableSettings(const UnwritableSettings&) = delete;
    UnwritableSettings& operator=(const UnwritableSettings&) = delete;
    ~UnwritableSettings()
    {
        held_.reset();
        setRoot(previousRoot_);
    }
    // The path of the settings file that cannot be written.
    QString fileName() const { return held_->fileName(); }

private:
    static void setRoot(const QString& root)
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, root);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, root);
    }

    QTemporaryDir root_;
    QString previousRoot_;
    std::unique_ptr<QSettings> held_;
};

} // namespace guitest
