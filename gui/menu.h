// The main window's menu bar. It owns the result and log windows and passes a
// chosen place to the main window.
#pragma once

#include <QMenuBar>

class QAction;
class QActionGroup;
class QMenu;
class AboutDlg;
class DateConverterDlg;
class LogDlg;
class ResultDlg;
class UsersManualDlg;

class Menu : public QMenuBar {
    Q_OBJECT

public:
    explicit Menu(QWidget* parent = nullptr);

    void setApplicationMainWidget(QWidget* widget);
    bool isFormatResultChecked() const;
    bool isFormatDateChecked() const;
    QWidget* logDlg() const;
    QWidget* resultDlg() const;

    LogDlg* logWindow() const { return logDlg_; }
    ResultDlg* resultWindow() const { return resultDlg_; }
    DateConverterDlg* dateConverterWindow() const { return dateConverterDlg_; }
    QMenu* locationsMenu() const { return locationsMenu_; }
    QAction* isoDateAction() const { return isoDateAction_; }
    QAction* julianDayDateAction() const { return julianDayDateAction_; }
    QAction* sexagesimalAction() const { return sexagesimalAction_; }
    QAction* decimalAction() const { return decimalAction_; }
    QAction* resultsAction() const { return resultsAction_; }
    QAction* logsAction() const { return logsAction_; }
    QAction* dateConverterAction() const { return dateConverterAction_; }
    QAction* quitAction() const { return quitAction_; }
    QAction* preferencesAction() const { return preferencesAction_; }
    QAction* locationManagerAction() const { return locationManagerAction_; }
    QAction* usersManualAction() const { return usersManualAction_; }
    QAction* aboutAction() const { return aboutAction_; }
    UsersManualDlg* usersManualWindow() const { return usersManualDlg_; }
    AboutDlg* aboutWindow() const { return aboutDlg_; }

signals:
    void locationChanged(QString place);
    void epochPreferencesChanged(QString timeScale, QString stepValue, QString stepUnit);
    void logsReaded();

public slots:
    void quit();
    void showLocationManager();
    void showPreferences();
    void showDateConverter();
    void showUsersManual();
    void showAbout();
    void showHelpContents();
    void showOmbrel();
    void toggleResults();
    void showLogs();
    void toggleLogs();
    void setLocation(QAction* action);
    void populateLocationMenu();
    void uncheckLogAction();
    void checkLogAction();
    void uncheckResultAction();
    void checkResultAction();
    void updateMenuPreference();

private:
    void openWebAddress(const QString& address);

    QWidget* mainWidget_ = nullptr;
    QMenu* locationsMenu_;
    QAction* quitAction_;
    QAction* isoDateAction_;
    QAction* julianDayDateAction_;
    QAction* sexagesimalAction_;
    QAction* decimalAction_;
    QAction* dateConverterAction_;
    QAction* resultsAction_;
    QAction* logsAction_;
    QAction* websiteAction_;
    QAction* ombrelAction_;
    QAction* preferencesAction_;
    QAction* locationManagerAction_ = nullptr;
    QAction* usersManualAction_;
    QAction* aboutAction_;
    QActionGroup* placeGroup_ = nullptr;
    DateConverterDlg* dateConverterDlg_ = nullptr;
    UsersManualDlg* usersManualDlg_ = nullptr;
    AboutDlg* aboutDlg_ = nullptr;
    ResultDlg* resultDlg_ = nullptr;
    LogDlg* logDlg_ = nullptr;
};
