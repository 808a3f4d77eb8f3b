/*
 * Renders a normal image into a height image with a Substance graph and saves the result. SetHost
 * must come first, since loading the graph needs both the host and the folder. The graph is loaded
 * by the first conversion and kept, so later conversions only set its inputs and render again.
 */
#include "export/NormalToHeight.h"

#include "foundation/AdoptRef.h"
#include "foundation/Guarded.h"

#include "Quorvane/QuorvaneInterface.h"

#include <cassert>

CNormalToHeight::CNormalToHeight() = default;

CNormalToHeight::~CNormalToHeight() = default;

void CNormalToHeight::SetHost(QV::CQuorvaneInterface* pApp, const QString& strPluginDataFolder)
{
    m_pApp = pApp;
    m_strPluginDataFolder = strPluginDataFolder;
}

KT::Result CNormalToHeight::LoadGraph()
{
    // The file name is appended without a separator, so the folder must end in one.
    const std::wstring strPath = (m_strPluginDataFolder + "normal_to_height_hq.sbsar").toStdWString();
    KT::CHandle* pLoaded = nullptr;
    const KT::Result r = m_pApp->Content()->LoadSubstanceGraph(strPath, pLoaded);
    if (!KTOK(r))
        return r;
    const CRefPtr<KT::CHandle> pArchive = AdoptRef(pLoaded);
    // On failure the member stays null, so the next conversion tries to load again.
    m_pSubstanceGraph = AdoptRef(m_pApp->UI()->Conform()->PrepareSubstance(pArchive.Get()));
    if (!m_pSubstanceGraph)
        return KTE_INVALIDDATA;
    (void)m_pSubstanceGraph->Initialize();
    return KTS_OK;
}

int32_t CNormalToHeight::FindInput(const KT::CArrayList<int32_t>& kIds, const char* pszIdentifier)
{
    for (int32_t nId : kIds) {
        // A new description for each id, so a failed query cannot match on the identifier of the
        // input before.
        CNormalToHeightParams kDesc;
        (void)m_pSubstanceGraph->GetInputDesc(nId, kDesc);
        if (kDesc.m_strIdentifier == pszIdentifier)
            return nId;
    }
    return -1;
}

KT::Result CNormalToHeight::ConvertNormalToHeight(IGozImage* pNormalImage, const std::wstring& strOutputPath)
{
    return KT::Guarded([&]() -> KT::Result {
        assert(m_pApp && pNormalImage);
        if (!m_pSubstanceGraph) {
            const KT::Result r = LoadGraph();
            if (!KTOK(r))
                return r;
        }

        KT::CArrayList<int32_t> kParameterIds;
        KT::Result r = m_pSubstanceGraph->GetParameterInputIds(kParameterIds);
        if (!KTOK(r))
            return r;
        const int32_t nFormatId = FindInput(kParameterIds, "normal_format");
        // The format input is optional: a graph without it is rendered with its own setting.
        if (nFormatId >= 0)
            (void)m_pSubstanceGraph->SetVectorInput(nFormatId, 1.0f, 0.0f, 0.0f, 0.0f, true);

        KT::CArrayList<int32_t> kImageIds;
        (void)m_pSubstanceGraph->GetImageInputIds(kImageIds);
        const int32_t nNormalId = FindInput(kImageIds, "normal");
        // Without a "normal" input the call succeeds but writes no file, so KTS_OK does not prove
        // that the output exists.
        if (nNormalId < 0)
            return KTS_OK;

        // Size and image must both be set before Render, and the output image is fetched only
        // after it.
        KT_RETURN_IF_FAILED(m_pSubstanceGraph->SetOutputSize(pNormalImage->GetSize(), true, true, nullptr));
        KT_RETURN_IF_FAILED(m_pSubstanceGraph->SetImageInput(
            nNormalId, m_pSubstanceGraph->GetImageInputFormat(nNormalId), pNormalImage, true));
        KT_RETURN_IF_FAILED(m_pSubstanceGraph->Render(0));
        const CRefPtr<IGozImage> pOutput = AdoptRef(m_pSubstanceGraph->GetOutputImage(9));
        if (!pOutput)
            return KTE_INVALIDDATA;
        return pOutput->SaveToFile(strOutputPath);
    });
}
