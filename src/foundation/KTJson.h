#pragma once

#include "foundation/Containers.h"
#include "foundation/Result.h"

#include "cajun/Elements.h"

#include <string>

namespace KT {

// A JSON document: one root object, filled by a parse or by the caller through the
// element model (GetRoot), written out in the fixed text form of json::Writer.
// Text is narrow and kept byte for byte. Not synchronised.
class CKTJson
{
public:
    CKTJson() = default;
    virtual ~CKTJson() = default;

    // Parses text whose top level is one object and appends its members to the root.
    // KTS_OK. KTE_INVALIDDATA when the text does not parse, its top level is not an
    // object, tokens follow the object, a name occurs twice in one object (a name the
    // root already holds included) or nesting is too deep: the reader's message is then
    // the last error and the root is left empty.
    // KTE_OUTOFMEMORY.
    Result ParseString(const std::string& strText);

    // The whole root object in the text form (replaces strText). KTE_OUTOFMEMORY.
    Result ToString(std::string& strText) const;

    // Writes ToString's bytes to the file through WriteBufferToFile (created or
    // truncated; no terminating NUL, no byte-order mark). KTS_OK; KTE_IOFAIL when the
    // file cannot be opened, fully written or closed (a partly written file may stay);
    // KTE_OUTOFMEMORY.
    Result SaveFile(const std::wstring& strPath) const;

    // Empties the list, then appends each element of the array under the key, in order:
    // numbers truncated toward zero and clamped to the int range, other elements as 0.
    // A missing key or a member that is not an array leaves the list empty. KTS_OK;
    // KTE_OUTOFMEMORY.
    Result ReadIntArray(const std::string& strKey, CArrayList<int>& kValues) const;

    json::Object& GetRoot() { return m_kRoot; }
    const json::Object& GetRoot() const { return m_kRoot; }
    // The message of the last failed parse; empty until one fails.
    const std::string& GetLastError() const { return m_strLastError; }

private:
    json::Object m_kRoot;
    std::string m_strLastError;
};

} // namespace KT
