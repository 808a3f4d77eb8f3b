#pragma once

#include "framework/TriMesh.h"

#include "KTFramework/NamedHandle.h"

namespace QV {

// A framework triangle mesh that stands for a named host mesh in the auto-test. It is a
// KT::CTriMesh in every respect and also tells the host its Name through
// KT::INamedHandle, the SDK's interface, because the host cannot see this module's
// framework symbols.
class CAutoTestMesh : public KT::CTriMesh, public KT::INamedHandle
{
public:
    std::wstring GetHandleName() const override { return Name; }
};

} // namespace QV
