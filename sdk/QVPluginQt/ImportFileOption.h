#pragma once

#include "foundation/Handle.h"

#include <cstdint>
#include <string>

namespace QV {

// Base of the records that carry import settings to the host's file services. The
// host reads the records by layout: a virtual-table pointer first, then the fields in
// the order declared.
class CImportFileOptionBase
{
public:
    CImportFileOptionBase() = default;
    CImportFileOptionBase(const CImportFileOptionBase&) = delete;
    CImportFileOptionBase& operator=(const CImportFileOptionBase&) = delete;
    virtual ~CImportFileOptionBase() = default;
};

// Settings of importing an external file (56 bytes). Plug-ins leave every field at
// its constructor value; their meaning is the host's.
class CImportExternalFileOption : public CImportFileOptionBase
{
public:
    // Releases the held object, if any.
    ~CImportExternalFileOption() override
    {
        if (m_pHeldObject)
            m_pHeldObject->Release();
    }

    std::wstring m_strExternal;  // offset 8
    int32_t m_nExternalKind = 2; // offset 40
    bool m_bExternalFlag = true; // offset 44
    // One reference held by the record; null in every plug-in use.
    KT::CHandle* m_pHeldObject = nullptr; // offset 48
};

} // namespace QV
