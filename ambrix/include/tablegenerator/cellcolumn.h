// One column of table cells, stored by kind.
//
// A CellColumn holds a sequence of ResultCell values as a std::vector of them
// would, in less memory: while every non-empty cell it holds is of one kind,
// it keeps only the values of that kind side by side (an int cell costs 4
// bytes); a date column keeps the dates of its one date form and one unit,
// the unit stored once, and of a form that is a value and a time-scale tag
// (all but the local-time one) the values alone, the tag stored once (32
// bytes a calendar date, 16 a Julian day).
// Empty cells cost nothing while the column holds no value, and 4 bytes each
// (a slot per row) once a column mixes empty and non-empty cells. A cell of a
// second kind, of another date form, date unit or tag, or a valueless one, turns
// the column into a plain std::vector<ResultCell> (168 bytes a cell) for good.
// Every cell read back equals the one appended, bit for bit.
//
// Appends (push_back, emplace_back, resize, the constructors) keep the
// column compact. visit, index, cell and size read a compact column without
// copying it. For code written against std::vector<ResultCell>, the
// reference-returning accessors are kept: on a const column they read a full
// copy of the cells made on the first such call (once, safely from several
// threads) and kept until the column next changes; on a non-const column they
// turn the column into the plain vector. Big tables are read through visit.
// Out-of-range rows fail with std::out_of_range "CellColumn: row <r> of <n>"
// in at, index, cell and visit.
#pragma once

#include "tablegenerator/resultcell.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace ambrix::internal {

// A date form that is exactly a value and a time-scale tag whose whole state is
// its identifier (TT, TDB, UT1, UTC) or its identifier and offset (UTCOffset).
template <class F>
concept TaggedDateForm = requires(const F& form) {
    typename F::values_type;
    typename F::units_type;
    requires sizeof(F) == sizeof(Quantity<typename F::values_type, typename F::units_type>);
    requires std::is_constructible_v<F, const std::tuple_element_t<0, typename F::values_type>&,
                                     const std::tuple_element_t<0, typename F::units_type>&>;
    requires std::is_same_v<std::tuple_element_t<0, typename F::units_type>, UTCOffset> ||
                 sizeof(std::tuple_element_t<0, typename F::units_type>) == sizeof(Unit);
};

// The dates of one form of a column: whole, or (a tagged form) their values
// with the tag of the first one, which every other must equal.
template <class F>
class DateFormValues {
public:
    using form_type = F;

    bool accepts(const F&) const { return true; }
    void push_back(F&& form) { forms_.push_back(std::move(form)); }
    // Moves the other's dates in after these (false, nothing moved, when a tag differs).
    bool appendAll(DateFormValues&& other)
    {
        forms_.insert(forms_.end(), std::make_move_iterator(other.forms_.begin()),
                      std::make_move_iterator(other.forms_.end()));
        return true;
    }
    F at(std::size_t v) const { return forms_[v]; }
    std::size_t size() const { return forms_.size(); }
    void reserve(std::size_t n) { forms_.reserve(n); }
    void pop_back() { forms_.pop_back(); }

private:
    std::vector<F> forms_;
};

template <TaggedDateForm F>
class DateFormValues<F> {
    using Value = std::tuple_element_t<0, typename F::values_type>;
    using Tag = std::tuple_element_t<0, typename F::units_type>;

public:
    using form_type = F;

    bool accepts(const F& form) const { return values_.empty() || sameTag(form.template cunit<0>(), tag_); }
    void push_back(F&& form)
    {
        if (values_.empty())
            tag_ = form.template cunit<0>();
        values_.push_back(form.template cvalue<0>());
    }
    bool appendAll(DateFormValues&& other)
    {
        if (other.values_.empty())
            return true;
        if (!values_.empty() && !sameTag(other.tag_, tag_))
            return false;
        if (values_.empty())
            tag_ = other.tag_;
        values_.insert(values_.end(), other.values_.begin(), other.values_.end());
        return true;
    }
    F at(std::size_t v) const { return F(values_[v], tag_); }
    std::size_t size() const { return values_.size(); }
    void reserve(std::size_t n) { values_.reserve(n); }
    void pop_back() { values_.pop_back(); }

private:
    static bool sameTag(const Tag& a, const Tag& b)
    {
        if constexpr (std::is_same_v<Tag, UTCOffset>)
            return a.getId() == b.getId() && a.getOffset() == b.getOffset();
        else
            return a.getId() == b.getId();
    }

    std::vector<Value> values_;
    Tag tag_{};
};

} // namespace ambrix::internal

namespace ambrix::tablegenerator {

class CellColumn {
public:
    CellColumn() = default;
    // The cells appended in order (moved from the vector).
    CellColumn(std::vector<ResultCell> cells);
    // One position per row, held as they are (moved from the vector).
    explicit CellColumn(std::vector<Pos<double>> positions);
    CellColumn(std::initializer_list<ResultCell> cells);
    CellColumn(const CellColumn& other);
    // The other column is left empty.
    CellColumn(CellColumn&& other) noexcept;
    CellColumn& operator=(const CellColumn& other);
    CellColumn& operator=(CellColumn&& other) noexcept;
    CellColumn& operator=(std::vector<ResultCell> cells);
    CellColumn& operator=(std::initializer_list<ResultCell> cells);
    ~CellColumn();

