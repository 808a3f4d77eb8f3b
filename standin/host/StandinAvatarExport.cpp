// The stand-in host's answers about the current character for the export dialog.
#include "host/RefCounted.h"
#include "host/StandinAvatar.h"

namespace standin {

namespace {

// Keeps its own copy of the name, so an object already handed out does not change when the scene's
// name does.
class CStandinAvatarObject : public CRefCounted<QV::IAvatarObject>
{
public:
    explicit CStandinAvatarObject(std::wstring strName) : m_strName(std::move(strName)) {}
    std::wstring GetName() override { return m_strName; }

private:
    std::wstring m_strName;
};

// Adds to what kNames already holds and stops at the first Add that fails; names added before that
// stay in the list.
KT::Result AppendNames(const std::vector<std::wstring>& kSource, KT::CArrayList<std::wstring>& kNames)
{
    for (const std::wstring& strName : kSource) {
        KT_RETURN_IF_FAILED(kNames.Add(strName));
    }
    return KTS_OK;
}

} // namespace

QV::IAvatarObject* CStandinAvatar::GetCurrentAvatarRef()
{
    m_kLog.Record("Avatar()->GetCurrentAvatarRef");
    if (!m_kScene.m_pCurrentAvatar)
        return nullptr;
    return new CStandinAvatarObject(m_kScene.m_kExport.m_strAvatarObjectName);
}

// A scripted failure returns before AppendNames runs, so the caller's list is untouched.
KT::Result CStandinAvatar::GetTeethMeshNames(KT::CArrayList<std::wstring>& kNames)
{
    m_kLog.Record("Avatar()->GetTeethMeshNames");
    if (!KTOK(m_kScene.m_kExport.m_rTeethMeshNames))
        return m_kScene.m_kExport.m_rTeethMeshNames;
    return AppendNames(m_kScene.m_kExport.m_kTeethMeshNames, kNames);
}

KT::Result CStandinAvatar::GetSplitPartNames(KT::CArrayList<std::wstring>& kNames, int32_t nSplitMask)
{
    m_kLog.Record("Avatar()->GetSplitPartNames", {QString::number(nSplitMask)});
    if (!KTOK(m_kScene.m_kExport.m_rSplitPartNames))
        return m_kScene.m_kExport.m_rSplitPartNames;
    const auto& kParts = m_kScene.m_kExport.m_kSplitPartNames;
    // The mask is looked up as a whole value: 3 finds only an entry for 3, not those for 1 and 2.
    // A mask without an entry is a success that adds no names.
    const auto it = kParts.find(nSplitMask);
    return it == kParts.end() ? KTS_OK : AppendNames(it->second, kNames);
}

} // namespace standin
