// A folder's names for case-blind lookups: each entry's own spelling, found by its folded
// form (ASCII letters to upper case, as DOS compares names). One table of a few words an
// entry, since a batch's folders may hold tens of thousands of names, listed on its way.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// `name` with its ASCII letters in upper case: the form names are compared by.
std::string folded_name(std::string_view name);

class FoldedNames {
public:
    // Room for about `count` names without the table being made again.
    void reserve(std::size_t count);
    // A spelling not there yet is added among those of its folded form.
    void add(std::string_view name);
    void remove(std::string_view name);
    // The first spelling in byte order that folds as `name` does; nullptr when none does.
    const std::string* first(std::string_view name) const;
    std::size_t size() const { return live_; }

private:
    static constexpr std::uint32_t none = 0;
    static constexpr std::uint32_t gone = UINT32_MAX;  // a slot whose names were all removed
    struct Entry {
        std::string name;
        std::uint32_t hash = 0;
        std::uint32_t next = none;  // the next spelling of the same form, in byte order (index + 1)
    };
    // The slot holding the form's first spelling (index + 1), or the empty slot it would take.
    std::size_t slot_of(std::string_view name, std::uint32_t hash) const;
    void grow(std::size_t slots);
    std::uint32_t new_entry(std::string_view name, std::uint32_t hash, std::uint32_t next);

    std::vector<Entry> entries_;
    std::vector<std::uint32_t> unused_;  // entries removed, to be used again
    std::vector<std::uint32_t> slots_;   // the first spelling of each form (index + 1), none or gone
    std::size_t taken_ = 0;              // slots not none
    std::size_t live_ = 0;
};
