/*
 * Shows computed tables as numbered tabs and saves or prints their text. ResultDlg::addResult
 * builds a ResultPage and calls set, which fills the details, headers and rows and then fits the
 * columns; the page becomes a tab only once all of that has succeeded. Saving takes a name and
 * format from saveDialog and text from getContent. The tool bar follows the number of tabs,
 * through the tabRemoved signal and the methods that add or clear pages.
 */
#include "resultdlg.h"

#include "appmsgqlv.h"
#include "base/fileutils.h"

#include <QAction>
#include <QCoreApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopedValueRollback>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <numeric>
#include <stdexcept>

namespace {

// The suffix written after a column's header label, by unit name.
const std::map<std::string, const char*>& unitSuffixes()
{
    // An empty suffix marks a known unit that shows nothing in the header. A unit absent from the
    // map makes suffixOf throw, so a new unit must be entered here first.
    static const std::map<std::string, const char*> suffixes = {
        {"GregorianDate", ""}, {"YMDhm", ""},          {"YMDh", ""},       {"YMDhms", ""},       {"Rad", "(rad)"},
        {"Deg", "(°)"},        {"Deg180", "(°)"},      {"Deg360", "(°)"},  {"Arcmin", "(')"},    {"Arcsec", "(\")"},
        {"DM180", "(° ')"},    {"DM360", "(° ')"},     {"DMS180", "(° ' \")"}, {"DMS360", "(° ' \")"},
        {"HMS24", "(h m s)"},  {"HMS", "(h m s)"},     {"HM", "(h m)"},    {"HM24", "(h m)"},    {"Day", "(day)"},
        {"Hour", "(h)"},       {"Hour24", "(h)"},      {"Minute", "(m)"},  {"Second", "(s)"},    {"AU", "(au)"},
        {"Km", "(km)"},        {"TenMm", "(10^4 km)"}, {"Integer", ""},    {"Scalar", ""},       {"String", ""},
        {"JD", ""},
    };
    return suffixes;
}

QString suffixOf(const std::string& unit)
{
    const auto found = unitSuffixes().find(unit);
    if (found == unitSuffixes().end())
        throw std::out_of_range(unit + " unknown by the application");
    if (*found->second == '\0')
        return QString();
    return QCoreApplication::translate("ResultPage", found->second);
}

QString fromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

} // namespace

// A template so that T::tr uses the translation context of the calling class. Cancelling and
// choosing an unsupported format both give nullopt, one case for callers to test.
template <class T>
std::optional<std::tuple<QString, TableContent::FormatType>> saveDialog(T* parent)
{
    const QString fileName = QFileDialog::getSaveFileName(
        parent, QString(), QString(), T::tr("Supported files (*.txt *.csv);;Text files (*.txt);;CSV files (*.csv)"));
    if (fileName.isEmpty())
        return std::nullopt;
    const TableContent::FormatType format = TableContent::getFormatType(fileName);
    if (format == TableContent::UnsupportedFormat) {
        showQuelvarMessage(nullptr, T::tr("Quelvar Message"), T::tr("<b>Unsupported format</b>"),
                           T::tr("The selected format is not supported. Please choose another one."));
        return std::nullopt;
    }
    return std::make_tuple(fileName, format);
}

template std::optional<std::tuple<QString, TableContent::FormatType>> saveDialog<ResultDlg>(ResultDlg*);
template std::optional<std::tuple<QString, TableContent::FormatType>> saveDialog<ResultTab>(ResultTab*);

// ---------------------------------------------------------------------------

