// The stand-in host's character-file reader over any bytes: a character is added or
// the file is refused with a message and the scene left as it was.

#include "host/AvatarFile.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    standin::CHostScene kScene;
    standin::CHostObject* pCharacter = nullptr;
    std::string strError;
    const KT::Result r = standin::AvatarFromText(std::string(reinterpret_cast<const char*>(pData), nSize), kScene,
                                                 pCharacter, &strError);
    if (KTOK(r) && (!pCharacter || !kScene.Owns(pCharacter)))
        std::abort();
    if (r == KTE_INVALIDDATA && (strError.empty() || !kScene.GetObjects().empty() || pCharacter))
        std::abort();
    return 0;
}
