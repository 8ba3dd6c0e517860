#include "folded_names.h"

#include <bit>

namespace {

constexpr char fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::uint32_t folded_hash(std::string_view name) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (char c : name) hash = (hash ^ static_cast<unsigned char>(fold(c))) * 0x100000001b3ull;
    // The high half is mixed in because slots are picked by the low bits.
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

bool same_folded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

}  // namespace

std::string folded_name(std::string_view name) {
    std::string text(name);
    for (char& c : text) c = fold(c);
    return text;
}

void FoldedNames::reserve(std::size_t count) {
    entries_.reserve(count);
    // A power of two, so a mask can wrap the search: 100 names give 256 slots.
    const std::size_t slots = std::bit_ceil(std::max<std::size_t>(16, count * 2));
    if (slots > slots_.size()) grow(slots);
}

// Needs a table with at least one none slot, or the search would not end.
std::size_t FoldedNames::slot_of(std::string_view name, std::uint32_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t reusable = slots_.size();
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const std::uint32_t slot = slots_[at];
        if (slot == none) return reusable < slots_.size() ? reusable : at;
        if (slot == gone) {
            // The first gone slot is remembered but the search goes on, since the form may sit
            // farther along.
            if (reusable == slots_.size()) reusable = at;
            continue;
        }
        const Entry& entry = entries_[slot - 1];
        if (entry.hash == hash && same_folded(entry.name, name)) return at;
    }
}

void FoldedNames::grow(std::size_t slots) {
    std::vector<std::uint32_t> old = std::move(slots_);
    slots_.assign(slots, none);
    // Gone slots are not carried over, so the count starts again from the forms still present.
    taken_ = 0;
    const std::size_t mask = slots - 1;
    for (std::uint32_t slot : old) {
        if (slot == none || slot == gone) continue;
        std::size_t at = entries_[slot - 1].hash & mask;
        while (slots_[at] != none) at = (at + 1) & mask;
        slots_[at] = slot;
        ++taken_;
    }
}

std::uint32_t FoldedNames::new_entry(std::string_view name, std::uint32_t hash, std::uint32_t next) {
    ++live_;
    if (!unused_.empty()) {
        const std::uint32_t index = unused_.back();
        unused_.pop_back();
        entries_[index] = Entry{std::string(name), hash, next};
        return index + 1;
    }
    entries_.push_back(Entry{std::string(name), hash, next});
    return static_cast<std::uint32_t>(entries_.size());
}

void FoldedNames::add(std::string_view name) {
    // At most half the slots taken, gone ones counted, so a look for a missing name ends soon.
    if (slots_.empty() || (taken_ + 1) * 2 > slots_.size()) {
        grow(std::bit_ceil(std::max<std::size_t>(16, (live_ + 1) * 4)));
    }
    const std::uint32_t hash = folded_hash(name);
    const std::size_t at = slot_of(name, hash);
    std::uint32_t slot = slots_[at];
    if (slot == none || slot == gone) {
        if (slot == none) ++taken_;
        slots_[at] = new_entry(name, hash, none);
        return;
    }
    // Spellings of one form are few: kept in byte order, so the first is the one found.
    if (name < entries_[slot - 1].name) {
        slots_[at] = new_entry(name, hash, slot);
        return;
    }
    for (;;) {
        Entry& entry = entries_[slot - 1];
        if (entry.name == name) return;
        if (entry.next == none || name < entries_[entry.next - 1].name) {
            const std::uint32_t made = new_entry(name, hash, entry.next);
            entries_[slot - 1].next = made;  // the entry may have moved as the table grew
            return;
        }
        slot = entry.next;
    }
}

void FoldedNames::remove(std::string_view name) {
    if (slots_.empty()) return;
    const std::size_t at = slot_of(name, folded_hash(name));
    // The link is either the slot or the previous entry's next, so one assignment unlinks in both
    // cases.
    std::uint32_t* link = &slots_[at];
    while (*link != none && *link != gone) {
        Entry& entry = entries_[*link - 1];
        if (entry.name == name) {
            const std::uint32_t index = *link - 1;
            *link = entry.next;
            // An emptied slot becomes gone, not none, or searches would stop here and miss forms
            // placed beyond it.
            if (link == &slots_[at] && *link == none) *link = gone;
            entry = Entry{};
            unused_.push_back(index);
            --live_;
            return;
        }
        link = &entry.next;
    }
}

const std::string* FoldedNames::first(std::string_view name) const {
    if (slots_.empty()) return nullptr;
    const std::uint32_t slot = slots_[slot_of(name, folded_hash(name))];
    // For a missing name the slot may be a gone one that add could reuse, so both marks mean not
    // found.
    return slot == none || slot == gone ? nullptr : &entries_[slot - 1].name;
}
