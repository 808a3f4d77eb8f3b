#pragma once

#include "Quorvane/SubstanceGraph.h"

#include "foundation/RefPtr.h"
#include "foundation/Result.h"

#include <QString>

#include <string>

class IGozImage;

namespace QV {
class CQuorvaneInterface;
}

// Turns normal images into height images with the Substance graph
// "normal_to_height_hq.sbsar" of the plug-in folder, through the host's Substance
// services. The graph is loaded at the first conversion and kept for the object's
// lifetime (the export dialog's).
class CNormalToHeight
{
public:
    CNormalToHeight();
    ~CNormalToHeight();
    CNormalToHeight(const CNormalToHeight&) = delete;
    CNormalToHeight& operator=(const CNormalToHeight&) = delete;

    // pApp is lent; strPluginDataFolder ends in a separator (the archive's name is
    // appended directly).
    void SetHost(QV::CQuorvaneInterface* pApp, const QString& strPluginDataFolder);

    // Renders pNormalImage (lent, not null) through the graph's image input "normal",
    // with its parameter "normal_format" set to (1, 0, 0, 0) when the graph has it,
    // and saves output 9 to strOutputPath. KTS_OK also when the graph has no image
    // input "normal" (nothing written). The archive load's code (tried again at the
    // next call); KTE_INVALIDDATA when the host gives no graph or the render gives no
    // output image; the code of the first failing graph or save call.
    KT::Result ConvertNormalToHeight(IGozImage* pNormalImage, const std::wstring& strOutputPath);

    // The cached graph, null until a load succeeded.
    ISubstanceGraph* GetSubstanceGraph() const { return m_pSubstanceGraph.Get(); }

private:
    KT::Result LoadGraph();
    // The first input among kIds whose identifier is exactly strIdentifier; -1 when
    // none is.
    int32_t FindInput(const KT::CArrayList<int32_t>& kIds, const char* pszIdentifier);

    QV::CQuorvaneInterface* m_pApp = nullptr;
    QString m_strPluginDataFolder;
    CRefPtr<ISubstanceGraph> m_pSubstanceGraph;
};
