#pragma once

// The record that carries the settings of importing one returned GoZ mesh to the
// host's file services (File()->ImportGoZMesh, ImportObject, ImportProp). The host
// reads it by layout, so the fields, their order and their types are part of the
// exchange: 168 bytes in a 64-bit build with 32-byte wide strings and three-pointer
// lists, offsets as asserted below. The load records of the motion reload are held to
// their layout here too.

#include "QVPluginQt/ImportFileOption.h"
#include "QVPluginQt/LoadFileOption.h"

#include "foundation/Containers.h"

#include <cstddef>
#include <cstdint>
#include <string>

class CImportGoZMeshOption : public QV::CImportExternalFileOption
{
public:
    bool m_bImportMesh = false;            // 56: the row's mesh box
    bool m_bImportTexture = false;         // 57: the row's texture box
    bool m_bReturnedImages = false;        // 58: returned images were found
    bool m_bHasDiffuse = false;            // 59: a returned diffuse image exists
    bool m_bHasNormal = false;             // 60: a returned normal image exists
    bool m_bCreateCloth = false;           // 61: create as cloth (false for updates)
    bool m_bKeepScaleRatio = true;         // 62: keep the scale ratio
    int32_t m_nTextureWidth = 0;           // 64: 0 keeps the returned size
    int32_t m_nTextureHeight = 0;          // 68: the same value as the width
    KT::CArrayList<std::wstring> m_kFiles; // 72: returned files imported together
    int32_t m_nSplitMask = 0;              // 96: EGozSplit mask of a body or teeth group
    int32_t m_nPoseOption = 0;             // 100: EGozPoseOption
    std::wstring m_strDiffusePath;         // 104: returned diffuse image (creation)
    std::wstring m_strNormalPath;          // 136: returned normal image (creation)
};

// offsetof on a class with virtual functions is conditionally supported; g++ lays
// these out as the host expects, which is what the assertions hold it to.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(sizeof(std::wstring) == 32 && sizeof(KT::CArrayList<std::wstring>) == 24,
              "the host's string and list layout");
static_assert(offsetof(CImportGoZMeshOption, m_strExternal) == 8, "host layout");
static_assert(offsetof(CImportGoZMeshOption, m_nExternalKind) == 40, "host layout");
static_assert(offsetof(CImportGoZMeshOption, m_bExternalFlag) == 44, "host layout");
static_assert(offsetof(CImportGoZMeshOption, m_pHeldObject) == 48, "host layout");
static_assert(offsetof(CImportGoZMeshOption, m_bImportMesh) == 56, "host layout");
static_assert(offsetof(CImportGoZMeshOption, m_bImportTexture) == 57, "host layout");
static_assert(offsetof(CImportGoZMeshOption, m_bReturnedImages) == 58, "host layout");
static_assert(offsetof(CImportGoZMeshOption, m_bHasDiffuse) == 59, "host layout");
static_assert(offsetof(CImportGoZMeshOption, m_bHasNormal) == 60, "host layout");
static_assert(offsetof(CImportGoZMeshOption, m_bCreateCloth) == 61, "host layout");
static_assert(offsetof(CImportGoZMeshOption, m_bKeepScaleRatio) == 62, "host layout");
static_assert(offsetof(CImportGoZMeshOption, m_nTextureWidth) == 64, "host layout");
static_assert(offsetof(CImportGoZMeshOption, m_nTextureHeight) == 68, "host layout");
static_assert(offsetof(CImportGoZMeshOption, m_kFiles) == 72, "host layout");
static_assert(offsetof(CImportGoZMeshOption, m_nSplitMask) == 96, "host layout");
static_assert(offsetof(CImportGoZMeshOption, m_nPoseOption) == 100, "host layout");
static_assert(offsetof(CImportGoZMeshOption, m_strDiffusePath) == 104, "host layout");
static_assert(offsetof(CImportGoZMeshOption, m_strNormalPath) == 136, "host layout");
static_assert(sizeof(CImportGoZMeshOption) == 168, "host layout");

static_assert(offsetof(QV::CLoadMotionFileOption, m_nFlags) == 8, "host layout");
static_assert(offsetof(QV::CLoadMotionFileOption, m_pObject) == 16, "host layout");
static_assert(offsetof(QV::CLoadMotionFileOption, m_nValue) == 32, "host layout");
static_assert(offsetof(QV::CLoadMotionFileOption, m_nReserved2) == 40, "host layout");
static_assert(sizeof(QV::CLoadFileOptionBase) == 48, "host layout");
static_assert(offsetof(QV::CLoadMotionFileOption, m_nMotionFlags) == 48, "host layout");
static_assert(offsetof(QV::CLoadMotionFileOption, m_anMotionBytes) == 52, "host layout");
static_assert(offsetof(QV::CLoadMotionFileOption, m_nMotionValue) == 56, "host layout");
static_assert(offsetof(QV::CLoadMotionFileOption, m_nMotionReserved) == 64, "host layout");
static_assert(sizeof(QV::CLoadMotionFileOption) == 72, "host layout");
#pragma GCC diagnostic pop
