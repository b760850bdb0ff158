// CAttributes: the attributes of one script block, name to value, kept as one sorted array of
// pairs rather than a tree of nodes: a block holds a handful of them, so one allocation and a
// short scan beat a node per attribute. Iteration is in byte-wise name order, as for a map,
// and the member names follow std::map so that code can treat it as one.
//
// The pairs either belong to this set alone (in storage of its own, or in slots of a pool chunk
// that only it uses) or are a read-only run inside a chunk that many sets share
// (CAttributePool: the parser files the attributes of a whole script in a few large chunks
// instead of one array per block). A shared run is copied into storage of its own before the
// first change, so sharing is never visible: copies of a set made by copy construction share
// the run too, while assignment always copies into the target's own storage (which it reuses).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

class CAttributePool;

class CAttributes {
public:
    using key_type = std::string;
    using mapped_type = std::string;
    using value_type = std::pair<std::string, std::string>;
    using iterator = value_type*;
    using const_iterator = const value_type*;

    CAttributes() = default;
    // As for a map, the first of two equal names is kept.
    CAttributes(std::initializer_list<value_type> pairs)
    {
        reserve(pairs.size());
        for (const value_type& pair : pairs) emplace(pair.first, pair.second);
    }
    template <class It> CAttributes(It first, It last)
    {
        for (; first != last; ++first) emplace(first->first, first->second);
    }
    CAttributes(const CAttributes& other)
    {
        if (other.IsShared()) {
            pairs = other.pairs;
            length = other.length;
        } else {
            CopyFrom(other);
        }
    }
    CAttributes(CAttributes&& other) noexcept
        : pairs(std::move(other.pairs)), length(other.length), room(other.room)
    {
        other.length = other.room = 0;
    }
    CAttributes& operator=(const CAttributes& other)
    {
        if (this != &other) CopyFrom(other);
        return *this;
    }
    CAttributes& operator=(CAttributes&& other) noexcept
    {
        if (this != &other) {
            pairs = std::move(other.pairs);
            length = other.length;
            room = other.room;
            other.length = other.room = 0;
        }
        return *this;
    }

    const_iterator begin() const { return pairs.get(); }
    const_iterator end() const { return pairs.get() + length; }
    // Iterators that can change values: the pairs become this set's own first.
    iterator begin()
    {
        Own();
        return pairs.get();
    }
    iterator end()
    {
        Own();
        return pairs.get() + length;
    }
    size_t size() const { return length; }
    bool empty() const { return length == 0; }
    void clear();
    void reserve(size_t wanted)
    {
        if (wanted > room) Grow(wanted);
    }

    const_iterator find(std::string_view name) const { return begin() + IndexOf(name); }
    iterator find(std::string_view name) { return begin() + IndexOf(name); }
    size_t count(std::string_view name) const { return IndexOf(name) != length ? 1 : 0; }
    const std::string& at(std::string_view name) const
    {
        const size_t index = IndexOf(name);
        if (index == length) throw std::out_of_range("no such attribute");
        return pairs.get()[index].second;
    }

    // The value of `name`, added empty when absent.
    std::string& operator[](std::string_view name)
    {
        const size_t at = LowerBound(name);
        if (at == length || pairs.get()[at].first != name) return InsertAt(at, std::string(name), std::string())->second;
        Own();
        return pairs.get()[at].second;
    }
    // Adds the pair unless the name is present; returns where the name is and whether it was added.
    std::pair<iterator, bool> emplace(std::string name, std::string value)
    {
        const size_t at = LowerBound(name);
        if (at != length && pairs.get()[at].first == name) return {begin() + at, false};
        return {InsertAt(at, std::move(name), std::move(value)), true};
    }
    std::pair<iterator, bool> insert_or_assign(std::string name, std::string value)
    {
        const size_t at = LowerBound(name);
        if (at != length && pairs.get()[at].first == name) {
            iterator found = begin() + at;
            found->second = std::move(value);
            return {found, false};
        }
        return {InsertAt(at, std::move(name), std::move(value)), true};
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
        if (length == 0 || Before(pairs.get()[length - 1].first, name)) InsertAt(length, std::move(name), std::move(value));
        else insert_or_assign(std::move(name), std::move(value));
    }
    size_t erase(std::string_view name);

