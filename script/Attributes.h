// CAttributes: the attributes of one script block, name to value, kept as one sorted array of
// pairs rather than a tree of nodes: a block holds a handful of them, so one allocation and a
// short scan beat a node per attribute. Iteration is in byte-wise name order, as for a map,
// and the member names follow std::map so that code can treat it as one.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CAttributes {
public:
    using key_type = std::string;
    using mapped_type = std::string;
    using value_type = std::pair<std::string, std::string>;
    using iterator = std::vector<value_type>::iterator;
    using const_iterator = std::vector<value_type>::const_iterator;

    CAttributes() = default;
    // As for a map, the first of two equal names is kept.
    CAttributes(std::initializer_list<value_type> pairs)
    {
        entries.reserve(pairs.size());
        for (const value_type& pair : pairs) emplace(pair.first, pair.second);
    }
    template <class It> CAttributes(It first, It last)
    {
        for (; first != last; ++first) emplace(first->first, first->second);
    }

    iterator begin() { return entries.begin(); }
    iterator end() { return entries.end(); }
    const_iterator begin() const { return entries.begin(); }
    const_iterator end() const { return entries.end(); }
    size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    void clear() { entries.clear(); }
    void reserve(size_t count) { entries.reserve(count); }

    iterator find(std::string_view name)
    {
        // Names of one block rarely share a length: most candidates fail without a compare.
        for (iterator at = entries.begin(); at != entries.end(); ++at)
            if (at->first.size() == name.size() && std::string_view(at->first) == name) return at;
        return entries.end();
    }
    const_iterator find(std::string_view name) const { return const_cast<CAttributes*>(this)->find(name); }
    size_t count(std::string_view name) const { return find(name) != end() ? 1 : 0; }
    const std::string& at(std::string_view name) const
    {
        const_iterator found = find(name);
        if (found == end()) throw std::out_of_range("no such attribute");
        return found->second;
    }

    // The value of `name`, added empty when absent.
    std::string& operator[](std::string_view name)
    {
        iterator at = LowerBound(name);
        if (at == entries.end() || at->first != name) at = entries.emplace(at, std::string(name), std::string());
        return at->second;
    }
    // Adds the pair unless the name is present; returns where the name is and whether it was added.
    std::pair<iterator, bool> emplace(std::string name, std::string value)
    {
        iterator at = LowerBound(name);
        if (at != entries.end() && at->first == name) return {at, false};
        return {entries.emplace(at, std::move(name), std::move(value)), true};
    }
    std::pair<iterator, bool> insert_or_assign(std::string name, std::string value)
    {
        iterator at = LowerBound(name);
        if (at != entries.end() && at->first == name) {
            at->second = std::move(value);
            return {at, false};
        }
        return {entries.emplace(at, std::move(name), std::move(value)), true};
    }
    // The hint is ignored; the form exists for code written against maps.
    iterator insert_or_assign(const_iterator, std::string name, std::string value)
    {
        return insert_or_assign(std::move(name), std::move(value)).first;
    }
    // Sets `name` to `value`; names arriving in order (as a parser meets them, mostly) are
    // appended without a search.
    void Assign(std::string&& name, std::string&& value)
    {
        if (entries.empty() || Before(entries.back().first, name)) entries.emplace_back(std::move(name), std::move(value));
        else insert_or_assign(std::move(name), std::move(value));
    }
    size_t erase(std::string_view name)
    {
        iterator at = find(name);
        if (at == entries.end()) return 0;
        entries.erase(at);
        return 1;
    }

    // The pairs moved into storage of exactly their number (and room for `spare` more); this
    // keeps its (empty) storage for the next use, so one scratch set can collect the
    // attributes of many tags.
    CAttributes TakeExact(size_t spare = 0)
    {
        CAttributes taken;
        taken.entries.reserve(entries.size() + spare);
        for (value_type& entry : entries) taken.entries.push_back(std::move(entry));
        entries.clear();
        return taken;
    }

    bool operator==(const CAttributes& other) const { return entries == other.entries; }

private:
    // Byte-wise a < b. Names mostly differ in their first byte, which decides without a call.
    static bool Before(std::string_view a, std::string_view b)
    {
        if (!a.empty() && !b.empty() && a[0] != b[0])
            return static_cast<unsigned char>(a[0]) < static_cast<unsigned char>(b[0]);
        return a < b;
    }
    iterator LowerBound(std::string_view name)
    {
        // A block has few attributes: a forward scan is the quickest search.
        iterator at = entries.begin();
        while (at != entries.end() && Before(at->first, name)) ++at;
        return at;
    }

    std::vector<value_type> entries;
};
