#pragma once

#include "Quorvane/MeshDataAccess.h"

#include "foundation/Containers.h"
#include "foundation/Handle.h"
#include "foundation/Result.h"

#include <cstdint>
#include <map>
#include <string>

class IGozImage;

// The description of one input of a Substance graph, as the host fills it.
class CSubstanceInputDesc
{
public:
    struct CValue
    {
        float m_afValue[4] = {};
    };

    std::wstring m_strLabel;
    int32_t m_nType = 0;
    CValue m_akValues[5];
    std::wstring m_strGroup;
    std::wstring m_strDescription;
    std::wstring m_strUserTag;
    int32_t m_nWidget = 0;
    std::map<int32_t, std::wstring> m_kItems;
    int32_t m_nFlags = 0;
    int16_t m_nIndex = 0;
    uint8_t m_nVisibility = 2;
};

// The description as the normal-to-height conversion reads it: only the identifier
// is the plug-in's concern.
class CNormalToHeightParams : public CSubstanceInputDesc
{
public:
    int32_t m_nUid = 0;
    // The input's identifier ("normal_format", "normal").
    std::string m_strIdentifier;
    std::string m_strPackage;
    std::string m_strGraph;
    std::string m_strChannel;
    std::string m_strUsage;
};

// A Substance graph prepared by the host, reference-counted.
class ISubstanceGraph : public KT::CHandle
{
public:
    virtual KT::Result Initialize() = 0;
    // Appends the ids of the graph's parameter inputs, in the graph's order.
    virtual KT::Result GetParameterInputIds(KT::CArrayList<int32_t>& kIds) = 0;
    // Fills the description of input nId; KTE_INVALIDARG for an unknown id.
    virtual KT::Result GetInputDesc(int32_t nId, CNormalToHeightParams& kDesc) = 0;
    virtual KT::Result SetVectorInput(int32_t nId, float fX, float fY, float fZ, float fW, bool bUpdate) = 0;
    // Appends the ids of the graph's image inputs, in the graph's order.
    virtual KT::Result GetImageInputIds(KT::CArrayList<int32_t>& kIds) = 0;
    // The size of the next render's output; pReserved is null.
    virtual KT::Result SetOutputSize(int32_t nSize, bool bWidth, bool bHeight, void* pReserved) = 0;
    // The pixel format input nId takes, handed back to SetImageInput.
    virtual int32_t GetImageInputFormat(int32_t nId) = 0;
    // Sets image input nId (the image is lent for the next render).
    virtual KT::Result SetImageInput(int32_t nId, int32_t nFormat, IGozImage* pImage, bool bUpdate) = 0;
    virtual KT::Result Render(int32_t nFlags) = 0;
    // The rendered output nOutput with one reference for the caller; null when the
    // graph has none.
    virtual IGozImage* GetOutputImage(int32_t nOutput) = 0;
};

namespace QV {

// The host's conform services, reached through UI()->Conform().
// One conform job of the host (reference-counted).
class IConformTask : public KT::CHandle
{
public:
    // Runs the job. The host's code.
    virtual KT::Result Execute() = 0;
    // Rebuilds the fitted object's conform data (nMode 0).
    virtual KT::Result Rebuild(int32_t nMode) = 0;
};

class IConformService
{
public:
    virtual ~IConformService() = default;

    // The graph of a loaded Substance archive, with one reference for the caller; null
    // when the archive holds none.
    virtual ISubstanceGraph* PrepareSubstance(KT::CHandle* pArchive) = 0;
    // The data accessor of a mesh object (a scene mesh or one LoadGoZFile loaded),
    // with one reference for the caller in pAccess; null when the host has none for it.
    // KTS_OK also when there is none; the host's code for an unknown object.
    virtual KT::Result GetMeshDataAccess(IMeshDataAccess*& pAccess, KT::CHandle* pMesh) = 0;

    // What the import run asks: a task that updates the character's conform data
    // (UpdateObject) or re-conforms one fitted object (ReConform), with one reference
    // for the caller; null when the host makes none.
    virtual IConformTask* UpdateObject(KT::CHandle* pAvatar) = 0;
    virtual IConformTask* ReConform(KT::CHandle* pObject) = 0;
};

} // namespace QV