ResultPage::ResultPage(bool isoDateFormat, bool sexagesimalFormat, QWidget* parent)
    : QWidget(parent), isoDateFormat_(isoDateFormat), sexagesimalFormat_(sexagesimalFormat)
{
    detailsBox_ = new QGroupBox(this);
    table_ = new QTableWidget(this);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->verticalHeader()->hide();
    // The columns are fitted anew whenever the visible width changes, and
    // measured anew when the table's font or style changes.
    table_->viewport()->installEventFilter(this);
    table_->installEventFilter(this);
    // sectionResized also fires for widths set by code. fitting_ rules out those set by this
    // class, and the mode test rules out stretched columns, which change with the window. Section
    // 0 stands for the rest because the mode is set for the whole header at once.
    connect(table_->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        if (!fitting_ && table_->horizontalHeader()->sectionResizeMode(0) == QHeaderView::Interactive)
            sizedByHand_ = true;
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(detailsBox_);
    layout->addWidget(table_, 1);
}

void ResultPage::set(const Results& result, const QString& longitude, const QString& latitude,
                     const QString& altitude)
{
    // Call set once per page: setDetails appends to details and gives detailsBox_ its layout, and
    // a widget takes only one. setHeaders precedes setValues because it sets the column count and
    // empties the rows.
    setDetails(result, longitude, latitude, altitude);
    setHeaders(result);
    setValues(result);
    // The rows are sized with every column at its content width, so that no
    // cell wraps; then the columns are fitted to the table's width.
    sizedByHand_ = false;
    measureColumns();
    {
        // Without the guard the sectionResized handler would take these widths for a user's drag,
        // and fitColumns below would return at once.
        const QScopedValueRollback<bool> guard(fitting_, true);
        QHeaderView* header = table_->horizontalHeader();
        header->setSectionResizeMode(QHeaderView::Interactive);
        for (int c = 0; c < table_->columnCount(); ++c)
            header->resizeSection(c, contentWidths_[static_cast<std::size_t>(c)]);
    }
    table_->resizeRowsToContents();
    fitColumns();
}

void ResultPage::measureColumns()
{
    // The table view's own measure of the cells, public through its base class.
    const QAbstractItemView* view = table_;
    contentWidths_.clear();
    for (int c = 0; c < table_->columnCount(); ++c)
        contentWidths_.push_back(std::max(view->sizeHintForColumn(c), table_->horizontalHeader()->sectionSizeHint(c)));
}

// Stretched columns share the width equally, so they are kept only while an
// equal share holds the widest column whole. Otherwise every column gets its
// content width plus an equal part of any width left over, and the table
// scrolls horizontally when they do not all fit. Once the user has widened or
// narrowed a column, the widths stay as they left them.
void ResultPage::fitColumns()
{
    const int columns = table_->columnCount();
    // With no columns, max_element would have no element to give and the divisions below would be
    // by zero. A size mismatch means the widths were not measured for these columns.
    if (columns == 0 || sizedByHand_ || contentWidths_.size() != static_cast<std::size_t>(columns))
        return;
    const int width = table_->viewport()->width();
    const int widest = *std::max_element(contentWidths_.begin(), contentWidths_.end());
    QHeaderView* header = table_->horizontalHeader();
    const QScopedValueRollback<bool> guard(fitting_, true);
    // Contents of 80, 100 and 60 need 300 for equal shares: a viewport of 330 is stretched to 110
    // each, one of 290 goes on to the content widths.
    if (widest * columns <= width) {
        header->setSectionResizeMode(QHeaderView::Stretch);
        return;
    }
    header->setSectionResizeMode(QHeaderView::Interactive);
    const int total = std::accumulate(contentWidths_.begin(), contentWidths_.end(), 0);
    const int spare = std::max(0, width - total);
    // The remainder goes one pixel each to the first columns. With 80, 100 and 60 in 290, spare is
    // 50, 50 / 3 is 16 and 50 % 3 is 2, giving 97, 117 and 76, which fill the width exactly. In
    // 200, spare is 0 and the 240 in total scrolls.
    for (int c = 0; c < columns; ++c)
        header->resizeSection(c, contentWidths_[static_cast<std::size_t>(c)] + spare / columns +
                                     (c < spare % columns ? 1 : 0));
}

bool ResultPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == table_->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    else if (watched == table_ && (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) &&
             !contentWidths_.empty()) {
        // A new font or style changes the content widths, so measuring comes first. Columns sized
        // by hand are measured too, but fitColumns leaves them alone.
        measureColumns();
        fitColumns();
    }
    return QWidget::eventFilter(watched, event);
}

void ResultPage::setDetails(const Results& result, const QString& longitude, const QString& latitude,
                            const QString& altitude)
{
    // These pairs feed the labels below, the tab's tool tip and the head of the TXT output, so a
    // row added here shows in all three.
    details.append({tr("Body"), fromUtf8(result.title)});
    details.append({tr("Coordinate"), fromUtf8(result.displayedText)});
    details.append({tr("Info"), fromUtf8(result.info)});
    details.append({tr("Time scale"), fromUtf8(result.timeScale)});
    if (result.advancedLocation)
        details.append({tr("Location"), QString("%1 %2 %3").arg(longitude).arg(latitude).arg(altitude)});

    auto* grid = new QGridLayout(detailsBox_);
    QFont bold = font();
    bold.setBold(true);
    for (int row = 0; row < details.size(); ++row) {
        auto* label = new QLabel(details[row].first + ":", detailsBox_);
        label->setFont(bold);
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        auto* value = new QLabel(details[row].second, detailsBox_);
        value->setWordWrap(true);
        grid->addWidget(label, row, 0);
        grid->addWidget(value, row, 1);
    }
    grid->setColumnStretch(1, 1);
}

