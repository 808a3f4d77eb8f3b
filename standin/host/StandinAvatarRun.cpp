// The stand-in host's character refresh after an import.
#include "host/StandinAvatar.h"

#include "host/StandinRunCommon.h"

namespace standin {

KT::Result CStandinAvatar::RefreshAvatar(KT::CHandle* pAvatar)
{
    KT::Result r;
    (void)RecordOn(m_kLog, "Avatar()->RefreshAvatar", "RefreshAvatar", pAvatar, r);
    return r;
}

} // namespace standin
