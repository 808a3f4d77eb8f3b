#pragma once

#include "QVPluginQt/FileType.h"

#include "foundation/Handle.h"

namespace QV {

// What File()->GetFileHandle loads: the kind of file and the object it is loaded for
// (lent; null for none).
class CGetFileHandleOption
{
public:
    CGetFileHandleOption(EFileType eType, KT::CHandle* pTarget) : m_eType(eType), m_pTarget(pTarget) {}

    EFileType m_eType;
    KT::CHandle* m_pTarget;
};

} // namespace QV
