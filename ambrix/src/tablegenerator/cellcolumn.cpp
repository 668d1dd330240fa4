/*
 * Stores a table column compactly: while the filled rows share one type, their values lie in one
 * typed vector, and empty rows take only a marker in slots_. Appending a value that does not fit
 * turns the column into Plain, a vector of whole cells, and so does asking for a cell by mutable
 * reference. Const access to a whole cell builds a cached Plain copy, view_, which is dropped
 * before the rows change. rows_ counts filled and empty rows alike, and slots_ is non-empty only
 * when row numbers and value positions may differ.
 */
#include "tablegenerator/cellcolumn.h"

#include <algorithm>
#include <iterator>
#include <numeric>
#include <stdexcept>
#include <string>

namespace ambrix::tablegenerator {

namespace {

// Both are compared because a date column keeps one unit for all its dates: a date with an equal
// unit under another name would come back with the wrong name.
bool sameUnit(const UnitDate& a, const UnitDate& b)
{
    return a.getUnit() == b.getUnit() && a.getUnitName() == b.getUnitName();
}

} // namespace

CellColumn::CellColumn(std::vector<ResultCell> cells)
{
    reserve(cells.size());
    for (ResultCell& cell : cells)
        append(std::move(cell));
}

// Takes the vector over whole. An empty one leaves storage_ untyped, so that the first value
// appended later still chooses the type.
CellColumn::CellColumn(std::vector<Pos<double>> positions) : rows_(positions.size())
{
    if (!positions.empty())
        storage_ = std::move(positions);
}

CellColumn::CellColumn(std::initializer_list<ResultCell> cells)
{
    reserve(cells.size());
    for (const ResultCell& cell : cells)
        push_back(cell);
}

CellColumn::CellColumn(const CellColumn& other)
    : storage_(other.storage_), slots_(other.slots_), rows_(other.rows_), reserved_(other.reserved_)
{
}

CellColumn::CellColumn(CellColumn&& other) noexcept
    : storage_(std::move(other.storage_)), slots_(std::move(other.slots_)), rows_(other.rows_),
      reserved_(other.reserved_)
{
    // A moved-from variant keeps its alternative and rows_ its count, so the source is cleared to
    // be an empty column again.
    other.clear();
}

CellColumn& CellColumn::operator=(const CellColumn& other)
{
    if (this != &other) {
        dropView();
        storage_ = other.storage_;
        slots_ = other.slots_;
        rows_ = other.rows_;
        reserved_ = other.reserved_;
    }
    return *this;
}

CellColumn& CellColumn::operator=(CellColumn&& other) noexcept
{
    // Without this test, moving a column into itself would end in clear() and lose its rows.
    if (this != &other) {
        dropView();
        storage_ = std::move(other.storage_);
        slots_ = std::move(other.slots_);
        rows_ = other.rows_;
        reserved_ = other.reserved_;
        other.clear();
    }
    return *this;
}

CellColumn& CellColumn::operator=(std::vector<ResultCell> cells)
{
    return *this = CellColumn(std::move(cells));
}

CellColumn& CellColumn::operator=(std::initializer_list<ResultCell> cells)
{
    return *this = CellColumn(cells);
}

CellColumn::~CellColumn() { dropView(); }

std::size_t CellColumn::index(std::size_t r) const
{
    checkRow(r);
    if (const Plain* cells = std::get_if<Plain>(&storage_))
        return (*cells)[r].index();
    if (std::holds_alternative<std::monostate>(storage_) || (!slots_.empty() && slots_[r] == emptySlot))
        return 0;
    // Relies on storage_ listing its typed stores in the order in which ResultCell lists their
    // value types.
    return storage_.index();
}

ResultCell CellColumn::cell(std::size_t r) const
{
    return visit(r, [](const auto& value) {
        using V = std::decay_t<decltype(value)>;
        return ResultCell(std::in_place_type<V>, value);
    });
}

// Tries the typed store first and falls back to Plain when the cell has another type, is a date of
// another unit or form, or lost its value to an exception. Once Plain, the column stays so until
// it is cleared or assigned.
void CellColumn::append(ResultCell&& cell)
{
    dropView();
    if (Plain* cells = std::get_if<Plain>(&storage_)) {
        cells->push_back(std::move(cell));
        ++rows_;
        return;
    }
    if (cell.index() == 0) {
        appendEmpty();
        return;
    }
    if (!cell.valueless_by_exception() && std::holds_alternative<std::monostate>(storage_)) {
        startValues(cell);
        // The rows so far were all empty and needed no markers; now they do. After two empty rows,
        // the first value leaves slots_ as {emptySlot, emptySlot, 0}.
        if (rows_ != 0)
            slots_.assign(rows_, emptySlot);
    }
    // The new value's position equals valueCount() and must stay below emptySlot, or it would read
    // as an empty row.
    const bool slotFits = slots_.empty() || valueCount() < emptySlot;
    if (slotFits && !cell.valueless_by_exception() && appendValue(cell)) {
        if (!slots_.empty())
            slots_.push_back(static_cast<std::uint32_t>(valueCount() - 1));
        ++rows_;
        return;
    }
    plain().push_back(std::move(cell));
    ++rows_;
}

// Takes the typed store over, splices it onto one of the same type, or else appends cell by cell,
// which can turn this column into Plain. The first two ways need other to be free of markers,
// since its positions would have to be renumbered.
void CellColumn::appendRows(CellColumn&& other)
{
    dropView();
    if (other.rows_ == 0)
        return;
    const bool otherPlainValues = other.slots_.empty() && !std::holds_alternative<std::monostate>(other.storage_) &&
                                  !std::holds_alternative<Plain>(other.storage_);
    if (otherPlainValues && rows_ == 0 && std::holds_alternative<std::monostate>(storage_)) {
        // The move brings in other's reservation, so this column's own is applied again
        // afterwards; reserve keeps the larger.
        const std::size_t reserved = reserved_;
        *this = std::move(other);
        reserve(reserved);
        return;
    }
    bool moved = false;
    if (otherPlainValues && slots_.empty() && storage_.index() == other.storage_.index()) {
        moved = std::visit(
            [&](auto& store) -> bool {
                using S = std::decay_t<decltype(store)>;
                if constexpr (std::is_same_v<S, std::monostate> || std::is_same_v<S, Plain>) {
                    return false;
                } else if constexpr (std::is_same_v<S, Dates>) {
                    Dates& theirs = std::get<Dates>(other.storage_);
                    if (!sameUnit(theirs.unit, store.unit) || theirs.forms.index() != store.forms.index())
                        return false;
                    return std::visit(
                        [&](auto& forms) {
                            using Forms = std::decay_t<decltype(forms)>;
                            return forms.appendAll(std::move(std::get<Forms>(theirs.forms)));
                        },
                        store.forms);
                } else {
                    S& theirs = std::get<S>(other.storage_);
                    store.insert(store.end(), std::make_move_iterator(theirs.begin()),
                                 std::make_move_iterator(theirs.end()));
                    return true;
                }
            },
            storage_);
    }
    if (moved) {
        rows_ += other.rows_;
    } else {
        for (std::size_t r = 0; r < other.rows_; ++r)
            append(other.cell(r));
    }
    other.clear();
}

// The first gap in a typed column needs markers for the rows before it: with three values, slots_
// becomes {0, 1, 2} and then gains emptySlot. The view must already be dropped, as append and
// resize do.
void CellColumn::appendEmpty()
{
    if (Plain* cells = std::get_if<Plain>(&storage_))
        cells->emplace_back();
    else if (!std::holds_alternative<std::monostate>(storage_)) {
        if (slots_.empty()) {
            slots_.resize(rows_);
            std::iota(slots_.begin(), slots_.end(), std::uint32_t{0});
        }
        slots_.push_back(emptySlot);
    }
    ++rows_;
}

void CellColumn::startValues(const ResultCell& cell)
{
    // Leading empty rows store no value, so reserve(10) followed by two empty rows asks for room
    // for 8.
    const std::size_t expected = reserved_ > rows_ ? reserved_ - rows_ : 0;
    std::visit(
        [&](const auto& value) {
            using V = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<V, Date<double>>) {
                Dates dates;
                dates.unit = value.template cunit<0>();
                std::visit(
                    [&](const auto& form) {
                        using Form = std::decay_t<decltype(form)>;
                        dates.forms.template emplace<internal::DateFormValues<Form>>().reserve(expected);
                    },
                    value.template cvalue<0>());
                storage_ = std::move(dates);
            } else if constexpr (!std::is_same_v<V, std::monostate>) {
                storage_.template emplace<std::vector<V>>().reserve(expected);
            }
        },
        cell);
}

