#pragma once

#include "host/HostExportFacts.h"
#include "host/HostObject.h"
#include "host/HostRunFacts.h"

#include "foundation/RefPtr.h"

#include <set>
#include <string>
#include <vector>

namespace standin {

// The stand-in host's scene: its objects, the selection, the current character and
// the timeline's playing flag, plus the host's answers that tests script.
class CHostScene
{
public:
    CHostScene();
    CHostScene(const CHostScene&) = delete;
    CHostScene& operator=(const CHostScene&) = delete;
    ~CHostScene();

    // A new object owned by the scene; with pParent it is appended to its children.
    CHostObject* CreateObject(const std::wstring& strName, int32_t nObjectType, QV::ENodeType eNodeType,
                              CHostObject* pParent = nullptr);
    // A new character (node type 4, object type 1) of the generation given.
    CHostObject* CreateCharacter(const std::wstring& strName, const std::wstring& strGeneration);
    // The scene's object named strName, null when there is none.
    CHostObject* FindObject(const std::wstring& strName) const;
    // Whether pObject is one of the scene's objects.
    bool Owns(const CHostObject* pObject) const;
    // The scene's objects in creation order.
    const std::vector<CRefPtr<CHostObject>>& GetObjects() const { return m_kObjects; }

    std::vector<CHostObject*> m_kSelection;
    CHostObject* m_pCurrentAvatar = nullptr;
    bool m_bPlaying = false;
    // Generations the host supports for GoZ.
    std::set<std::wstring> m_kSupportedGenerations;
    // Answers to the export dialog's questions about the scene.
    CSceneExportFacts m_kExport;
    // The host data folder (folder id 8), ending in a separator.
    std::wstring m_strHostDataFolder = L"C:\\ProgramData\\Kestaran\\Figmora\\";
    // The project values the motion save takes as its range, answered in turn.
    std::vector<int32_t> m_kProjectInfo{0, 30};
    // Answers to the return dialogs' questions about the scene.
    CSceneImportFacts m_kImport;
    // Answers to the import run's questions.
    CSceneRunFacts m_kRun;

    // The injected failure of a scene-wide operation (CSceneImportFacts::m_kFailures),
    // KTS_OK when none.
    KT::Result FailureOf(const std::string& strOperation) const
    {
        const auto it = m_kImport.m_kFailures.find(strOperation);
        return it == m_kImport.m_kFailures.end() ? KTS_OK : it->second;
    }

private:
    std::vector<CRefPtr<CHostObject>> m_kObjects;
};

} // namespace standin
