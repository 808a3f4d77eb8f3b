#pragma once

#include "QVPluginQt/NodeType.h"

#include "foundation/Containers.h"
#include "foundation/Handle.h"
#include "foundation/Result.h"

#include <cstdint>

class QWidget;

namespace QV {

// The host's questions about its scene and state. Handles are the host's and are
// lent, not referenced, unless an operation says otherwise.
class IQueryService
{
public:
    virtual ~IQueryService() = default;

    // The host's main window; the parent of plug-in dialogs.
    virtual QWidget* GetMainWindow() = 0;
    // Appends the selected objects to kObjects in selection order. The plug-in always
    // passes bOption true; its meaning is the host's.
    virtual KT::Result GetPickedObjects(KT::CArrayList<KT::CHandle*>& kObjects, bool bOption) = 0;
    // The host's object type of pObject.
    virtual KT::Result GetObjectType(KT::CHandle* pObject, int32_t& nType) = 0;
    virtual KT::Result GetNodeType(KT::CHandle* pObject, ENodeType& eType) = 0;
    // Whether GoZ may take pObject.
    virtual bool IsGoZSupportedObject(KT::CHandle* pObject) = 0;
    // Whether the character pObject is in blend-shape (expression) editing mode.
    virtual bool IsEditingExpression(KT::CHandle* pObject) = 0;
    // Whether the timeline is playing.
    virtual bool IsPlaying() = 0;
    // Appends pObject's sub-objects of node type eType to kChildren, all levels down
    // when bRecursive.
    virtual KT::Result GetChildrenByNodeType(KT::CHandle* pObject, ENodeType eType, bool bRecursive,
                                             KT::CArrayList<KT::CHandle*>& kChildren) = 0;
};

} // namespace QV