// Moves from cell only when it returns true; append depends on this, as it pushes the same cell
// into the Plain vector after a refusal.
bool CellColumn::appendValue(ResultCell& cell)
{
    return std::visit(
        [&](auto& store) -> bool {
            using S = std::decay_t<decltype(store)>;
            if constexpr (std::is_same_v<S, std::monostate> || std::is_same_v<S, Plain>) {
                return false;
            } else if constexpr (std::is_same_v<S, Dates>) {
                Date<double>* date = std::get_if<Date<double>>(&cell);
                if (date == nullptr || !sameUnit(date->cunit<0>(), store.unit) ||
                    date->cvalue<0>().index() != store.forms.index())
                    return false;
                return std::visit(
                    [&](auto& forms) {
                        auto& form = std::get<typename std::decay_t<decltype(forms)>::form_type>(date->value<0>());
                        if (!forms.accepts(form))
                            return false;
                        forms.push_back(std::move(form));
                        return true;
                    },
                    store.forms);
            } else {
                using V = typename S::value_type;
                V* value = std::get_if<V>(&cell);
                if (value == nullptr)
                    return false;
                store.push_back(std::move(*value));
                return true;
            }
        },
        storage_);
}

std::size_t CellColumn::valueCount() const
{
    return std::visit(
        [](const auto& store) -> std::size_t {
            using S = std::decay_t<decltype(store)>;
            if constexpr (std::is_same_v<S, std::monostate>)
                return 0;
            else if constexpr (std::is_same_v<S, Dates>)
                return std::visit([](const auto& forms) { return forms.size(); }, store.forms);
            else
                return store.size();
        },
        storage_);
}

