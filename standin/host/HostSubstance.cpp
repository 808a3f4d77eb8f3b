/*
 * Plays a normal-to-height graph in memory: each graph call is logged first or before its outcome
 * is decided, then answered from the fixed input lists or the stored state. SetOutputSize and
 * SetImageInput may come in either order, but Render needs both; it passes the stored image and
 * size to NormalToHeight and keeps the result, which GetOutputImage hands out. Vector inputs,
 * flags and formats are only logged and do not change the picture.
 */
#include "host/HostSubstance.h"

#include "foundation/AdoptRef.h"

#include <algorithm>
#include <vector>

namespace standin {

namespace {

// Appends to what kIds already holds and keeps the order of the inputs. Stops at the first failed
// Add, leaving the ids added before it in the list.
KT::Result AppendIds(const std::vector<std::pair<int32_t, std::string>>& kInputs, KT::CArrayList<int32_t>& kIds)
{
    for (const auto& kInput : kInputs) {
        KT_RETURN_IF_FAILED(kIds.Add(kInput.first));
    }
    return KTS_OK;
}

} // namespace

CHostSubstanceArchive::CHostSubstanceArchive(std::wstring strPath) : m_strPath(std::move(strPath)) {}

CHostSubstanceArchive::~CHostSubstanceArchive() = default;

CHostSubstanceGraph::CHostSubstanceGraph(CSubstanceInputs kInputs, CHostCallLog& kLog)
    : m_kInputs(std::move(kInputs)), m_kLog(kLog)
{}

CHostSubstanceGraph::~CHostSubstanceGraph() = default;

KT::Result CHostSubstanceGraph::Initialize()
{
    m_kLog.Record("ISubstanceGraph::Initialize");
    return KTS_OK;
}

KT::Result CHostSubstanceGraph::GetParameterInputIds(KT::CArrayList<int32_t>& kIds)
{
    m_kLog.Record("ISubstanceGraph::GetParameterInputIds");
    return AppendIds(m_kInputs.kParameters, kIds);
}

KT::Result CHostSubstanceGraph::GetInputDesc(int32_t nId, CNormalToHeightParams& kDesc)
{
    m_kLog.Record("ISubstanceGraph::GetInputDesc", {QString::number(nId)});
    // Parameters are searched before images, so an id present in both lists gets the parameter's
    // identifier. With the default inputs 1 gives "normal_format" and 2 gives "normal", while 3
    // returns KTE_INVALIDARG with kDesc untouched.
    for (const auto* pList : {&m_kInputs.kParameters, &m_kInputs.kImages}) {
        for (const auto& kInput : *pList) {
            if (kInput.first == nId) {
                kDesc.m_strIdentifier = kInput.second;
                return KTS_OK;
            }
        }
    }
    return KTE_INVALIDARG;
}

KT::Result CHostSubstanceGraph::SetVectorInput(int32_t nId, float fX, float fY, float fZ, float fW, bool bUpdate)
{
    m_kLog.Record("ISubstanceGraph::SetVectorInput",
                  {QString::number(nId), QString::number(double(fX)), QString::number(double(fY)),
                   QString::number(double(fZ)), QString::number(double(fW)), bUpdate ? "true" : "false"});
    return KTS_OK;
}

KT::Result CHostSubstanceGraph::GetImageInputIds(KT::CArrayList<int32_t>& kIds)
{
    m_kLog.Record("ISubstanceGraph::GetImageInputIds");
    return AppendIds(m_kInputs.kImages, kIds);
}

KT::Result CHostSubstanceGraph::SetOutputSize(int32_t nSize, bool bWidth, bool bHeight, void* pReserved)
{
    m_kLog.Record("ISubstanceGraph::SetOutputSize", {QString::number(nSize), bWidth ? "true" : "false",
                                                     bHeight ? "true" : "false", pReserved ? "set" : "null"});
    // A refused size leaves the earlier one in force. The size is used for both edges whatever
    // bWidth and bHeight say.
    if (nSize <= 0)
        return KTE_INVALIDARG;
    m_nOutputSize = nSize;
    return KTS_OK;
}

int32_t CHostSubstanceGraph::GetImageInputFormat(int32_t nId)
{
    m_kLog.Record("ISubstanceGraph::GetImageInputFormat", {QString::number(nId)});
    // The answer is the same for each id, known or not, and SetImageInput does not compare its
    // nFormat with it.
    return 7;
}

KT::Result CHostSubstanceGraph::SetImageInput(int32_t nId, int32_t nFormat, IGozImage* pImage, bool bUpdate)
{
    // The cast gives null for a null pointer as well as for an image of another class; both are
    // logged as "?" and then refused.
    auto* pHostImage = dynamic_cast<CHostImage*>(pImage);
    m_kLog.Record("ISubstanceGraph::SetImageInput",
                  {QString::number(nId), QString::number(nFormat), pHostImage ? pHostImage->m_strName : "?",
                   bUpdate ? "true" : "false"});
    if (!pHostImage)
        return KTE_INVALIDARG;
    // The pixels are taken as an implicitly shared QImage, so the graph needs no reference on
    // pImage afterwards. The id is not checked: the last image set is the one rendered.
    m_kInput = pHostImage->m_kImage;
    return KTS_OK;
}

KT::Result CHostSubstanceGraph::Render(int32_t nFlags)
{
    m_kLog.Record("ISubstanceGraph::Render", {QString::number(nFlags)});
    // Returning here keeps the output of an earlier render, which GetOutputImage can still hand
    // out.
    if (m_kInput.isNull() || m_nOutputSize <= 0)
        return KTE_INVALIDDATA;
    // Each render makes a new image object, so one that a caller still holds from an earlier
    // render is not redrawn.
    m_pOutput = AdoptRef(new CHostImage("height", NormalToHeight(m_kInput, m_nOutputSize), &m_kLog));
    return KTS_OK;
}

IGozImage* CHostSubstanceGraph::GetOutputImage(int32_t nOutput)
{
    m_kLog.Record("ISubstanceGraph::GetOutputImage", {QString::number(nOutput)});
    if (m_bNoOutput || !m_pOutput)
        return nullptr;
    // This reference belongs to the caller, who has to Release it; the graph keeps its own in
    // m_pOutput.
    m_pOutput->AddRef();
    return m_pOutput.Get();
}

QImage NormalToHeight(const QImage& kNormal, int nSize)
{
    // Scaling without an aspect mode stretches an oblong image to the square.
    const QImage kScaled = kNormal.scaled(nSize, nSize).convertToFormat(QImage::Format_ARGB32);
    std::vector<float> kHeights(static_cast<size_t>(nSize) * static_cast<size_t>(nSize));
    for (int y = 0; y < nSize; ++y) {
        // The sum restarts at each row, so rows do not influence one another until the common
        // scaling below.
        float fHeight = 0.0f;
        for (int x = 0; x < nSize; ++x) {
            // Maps red 0 to -1 and 255 to +1. No red value gives exactly 0: 127 is slightly
            // negative and 128 slightly positive.
            fHeight += (static_cast<float>(qRed(kScaled.pixel(x, y))) - 127.5f) / 127.5f;
            kHeights[static_cast<size_t>(y) * static_cast<size_t>(nSize) + static_cast<size_t>(x)] = fHeight;
        }
    }
    // Needs nSize above zero, which Render checks: for an empty vector both iterators would be the
    // end and could not be read.
    const auto kRange = std::minmax_element(kHeights.begin(), kHeights.end());
    const float fLow = *kRange.first;
    const float fSpan = *kRange.second - fLow;
    QImage kHeight(nSize, nSize, QImage::Format_ARGB32);
    for (int y = 0; y < nSize; ++y) {
        for (int x = 0; x < nSize; ++x) {
            const float fValue = kHeights[static_cast<size_t>(y) * static_cast<size_t>(nSize) + static_cast<size_t>(x)];
            // Adding 0.5 rounds to the nearest grey. For a size of 4 with red 255 throughout, each
            // row sums to 1, 2, 3, 4, so the low is 1, the span 3 and the greys 0, 85, 170, 255. A
            // zero span, as with a single pixel, would divide by zero and gives 128 instead.
            const int nGrey = fSpan > 0.0f ? static_cast<int>((fValue - fLow) / fSpan * 255.0f + 0.5f) : 128;
            kHeight.setPixel(x, y, qRgb(nGrey, nGrey, nGrey));
        }
    }
    return kHeight;
}

} // namespace standin
