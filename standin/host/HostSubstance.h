#pragma once

#include "host/RefCounted.h"
#include "host/HostCallLog.h"
#include "host/HostImage.h"

#include "Quorvane/SubstanceGraph.h"

#include "foundation/RefPtr.h"

#include <string>
#include <utility>
#include <vector>

namespace standin {

// A loaded Substance archive of the stand-in host (its path only).
class CHostSubstanceArchive : public CRefCounted<KT::CHandle>
{
public:
    explicit CHostSubstanceArchive(std::wstring strPath);
    ~CHostSubstanceArchive() override;

    std::wstring m_strPath;
};

// The inputs a stand-in graph offers: (id, identifier) pairs in order.
struct CSubstanceInputs
{
    std::vector<std::pair<int32_t, std::string>> kParameters{{1, "normal_format"}};
    std::vector<std::pair<int32_t, std::string>> kImages{{2, "normal"}};
};

// The stand-in's normal-to-height graph. Rendering integrates the normal image's
// x slope (red channel) along each row and scales the result to grey levels 0..255
// over the whole image; the output has the size set before rendering. Every call is
// recorded.
class CHostSubstanceGraph : public CRefCounted<ISubstanceGraph>
{
public:
    CHostSubstanceGraph(CSubstanceInputs kInputs, CHostCallLog& kLog);
    ~CHostSubstanceGraph() override;

    KT::Result Initialize() override;
    KT::Result GetParameterInputIds(KT::CArrayList<int32_t>& kIds) override;
    KT::Result GetInputDesc(int32_t nId, CNormalToHeightParams& kDesc) override;
    KT::Result SetVectorInput(int32_t nId, float fX, float fY, float fZ, float fW, bool bUpdate) override;
    KT::Result GetImageInputIds(KT::CArrayList<int32_t>& kIds) override;
    KT::Result SetOutputSize(int32_t nSize, bool bWidth, bool bHeight, void* pReserved) override;
    int32_t GetImageInputFormat(int32_t nId) override;
    KT::Result SetImageInput(int32_t nId, int32_t nFormat, IGozImage* pImage, bool bUpdate) override;
    KT::Result Render(int32_t nFlags) override;
    // The last render's output; null before a render or when m_bNoOutput is set.
    IGozImage* GetOutputImage(int32_t nOutput) override;

    bool m_bNoOutput = false;

private:
    CSubstanceInputs m_kInputs;
    CHostCallLog& m_kLog;
    int32_t m_nOutputSize = 0;
    QImage m_kInput;
    CRefPtr<CHostImage> m_pOutput;
};

// The height image of a normal image at the given edge length (see above).
QImage NormalToHeight(const QImage& kNormal, int nSize);

} // namespace standin
