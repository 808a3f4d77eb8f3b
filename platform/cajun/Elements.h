#pragma once

// The JSON element model: an object is an ordered list of members (name and element),
// kept in the order in which members were first set; an array is an ordered list of
// elements; numbers are doubles; strings are narrow text kept byte for byte.
// UnknownElement holds any one of the six kinds. Nothing here throws except
// std::bad_alloc when memory runs out.

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

namespace json {

class UnknownElement;

struct Null
{
    friend bool operator==(Null, Null) { return true; }
};

class Boolean
{
public:
    Boolean(bool bValue = false) : m_bValue(bValue) {}
    bool Value() const { return m_bValue; }
    operator bool() const { return m_bValue; }

private:
    bool m_bValue;
};

class Number
{
public:
    Number(double dValue = 0.0) : m_dValue(dValue) {}
    double Value() const { return m_dValue; }
    operator double() const { return m_dValue; }

private:
    double m_dValue;
};

class String
{
public:
    String(std::string strValue = {}) : m_strValue(std::move(strValue)) {}
    String(const char* pszValue) : m_strValue(pszValue) {}
    const std::string& Value() const { return m_strValue; }
    operator const std::string&() const { return m_strValue; }

private:
    std::string m_strValue;
};

class Array
{
public:
    using Elements = std::vector<UnknownElement>;
    using iterator = Elements::iterator;
    using const_iterator = Elements::const_iterator;

    size_t Size() const { return m_kElements.size(); }
    bool Empty() const { return m_kElements.empty(); }
    iterator begin() { return m_kElements.begin(); }
    iterator end() { return m_kElements.end(); }
    const_iterator begin() const { return m_kElements.begin(); }
    const_iterator end() const { return m_kElements.end(); }

    // Unchecked access; the index must be below Size().
    UnknownElement& operator[](size_t nIndex);
    const UnknownElement& operator[](size_t nIndex) const;

    // Appends the element at the end.
    void Insert(UnknownElement kElement);

private:
    Elements m_kElements;
};

class Object
{
public:
    struct Member;
    using Members = std::vector<Member>;
    using iterator = Members::iterator;
    using const_iterator = Members::const_iterator;

    size_t Size() const { return m_kMembers.size(); }
    bool Empty() const { return m_kMembers.empty(); }
    iterator begin() { return m_kMembers.begin(); }
    iterator end() { return m_kMembers.end(); }
    const_iterator begin() const { return m_kMembers.begin(); }
    const_iterator end() const { return m_kMembers.end(); }

    // The member's element; a missing member is appended holding Null first.
    UnknownElement& operator[](const std::string& strName);
    // The member's element, or a shared Null element when there is none.
    const UnknownElement& operator[](const std::string& strName) const;
    // The member's element, or null when there is none.
    const UnknownElement* Find(const std::string& strName) const;

    // Appends a member unless the name is taken; false (nothing changed) when it is.
    bool Insert(std::string strName, UnknownElement kElement);

    void Clear() { m_kMembers.clear(); }

private:
    Members m_kMembers;
};

class UnknownElement
{
public:
    UnknownElement() = default;
    UnknownElement(Null) {}
    UnknownElement(Boolean kValue) : m_kValue(kValue) {}
    UnknownElement(Number kValue) : m_kValue(kValue) {}
    UnknownElement(String kValue) : m_kValue(std::move(kValue)) {}
    UnknownElement(Array kValue) : m_kValue(std::move(kValue)) {}
    UnknownElement(Object kValue) : m_kValue(std::move(kValue)) {}

    // True when the element holds a T (Null, Boolean, Number, String, Array, Object).
    template <typename T>
    bool Is() const
    {
        return std::holds_alternative<T>(m_kValue);
    }
    // The held T, or null when the element holds another kind.
    template <typename T>
    const T* As() const
    {
        return std::get_if<T>(&m_kValue);
    }
    template <typename T>
    T* As()
    {
        return std::get_if<T>(&m_kValue);
    }

    // Member access for building documents: a Null element becomes an empty object
    // first. Using it on an element of another kind breaks the caller's contract
    // (asserted); that element is then replaced by an empty object.
    UnknownElement& operator[](const std::string& strName);
    // Member lookup for reading: the member's element, or a shared Null element when
    // this is not an object or has no such member.
    const UnknownElement& operator[](const std::string& strName) const;

private:
    std::variant<Null, Boolean, Number, String, Array, Object> m_kValue;
};

struct Object::Member
{
    std::string name;
    UnknownElement element;
};

} // namespace json
