// The shapes whose pixels a canvas keeps, and how it tells them: a shape is
// kept the second time it is drawn, so that shapes drawn only once (those
// of a window being resized) cost only a hash; past a number of shapes, or
// of items (runs of pixels and the like) kept together, everything starts
// over rather than grows. The runs a shape covers along a row, and the hash
// that finds it, are made here too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>

// What the canvas's keepers share besides the shapes: the hash and the
// runs along a row.
struct KeptShapeTools
{
    // Pixels along a row of the surface.
    struct Run
    {
        int row, column, length;
    };

    // The hash of a shape: each value mixed in whole, by one multiplication
    // and a fold of the high half onto the low (a shape has thousands of
    // values; a collision costs only a comparison, as a kept shape is
    // compared whole before it is put).
    static constexpr std::uint64_t kHashStart = 14695981039346656037ull;
    static void Mix(std::uint64_t& hash, std::uint64_t value)
    {
        hash = (hash ^ value) * 0x9E3779B97F4A7C15ull;
        hash ^= hash >> 32;
    }
    // Two 32-bit values as one value to mix in.
    static std::uint64_t Pair(int high, int low)
    {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(high)) << 32) |
               static_cast<std::uint32_t>(low);
    }

    // Each run of the columns 0 to width - 1 for which covered holds, as
    // found(first column, length).
    template <class Covered, class Found> static void Runs(int width, Covered covered, Found found)
    {
        for (int x = 0; x < width;)
        {
            if (!covered(x))
            {
                ++x;
                continue;
            }
            const int start = x;
            while (x < width && covered(x))
                ++x;
            found(start, x - start);
        }
    }
};

template <class Kept> class KeptShapes : public KeptShapeTools
{
public:
    KeptShapes(size_t maxShapes, size_t maxItems) : m_maxShapes(maxShapes), m_maxItems(maxItems) {}

    // The kept shape of the hash that is the shape (same(kept) true), null
    // when there is none.
    template <class Same> const Kept* Find(std::uint64_t hash, Same same) const
    {
        auto [first, last] = m_kept.equal_range(hash);
        for (auto it = first; it != last; ++it)
            if (same(it->second))
                return &it->second;
        return nullptr;
    }
    // Whether the shape was drawn before; it is remembered as drawn.
    bool SeenBefore(std::uint64_t hash)
    {
        if (m_seen.count(hash))
            return true;
        if (m_seen.size() >= m_maxShapes)
            m_seen.clear();
        m_seen.insert(hash);
        return false;
    }
    // Keeps the shape, items large; one larger than the limit is not kept.
    void Keep(std::uint64_t hash, Kept&& kept, size_t items)
    {
        if (items > m_maxItems)
            return;
        if (m_kept.size() >= m_maxShapes || m_items + items > m_maxItems)
            Clear();
        m_items += items;
        m_kept.emplace(hash, std::move(kept));
    }
    void Clear()
    {
        m_kept.clear();
        m_seen.clear();
        m_items = 0;
    }
    size_t Count() const { return m_kept.size(); }

private:
    std::unordered_multimap<std::uint64_t, Kept> m_kept;
    std::unordered_set<std::uint64_t> m_seen; // shapes drawn once
    size_t m_items = 0;                       // items kept
    size_t m_maxShapes, m_maxItems;
};
