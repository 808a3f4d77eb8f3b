/*
 * Keeps the actions a record offers as (action, info) pairs and marks one of them active by its
 * index. SetActiveAction only edits the pairs, so SelectAction has to follow when the edited
 * action should take effect. The getters and IsCheckable read the pair at the index, which needs a
 * map that is not empty.
 */
#include "export/GozExportMeshInfo.h"

#include <cassert>

bool CGozExportMeshInfo::IsCheckable() const
{
    const uint32_t nAction = static_cast<uint32_t>(static_cast<uint64_t>(GetActiveAction()));
    const uint32_t nInfo = static_cast<uint32_t>(static_cast<uint64_t>(GetActiveInfo()));
    if (nAction == static_cast<uint32_t>(EGozExportAction::Create) &&
        nInfo == static_cast<uint32_t>(EGozExportActionInfo::None))
        return false;
    return nInfo != static_cast<uint32_t>(EGozExportActionInfo::SameNameMesh) &&
           nInfo != static_cast<uint32_t>(EGozExportActionInfo::InvalidName);
}

void CGozExportMeshInfo::SelectAction(int nAction)
{
    // The loop runs on after a match, so the last matching pair wins.
    for (size_t i = 0; i < m_kActionMap.GetCount(); ++i)
        if (static_cast<int64_t>(m_kActionMap[i].first) == static_cast<int64_t>(nAction))
            m_nActionMapIndex = static_cast<int32_t>(i);
}

KT::Result CGozExportMeshInfo::SetActiveAction(uint64_t nAction, uint64_t nInfo)
{
    for (ActionPair& kPair : m_kActionMap)
        if (kPair.first == nAction) {
            kPair.second = nInfo;
            return KTS_OK;
        }
    return m_kActionMap.Add(ActionPair(nAction, nInfo));
}

void CGozExportMeshInfo::RemoveAction(EGozExportAction eAction)
{
    for (size_t i = 0; i < m_kActionMap.GetCount(); ++i) {
        if (m_kActionMap[i].first != static_cast<uint64_t>(eAction))
            continue;
        (void)m_kActionMap.RemoveAt(i);
        // Later pairs move down one place, so the index follows its pair: with index 2 active,
        // removing pair 1 makes it 1. Removing the last remaining pair leaves index 0 with nothing
        // behind it, and the getters must not be called then.
        const int32_t nRemoved = static_cast<int32_t>(i);
        if (m_nActionMapIndex == nRemoved)
            m_nActionMapIndex = 0;
        else if (m_nActionMapIndex > nRemoved)
            --m_nActionMapIndex;
        return;
    }
}

EGozExportAction CGozExportMeshInfo::GetActiveAction() const
{
    // The assert vanishes in builds with NDEBUG, so callers have to keep the index valid
    // themselves.
    assert(m_nActionMapIndex >= 0 && static_cast<size_t>(m_nActionMapIndex) < m_kActionMap.GetCount());
    return static_cast<EGozExportAction>(m_kActionMap[static_cast<size_t>(m_nActionMapIndex)].first);
}

EGozExportActionInfo CGozExportMeshInfo::GetActiveInfo() const
{
    assert(m_nActionMapIndex >= 0 && static_cast<size_t>(m_nActionMapIndex) < m_kActionMap.GetCount());
    return static_cast<EGozExportActionInfo>(m_kActionMap[static_cast<size_t>(m_nActionMapIndex)].second);
}

bool CGozExportMeshInfo::HasAction(EGozExportAction eAction) const
{
    for (const ActionPair& kPair : m_kActionMap)
        if (kPair.first == static_cast<uint64_t>(eAction))
            return true;
    return false;
}
