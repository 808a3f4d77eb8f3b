#pragma once

#include "host/RefCounted.h"
#include "host/HostCallLog.h"

#include "Quorvane/GozImage.h"

#include "foundation/RefPtr.h"

#include <QImage>
#include <QString>

namespace standin {

// An image of the stand-in host: a QImage behind the host's image interface, saved
// as a real PNG file. It is also the texture handle of itself. Created with one
// reference for its creator (take it over with AdoptRef). Saves are recorded in the log
// given (may be null).
class CHostImage : public CRefCounted<IGozImage>
{
public:
    CHostImage(QString strName, QImage kImage, CHostCallLog* pLog);
    ~CHostImage() override;

    IGozImage* GetImage() override;
    KT::CHandle* GetHandle() override;
    KT::Result Refresh() override;
    KT::Result PrepareForSave(int32_t nFlags) override;
    // Writes through the drive mapping; KTE_IOFAIL when Qt cannot write the file, or
    // m_rSaveResult when a test set a failure.
    KT::Result SaveToFile(const std::wstring& strPath) override;
    // The width.
    int32_t GetSize() override;
    // m_pDetailNormal with a reference (null when there is none).
    KT::Result GetDetailNormalImage(IGozImage*& pImage) override;
    int32_t GetHeight() override;
    // Smooth scaling, recorded; KTE_INVALIDARG for a size below 1.
    KT::Result Resize(int32_t nWidth, int32_t nHeight) override;
    // Per pixel: part x m + base x (1 - m), m the mask's grey value over 255;
    // recorded. KTE_INVALIDARG for an image that is not a stand-in image or of
    // another size.
    KT::Result ComposeMasked(IGozImage* pPart, IGozImage* pBase, IGozImage* pMask) override;

    QString m_strName;
    QImage m_kImage;
    CRefPtr<CHostImage> m_pDetailNormal;
    KT::Result m_rSaveResult = KTS_OK;

private:
    CHostCallLog* m_pLog;
};

// A plain image of the given size and colour.
QImage MakeSolidImage(int nWidth, int nHeight, QRgb kColour);

// The most pixels an image the stand-in host reads may have.
inline constexpr qint64 kMaxHostImagePixels = qint64(1) << 26;

// A new image read from the PNG file at a path in Windows form (mapped to this
// machine), named by the path, with one reference in pImage. KTE_FILENOTFOUND when
// the file cannot be opened, KTE_INVALIDDATA when it holds no image or more than
// kMaxHostImagePixels.
KT::Result ReadHostImageFile(const std::wstring& strPath, CHostCallLog* pLog, IGozImage*& pImage);

} // namespace standin