void ResultPage::setHeaders(const Results& result)
{
    // name counts the date column and header does not: two header entries need exactly three
    // names.
    if (result.name.size() != result.header.size() + 1)
        throw std::runtime_error("\nFor the table '" + result.displayedText +
                                 "', the number of header's item in the Json is invalid.\nCurrent Json header value "
                                 "(without the date) :\n " +
                                 ambrix::buildStringFromVectorString(result.header) +
                                 "\nValue return by the library:\n" + ambrix::buildStringFromVectorString(result.name));
    // unit also starts with the date column, so header[0] takes unit[1]. With too few, unit[k + 1]
    // below would read past the end; extra ones are ignored.
    if (result.unit.size() < result.name.size())
        throw std::runtime_error("\nFor the table '" + result.displayedText +
                                 "', the library gives fewer units than columns: " +
                                 ambrix::buildStringFromVectorString(result.unit));
    QStringList labels;
    labels << tr("Date");
    for (std::size_t k = 0; k < result.header.size(); ++k)
        labels << fromUtf8(result.header[k]) + " " + suffixOf(result.unit[k + 1]);
    // The labels are complete before the table is touched, so an unknown unit throws with the
    // table unchanged. Clearing the rows makes setValues start at index 0.
    table_->setColumnCount(labels.size());
    table_->setRowCount(0);
    table_->setHorizontalHeaderLabels(labels);
}

void ResultPage::setValues(const Results& result)
{
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (const auto& row : result.table) {
        const int index = table_->rowCount();
        // Even rows are white, odd ones pale blue. These colours do not follow the palette, whose
        // text could be light, so the text is set to black below.
        const QColor background = index % 2 == 0 ? QColor(255, 255, 255) : QColor(227, 239, 254);
        // Every value is looked up before any item exists: a missing one fails the page.
        std::vector<QString> texts;
        // at throws out_of_range for a name the row lacks. Going through name keeps the columns in
        // header order, whereas the row's map is sorted by key.
        for (const std::string& name : result.name)
            texts.push_back(fromUtf8(row.at(name)));
        std::vector<QTableWidgetItem*> items;
        for (const QString& text : texts) {
            auto* item = new QTableWidgetItem(text);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            item->setTextAlignment(Qt::AlignCenter);
            item->setForeground(QColor(Qt::black));
            item->setBackground(background);
            item->setFont(fixed);
            items.push_back(item);
        }
        // The row must exist before setItem places items in it; the table then owns and deletes
        // them.
        table_->insertRow(index);
        for (std::size_t c = 0; c < items.size(); ++c)
            table_->setItem(index, static_cast<int>(c), items[c]);
    }
}

QString ResultPage::getTabToolTip() const
{
    QString tip;
    for (const auto& detail : details)
        tip += detail.first + ": " + detail.second + "<br>";
    return tip;
}

QString ResultPage::getContent(TableContent::FormatType format) const
{
    switch (format) {
    case TableContent::TxtFormat:
        return TableContent::toString(format, details) + "\n" + TableContent::toString(format, table_);
    case TableContent::CsvFormat:
        return TableContent::toString(format, table_);
    default:
        return QString();
    }
}

// ---------------------------------------------------------------------------

ResultTab::ResultTab(QWidget* parent) : QTabWidget(parent)
{
    setTabsClosable(true);
    setUsesScrollButtons(true);
    saveAsAction_ = new QAction(QIcon(":/intf/save-as.svg"), tr("&Save As..."), this);
    connect(saveAsAction_, &QAction::triggered, this, &ResultTab::save);
    closeAction_ = new QAction(QIcon(":/intf/clear.svg"), tr("&Close"), this);
    // This action and the tabs' own close buttons meet in close(int): close() only emits
    // tabCloseRequested for the current tab, as a button does for its own.
    connect(closeAction_, &QAction::triggered, this, qOverload<>(&ResultTab::close));
    connect(this, &QTabWidget::tabCloseRequested, this, qOverload<int>(&ResultTab::close));
}

void ResultTab::close(int index)
{
    // removeTab takes the page out without deleting it, so the pointer is fetched first. For index
    // -1, with no current tab, it is null and nothing is removed.
    QWidget* page = widget(index);
    removeTab(index);
    delete page;
    // removeTab has already emitted tabRemoved with the removed index, which enableToolBar reads
    // as a count. This second emission carries the real count and settles the state: closing tab 0
    // of three sends 0, which disables the tool bar, then 2, which enables it again.
    emit tabRemoved(count());
}

void ResultTab::close()
{
    emit tabCloseRequested(currentIndex());
}

void ResultTab::contextMenuEvent(QContextMenuEvent* event)
{
    if (count() == 0)
        return;
    QMenu menu(this);
    menu.addAction(saveAsAction_);
    menu.addSeparator();
    menu.addAction(closeAction_);
    menu.exec(event->globalPos());
}

void ResultTab::save()
{
    const auto chosen = saveDialog(this);
    if (!chosen)
        return;
    const auto* page = qobject_cast<ResultPage*>(currentWidget());
    if (page == nullptr)
        return;
    const auto& [fileName, format] = *chosen;
    writeTextFile(this, fileName, page->getContent(format));
}

