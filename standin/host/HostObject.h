#pragma once

#include "QVPluginQt/NodeType.h"

#include "foundation/Handle.h"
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

private:
    int32_t m_nRefCount = 0;
};

} // namespace standin

namespace standin {

// The object's name for the call log; "null" for no object, "?" for a handle that
// is not one of the stand-in's objects.
QString DescribeObject(KT::CHandle* pObject);

} // namespace standin
