/*
 * Moves a JSON document between text, a file and the root object in memory. Parsing fills a
 * temporary object that joins the root only after its names are checked. Saving builds the whole
 * text before opening the file, so running out of memory while formatting leaves an existing file
 * untouched.
 */
#include "foundation/KTJson.h"

#include "foundation/FileOperations.h"
#include "foundation/Guarded.h"

#include "cajun/Reader.h"
#include "cajun/Writer.h"

#include <climits>
#include <cmath>
#include <new>

namespace KT {

namespace {

// Casting a double outside the int range is undefined, so the limits are tested first, and NaN
// before them because it fails every comparison. -2.7 gives -2 and 3e9 gives INT_MAX.
int TruncateToInt(double dValue)
{
    if (std::isnan(dValue))
        return 0;
    if (dValue <= static_cast<double>(INT_MIN))
        return INT_MIN;
    if (dValue >= static_cast<double>(INT_MAX))
        return INT_MAX;
    return static_cast<int>(dValue);
}

} // namespace

Result CKTJson::ParseString(const std::string& strText)
{
    const Result r = Guarded([&] {
        json::Object kParsed;
        std::string strError;
        if (!json::Reader::Read(kParsed, strText, strError)) {
            m_strLastError = std::move(strError);
            m_kRoot.Clear();
            return KTE_INVALIDDATA;
        }
        // The parsed members join those of the root as one object: a name it holds
        // already occurs twice, which the reader refuses.
        for (const json::Object::Member& kMember : kParsed) {
            if (m_kRoot.Find(kMember.name)) {
                m_strLastError = "duplicate member name \"" + kMember.name + "\"";
                m_kRoot.Clear();
                return KTE_INVALIDDATA;
            }
        }
        // Starts only when no name clashes, so operator[] adds new members here and overwrites
        // none.
        for (json::Object::Member& kMember : kParsed)
            m_kRoot[kMember.name] = std::move(kMember.element);
        return KTS_OK;
    });
    // Running out of memory leaves no document, as invalid text does.
    if (r == KTE_OUTOFMEMORY)
        m_kRoot.Clear();
    return r;
}

Result CKTJson::ToString(std::string& strText) const
{
    return Guarded([&] {
        json::Writer::Write(m_kRoot, strText);
        return KTS_OK;
    });
}

Result CKTJson::SaveFile(const std::wstring& strPath) const
{
    std::string strText;
    KT_RETURN_IF_FAILED(ToString(strText));
    // Passing strPath by value copies it before WriteBufferToFile is entered; this guard catches a
    // failed allocation in that copy.
    return Guarded([&] { return WriteBufferToFile(strPath, strText.data(), strText.size()); });
}

Result CKTJson::ReadIntArray(const std::string& strKey, CArrayList<int>& kValues) const
{
    (void)kValues.RemoveAll();
    const json::UnknownElement* pElement = m_kRoot.Find(strKey);
    const json::Array* pArray = pElement ? pElement->As<json::Array>() : nullptr;
    if (!pArray)
        return KTS_OK;
    for (const json::UnknownElement& kElement : *pArray) {
        const json::Number* pNumber = kElement.As<json::Number>();
        // A non-number still adds an entry, which keeps positions equal to those in the array: [1,
        // "x", 2.9] gives 1, 0, 2.
        KT_RETURN_IF_FAILED(kValues.Add(pNumber ? TruncateToInt(pNumber->Value()) : 0));
    }
    return KTS_OK;
}

} // namespace KT
