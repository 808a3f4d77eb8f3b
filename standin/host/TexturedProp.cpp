/*
 * Builds a small textured object in memory, so that code working on meshes, materials and images
 * has input without any file. The mesh is replaced, while the material is appended to those the
 * object already has.
 */
#include "host/TexturedProp.h"

#include "host/HostImage.h"

#include "foundation/AdoptRef.h"

namespace standin {

void AddTexturedQuad(CHostObject& kObject, CHostCallLog* pLog, int nImageSize)
{
    kObject.m_kMesh = MakeQuadMesh(kObject.m_strName);
    kObject.m_kMaterials.push_back(AdoptRef(new CHostMaterial(kObject.m_strName + L"_Mat")));
    CHostMaterial* pMaterial = kObject.m_kMaterials.back().Get();
    pMaterial->m_kUvIslands = {{{0.5f, 0.5f, 0.0f}}};
    const QString strName = QString::fromStdWString(kObject.m_strName);
    pMaterial->m_pDiffuse =
        AdoptRef(new CHostImage(strName + " diffuse", MakeSolidImage(nImageSize, nImageSize, qRgb(90, 60, 30)), pLog));
    QImage kNormal = MakeSolidImage(nImageSize, nImageSize, qRgb(128, 128, 255));
    // Red rises along the top row, so the normal map is not one flat colour. With size 4 the
    // integer steps give 128, 153, 178 and 203; for any size the value stays below 228 and fits a
    // byte.
    for (int x = 0; x < nImageSize; ++x)
        kNormal.setPixel(x, 0, qRgb(128 + x * 100 / nImageSize, 128, 255));
    pMaterial->m_pNormal = AdoptRef(new CHostImage(strName + " normal", kNormal, pLog));
}

} // namespace standin
