#pragma once

#include <string>

namespace QV {

// The host's character services: base names, morphs, eye elements, rigging.
class ICharacterService
{
public:
    virtual ~ICharacterService() = default;

    // Three fixed character generation names.
    virtual void GetBaseName0(std::wstring& strName) = 0;
    virtual void GetBaseName3(std::wstring& strName) = 0;
    virtual void GetBaseName6(std::wstring& strName) = 0;
};

} // namespace QV
