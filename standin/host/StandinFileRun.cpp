// The stand-in host's file operations of the import run: returned images read, and
// objects created from returned GoZ files.
#include "host/StandinFile.h"

#include "host/GozMeshFile.h"
#include "host/HostImage.h"
#include "host/HostObject.h"
#include "host/HostWriteClock.h"
#include "host/StandinRunCommon.h"

#include "foundation/AdoptRef.h"
#include "foundation/PathUtils.h"

namespace standin {

namespace {

// The image of a record's path; null for an empty path.
KT::Result ReadRecordImage(const QString& strPath, CHostCallLog& kLog, CRefPtr<CHostImage>& pImage)
{
    // No path is a success that leaves pImage as it was, so callers must pass it in null to
    // recognise a missing image.
    if (strPath.isEmpty())
        return KTS_OK;
    IGozImage* pRead = nullptr;
    KT_RETURN_IF_FAILED(ReadHostImageFile(strPath.toStdWString(), &kLog, pRead));
    // The read hands over a reference, which AdoptRef takes without adding another. The cast
    // relies on ReadHostImageFile producing CHostImage objects.
    pImage = AdoptRef(static_cast<CHostImage*>(pRead));
    return KTS_OK;
}

} // namespace

KT::Result CStandinFile::LoadImageFile(const std::wstring& strPath, IGozImage*& pImage)
{
    m_kLog.Record("File()->LoadImageFile", {QString::fromStdWString(strPath)});
    pImage = nullptr;
    // An injected failure comes after the log entry and the cleared pointer, and before the file
    // is touched.
    KT_RETURN_IF_FAILED(m_kScene.FailureOf("LoadImageFile"));
    return ReadHostImageFile(strPath, &m_kLog, pImage);
}

// Shared body of ImportObject (type 3) and ImportProp (type 2). pOperation is both the name in the
// log and the key of the injected failure, so the two must match. All that can fail with a code
// runs before CreateObject, so a refused import adds nothing to the scene.
KT::Result CStandinFile::ImportCreated(const char* pOperation, KT::CHandle* pAvatar, const std::wstring& strFile,
                                       QV::CImportExternalFileOption* pOption, KT::CProgress* pProgress, bool bOption,
                                       int32_t nObjectType)
{
    CReceivedGoZMeshOption kReceived;
    if (pOption)
        kReceived = ReadReceivedGoZMeshOption(*pOption);
    QStringList kArguments{
        QString::fromStdWString(strFile), kReceived.strBytes, kReceived.strDiffuse, kReceived.strNormal,
        pProgress ? "progress" : "null",  RunFlag(bOption)};
    // Only ImportObject has an avatar to log, so its entry has seven arguments and that of
    // ImportProp six.
    if (nObjectType == 3)
        kArguments.prepend(DescribeObject(pAvatar));
    m_kLog.Record(QString("File()->") + pOperation, kArguments);
    if (!pOption)
        return KTE_INVALIDARG;
    KT_RETURN_IF_FAILED(m_kScene.FailureOf(pOperation));
    CGozMesh kMesh;
    {
        // The block ends the clock's lifetime as soon as the mesh is read; the images are read
        // outside it.
        CHostWriteClock kClock;
        KT_RETURN_IF_FAILED(ReadGozMeshFile(strFile, kMesh));
    }
    CRefPtr<CHostImage> pDiffuse, pNormal;
    KT_RETURN_IF_FAILED(ReadRecordImage(kReceived.strDiffuse, m_kLog, pDiffuse));
    KT_RETURN_IF_FAILED(ReadRecordImage(kReceived.strNormal, m_kLog, pNormal));

    // Type 3 gets node type 5 and type 2 gets node type 0.
    CHostObject* pObject =
        m_kScene.CreateObject(GetFileTitle(strFile), nObjectType, QV::ENodeType(nObjectType == 3 ? 5 : 0));
    pObject->m_kMesh = std::move(kMesh);
    pObject->m_kRun.m_kCreatedWith = kReceived;
    // The prop takes the current value and the counter moves on: at 4, this prop gets 4 and the
    // next one 5. Objects of type 3 use up no order value.
    if (nObjectType == 2)
        pObject->m_kRun.m_nOrder = m_kScene.m_kRun.m_nNextOrder++;
    // One image is enough for a material, the other channel then staying null; with neither, the
    // object gets no material.
    if (pDiffuse || pNormal) {
        CRefPtr<CHostMaterial> pMaterial = AdoptRef(new CHostMaterial(L"Std_Default"));
        pMaterial->m_pDiffuse = pDiffuse;
        pMaterial->m_pNormal = pNormal;
        pObject->m_kMaterials.push_back(pMaterial);
    }
    // Set last, so a failed import leaves the previous object in place.
    m_kScene.m_kRun.m_pLastImported = pObject;
    return KTS_OK;
}

KT::Result CStandinFile::ImportObject(KT::CHandle* pAvatar, const std::wstring& strFile,
                                      QV::CImportExternalFileOption* pOption, KT::CProgress* pProgress, bool bOption)
{
    return ImportCreated("ImportObject", pAvatar, strFile, pOption, pProgress, bOption, 3);
}

KT::Result CStandinFile::ImportProp(const std::wstring& strFile, QV::CImportExternalFileOption* pOption,
                                    KT::CProgress* pProgress, bool bOption)
{
    // The null avatar is not logged, as the shared body adds it for type 3 alone.
    return ImportCreated("ImportProp", nullptr, strFile, pOption, pProgress, bOption, 2);
}

} // namespace standin
