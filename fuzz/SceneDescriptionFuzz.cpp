// The stand-in host's scene reader over any bytes: a scene is built or refused with a
// message, and a refusal always names what it refused.

#include "host/SceneDescription.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    standin::CHostScene kScene;
    std::string strError;
    const KT::Result r =
        standin::BuildSceneFromJson(std::string(reinterpret_cast<const char*>(pData), nSize), kScene, &strError);
    if (r == KTE_INVALIDDATA && strError.empty())
        std::abort();
    return 0;
}
