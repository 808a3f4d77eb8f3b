/*
 * Records a request to open an image file, then leaves the reading and the result code to
 * ReadHostImageFile; nOption is only logged.
 */
#include "host/StandinImageEdit.h"

#include "host/HostImage.h"

namespace standin {

CStandinImageEdit::CStandinImageEdit(CHostCallLog& kLog) : m_kLog(kLog) {}

KT::Result CStandinImageEdit::OpenImageFile(const std::wstring& strPath, int32_t nOption, IGozImage*& pImage)
{
    m_kLog.Record("ImageEdit()->OpenImageFile", {QString::fromStdWString(strPath), QString::number(nOption)});
    pImage = nullptr;
    return ReadHostImageFile(strPath, &m_kLog, pImage);
}

} // namespace standin
