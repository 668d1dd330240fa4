// A list of texts kept in one buffer, text k ending at offset ends[k]: a long
// list of date texts read, copied and freed as two blocks of memory, with no
// allocation per text. Its texts are views into the buffer, valid while the
// list is unchanged.
//
// The reader decodes a JSON array of strings into it (ConfigReader, the
// messages of a list of texts); the writer writes it back as that array.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ambrix {

class TextList {
public:
    TextList() = default;
    TextList(std::initializer_list<std::string_view> texts)
    {
        for (const std::string_view text : texts)
            push_back(text);
    }
    explicit TextList(const std::vector<std::string>& texts)
    {
        for (const std::string& text : texts)
            push_back(text);
    }
    // ends: the offset after each text in texts, ascending, the last texts.size().
    TextList(std::string texts, std::vector<std::size_t> ends) : texts_(std::move(texts)), ends_(std::move(ends)) {}

    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    std::string_view operator[](std::size_t k) const
    {
        const std::size_t begin = k == 0 ? 0 : ends_[k - 1];
        return std::string_view(texts_).substr(begin, ends_[k] - begin);
    }
    std::string_view front() const { return (*this)[0]; }

    // Text k, to read or to replace (the texts after it move in the buffer).
    class reference {
    public:
        reference(TextList& list, std::size_t k) : list_(list), k_(k) {}
        reference& operator=(std::string_view text)
        {
            list_.replace(k_, text);
            return *this;
        }
        operator std::string_view() const { return std::as_const(list_)[k_]; }

    private:
        TextList& list_;
        std::size_t k_;
    };
    reference operator[](std::size_t k) { return reference(*this, k); }

    void replace(std::size_t k, std::string_view text)
    {
        const std::size_t begin = k == 0 ? 0 : ends_[k - 1];
        const std::size_t length = ends_[k] - begin;
        texts_.replace(begin, length, text);
        for (std::size_t j = k; j < ends_.size(); ++j)
            ends_[j] = ends_[j] - length + text.size();
    }

    void clear()
    {
        texts_.clear();
        ends_.clear();
    }
    void push_back(std::string_view text)
    {
        texts_.append(text);
        ends_.push_back(texts_.size());
    }

    // The texts as strings of their own.
    std::vector<std::string> strings() const
    {
        std::vector<std::string> out;
        out.reserve(size());
        for (std::size_t k = 0; k < size(); ++k)
            out.emplace_back((*this)[k]);
        return out;
    }

    bool operator==(const TextList& other) const = default;
    // The same texts in the same order.
    bool operator==(const std::vector<std::string>& texts) const
    {
        if (texts.size() != size())
            return false;
        for (std::size_t k = 0; k < size(); ++k)
            if ((*this)[k] != texts[k])
                return false;
        return true;
    }

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        const_iterator() = default;
        const_iterator(const TextList* list, std::size_t k) : list_(list), k_(k) {}
        std::string_view operator*() const { return (*list_)[k_]; }
        const_iterator& operator++()
        {
            ++k_;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++k_;
            return before;
        }
        bool operator==(const const_iterator& other) const { return k_ == other.k_; }

    private:
        const TextList* list_ = nullptr;
        std::size_t k_ = 0;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }

private:
    std::string texts_;
    std::vector<std::size_t> ends_;
};

} // namespace ambrix
