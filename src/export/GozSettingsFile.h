#pragma once

// "GoZ.json", the per-mesh settings file that the ZBrush-side script reads from the
// exchange folder. One object, members in the order first set:
//   "mesh": { <GoZ name>: { "udim": bool, "displacement_strength": [numbers],
//             "subdiv": number, "smooth": bool, "hide": bool }, ... }   (only when a
//             name was exported)
//   "detailLayer": bool, "importToLayer": bool
// written in the JSON text form of KT::CKTJson (tab-indented, numbers as %.20g).

#include "export/GozExportMeshInfo.h"

#include "foundation/KTJson.h"
#include "foundation/Result.h"

#include <string>

class CGozSettingsFile
{
public:
    // Sets the entry of one GoZ name from the record: "udim" its m_bUdim;
    // "displacement_strength" its strengths widened to double (times 0.01 with
    // bScaleRatio); "subdiv" 0 and "smooth" true when the subdivision is locked, else
    // its level and smooth flag; "hide" for eye elements (node types 50 and 51). A name
    // set twice keeps its place and takes the later values. KTE_OUTOFMEMORY.
    KT::Result SetMesh(const std::wstring& strGozName, const CGozExportMeshInfo& kRecord, bool bScaleRatio);
    // Sets "detailLayer" and "importToLayer". KTE_OUTOFMEMORY.
    KT::Result SetLayers(bool bDetailLayer, bool bImportToLayer);

    // The document's text (replaces strText). KTE_OUTOFMEMORY.
    KT::Result ToString(std::string& strText) const;
    // Replaces the file: an existing one is deleted first (not into the recycle bin).
    // KTE_IOFAIL when it cannot be written; KTE_OUTOFMEMORY.
    KT::Result Save(const std::wstring& strPath) const;

private:
    KT::CKTJson m_kDocument;
};
