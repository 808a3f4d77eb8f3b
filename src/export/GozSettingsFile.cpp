/*
 * Builds the settings document in memory and writes it out on request. SetMesh and SetLayers fill
 * one JSON tree in any order and any number of times; ToString and Save only read it, so they give
 * whatever has been set so far.
 */
#include "export/GozSettingsFile.h"
#include "export/GozNodeTypes.h"

#include "foundation/FileOperations.h"
#include "foundation/StringUtils.h"
#include "foundation/Guarded.h"

KT::Result CGozSettingsFile::SetMesh(const std::wstring& strGozName, const CGozExportMeshInfo& kRecord,
                                     bool bScaleRatio)
{
    return KT::Guarded([&]() -> KT::Result {
        json::Array kStrengths;
        for (float fStrength : kRecord.m_kDisplacementStrengths) {
            double dStrength = static_cast<double>(fStrength);
            // With the ratio a strength of 50 is written as 0.5; without it 50 stays 50.
            if (bScaleRatio)
                dStrength *= 0.01;
            kStrengths.Insert(json::Number(dStrength));
        }
        const int32_t nNodeType = NodeTypeValue(kRecord.m_eNodeType);
        // A reference into the tree: the assignments below change the document itself, so nothing
        // has to be stored back.
        json::UnknownElement& kEntry = m_kDocument.GetRoot()["mesh"][WideToAnsi(strGozName)];
        kEntry["udim"] = json::Boolean(kRecord.m_bUdim);
        kEntry["displacement_strength"] = std::move(kStrengths);
        // A locked record of level 3 gives "subdiv" 0 and "smooth" true, whatever its own smooth
        // flag says.
        kEntry["subdiv"] = json::Number(kRecord.m_bSubdivLocked ? 0.0 : static_cast<double>(kRecord.m_nSubdivLevel));
        kEntry["smooth"] = json::Boolean(kRecord.m_bSubdivLocked || kRecord.m_bSmooth);
        kEntry["hide"] = json::Boolean(nNodeType == GozNodeType::EyeOcclusion || nNodeType == GozNodeType::Tearline);
        return KTS_OK;
    });
}

KT::Result CGozSettingsFile::SetLayers(bool bDetailLayer, bool bImportToLayer)
{
    return KT::Guarded([&]() -> KT::Result {
        m_kDocument.GetRoot()["detailLayer"] = json::Boolean(bDetailLayer);
        m_kDocument.GetRoot()["importToLayer"] = json::Boolean(bImportToLayer);
        return KTS_OK;
    });
}

KT::Result CGozSettingsFile::ToString(std::string& strText) const
{
    return m_kDocument.ToString(strText);
}

KT::Result CGozSettingsFile::Save(const std::wstring& strPath) const
{
    return KT::Guarded([&]() -> KT::Result {
        if (IsFileExist(strPath))
            (void)DeleteFile(strPath, false);
        return m_kDocument.SaveFile(strPath);
    });
}
