#pragma once

#include "host/HostCallLog.h"

#include "Quorvane/ImageEditService.h"

namespace standin {

// ImageEdit() of the stand-in host: returned image files read as stand-in images.
class CStandinImageEdit : public QV::IImageEditService
{
public:
    explicit CStandinImageEdit(CHostCallLog& kLog);

    // Recorded; m_rOpenImageFile when a test set a failure, else ReadHostImageFile's
    // codes.
    KT::Result OpenImageFile(const std::wstring& strPath, int32_t nOption, IGozImage*& pImage) override;

    KT::Result m_rOpenImageFile = KTS_OK;

private:
    CHostCallLog& m_kLog;
};

} // namespace standin