    // The pairs moved into storage of exactly their number (and room for `spare` more); this
    // keeps its (empty) storage for the next use, so one scratch set can collect the
    // attributes of many tags.
    CAttributes TakeExact(size_t spare = 0);

    bool operator==(const CAttributes& other) const
    {
        return length == other.length && std::equal(begin(), end(), other.begin());
    }

private:
    friend class CAttributePool;

    // Pairs in a shared chunk are never changed in place.
    bool IsShared() const { return room == 0 && length != 0; }
    // Byte-wise a < b. Names mostly differ in their first byte, which decides without a call.
    static bool Before(std::string_view a, std::string_view b)
    {
        if (!a.empty() && !b.empty() && a[0] != b[0])
            return static_cast<unsigned char>(a[0]) < static_cast<unsigned char>(b[0]);
        return a < b;
    }
    // Index of `name`, or `length` when absent. Names of one block rarely share a length: most
    // candidates fail without a compare.
    size_t IndexOf(std::string_view name) const
    {
        const value_type* p = pairs.get();
        for (size_t i = 0; i < length; ++i)
            if (p[i].first.size() == name.size() && std::string_view(p[i].first) == name) return i;
        return length;
    }
    size_t LowerBound(std::string_view name) const
    {
        // A block has few attributes: a forward scan is the quickest search.
        const value_type* p = pairs.get();
        size_t at = 0;
        while (at < length && Before(p[at].first, name)) ++at;
        return at;
    }
    static std::shared_ptr<value_type> Allocate(size_t slots)
    {
        std::shared_ptr<value_type[]> array = std::make_shared<value_type[]>(slots);
        return std::shared_ptr<value_type>(array, array.get());
    }
    void Own()
    {
        if (IsShared()) Grow(length);
    }
    // Storage of its own for at least `wanted` pairs, keeping the pairs.
    void Grow(size_t wanted);
    void CopyFrom(const CAttributes& other);
    iterator InsertAt(size_t at, std::string&& name, std::string&& value);

    // The first pair; owned storage has `room` slots, the unused ones empty strings.
    std::shared_ptr<value_type> pairs;
    uint32_t length = 0;
    uint32_t room = 0;   // 0 with pairs present: a shared run
};

// CAttributePool: large chunks of pairs that the attribute sets of one script share. Filing a
// set moves its pairs into the current chunk; the set handed back keeps the chunk alive, so
// blocks may outlive the pool and the parser.
class CAttributePool {
public:
    // `from`'s pairs moved into the pool; `from` keeps its (now empty) storage. Without
    // `spare` the set handed back is a read-only view; with it, the set owns its slots in the
    // chunk and has room for `spare` more pairs (a jump index the parser adds later).
    CAttributes File(CAttributes& from, size_t spare = 0);
    // A set of the one pair `name` = `value`.
    CAttributes FileOne(const std::string& name, std::string&& value);

private:
    using value_type = CAttributes::value_type;
    // Room for pairs that are built in place, one after the other, as sets are filed: slots
    // that no set has taken are never constructed (a chunk of empty pairs would be written
    // once only to be overwritten), and only the built ones are destroyed.
    struct SChunk {
        explicit SChunk(size_t slots) : first(std::allocator<value_type>().allocate(slots)), room(slots) {}
        SChunk(const SChunk&) = delete;
        SChunk& operator=(const SChunk&) = delete;
        ~SChunk()
        {
            std::destroy_n(first, built);
            std::allocator<value_type>().deallocate(first, room);
        }
        value_type* first;
        size_t room;
        size_t built = 0;
    };

    // A chunk with `slots` unbuilt slots at its end; a set larger than a chunk gets its own.
    SChunk& Room(size_t slots);
    // Builds `count` slots of the chunk from `make(index)`; returns a view of them.
    template <class Make> CAttributes Build(size_t count, size_t spare, Make make);

    std::shared_ptr<SChunk> chunk;
};

