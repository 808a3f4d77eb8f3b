#pragma once

#include "host/GozMeshFile.h"
#include "host/HostMaterial.h"
#include "host/HostExportFacts.h"
#include "host/HostImportFacts.h"
#include "host/HostRunFacts.h"

#include "QVPluginQt/NodeType.h"

#include "foundation/Handle.h"
#include "foundation/RefPtr.h"
#include "foundation/Result.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace standin {

// One object of the stand-in scene, handed to the plug-in as a KT::CHandle. The scene
// holds one reference; the object is deleted when the last one is released. The
// fields are what the host's queries answer; the two results let a test make those
// queries fail.
class CHostObject : public KT::CHandle
{
public:
    CHostObject(std::wstring strName, int32_t nObjectType, QV::ENodeType eNodeType);
    ~CHostObject() override;

    int32_t AddRef() override;
    int32_t Release() override;

    std::wstring m_strName;
    int32_t m_nObjectType;
    QV::ENodeType m_eNodeType;
    // Sub-objects in order; the scene owns them.
    std::vector<CHostObject*> m_kChildren;
    bool m_bGoZSupported = true;
    // Generation name of a character; empty for other objects.
    std::wstring m_strGeneration;
    // A character in blend-shape (expression) editing mode.
    bool m_bEditingExpression = false;
    KT::Result m_rNodeTypeResult = KTS_OK;
    KT::Result m_rGenerationResult = KTS_OK;
    // Answers to the export dialog's questions.
    CHostExportFacts m_kExport;
    // Materials in the host's order, and the mesh the GoZ export writes.
    std::vector<CRefPtr<CHostMaterial>> m_kMaterials;
    CGozMesh m_kMesh;
    // Level-of-detail meshes; the host's delete call empties the list.
    std::vector<CHostObject*> m_kLodMeshes;
    // What the owner query answers; null stands for the object itself.
    CHostObject* m_pOwnerObject = nullptr;
    // The wrinkle texture of a character's owner; also the texture's image.
    CRefPtr<CHostImage> m_pWrinkleTexture;
    KT::Result m_rExportGoZResult = KTS_OK;
    // Answers to the return dialogs' questions.
    CHostImportFacts m_kImport;
    // Answers to the import run's questions, and what it did.
    CHostRunFacts m_kRun;

    // The material named strName, null when the object has none.
    CHostMaterial* FindMaterial(const std::wstring& strName) const;

private:
    int32_t m_nRefCount = 0;
};

} // namespace standin

namespace standin {

// The name of an object or material for the call log; "null" for no object, "?" for
// a handle that is neither.
QString DescribeObject(KT::CHandle* pObject);
// The scene object behind a handle; null for null and for other objects.
CHostObject* FindHostObject(KT::CHandle* pObject);

} // namespace standin
