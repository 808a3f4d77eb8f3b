#pragma once

#include "foundation/Guarded.h"
#include "foundation/Result.h"

#include <cstddef>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace KT {

// Growable array whose operations report failures as results instead of throwing.
// Its only member is the wrapped vector, so a list has the vector's layout and can be
// handed across the host boundary as it is. Not synchronised.
template <typename T>
class CArrayList
{
public:
    using Storage = std::vector<T>;
    using iterator = typename Storage::iterator;
    using const_iterator = typename Storage::const_iterator;

    CArrayList() = default;

    size_t GetCount() const { return m_kList.size(); }
    bool IsEmpty() const { return m_kList.empty(); }
    size_t GetCapacity() const { return m_kList.capacity(); }

    // Unchecked access; the index must be below GetCount().
    decltype(auto) operator[](size_t nIndex) { return m_kList[nIndex]; }
    decltype(auto) operator[](size_t nIndex) const { return m_kList[nIndex]; }

    iterator begin() { return m_kList.begin(); }
    iterator end() { return m_kList.end(); }
    const_iterator begin() const { return m_kList.begin(); }
    const_iterator end() const { return m_kList.end(); }

    // Appends a copy. KTE_OUTOFMEMORY when memory runs out or the copy throws; the list is then unchanged.
    Result Add(const T& kElement)
    {
        return Guarded([&] {
            m_kList.push_back(kElement);
            return KTS_OK;
        });
    }
    // Appends by moving; a moved string is left empty. KTE_OUTOFMEMORY as above.
    Result Add(T&& kElement)
    {
        return Guarded([&] {
            m_kList.push_back(std::move(kElement));
            return KTS_OK;
        });
    }

    // Appends every element of another list, in order. KTE_OUTOFMEMORY.
    Result Append(const CArrayList& kOther)
    {
        return Guarded([&] {
            m_kList.insert(m_kList.end(), kOther.m_kList.begin(), kOther.m_kList.end());
            return KTS_OK;
        });
    }

    // Inserts copies of [first, last) before the position. KTE_OUTOFMEMORY.
    template <typename InputIt>
    Result InsertRange(const_iterator itPosition, InputIt itFirst, InputIt itLast)
    {
        return Guarded([&] {
            m_kList.insert(itPosition, itFirst, itLast);
            return KTS_OK;
        });
    }

    // Removes the element at the index. KTE_OUTOFRANGE when the index is not below the
    // count (nothing changed); KTE_OUTOFMEMORY when moving an element throws.
    Result RemoveAt(size_t nIndex)
    {
        if (nIndex >= m_kList.size())
            return KTE_OUTOFRANGE;
        return Guarded([&] {
            m_kList.erase(m_kList.begin() + static_cast<std::ptrdiff_t>(nIndex));
            return KTS_OK;
        });
    }

    // Removes the element at the position, which must designate an element of this list.
    Result Remove(const_iterator itPosition)
    {
        m_kList.erase(itPosition);
        return KTS_OK;
    }

    // Destroys every element and frees the storage (capacity 0 afterwards).
    Result RemoveAll()
    {
        Storage().swap(m_kList);
        return KTS_OK;
    }

    // Shrinking destroys the surplus and keeps the capacity; growing appends
    // value-initialised elements. KTE_OUTOFMEMORY.
    Result SetCount(size_t nCount)
    {
        return Guarded([&] {
            m_kList.resize(nCount);
            return KTS_OK;
        });
    }

    // Reallocates to exactly the capacity when it is larger than the current one.
    // KTE_OUTOFMEMORY when memory runs out or the capacity exceeds the largest possible.
    Result Reserve(size_t nCapacity)
    {
        if (nCapacity <= m_kList.capacity())
            return KTS_OK;
        if (nCapacity > m_kList.max_size())
            return KTE_OUTOFMEMORY;
        return Guarded([&] {
            m_kList.reserve(nCapacity);
            return KTS_OK;
        });
    }

private:
    Storage m_kList;
};

// Ordered map with unique keys; its only member is the map type M.
template <typename K, typename V, typename M = std::map<K, V>>
class CMap
{
public:
    using iterator = typename M::iterator;
    using const_iterator = typename M::const_iterator;

    size_t GetCount() const { return m_kMap.size(); }
    bool IsEmpty() const { return m_kMap.empty(); }
    iterator begin() { return m_kMap.begin(); }
    iterator end() { return m_kMap.end(); }
    const_iterator begin() const { return m_kMap.begin(); }
    const_iterator end() const { return m_kMap.end(); }

    // The key's value, or null when the key is missing.
    V* Find(const K& kKey)
    {
        auto it = m_kMap.find(kKey);
        return it == m_kMap.end() ? nullptr : &it->second;
    }
    const V* Find(const K& kKey) const
    {
        auto it = m_kMap.find(kKey);
        return it == m_kMap.end() ? nullptr : &it->second;
    }

    // With bReplace the key's value is set (inserted when missing), KTS_OK. Without it an
    // existing key keeps its value and gives KTS_FALSE; a missing key is inserted, KTS_OK.
    // KTE_OUTOFMEMORY when the insertion cannot allocate (the map is then unchanged).
    Result Insert(const K& kKey, const V& kValue, bool bReplace)
    {
        return Guarded([&] {
            if (bReplace) {
                m_kMap.insert_or_assign(kKey, kValue);
                return KTS_OK;
            }
            return m_kMap.emplace(kKey, kValue).second ? KTS_OK : KTS_FALSE;
        });
    }

    Result RemoveAll()
    {
        m_kMap.clear();
        return KTS_OK;
    }

private:
    M m_kMap;
};

// Ordered set of unique keys; its only member is the set type S.
template <typename T, typename S = std::set<T>>
class CSet
{
public:
    using const_iterator = typename S::const_iterator;

    size_t GetCount() const { return m_kSet.size(); }
    bool IsEmpty() const { return m_kSet.empty(); }
    bool Contains(const T& kKey) const { return m_kSet.count(kKey) != 0; }
    const_iterator begin() const { return m_kSet.begin(); }
    const_iterator end() const { return m_kSet.end(); }

    // Inserts the key unless present; KTS_OK either way, KTE_OUTOFMEMORY when memory runs out.
    Result Add(const T& kKey)
    {
        return Guarded([&] {
            m_kSet.insert(kKey);
            return KTS_OK;
        });
    }

private:
    S m_kSet;
};

} // namespace KT

// The key's value, or a shared default-constructed value when the key is missing.
// The default is created on the first miss of each instance and lives until unload;
// callers must not change it. Never throws for a missing key.
template <typename K, typename V>
const V& GetMapValueOrDefault(const std::map<K, V>& kMap, const K& kKey)
{
    auto it = kMap.find(kKey);
    if (it != kMap.end())
        return it->second;
    static const V s_kDefault{};
    return s_kDefault;
}
