/*
 * Lookup and growth for the JSON tree. Const reads of a missing member end at one shared Null
 * element, while the non-const operators append what is missing. Both paths that append a member
 * search for its name first, so neither adds a name twice.
 */
#include "cajun/Elements.h"

#include <algorithm>
#include <cassert>

namespace json {

UnknownElement& Array::operator[](size_t nIndex)
{
    assert(nIndex < m_kElements.size());
    return m_kElements[nIndex];
}

const UnknownElement& Array::operator[](size_t nIndex) const
{
    assert(nIndex < m_kElements.size());
    return m_kElements[nIndex];
}

void Array::Insert(UnknownElement kElement)
{
    m_kElements.push_back(std::move(kElement));
}

UnknownElement& Object::operator[](const std::string& strName)
{
    // The cast only drops the const that Find adds, as this object is not const. A later append
    // may move the members and leave the returned reference dangling.
    if (const UnknownElement* pElement = Find(strName))
        return const_cast<UnknownElement&>(*pElement);
    m_kMembers.push_back({strName, UnknownElement()});
    return m_kMembers.back().element;
}

namespace {

const UnknownElement& SharedNull()
{
    static const UnknownElement s_kNull;
    return s_kNull;
}

} // namespace

const UnknownElement& Object::operator[](const std::string& strName) const
{
    const UnknownElement* pElement = Find(strName);
    return pElement ? *pElement : SharedNull();
}

const UnknownElement* Object::Find(const std::string& strName) const
{
    const auto it = std::find_if(m_kMembers.begin(), m_kMembers.end(),
                                 [&](const Member& kMember) { return kMember.name == strName; });
    return it != m_kMembers.end() ? &it->element : nullptr;
}

bool Object::Insert(std::string strName, UnknownElement kElement)
{
    if (Find(strName))
        return false;
    m_kMembers.push_back({std::move(strName), std::move(kElement)});
    return true;
}

UnknownElement& UnknownElement::operator[](const std::string& strName)
{
    assert((Is<Null>() || Is<Object>()) && "member access on an element that is not an object");
    // The assignment destroys whatever was held: with asserts compiled out, a Number 5 is lost
    // here.
    if (!Is<Object>())
        m_kValue = Object();
    return std::get<Object>(m_kValue)[strName];
}

const UnknownElement& UnknownElement::operator[](const std::string& strName) const
{
    const Object* pObject = As<Object>();
    // Chained reads need no checks: without a member "a", looking up "b" in the result yields the
    // shared Null again.
    return pObject ? (*pObject)[strName] : SharedNull();
}

} // namespace json
