/*
 * Implements the host's image interface on a QImage held in memory. Operations that prepare,
 * change or save the image first note themselves in the log, if there is one, and then do their
 * work, so refused calls appear there too. Resize and ComposeMasked replace the held pixels, which
 * a later SaveToFile writes out. ReadHostImageFile is the way in from disk and creates a new image
 * object.
 */
#include "host/HostImage.h"

#include "host/HostWriteClock.h"

#include "win32/PathMapper.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <utility>

namespace standin {

CHostImage::CHostImage(QString strName, QImage kImage, CHostCallLog* pLog)
    : m_strName(std::move(strName)), m_kImage(std::move(kImage)), m_pLog(pLog)
{}

CHostImage::~CHostImage() = default;

// Returns the object itself without adding a reference, as GetHandle does.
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
    // A failure set by a test ends the call after it is logged but before the disk is touched.
    if (!KTOK(m_rSaveResult))
        return m_rSaveResult;
    CHostWriteClock kClock;
    const QString strNative = QString::fromStdString(win32::MapPath(strPath));
    // The format is given explicitly, so the file is PNG whatever extension the path has.
    return m_kImage.save(strNative, "PNG") ? KTS_OK : KTE_IOFAIL;
}

int32_t CHostImage::GetSize()
{
    return m_kImage.width();
}

int32_t CHostImage::GetHeight()
{
    return m_kImage.height();
}

KT::Result CHostImage::Resize(int32_t nWidth, int32_t nHeight)
{
    if (m_pLog)
        m_pLog->Record("IGozImage::Resize", {m_strName, QString::number(nWidth), QString::number(nHeight)});
    if (nWidth < 1 || nHeight < 1)
        return KTE_INVALIDARG;
    CHostWriteClock kClock;
    // The aspect ratio is ignored so that the result has exactly the requested size.
    m_kImage = m_kImage.scaled(nWidth, nHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return m_kImage.isNull() ? KTE_OUTOFMEMORY : KTS_OK;
}

KT::Result CHostImage::ComposeMasked(IGozImage* pPart, IGozImage* pBase, IGozImage* pMask)
{
    // The cast gives null both for a null argument and for a foreign image; either is logged as
    // "?" and then refused.
    auto* pHostPart = dynamic_cast<CHostImage*>(pPart);
    auto* pHostBase = dynamic_cast<CHostImage*>(pBase);
    auto* pHostMask = dynamic_cast<CHostImage*>(pMask);
    const auto Name = [](CHostImage* pImage) { return pImage ? pImage->m_strName : QString("?"); };
    if (m_pLog)
        m_pLog->Record("IGozImage::ComposeMasked", {m_strName, Name(pHostPart), Name(pHostBase), Name(pHostMask)});
    if (!pHostPart || !pHostBase || !pHostMask)
        return KTE_INVALIDARG;
    // This image supplies only the size that the three inputs must match; its old pixels are not
    // blended in unless it is also passed as an input.
    const QSize kSize = m_kImage.size();
    if (pHostPart->m_kImage.size() != kSize || pHostBase->m_kImage.size() != kSize ||
        pHostMask->m_kImage.size() != kSize)
        return KTE_INVALIDARG;
    CHostWriteClock kClock;
    // A common format with unpremultiplied alpha lets the four channels be mixed independently.
    const QImage kPart = pHostPart->m_kImage.convertToFormat(QImage::Format_ARGB32);
    const QImage kBase = pHostBase->m_kImage.convertToFormat(QImage::Format_ARGB32);
    const QImage kMask = pHostMask->m_kImage.convertToFormat(QImage::Format_ARGB32);
    QImage kResult(kSize, QImage::Format_ARGB32);
    for (int y = 0; y < kSize.height(); ++y) {
        for (int x = 0; x < kSize.width(); ++x) {
            const int m = qGray(kMask.pixel(x, y));
            const QRgb p = kPart.pixel(x, y), b = kBase.pixel(x, y);
            // Adding 127 rounds to the nearest value instead of down: part 200, base 100 and m 127
            // give 38327 / 255 = 150, where plain division would give 149. With m 255 the part
            // comes through unchanged, with m 0 the base.
            const auto Mix = [m](int nPart, int nBase) { return (nPart * m + nBase * (255 - m) + 127) / 255; };
            kResult.setPixel(x, y,
                             qRgba(Mix(qRed(p), qRed(b)), Mix(qGreen(p), qGreen(b)), Mix(qBlue(p), qBlue(b)),
                                   Mix(qAlpha(p), qAlpha(b))));
        }
    }
    m_kImage = kResult;
    return KTS_OK;
}

KT::Result ReadHostImageFile(const std::wstring& strPath, CHostCallLog* pLog, IGozImage*& pImage)
{
    // Cleared first, so the caller sees null on every failure path.
    pImage = nullptr;
    CHostWriteClock kClock;
    QFile kFile(QString::fromStdString(win32::MapPath(strPath)));
    if (!kFile.open(QIODevice::ReadOnly))
        return KTE_FILENOTFOUND;
    // Like a host, the stand-in refuses pictures it could not hold before reading them.
    QByteArray kBytes = kFile.readAll();
    QBuffer kBuffer(&kBytes);
    QImageReader kReader(&kBuffer, "PNG");
    const QSize kSize = kReader.size();
    // The size comes from the reader before the pixels are decoded. The product is computed in 64
    // bits so it cannot overflow int; 8192 x 8192 is exactly the limit and still passes.
    if (!kSize.isValid() || qint64(kSize.width()) * kSize.height() > kMaxHostImagePixels)
        return KTE_INVALIDDATA;
    QImage kImage;
    if (!kReader.read(&kImage))
        return KTE_INVALIDDATA;
    pImage = new CHostImage(QString::fromStdWString(strPath), std::move(kImage), pLog);
    return KTS_OK;
}

KT::Result CHostImage::GetDetailNormalImage(IGozImage*& pImage)
{
    // The caller gets its own reference and must release it. Having no detail normal is a success
    // with null.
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
