/*
 * Checks the scene after an import against what the import dialog's rows promised. Updated objects
 * are compared with the meshes still lying in the exchange's FGExport folder, so that folder has
 * to hold the same export when this runs. A failed check only clears a running flag, so the whole
 * report is printed before the verdict is returned.
 */
#include "ImportRoundTrip.h"

#include "host/GozMeshFile.h"
#include "host/StandinHost.h"
#include "zbrush/ExportMachine.h"

#include <QDir>

#include <cmath>

namespace standin {

namespace {

// How far the stand-in ZBrush moves each vertex along its normal.
constexpr float kSculptDistance = 0.05f;

// The normal of vertex 0 of the mesh: the normalised sum of its faces' normals.
KT::CVector3<float> FirstVertexNormal(const CGozMesh& kMesh)
{
    KT::CVector3<float> kSum(0.0f, 0.0f, 0.0f);
    for (const std::vector<int>& kFace : kMesh.kFaces) {
        // Faces that don't touch vertex 0 add nothing to its normal.
        if (std::find(kFace.begin(), kFace.end(), 0) == kFace.end())
            continue;
        const auto& a = kMesh.kPositions[size_t(kFace[0])];
        const auto& b = kMesh.kPositions[size_t(kFace[1])];
        const auto& c = kMesh.kPositions[size_t(kFace[2])];
        const KT::CVector3<float> u(b.x - a.x, b.y - a.y, b.z - a.z), v(c.x - a.x, c.y - a.y, c.z - a.z);
        // The cross product is summed at its full length, so larger triangles weigh more. The
        // face's first three corners set the direction: (0,0,0), (1,0,0), (0,1,0) give (0,0,1).
        kSum = KT::CVector3<float>(kSum.x + u.y * v.z - u.z * v.y, kSum.y + u.z * v.x - u.x * v.z,
                                   kSum.z + u.x * v.y - u.y * v.x);
    }
    const float fLength = std::sqrt(kSum.x * kSum.x + kSum.y * kSum.y + kSum.z * kSum.z);
    // A zero sum is returned as it is instead of dividing by zero; the distance along it is then
    // 0, which fails the check below.
    return fLength == 0.0f ? kSum : KT::CVector3<float>(kSum.x / fLength, kSum.y / fLength, kSum.z / fLength);
}

} // namespace

bool PrintImportResult(CStandinHost& kHost, const CImportExpectation& kExpected, QTextStream& kOut)
{
    bool bHolds = true;
    const std::wstring strExchange = CExportMachine::kExchange;
    const QString strReturn = QString::fromStdWString(strExchange + L"\\Return\\");
    kOut << "  scene after import:\n";
    for (const std::wstring& strName : kExpected.kUpdated) {
        CHostObject* pObject = kHost.GetScene().FindObject(strName);
        CGozMesh kExported;
        // Vertex 0 is compared by index, which means something only while both meshes have the
        // same number of vertices. The null test comes first because the later terms read the
        // object.
        if (!pObject || !KTOK(ReadGozMeshFile(strExchange + L"\\FGExport\\" + strName + L".GoZ", kExported)) ||
            kExported.kPositions.empty() || pObject->m_kMesh.kPositions.size() != kExported.kPositions.size()) {
            kOut << "    " << QString::fromStdWString(strName) << ": not updated\n";
            bHolds = false;
            continue;
        }
        const KT::CVector3<float>& a = kExported.kPositions[0];
        const KT::CVector3<float>& b = pObject->m_kMesh.kPositions[0];
        const KT::CVector3<float> n = FirstVertexNormal(kExported);
        const KT::CVector3<float> d(b.x - a.x, b.y - a.y, b.z - a.z);
        const float fAlong = d.x * n.x + d.y * n.y + d.z * n.z;
        // What remains of the move once the part along the normal is taken out: a move of (0.03,
        // 0, 0.04) with normal (0, 0, 1) gives 0.04 along and 0.03 across. The max keeps rounding
        // from handing sqrt a negative number.
        const float fAcross = std::sqrt(std::max(0.0f, d.x * d.x + d.y * d.y + d.z * d.z - fAlong * fAlong));
        kOut << "    " << QString::fromStdWString(strName) << ": first vertex moved " << fAlong << " along its normal, "
             << fAcross << " across\n";
        bHolds = bHolds && std::fabs(fAlong - kSculptDistance) < 1e-5f && fAcross < 1e-5f;
        bool bReturnedImage = false;
        for (const CRefPtr<CHostMaterial>& pMaterial : pObject->m_kMaterials) {
            for (const auto& [pszChannel, pImage] : {std::make_pair("diffuse", pMaterial->m_pDiffuse.Get()),
                                                     std::make_pair("normal", pMaterial->m_pNormal.Get())}) {
                // An image counts as returned when its name starts with the Return folder's path,
                // in upper or lower case.
                if (!pImage || !pImage->m_strName.startsWith(strReturn, Qt::CaseInsensitive))
                    continue;
                kOut << "      " << QString::fromStdWString(pMaterial->m_strName) << " " << pszChannel << " <- "
                     << pImage->m_strName.mid(strReturn.size()) << "\n";
                bReturnedImage = true;
            }
        }
        // One returned image on one of the object's materials is enough.
        bHolds = bHolds && bReturnedImage;
    }
    for (const std::wstring& strName : kExpected.kCreated) {
        CHostObject* pObject = kHost.GetScene().FindObject(strName);
        // An object of that name is not enough: it must also carry the data it was created with.
        const bool bCreated = pObject && !pObject->m_kRun.m_kCreatedWith.strBytes.isEmpty();
        kOut << "    " << QString::fromStdWString(strName)
             << (bCreated ? QString(" created (object type %1)").arg(pObject->m_nObjectType) : QString(" not created"))
             << "\n";
        bHolds = bHolds && bCreated;
    }
    // Subfolders are not listed, and a folder that doesn't exist also reads as empty.
    const QStringList kLeft = QDir(CExportMachine::Native(strExchange + L"\\Return")).entryList(QDir::Files);
    kOut << "  return folder: " << (kLeft.isEmpty() ? QString("empty") : kLeft.join(", ")) << "\n";
    kOut.flush();
    return bHolds && kLeft.isEmpty();
}

} // namespace standin
