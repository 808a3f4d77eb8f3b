/*
 * Applies renames and deletions to scene objects and logs each call with its flags, which have no
 * other effect here. Handles are cast to the host's own types; a rename or a texture call with a
 * foreign handle returns KTE_INVALIDARG, while a deletion skips it.
 */
#include "host/StandinEdit.h"

#include "host/HostImage.h"
#include "host/HostObject.h"

namespace standin {

namespace {

QString Flag(bool bValue)
{
    return bValue ? "true" : "false";
}

} // namespace

CStandinEdit::CStandinEdit(CHostScene& kScene, CHostCallLog& kLog) : m_kScene(kScene), m_kLog(kLog) {}

KT::Result CStandinEdit::RenameObject(KT::CHandle* pObject, const std::wstring& strName, bool bUndo, bool bNotify)
{
    // Described before the name is set, so the entry shows the object as it was when the call came
    // in.
    m_kLog.Record("Edit()->RenameObject",
                  {DescribeObject(pObject), QString::fromStdWString(strName), Flag(bUndo), Flag(bNotify)});
    auto* pHostObject = dynamic_cast<CHostObject*>(pObject);
    if (!pHostObject)
        return KTE_INVALIDARG;
    pHostObject->m_strName = strName;
    return KTS_OK;
}

KT::Result CStandinEdit::SetTextureChannel(KT::CHandle* pImage, int32_t nChannel, bool bFirst, bool bSecond,
                                           bool bThird)
{
    // The cast comes before the log entry because the entry needs the image's name; "?" stands for
    // a handle that is not a host image.
    auto* pHostImage = dynamic_cast<CHostImage*>(pImage);
    m_kLog.Record("Edit()->SetTextureChannel", {pHostImage ? pHostImage->m_strName : "?", QString::number(nChannel),
                                                Flag(bFirst), Flag(bSecond), Flag(bThird)});
    return pHostImage ? KTS_OK : KTE_INVALIDARG;
}

KT::Result CStandinEdit::DeleteObjects(const KT::CArrayList<KT::CHandle*>& kObjects, bool bFirst, bool bSecond,
                                       bool bThird)
{
    QStringList kArguments;
    for (KT::CHandle* pObject : kObjects)
        kArguments << DescribeObject(pObject);
    kArguments << Flag(bFirst) << Flag(bSecond) << Flag(bThird);
    m_kLog.Record("Edit()->DeleteObjects", kArguments);
    // The objects themselves stay in the scene.
    for (KT::CHandle* pObject : kObjects) {
        if (auto* pHostObject = dynamic_cast<CHostObject*>(pObject))
            pHostObject->m_kLodMeshes.clear();
    }
    return KTS_OK;
}

} // namespace standin
