#pragma once

#include "host/HostCallLog.h"

#include "Quorvane/ImageEditService.h"

namespace standin {

// ImageEdit() of the stand-in host: returned image files read as stand-in images.
class CStandinImageEdit : public QV::IImageEditService
{
public:
    explicit CStandinImageEdit(CHostCallLog& kLog);

    // Recorded; ReadHostImageFile's codes.
    KT::Result OpenImageFile(const std::wstring& strPath, int32_t nOption, IGozImage*& pImage) override;

private:
    CHostCallLog& m_kLog;
};

} // namespace standin