inline void CAttributes::clear()
{
    if (IsShared()) {
        pairs.reset();
    } else {
        // Owned slots stay, emptied, for the next pairs.
        value_type* p = pairs.get();
        for (size_t i = 0; i < length; ++i) {
            p[i].first.clear();
            p[i].second.clear();
        }
    }
    length = 0;
}

inline size_t CAttributes::erase(std::string_view name)
{
    const size_t at = IndexOf(name);
    if (at == length) return 0;
    Own();
    value_type* p = pairs.get();
    std::move(p + at + 1, p + length, p + at);
    p[--length] = value_type();
    return 1;
}

inline CAttributes CAttributes::TakeExact(size_t spare)
{
    CAttributes taken;
    taken.Grow(length + spare);
    if (IsShared()) {
        std::copy(begin(), end(), taken.pairs.get());
        pairs.reset();
    } else {
        std::move(pairs.get(), pairs.get() + length, taken.pairs.get());
    }
    taken.length = length;
    length = 0;
    return taken;
}

inline void CAttributes::Grow(size_t wanted)
{
    wanted = std::max<size_t>(wanted, length);
    if (wanted == 0) return;
    std::shared_ptr<value_type> fresh = Allocate(wanted);
    if (IsShared()) std::copy(pairs.get(), pairs.get() + length, fresh.get());
    else std::move(pairs.get(), pairs.get() + length, fresh.get());
    pairs = std::move(fresh);
    room = static_cast<uint32_t>(wanted);
}

inline void CAttributes::CopyFrom(const CAttributes& other)
{
    if (IsShared()) {
        pairs.reset();
        length = 0;
    }
    if (room < other.length) {
        // Nothing worth keeping: fresh storage of exactly the size needed.
        pairs = Allocate(other.length);
        room = other.length;
    } else {
        for (size_t i = other.length; i < length; ++i) pairs.get()[i] = value_type();
    }
    std::copy(other.begin(), other.end(), pairs.get());
    length = other.length;
}

inline CAttributes::iterator CAttributes::InsertAt(size_t at, std::string&& name, std::string&& value)
{
    if (length == room || IsShared()) Grow(std::max<size_t>(length + 1, 2 * size_t(room)));
    value_type* p = pairs.get();
    std::move_backward(p + at, p + length, p + length + 1);
    p[at].first = std::move(name);
    p[at].second = std::move(value);
    ++length;
    return p + at;
}

inline CAttributePool::SChunk& CAttributePool::Room(size_t slots)
{
    // A chunk holds the attributes of some hundreds of blocks.
    const size_t CHUNK_SLOTS = 512;
    if (!chunk || chunk->room - chunk->built < slots) chunk = std::make_shared<SChunk>(std::max(CHUNK_SLOTS, slots));
    return *chunk;
}

template <class Make> CAttributes CAttributePool::Build(size_t count, size_t spare, Make make)
{
    CAttributes view;
    if (count + spare == 0) return view;
    SChunk& target = Room(count + spare);
    value_type* first = target.first + target.built;
    // Counted one by one: a copy that throws leaves the chunk with exactly its built slots.
    for (size_t i = 0; i < count; ++i, ++target.built) ::new (static_cast<void*>(first + i)) value_type(make(i));
    for (size_t i = count; i < count + spare; ++i, ++target.built) ::new (static_cast<void*>(first + i)) value_type();
    view.pairs = std::shared_ptr<value_type>(chunk, first);
    view.length = static_cast<uint32_t>(count);
    view.room = static_cast<uint32_t>(spare ? count + spare : 0);
    return view;
}

inline CAttributes CAttributePool::File(CAttributes& from, size_t spare)
{
    value_type* pairs = from.pairs.get();
    CAttributes view = from.IsShared() ? Build(from.length, spare, [pairs](size_t i) { return pairs[i]; })
                                       : Build(from.length, spare, [pairs](size_t i) { return std::move(pairs[i]); });
    if (from.IsShared()) from.pairs.reset();
    from.length = 0;
    return view;
}

inline CAttributes CAttributePool::FileOne(const std::string& name, std::string&& value)
{
    return Build(1, 0, [&](size_t) { return value_type(name, std::move(value)); });
}
