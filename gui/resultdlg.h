// The result window: one tab per computed table, each a details block over a
// table of values, saved as TXT or CSV and printed.
#pragma once

#include "results.h"
#include "tablecontent.h"

#include <QDialog>
#include <QList>
#include <QPair>
#include <QTabWidget>
#include <QWidget>

#include <vector>

class QAction;
class QGroupBox;
class QTableWidget;
class QToolBar;

class ResultPage : public QWidget {
    Q_OBJECT

public:
    ResultPage(bool isoDateFormat, bool sexagesimalFormat, QWidget* parent = nullptr);

    void set(const Results& result, const QString& longitude, const QString& latitude, const QString& altitude);
    QString getTabToolTip() const;
    QString getContent(TableContent::FormatType format) const;

    QTableWidget* tableWidget() const { return table_; }
    const QList<QPair<QString, QString>>& getDetails() const { return details; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setDetails(const Results& result, const QString& longitude, const QString& latitude,
                    const QString& altitude);
    void setHeaders(const Results& result);
    void setValues(const Results& result);
    // The width each column needs to show its header and cells whole.
    void measureColumns();
    // Decides, for the table's current width, between stretched columns and
    // columns at their content widths with a horizontal scroll bar.
    void fitColumns();

    QTableWidget* table_;
    QGroupBox* detailsBox_;
    QList<QPair<QString, QString>> details;
    bool isoDateFormat_;
    bool sexagesimalFormat_;
    std::vector<int> contentWidths_;
    bool fitting_ = false;     // the sections are being sized by fitColumns, not by the user
    bool sizedByHand_ = false; // the user has resized a section: widths are left to them
};

class ResultTab : public QTabWidget {
    Q_OBJECT

public:
    explicit ResultTab(QWidget* parent = nullptr);

    QAction* saveAsAction() const { return saveAsAction_; }
    QAction* closeAction() const { return closeAction_; }

signals:
    // Same signature as QTabWidget's removal hook, which it thereby overrides:
    // the widget emits it with the removed index whenever a tab goes.
    void tabRemoved(int index) override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private slots:
    void close(int index);
    void close();
    void save();
    void print();

private:
    QAction* saveAsAction_;
    QAction* closeAction_;
};

class ResultDlg : public QDialog {
    Q_OBJECT

public:
    explicit ResultDlg(QWidget* parent = nullptr);

    void addResult(const Results& result, const QString& longitude, const QString& latitude, const QString& altitude,
                   bool isoDateFormat, bool sexagesimalFormat);
    void addResultList(const std::vector<Results>& results, const QString& longitude, const QString& latitude,
                       const QString& altitude, bool isoDateFormat, bool sexagesimalFormat);

    ResultTab* tabs() const { return tab_; }
    QToolBar* toolBar() const { return toolBar_; }
    QAction* saveAllAction() const { return saveAllAction_; }
    QAction* closeAllAction() const { return closeAllAction_; }

public slots:
    void closeTabs();

signals:
    void resultClosed();
    void resultShown();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void saveTabs();
    void printTabs();
    void enableToolBar(int count);

private:
    QToolBar* toolBar_;
    QAction* saveAllAction_;
    QAction* closeAllAction_;
    ResultTab* tab_;
    int tabCounter = 0;
};
