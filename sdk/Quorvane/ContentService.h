#pragma once

#include "foundation/Handle.h"
#include "foundation/Result.h"

#include <string>

namespace QV {

// The host's content services: character generations, Substance graphs.
class IContentService
{
public:
    virtual ~IContentService() = default;

    // The generation name of the character pObject; empty when the host has none.
    virtual KT::Result GetCharacterGeneration(KT::CHandle* pObject, std::wstring& strGeneration) = 0;

    // Loads a Substance archive; pArchive receives it with one reference.
    virtual KT::Result LoadSubstanceGraph(const std::wstring& strPath, KT::CHandle*& pArchive) = 0;
};

} // namespace QV