    std::size_t size() const noexcept { return rows_; }
    bool empty() const noexcept { return rows_ == 0; }
    // False once the column has turned into the plain vector.
    bool isCompact() const noexcept { return !std::holds_alternative<Plain>(storage_); }

    // The ResultCell index of row r (0 empty).
    std::size_t index(std::size_t r) const;
    // A copy of row r.
    ResultCell cell(std::size_t r) const;
    // f(const V&) with V the alternative of row r (std::monostate when empty)
    // and its value; a date of a compact column is passed as a Date<double>
    // made for the call. A valueless cell fails as std::visit does.
    template <class F>
    decltype(auto) visit(std::size_t r, F&& f) const;

    void push_back(const ResultCell& cell) { append(ResultCell(cell)); }
    void push_back(ResultCell&& cell) { append(std::move(cell)); }
    // Appends ResultCell(args...).
    template <class... A>
    void emplace_back(A&&... args)
    {
        append(ResultCell(std::forward<A>(args)...));
    }
    // Appends the rows of other, as pushing back its cells one after another
    // would (other is left empty): the values at once when both columns hold
    // values of one kind (dates of one form, unit and tag) and no empty cell.
    void appendRows(CellColumn&& other);
    // Grows with empty cells or drops the last rows.
    void resize(std::size_t rows);
    void reserve(std::size_t rows);
    void pop_back();
    void clear() noexcept;

    // A copy of the cells as a plain vector.
    operator std::vector<ResultCell>() const { return materialize(); }

    // The reference-returning accessors described above.
    const ResultCell& operator[](std::size_t r) const { return cells()[r]; }
    const ResultCell& at(std::size_t r) const;
    const ResultCell& front() const { return cells().front(); }
    const ResultCell& back() const { return cells().back(); }
    std::vector<ResultCell>::const_iterator begin() const { return cells().begin(); }
    std::vector<ResultCell>::const_iterator end() const { return cells().end(); }
    ResultCell& operator[](std::size_t r) { return plain()[r]; }
    ResultCell& at(std::size_t r);
    ResultCell& front() { return plain().front(); }
    ResultCell& back() { return plain().back(); }
    std::vector<ResultCell>::iterator begin() { return plain().begin(); }
    std::vector<ResultCell>::iterator end() { return plain().end(); }

private:
    template <class Forms>
    struct FormVectors;
    template <class... F>
    struct FormVectors<std::variant<F...>> {
        using type = std::variant<internal::DateFormValues<F>...>;
    };
    // The dates of one form, all in one unit.
    struct Dates {
        typename FormVectors<DateVariant<double>>::type forms;
        UnitDate unit;
    };
    using Plain = std::vector<ResultCell>;
    // Alternative k (1 to 9) holds the values of ResultCell alternative k;
    // 0: no value yet (every row empty); 10: the plain vector.
    using Storage = std::variant<std::monostate, std::vector<int>, Dates, std::vector<Pos<double>>,
                                 std::vector<Angle<double>>, std::vector<ElapsedTime<double>>, std::vector<double>,
                                 std::vector<long>, std::vector<std::string>, std::vector<DiffLonLat>, Plain>;
    static constexpr std::uint32_t emptySlot = UINT32_MAX;

    void append(ResultCell&& cell);
    void appendEmpty();
    // Starts the values of the kind of cell (the column holds no value yet).
    void startValues(const ResultCell& cell);
    // Moves the value of cell in when it is of the column's kind.
    bool appendValue(ResultCell& cell);
    std::size_t valueCount() const;
    void checkRow(std::size_t r) const;
    // Every row as a ResultCell.
    Plain materialize() const;
    Plain& plain();
    const Plain& cells() const;
    void dropView() noexcept;

    Storage storage_;
    // Empty: row r holds value r. Otherwise one per row: its value or emptySlot.
    std::vector<std::uint32_t> slots_;
    std::size_t rows_ = 0;
    std::size_t reserved_ = 0; // rows announced before the kind was known
    mutable std::atomic<Plain*> view_{nullptr};
};

template <class F>
decltype(auto) CellColumn::visit(std::size_t r, F&& f) const
{
    checkRow(r);
    using R = std::invoke_result_t<F&, const std::monostate&>;
    static const std::monostate none;
    return std::visit(
        [&](const auto& store) -> R {
            using S = std::decay_t<decltype(store)>;
            if constexpr (std::is_same_v<S, std::monostate>) {
                return f(none);
            } else if constexpr (std::is_same_v<S, Plain>) {
                return std::visit(f, store[r]);
            } else {
                const std::size_t v = slots_.empty() ? r : slots_[r];
                if (v == emptySlot)
                    return f(none);
                if constexpr (std::is_same_v<S, Dates>) {
                    return std::visit(
                        [&](const auto& forms) -> R {
                            Date<double> date(forms.at(v));
                            date.template unit<0>() = store.unit;
                            return f(std::as_const(date));
                        },
                        store.forms);
                } else {
                    return f(store[v]);
                }
            }
        },
        storage_);
}

} // namespace ambrix::tablegenerator
