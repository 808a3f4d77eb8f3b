#pragma once

namespace QV {

// The host's character services: base names, morphs, eye elements, rigging.
class ICharacterService
{
public:
    virtual ~ICharacterService() = default;
};

} // namespace QV
