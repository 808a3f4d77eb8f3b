// The member description of the spatial node.

#include "framework/Spatial.h"

#include "KTFramework/MemberVisitor.h"
#include "framework/AffineDecomposition.h"

#include <map>

namespace KT {

namespace {

// The map is built on the first call and lives until the program ends, so the reference handed to
// AddEnumMap stays valid after the description returns.
const std::map<int32_t, std::wstring>& GetRenderStateNames()
{
    static const std::map<int32_t, std::wstring> s_kNames = {
        {RS_WireFrame, L"RS_WireFrame"}, {RS_GouraudShading, L"RS_GouraudShading"},
        {RS_Normal, L"RS_Normal"},       {RS_WireFrameOnShade, L"RS_WireFrameOnShade"},
        {RS_XRay, L"RS_XRay"},           {RS_BoundingMesh, L"RS_BoundingMesh"},
    };
    return s_kNames;
}

// The decomposed world matrix that every description shows and overwrites.
CTransform g_kDescribedWorldTransform;

} // namespace

// The node's entries are added between Enter and Leave, and the CNerith entries follow once the
// node's own block is closed. The visitor receives addresses of members, so it works on the live
// node, except where a value is passed directly.
void CSpatial::DescribeMembers(IMemberVisitor* pVisitor)
{
    pVisitor->BeginGroup(L"CSpatial Member");
    // The record must be filled before AddTransform passes its address on below. One record serves
    // every node, so describing a second node replaces what a visitor still sees for the first.
    DecomposeAffine(&WorldMatrix.m[0][0], g_kDescribedWorldTransform);
    pVisitor->Enter();
    // A root node has no parent and simply shows no Parent entry.
    if (CSpatial* pParent = GetParent())
        pVisitor->AddText(L"Parent", pParent->Name);
    pVisitor->AddUInt(L"Inherited", &Inherited, false);
    pVisitor->AddTransform(L"Basis", &Basis, false);
    pVisitor->AddTransform(L"Local", &Local, false);
    pVisitor->AddBound(L"WorldBound", &WorldBound, true);
    pVisitor->AddMatrix3(L"WorldScale", WorldScale, false);
    pVisitor->AddMatrix3(L"WorldRotate", WorldRotate, false);
    pVisitor->AddMatrix4(L"WorldMatrix", &WorldMatrix.m[0][0], false);
    pVisitor->AddTransform(L"WorldInTransform", &g_kDescribedWorldTransform, false);
    pVisitor->AddBool(L"Active", &Active, false);
    pVisitor->AddBool(L"IsHide", &IsHide, false);
    pVisitor->AddBool(L"ForceCull", &ForceCull, true);
    pVisitor->AddBool(L"Freeze", &Freeze, false);
    pVisitor->AddEnumMap(L"RenderState", &RenderState, GetRenderStateNames(), false);
    pVisitor->AddBool(L"Sticky.Enable", &Sticky.Enable, true);
    pVisitor->AddTime(L"Sticky.Start", &Sticky.Start, true);
    pVisitor->AddTime(L"Sticky.End", &Sticky.End, true);
    pVisitor->AddSize(L"CurrLod", &CurrLod, true);
    pVisitor->AddBool(L"PlayingUpdate", &PlayingUpdate, false);
    pVisitor->AddLong(L"SelfDepth", &SelfDepth, true);
    pVisitor->AddTime(L"RtsUpdateTime", &RtsUpdateTime, true);
    pVisitor->AddString(L"UsdPrimPath", &UsdPrimPath, true);
    pVisitor->Leave();
    CNerith::DescribeMembers(pVisitor);
}

// sizeof(CSpatial) includes the CNerith base, which the base call already counts, so its size is
// subtracted once. The path adds its length in characters, not its capacity.
uint64_t CSpatial::GetMemorySize() const
{
    return CNerith::GetMemorySize() + (sizeof(CSpatial) - sizeof(CNerith)) + UsdPrimPath.size();
}

} // namespace KT
