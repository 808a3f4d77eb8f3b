// The stand-in host's character operations of the import run.
#include "host/StandinCharacter.h"

#include "host/StandinRunCommon.h"

namespace standin {

// Leaves the scene's meshes alone: the mode and the objects, joined into one argument by
// RunObjects, are only logged. The outcome depends on pCharacter alone.
KT::Result CStandinCharacter::RebuildConform(KT::CHandle* pCharacter, int32_t nMode,
                                             const KT::CArrayList<KT::CHandle*>& kObjects)
{
    KT::Result r;
    (void)RecordOn(m_kLog, "Character()->RebuildConform", "RebuildConform", pCharacter, r,
                   {QString::number(nMode), RunObjects(kObjects)});
    return r;
}

KT::Result CStandinCharacter::AutoRig(KT::CHandle* pAvatar, KT::CHandle* pObject, int32_t nKind, bool bOption,
                                      bool bBindPose)
{
    // Filled in by RecordOn, which looks for an injected failure on pAvatar; pObject is described
    // in the log but does not affect the result.
    KT::Result r;
    (void)RecordOn(m_kLog, "Character()->AutoRig", "AutoRig", pAvatar, r,
                   {DescribeObject(pObject), QString::number(nKind), RunFlag(bOption), RunFlag(bBindPose)});
    return r;
}

KT::Result CStandinCharacter::PrepareAutoRig(KT::CHandle* pAvatar)
{
    // RecordOn takes two names, the one to log and the bare one under which a failure is injected.
    KT::Result r;
    (void)RecordOn(m_kLog, "Character()->PrepareAutoRig", "PrepareAutoRig", pAvatar, r);
    return r;
}

} // namespace standin
