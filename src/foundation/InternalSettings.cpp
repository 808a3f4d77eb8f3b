/*
 * Constructors pass the new object to one registry, which links itself as its watcher and lists
 * its pointer; the destruction notice takes the pointer out again. The registry owns none of the
 * objects.
 */
#include "foundation/InternalSettings.h"

#include <algorithm>

namespace KT {

CInternalSettingInterface::CInternalSettingInterface()
{
    CInternalSettings::Instance().Register(this);
}

// A copy is a separate object with its own address, so it needs its own entry.
CInternalSettingInterface::CInternalSettingInterface(const CInternalSettingInterface& kOther)
    : CDestoryWatchableObject(kOther)
{
    CInternalSettings::Instance().Register(this);
}

CInternalSettings& CInternalSettings::Instance()
{
    static CInternalSettings s_kRegistry;
    return s_kRegistry;
}

CInternalSettings::~CInternalSettings()
{
    for (CInternalSettingInterface* pSetting : m_kSettings) {
        // Skips objects that do not have the registry as a watcher or are already being destroyed.
        if (pSetting->GetWatchers().count(this) != 0 && !pSetting->IsBeingDestroyed())
            (void)Unlink(pSetting);
    }
}

void CInternalSettings::Register(CInternalSettingInterface* pSetting)
{
    (void)Link(pSetting);
    (void)m_kSettings.Add(pSetting);
}

void CInternalSettings::OnObjectDestroyed(CDestoryWatchableObject* pObject)
{
    // Listed pointers are converted to the base type, so the dying object is compared by address
    // only.
    const auto it = std::find_if(m_kSettings.begin(), m_kSettings.end(), [pObject](CInternalSettingInterface* p) {
        return static_cast<CDestoryWatchableObject*>(p) == pObject;
    });
    if (it != m_kSettings.end())
        (void)m_kSettings.Remove(it);
}

} // namespace KT
