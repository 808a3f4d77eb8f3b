// File() operations of the built-in auto-test: loading a character file and taking
// the test's report.
#include "host/AvatarFile.h"
#include "host/StandinFile.h"

namespace standin {

KT::Result CStandinFile::GetFileHandle(KT::CHandle*& pObject, const QString& strPath,
                                       const QV::CGetFileHandleOption& kOption)
{
    // Recorded ahead of the checks, so a refused request shows in the log as well.
    m_kLog.Record("File()->GetFileHandle",
                  {strPath, QString::number(static_cast<int32_t>(kOption.m_eType)), DescribeObject(kOption.m_pTarget)});
    // Cleared before the first return, so every failure leaves the caller with null.
    pObject = nullptr;
    if (kOption.m_eType != QV::EFileType::Character || !m_pScene)
        return KTE_INVALIDARG;
    CHostObject* pCharacter = nullptr;
    KT_RETURN_IF_FAILED(LoadAvatarFile(strPath.toStdWString(), *m_pScene, pCharacter));
    // This reference is the caller's own, to be released by it; the scene's hold on the character
    // is separate.
    pCharacter->AddRef();
    pObject = pCharacter;
    return KTS_OK;
}

KT::Result CStandinFile::ReportAutoTestResult(const std::wstring& strReportFile, const std::wstring& strHostPath)
{
    m_kLog.Record("File()->ReportAutoTestResult",
                  {QString::fromStdWString(strReportFile), QString::fromStdWString(strHostPath)});
    // Pairs are kept in call order and repeats are not merged.
    m_kAutoTestReports.emplace_back(strReportFile, strHostPath);
    return KTS_OK;
}

} // namespace standin
