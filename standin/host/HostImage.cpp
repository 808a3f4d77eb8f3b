#include "host/HostImage.h"

#include "host/HostWriteClock.h"

#include "win32/PathMapper.h"

#include <utility>

namespace standin {

CHostImage::CHostImage(QString strName, QImage kImage, CHostCallLog* pLog)
    : m_strName(std::move(strName)), m_kImage(std::move(kImage)), m_pLog(pLog)
{
}

CHostImage::~CHostImage() = default;

IGozImage* CHostImage::GetImage()
{
    return this;
}

KT::CHandle* CHostImage::GetHandle()
{
    return this;
}

KT::Result CHostImage::Refresh()
{
    if (m_pLog)
        m_pLog->Record("IGozImage::Refresh", {m_strName});
    return KTS_OK;
}

KT::Result CHostImage::PrepareForSave(int32_t nFlags)
{
    if (m_pLog)
        m_pLog->Record("IGozImage::PrepareForSave", {m_strName, QString::number(nFlags)});
    return KTS_OK;
}

KT::Result CHostImage::SaveToFile(const std::wstring& strPath)
{
    if (m_pLog)
        m_pLog->Record("IGozImage::SaveToFile", {m_strName, QString::fromStdWString(strPath)});
    if (!KTOK(m_rSaveResult))
        return m_rSaveResult;
    CHostWriteClock kClock;
    const QString strNative = QString::fromStdString(win32::MapPath(strPath));
    return m_kImage.save(strNative, "PNG") ? KTS_OK : KTE_IOFAIL;
}

int32_t CHostImage::GetSize()
{
    return std::max(m_kImage.width(), m_kImage.height());
}

KT::Result CHostImage::GetDetailNormalImage(IGozImage*& pImage)
{
    pImage = m_pDetailNormal.Get();
    if (pImage)
        pImage->AddRef();
    return KTS_OK;
}

QImage MakeSolidImage(int nWidth, int nHeight, QRgb kColour)
{
    QImage kImage(nWidth, nHeight, QImage::Format_ARGB32);
    kImage.fill(kColour);
    return kImage;
}

} // namespace standin
