/*
 * Gives each GoZ name its motion file by one of two routes. The first call of a run asks the host
 * to save and then records the path in the caller's cache string; later calls find that string set
 * and only copy the file. The object holds the string by reference, so the caller's string must
 * outlive it, and emptying the string makes the next call save again.
 */
#include "export/GozPoseMotion.h"

#include "plugin/PublicFolder.h"

#include "Quorvane/QuorvaneInterface.h"

#include "foundation/FileOperations.h"
#include "foundation/Guarded.h"

#include <utility>

CGozPoseMotion::CGozPoseMotion(QV::CQuorvaneInterface* pApp, QString strPixologicFolder, QV::EMotionPlusData eDataType,
                               QString& strCache)
    : m_pApp(pApp), m_strPixologicFolder(std::move(strPixologicFolder)), m_eDataType(eDataType), m_strCache(strCache)
{}

KT::Result CGozPoseMotion::SaveGozPoseMotion(const std::wstring& strGozName)
{
    return KT::Guarded([&]() -> KT::Result {
        const std::wstring strProjectFolder = GoZProjectFolder(m_strPixologicFolder);
        KT::CHandle* pCharacter = m_pApp->Avatar()->GetCurrentAvatar();
        QV::ENodeType eNodeType = QV::ENodeType::NONE;
        (void)m_pApp->Query()->GetNodeType(pCharacter, eNodeType);
        const bool bKtMotion = static_cast<int32_t>(eNodeType) == 3;
        const std::wstring strPath = strProjectFolder + strGozName + (bKtMotion ? L".ktMotion" : L".qMotionPlus");

        // The cache keeps naming the first file, so each copy has the same source and no copy is
        // made from a copy.
        if (!m_strCache.isEmpty())
            return CopyFile(m_strCache.toStdWString(), strPath, true);

        const int32_t nFirst = m_pApp->Query()->GetProjectInfo();
        const int32_t nSecond = m_pApp->Query()->GetProjectInfo();
        const QString strQtPath = QString::fromStdWString(strPath);
        KT::Result r;
        if (bKtMotion) {
            r = m_pApp->File()->SaveFile(pCharacter, strQtPath, 13, 0x80009, nFirst, nSecond, nullptr);
        } else {
            QV::CMotionPlusOption kOption;
            kOption.m_nBase = 0;
            kOption.m_eDataType = m_eDataType;
            kOption.m_nLast = 0;
            r = m_pApp->File()->SaveFile(pCharacter, strQtPath, 33, 0x80009, nFirst, nSecond, &kOption);
        }
        if (!KTOK(r))
            return r;
        // Set only after a successful save, so after a failed one the next name asks the host
        // again.
        m_strCache = strQtPath;
        return KTS_OK;
    });
}