void ResultTab::print()
{
    const auto* page = qobject_cast<ResultPage*>(currentWidget());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFileName("results.ps");
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted || page == nullptr)
        return;
    QTextEdit editor;
    editor.setPlainText(page->getContent(TableContent::TxtFormat));
    editor.document()->print(&printer);
}

// ---------------------------------------------------------------------------

ResultDlg::ResultDlg(QWidget* parent) : QDialog(parent)
{
    toolBar_ = new QToolBar("Actions", this);
    saveAllAction_ = toolBar_->addAction(QIcon(":/intf/save-as.svg"), tr("&Save All..."));
    connect(saveAllAction_, &QAction::triggered, this, &ResultDlg::saveTabs);
    closeAllAction_ = toolBar_->addAction(QIcon(":/intf/clear.svg"), tr("&Close All"));
    connect(closeAllAction_, &QAction::triggered, this, &ResultDlg::closeTabs);
    toolBar_->setEnabled(false);

    tab_ = new ResultTab(this);
    connect(tab_, &ResultTab::tabRemoved, this, &ResultDlg::enableToolBar);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button has the reject role. Connecting it to close sends a close event, so
    // resultClosed is emitted as it is for the window's own close button.
    connect(buttons, &QDialogButtonBox::rejected, this, &ResultDlg::close);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(toolBar_);
    layout->addWidget(tab_);
    layout->addWidget(buttons);

    setWindowTitle(tr("Results"));
    setWindowIcon(QIcon(":/logo/quelvar.png"));
    setMinimumSize(500, 550);
    setWindowFlags(Qt::WindowMinMaxButtonsHint);
}

void ResultDlg::addResult(const Results& result, const QString& longitude, const QString& latitude,
                          const QString& altitude, bool isoDateFormat, bool sexagesimalFormat)
{
    // The page has no parent until addTab takes it over, so it must be deleted here when set
    // fails. The caller gets the exception, with tabs and counter unchanged.
    auto* page = new ResultPage(isoDateFormat, sexagesimalFormat);
    try {
        page->set(result, longitude, latitude, altitude);
    } catch (...) {
        delete page;
        throw;
    }
    // The counter does not drop when a single tab is closed: after #0, #1 and #2, closing #1 still
    // makes the next page #3. Only closeTabs lets numbers come round again.
    const int index = tab_->addTab(page, "#" + QString::number(tabCounter));
    tab_->setCurrentIndex(index);
    tab_->setTabToolTip(index, page->getTabToolTip());
    tab_->setTabIcon(index, result.icon);
    toolBar_->setEnabled(true);
    ++tabCounter;
}

void ResultDlg::addResultList(const std::vector<Results>& results, const QString& longitude,
                              const QString& latitude, const QString& altitude, bool isoDateFormat,
                              bool sexagesimalFormat)
{
    for (const Results& result : results)
        addResult(result, longitude, latitude, altitude, isoDateFormat, sexagesimalFormat);
}

void ResultDlg::closeTabs()
{
    while (tab_->count() > 0) {
        // Index 0 is taken each time because the remaining tabs move down.
        QWidget* page = tab_->widget(0);
        tab_->removeTab(0);
        delete page;
    }
    toolBar_->setEnabled(false);
    // Numbering restarts at #0, as no older tab can share a number.
    tabCounter = 0;
}

void ResultDlg::saveTabs()
{
    const auto chosen = saveDialog(this);
    if (!chosen)
        return;
    const auto& [fileName, format] = *chosen;
    const QString separator = format == TableContent::TxtFormat ? "\n---\n" : "\n\n";
    QString text;
    // The separator follows each page, the last one included, and the whole text is written in one
    // go.
    for (int k = 0; k < tab_->count(); ++k)
        if (const auto* page = qobject_cast<ResultPage*>(tab_->widget(k)))
            text += page->getContent(format) + separator;
    writeTextFile(this, fileName, text);
}

void ResultDlg::printTabs()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFileName("results.ps");
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString text;
    for (int k = 0; k < tab_->count(); ++k)
        if (const auto* page = qobject_cast<ResultPage*>(tab_->widget(k)))
            text += page->getContent(TableContent::TxtFormat) + "\n---\n";
    // The editor is never shown; it only lays the text out as a document for the printer.
    QTextEdit editor;
    editor.setPlainText(text);
    editor.document()->print(&printer);
}

void ResultDlg::enableToolBar(int count)
{
    toolBar_->setEnabled(count != 0);
}

void ResultDlg::closeEvent(QCloseEvent* event)
{
    // Emitted before the base class handles the event, so directly connected receivers run while
    // the dialog is still open.
    emit resultClosed();
    QDialog::closeEvent(event);
}

void ResultDlg::showEvent(QShowEvent* event)
{
    emit resultShown();
    QDialog::showEvent(event);
}
