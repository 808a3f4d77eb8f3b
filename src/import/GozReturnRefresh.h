#pragma once

// The work of one base refresh after ZBrush returned: reads the returned names,
// chooses the body-split settings file, fills the GoZ name table and builds one row
// per returned mesh with its action, targets, counts, returned-image flags and
// texture-size options. Reads no widget: its inputs are the fields below, Validate()
// checks them before any file is touched, Run() does the steps and leaves the rows.

#include "import/GoZNameTable.h"
#include "import/ZBrushToFGMeshInfo.h"

#include "foundation/Containers.h"
#include "foundation/Handle.h"
#include "foundation/RefPtr.h"
#include "foundation/Result.h"

#include <QString>

#include <string>

namespace QV {
class CQuorvaneInterface;
}

class CGozReturnRefresh
{
public:
    // Inputs.
    //
    // The host (lent); required.
    QV::CQuorvaneInterface* m_pApp = nullptr;
    // The public Pixologic folder, ending in a separator; required.
    QString m_strPixologicFolder;
    // The host data folder, ending in a separator; empty: no texture sizes offered.
    std::wstring m_strHostDataFolder;
    // ZBrush's return folder of the installation GoZ launches, ending in a
    // separator; empty when no installation is known (no returned images then).
    std::wstring m_strReturnFolder;
    // The body-split settings paths, older first; may be empty.
    KT::CArrayList<std::wstring> m_kSplitIniPaths;
    // The table Run clears and fills (lent); required.
    CGoZNameTable* m_pNameTable = nullptr;

    // Outputs.
    //
    // One row per returned mesh (a body or teeth group gives one row), in list order.
    KT::CArrayList<CZBrushToFGMeshInfo> m_kRows;
    // The chosen split settings path; set before the rows are built.
    std::wstring m_strSplitIniPath;
    // The current character's split part names (all parts) and teeth mesh names.
    KT::CArrayList<std::wstring> m_kSplitPartNames;
    KT::CArrayList<std::wstring> m_kTeethMeshNames;

    // KTE_INVALIDARG for a missing host or name table, or a folder that does not end
    // in a separator (an empty optional folder is fine).
    KT::Result Validate() const;
    // Validate, then the steps. The object list reader's codes (KTE_FAIL when there is
    // no list), the host's codes, KTE_OUTOFMEMORY when the host gives no mesh-data
    // accessor or memory runs out, KTE_INVALIDDATA when "GoZTextureSize.ini" cannot
    // be read. The outputs keep what was built up to a failure, except m_kRows, which
    // is only filled on success.
    KT::Result Run();

    // The row-building steps (GozReturnMatching.cpp, GozReturnedImages.cpp).
    //
    // Appends {host name, mesh} of every mesh of the scene objects of the object types
    // 1, 14, 3 and 2 (level-of-detail meshes first, then child meshes) to the row's
    // candidates. The host's codes.
    KT::Result CollectSceneMeshes(CZBrushToFGMeshInfo& kRow) const;
    // The row's default action by the current character (none: Create Prop; node type
    // 2 or 3: Create Acc; other: Create Cloth; unreadable: None), then Update and the
    // matching candidates: those whose non-zero geometry count equals the row's source
    // count. The first match is selected unless a later one's host name occurs in the
    // row name; the target node type is that of the last match's owner. The host's
    // codes; KTE_INVALIDDATA for a candidate without an owner.
    KT::Result MatchTargets(CZBrushToFGMeshInfo& kRow) const;
    // Whether ZBrush returned images for the returned file strName of the row, with
    // the diffuse and normal flags set for rows with a target.
    bool CheckReturnedImages(const std::wstring& strName, CZBrushToFGMeshInfo& kRow) const;
    // The row's texture-size options after CheckReturnedImages answered
    // bReturnedImages; pReturned is the row's loaded returned mesh. The host's codes,
    // KTE_INVALIDDATA for an unreadable "GoZTextureSize.ini".
    KT::Result SetTextureSizeOptions(bool bReturnedImages, KT::CHandle* pReturned, CZBrushToFGMeshInfo& kRow) const;
    // Removes the actions that cannot apply to the row. The host's codes.
    KT::Result RemoveUnavailableActions(CZBrushToFGMeshInfo& kRow) const;
    // Gives every Update row that aims at the scene mesh of an earlier Update row
    // another free matching candidate, or none. KTE_OUTOFMEMORY.
    static KT::Result ResolveDuplicateTargets(KT::CArrayList<CZBrushToFGMeshInfo>& kRows);

private:
    KT::Result BuildNameTable(KT::CHandle* pAvatar, KT::CArrayList<std::wstring>& kNames);
    KT::Result BuildRow(const CZBrushToFGMeshInfo& kTemplate, const std::wstring& strName,
                        CZBrushToFGMeshInfo& kRow) const;
    // Tests the tile's two images under the title; sets the row's flags.
    bool CheckTile(const std::wstring& strTile, const std::wstring& strTitle, CZBrushToFGMeshInfo& kRow) const;
    bool CheckCharacterImages(const std::wstring& strName, KT::CHandle* pTarget, KT::CHandle* pWrinkle,
                              CZBrushToFGMeshInfo& kRow) const;

    // The character's body and teeth object while Run builds the rows.
    CRefPtr<KT::CHandle> m_pBody;
    CRefPtr<KT::CHandle> m_pTeeth;
};
