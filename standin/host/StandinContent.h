#pragma once

#include "host/HostCallLog.h"

#include "Quorvane/ContentService.h"

namespace standin {

// Content() of the stand-in host.
class CStandinContent : public QV::IContentService
{
public:
    explicit CStandinContent(CHostCallLog& kLog);

    // The object's generation and its scripted result; KTE_INVALIDARG for a handle
    // that is not a scene object.
    KT::Result GetCharacterGeneration(KT::CHandle* pObject, std::wstring& strGeneration) override;
    // An archive object for an existing file; KTE_FILENOTFOUND otherwise.
    KT::Result LoadSubstanceGraph(const std::wstring& strPath, KT::CHandle*& pArchive) override;

private:
    CHostCallLog& m_kLog;
};

} // namespace standin
