/*
 * Answers content queries about scene objects and substance files, logging each call before it
 * checks the arguments. Both methods write their output only on success, so on failure the
 * caller's string or pointer keeps its value.
 */
#include "host/StandinContent.h"

#include "host/HostObject.h"
#include "host/HostSubstance.h"

#include "foundation/FileOperations.h"

namespace standin {

CStandinContent::CStandinContent(CHostCallLog& kLog) : m_kLog(kLog) {}

KT::Result CStandinContent::GetCharacterGeneration(KT::CHandle* pObject, std::wstring& strGeneration)
{
    m_kLog.Record("Content()->GetCharacterGeneration", {DescribeObject(pObject)});
    // The cast gives null for a null handle and for other handle types alike, so both end in
    // KTE_INVALIDARG.
    auto* pHostObject = dynamic_cast<CHostObject*>(pObject);
    if (!pHostObject)
        return KTE_INVALIDARG;
    if (KTOK(pHostObject->m_rGenerationResult))
        strGeneration = pHostObject->m_strGeneration;
    return pHostObject->m_rGenerationResult;
}

KT::Result CStandinContent::LoadSubstanceGraph(const std::wstring& strPath, KT::CHandle*& pArchive)
{
    m_kLog.Record("Content()->LoadSubstanceGraph", {QString::fromStdWString(strPath)});
    if (!IsFileExist(strPath))
        return KTE_FILENOTFOUND;
    pArchive = new CHostSubstanceArchive(strPath);
    return KTS_OK;
}

} // namespace standin