void CellColumn::resize(std::size_t rows)
{
    dropView();
    if (Plain* cells = std::get_if<Plain>(&storage_)) {
        cells->resize(rows);
        rows_ = rows;
        return;
    }
    while (rows_ > rows)
        pop_back();
    if (rows_ < rows && !std::holds_alternative<std::monostate>(storage_)) {
        // The first added row builds the markers and the rest are filled in: three values resized
        // to 5 give {0, 1, 2, emptySlot, emptySlot}.
        appendEmpty();
        slots_.resize(rows, emptySlot);
    }
    rows_ = rows;
}

void CellColumn::reserve(std::size_t rows)
{
    reserved_ = std::max(reserved_, rows);
    std::visit(
        [&](auto& store) {
            using S = std::decay_t<decltype(store)>;
            if constexpr (std::is_same_v<S, Dates>)
                std::visit([&](auto& forms) { forms.reserve(rows); }, store.forms);
            else if constexpr (!std::is_same_v<S, std::monostate>)
                store.reserve(rows);
        },
        storage_);
    if (!slots_.empty())
        slots_.reserve(rows);
}

void CellColumn::pop_back()
{
    dropView();
    if (rows_ == 0)
        return;
    // Positions are handed out in row order, so the last filled row owns the last stored value,
    // and removing an empty row must leave the store alone.
    const bool holdsValue = !std::holds_alternative<std::monostate>(storage_) &&
                            (slots_.empty() || slots_.back() != emptySlot);
    if (!slots_.empty())
        slots_.pop_back();
    --rows_;
    if (!holdsValue)
        return;
    std::visit(
        [](auto& store) {
            using S = std::decay_t<decltype(store)>;
            if constexpr (std::is_same_v<S, Dates>)
                std::visit([](auto& forms) { forms.pop_back(); }, store.forms);
            else if constexpr (!std::is_same_v<S, std::monostate>)
                store.pop_back();
        },
        storage_);
}

void CellColumn::clear() noexcept
{
    dropView();
    storage_.emplace<std::monostate>();
    slots_ = std::vector<std::uint32_t>();
    rows_ = 0;
    reserved_ = 0;
}

void CellColumn::checkRow(std::size_t r) const
{
    if (r >= rows_)
        throw std::out_of_range("CellColumn: row " + std::to_string(r) + " of " + std::to_string(rows_));
}

const ResultCell& CellColumn::at(std::size_t r) const
{
    checkRow(r);
    return cells()[r];
}

// Converts the whole column, since a caller may put a value of another type through the reference.
ResultCell& CellColumn::at(std::size_t r)
{
    checkRow(r);
    return plain()[r];
}

CellColumn::Plain CellColumn::materialize() const
{
    Plain cells;
    cells.reserve(rows_);
    for (std::size_t r = 0; r < rows_; ++r)
        cells.push_back(cell(r));
    return cells;
}

CellColumn::Plain& CellColumn::plain()
{
    dropView();
    if (!std::holds_alternative<Plain>(storage_)) {
        // Built before storage_ is replaced, because it reads both storage_ and slots_; if copying
        // throws, the rows stay as they were.
        Plain cells = materialize();
        storage_ = std::move(cells);
        // Plain cells hold their own empties. Leftover markers would make pop_back skip removing
        // an empty cell.
        slots_ = std::vector<std::uint32_t>();
    }
    return std::get<Plain>(storage_);
}

// The reference lasts until the next change to the column. Concurrent const readers may each build
// a copy; one wins the exchange, and the others free theirs and use the winner's.
const CellColumn::Plain& CellColumn::cells() const
{
    if (const Plain* cells = std::get_if<Plain>(&storage_))
        return *cells;
    if (const Plain* view = view_.load(std::memory_order_acquire))
        return *view;
    auto made = std::make_unique<Plain>(materialize());
    Plain* expected = nullptr;
    if (view_.compare_exchange_strong(expected, made.get(), std::memory_order_acq_rel, std::memory_order_acquire))
        return *made.release();
    return *expected;
}

void CellColumn::dropView() noexcept
{
    delete view_.exchange(nullptr, std::memory_order_acq_rel);
}

} // namespace ambrix::tablegenerator
