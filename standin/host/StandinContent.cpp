#include "host/StandinContent.h"

#include "host/HostObject.h"

namespace standin {

CStandinContent::CStandinContent(CHostCallLog& kLog) : m_kLog(kLog) {}

KT::Result CStandinContent::GetCharacterGeneration(KT::CHandle* pObject, std::wstring& strGeneration)
{
    m_kLog.Record("Content()->GetCharacterGeneration", {DescribeObject(pObject)});
    auto* pHostObject = dynamic_cast<CHostObject*>(pObject);
    if (!pHostObject)
        return KTE_INVALIDARG;
    if (KTOK(pHostObject->m_rGenerationResult))
        strGeneration = pHostObject->m_strGeneration;
    return pHostObject->m_rGenerationResult;
}

} // namespace standin
