// Building the export records: from the host's selection to one record per export
// unit with its actions.
#include "export/BaseModelNames.h"

#include "plugin/PublicFolder.h"
#include "export/BodyPartMeshNames.h"
#include "export/FGToZBrushDlg.h"
#include "export/GozNodeTypes.h"

#include "Quorvane/QuorvaneInterface.h"

#include "foundation/FileSearch.h"
#include "foundation/PathUtils.h"
#include "foundation/StringUtils.h"
#include "foundation/Guarded.h"

#include <cmath>
#include <map>

namespace QV {

namespace {

// Turns the host's selection into export records and decides which actions each one offers.
// CollectExportObjects reduces the picked objects to those not covered by another and adds certain
// children; BuildMeshInfo makes one record per export unit, starting as Create, with texture and
// subdivision options set by type and base model. SetGozActionInfo then needs the finished
// records, since it compares their mesh names with the GoZ files and with each other.
// BuildMeshInfo also notes materials without a diffuse texture and meshes with large UVs in dialog
// members that OnGoZ hands to the run.
constexpr int32_t NODE_ACCESSORY = 6;
constexpr float DEFAULT_DISPLACEMENT_STRENGTH = 0.3f;

// The record's option preset: Fixed takes nothing of textures or subdivision, Open
// takes both textures at level nLevel.
void ApplyFixed(CGozExportMeshInfo& kRecord)
{
    kRecord.m_bExportDiffuse = false;
    kRecord.m_bExportDisplacement = false;
    kRecord.m_nSubdivLevel = 0;
    // These two flags keep the global texture combos from turning the exports back on.
    kRecord.m_bNoDiffuse = true;
    kRecord.m_bNoNormal = true;
    kRecord.m_bSubdivLocked = true;
    // Takes the row out of the agreement UpdateSubdivComboBox looks for, while the lock above
    // keeps the combo's choice from reaching it.
    kRecord.m_bSubdivSupported = false;
}

void ApplyOpen(CGozExportMeshInfo& kRecord, int32_t nLevel)
{
    kRecord.m_bExportDiffuse = true;
    kRecord.m_bExportDisplacement = true;
    kRecord.m_nSubdivLevel = nLevel;
    kRecord.m_bNoDiffuse = false;
    kRecord.m_bNoNormal = false;
    kRecord.m_bSubdivLocked = false;
    kRecord.m_bSubdivSupported = true;
}

bool IsOneOf(int32_t nValue, std::initializer_list<int32_t> kValues)
{
    for (int32_t n : kValues)
        if (n == nValue)
            return true;
    return false;
}

// Lists the export units of an object: the accessory's parts for node type 6, its
// child meshes otherwise; nothing when its node type cannot be read.
void ListUnits(IQueryService& kQuery, KT::CHandle* pObject, KT::CArrayList<KT::CHandle*>& kUnits)
{
    ENodeType eType = ENodeType::NONE;
    if (!KTOK(kQuery.GetNodeType(pObject, eType)))
        return;
    if (NodeTypeValue(eType) == NODE_ACCESSORY)
        (void)kQuery.GetAccessoryInfo(pObject, kUnits, false);
    else
        (void)kQuery.GetChildMeshes(pObject, kUnits);
}

// Compares the pointers, so two handles count as the same object only if they are the same
// address.
bool Contains(const KT::CArrayList<KT::CHandle*>& kList, const KT::CHandle* pObject)
{
    for (const KT::CHandle* p : kList)
        if (p == pObject)
            return true;
    return false;
}

} // namespace

KT::Result FGToZBrushDlg::BuildMeshInfo(const KT::CArrayList<KT::CHandle*>& kObjects, CGozExportMeshInfoList& kRecords)
{
    return KT::Guarded([&]() -> KT::Result {
        IQueryService& kQuery = *m_pApp->Query();
        // One flag covers the whole build, so it is cleared here and not per object.
        m_bMaterialWithoutDiffuse = false;
        for (KT::CHandle* pObject : kObjects) {
            KT::CHandle* pRepresented = nullptr;
            (void)kQuery.GetRelatedObject(pObject, 0, pRepresented);
            ENodeType eNodeType = ENodeType::NONE;
            // An object whose type cannot be read gives no record, and the build goes on with the
            // next one.
            if (!KTOK(kQuery.GetNodeType(pObject, eNodeType)))
                continue;
            KT::CArrayList<KT::CHandle*> kUnits;
            ListUnits(kQuery, pObject, kUnits);
            for (KT::CHandle* pUnit : kUnits) {
                KT::CArrayList<KT::CHandle*> kMaterials;
                KT::Result r = kQuery.GetUnitMaterials(pUnit, kMaterials, false);
                // Unlike an unreadable type, this ends the build; records added before it remain
                // in kRecords.
                if (!KTOK(r))
                    return r;
                KT::CArrayList<float> kStrengths;
                for (KT::CHandle* pMaterial : kMaterials) {
                    KT::CHandle* pTexture = nullptr;
                    int32_t nValue = 0;
                    KT_RETURN_IF_FAILED(kQuery.GetMaterialChannels(pMaterial, 0, pTexture, nValue, false));
                    // One material without the texture sets the flag and ends the reading of this
                    // unit's materials, so only the strengths gathered up to there are kept. The
                    // record is still built.
                    if (!pTexture) {
                        m_bMaterialWithoutDiffuse = true;
                        break;
                    }
                    std::wstring strMaterial;
                    (void)kQuery.GetMaterialName(pMaterial, strMaterial);
                    const auto it = g_kDisplacementStrengthByMaterial.find(strMaterial);
                    (void)kStrengths.Add(it == g_kDisplacementStrengthByMaterial.end() ? DEFAULT_DISPLACEMENT_STRENGTH
                                                                                       : it->second);
                    // The texture was wanted only to learn whether there is one, so its reference
                    // is given back at once.
                    pTexture->Release();
                }

                CGozExportMeshInfo kRecord;
                kRecord.m_kDisplacementStrengths = kStrengths;
                // The record keeps the related object, not the picked one; GetAutoSubdivLevel
                // later receives it as pObject.
                kRecord.m_pObject = pRepresented;
                (void)kRecord.m_kObjectList.Add(pUnit);
                kRecord.m_strObjectName = kQuery.HandleName(pUnit);
                kRecord.m_eNodeType = eNodeType;
                (void)kRecord.SetActiveAction(EGozExportAction::Create, EGozExportActionInfo::None);
                // Each record begins as Create. Relink and Skip come in only when SetGozActionInfo
                // looks at names and polygons.
                kRecord.SelectAction(static_cast<int>(EGozExportAction::Create));

                KT::CHandle* pOwner = nullptr;
                (void)kQuery.GetRelatedObject(pObject, 2, pOwner);
                // Stays NONE when the owner or its type cannot be read; the range test below then
                // decides on that value.
                ENodeType eOwnerType = ENodeType::NONE;
                (void)kQuery.GetNodeType(pOwner, eOwnerType);
                kRecord.m_eOwnerNodeType = eOwnerType;
                const int32_t nOwnerType = NodeTypeValue(eOwnerType);
                // Only an owner in this range of node types, both ends included, is asked for a
                // base model. Otherwise the name stays empty, and the tests on it below work with
                // an empty string.
                if (nOwnerType >= GozNodeType::Character1 && nOwnerType <= GozNodeType::Character) {
                    KT::CArrayList<std::wstring> kBaseModels;
                    (void)kQuery.GetBaseModelName(pOwner, kBaseModels);
                    if (!kBaseModels.IsEmpty())
                        kRecord.m_strBaseModelName = kBaseModels[0];
                }

                const int32_t nType = NodeTypeValue(eNodeType);
                bool bUvTest = false;
                if (IsOneOf(nType, {GozNodeType::Character1, GozNodeType::EyeOcclusion, GozNodeType::Tearline})) {
                    ApplyFixed(kRecord);
                } else if (nType == GozNodeType::Character) {
                    if (IsPlusBaseModel(kRecord.m_strBaseModelName))
                        ApplyOpen(kRecord, 5);
                    else if (IsOlderBaseModel(kRecord.m_strBaseModelName))
                        ApplyFixed(kRecord);
                } else if (IsOneOf(nType, {31, GozNodeType::Eye, GozNodeType::TeethAndTongue, GozNodeType::Conformed52,
                                           GozNodeType::Conformed53, GozNodeType::Conformed54})) {
                    // These parts follow their owner: an eye whose owner is of type Character with
                    // a plus base model is opened at level 0, while the same eye under a
                    // Character1 owner is fixed.
                    if (nOwnerType == GozNodeType::Character1 || !IsPlusBaseModel(kRecord.m_strBaseModelName))
                        ApplyFixed(kRecord);
                    else
                        ApplyOpen(kRecord, 0);
                } else {
                    ApplyOpen(kRecord, 3);
                    // The range query below is made for the first material, so the test is limited
                    // to units that have exactly one.
                    bUvTest = kMaterials.GetCount() == 1;
                }

                if (bUvTest) {
                    KT::CArrayList<KT::CArrayList<KT::CVector3<float>>> kUvs;
                    KT_RETURN_IF_FAILED(kQuery.GetMeshUvRange(pUnit, kMaterials[0], kUvs));
                    bool bOutOfRange = false;
                    for (const auto& kPart : kUvs) {
                        for (const KT::CVector3<float>& kUv : kPart)
                            if (kUv.x > 1.0f || kUv.y > 1.0f) {
                                bOutOfRange = true;
                                break;
                            }
                        // The inner break leaves only the current part; this one ends the search,
                        // as a single hit is enough.
                        if (bOutOfRange)
                            break;
                    }
                    if (bOutOfRange) {
                        KT_RETURN_IF_FAILED(
                            m_kUvOutOfRangeMeshes.Add(QString::fromStdWString(kRecord.m_strObjectName)));
                    }
                }
                (void)kRecords.Add(std::move(kRecord));
            }
        }
        return KTS_OK;
    });
}

// Returns null unless the object has exactly one Teeth37 child, so an ambiguous choice is never
// made; the result is that child's first unit.
KT::CHandle* FGToZBrushDlg::GetSingleChildMesh(KT::CHandle* pObject)
{
    IQueryService& kQuery = *m_pApp->Query();
    KT::CArrayList<KT::CHandle*> kChildren;
    (void)kQuery.GetChildrenByNodeType(pObject, ENodeType::Teeth37, true, kChildren);
    if (kChildren.GetCount() != 1)
        return nullptr;
    KT::CArrayList<KT::CHandle*> kUnits;
    ListUnits(kQuery, kChildren[0], kUnits);
    return kUnits.IsEmpty() ? nullptr : kUnits[0];
}

// Adds one name list per record in record order, even an empty one, because SetGozActionInfo finds
// a name's owner by position. Teeth records take their names from the avatar service, the others
// from their handles.
KT::Result FGToZBrushDlg::GetGozAllMeshNameUnderObject(CGozExportMeshInfoList kRecords,
                                                       KT::CArrayList<KT::CArrayList<std::wstring>>& kNames)
{
    return KT::Guarded([&]() -> KT::Result {
        for (const CGozExportMeshInfo& kRecord : kRecords) {
            KT::CArrayList<std::wstring> kRecordNames;
            if (kRecord.m_bTeethMesh) {
                const KT::Result r = m_pApp->Avatar()->GetTeethMeshNames(kRecordNames);
                if (!KTOK(r))
                    return r;
            } else {
                for (KT::CHandle* pObject : kRecord.m_kObjectList) {
                    const KT::Result r = kRecordNames.Add(m_pApp->Query()->HandleName(pObject));
                    if (!KTOK(r))
                        return r;
                }
            }
            const KT::Result r = kNames.Add(std::move(kRecordNames));
            if (!KTOK(r))
                return r;
        }
        return KTS_OK;
    });
}

// Flattens the names of all records into one list, then makes passes over it: matches with GoZ
// files, names used twice, invalid names. A last pass over the records looks at the polygons. The
// order matters, because the duplicate pass removes Relink actions that the file pass added.
KT::Result FGToZBrushDlg::SetGozActionInfo(CGozExportMeshInfoList& kRecords, const QStringList& kGozFiles)
{
    return KT::Guarded([&]() -> KT::Result {
        KT::CArrayList<KT::CArrayList<std::wstring>> kPerRecord;
        (void)GetGozAllMeshNameUnderObject(kRecords, kPerRecord);
        std::vector<std::wstring> kNames;
        std::vector<size_t> kRunningTotals;
        for (const auto& kList : kPerRecord) {
            for (const std::wstring& strName : kList)
                kNames.push_back(strName);
            // Holds the end position of each record's names: records with 2, 0 and 3 names give 2,
            // 2, 5.
            kRunningTotals.push_back(kNames.size());
        }
        // The record that the name at index k belongs to.
        const auto fnOwner = [&](size_t k) -> CGozExportMeshInfo& {
            for (size_t i = 0; i < kRunningTotals.size() && i < kRecords.GetCount(); ++i)
                if (kRunningTotals[i] > k)
                    return kRecords[i];
            // Not reached for an index into kNames, whose size is the last running total.
            return kRecords[0];
        };

        for (const QString& strFile : kGozFiles) {
            const std::wstring strTitle = GetFileTitle(strFile.toStdWString());
            for (size_t k = 0; k < kNames.size(); ++k) {
                // The comparison is exact, so a file title that differs only in letter case is no
                // match.
                if (kNames[k] != strTitle)
                    continue;
                CGozExportMeshInfo& kOwner = fnOwner(k);
                // A matching file allows two ways out: Create, with the remark AutoRename, and
                // Relink, which needs no remark.
                KT::Result r = kOwner.SetActiveAction(EGozExportAction::Create, EGozExportActionInfo::AutoRename);
                if (!KTOK(r))
                    return r;
                KT_RETURN_IF_FAILED(kOwner.SetActiveAction(EGozExportAction::Relink, EGozExportActionInfo::None));
            }
        }
        for (size_t a = 0; a < kNames.size(); ++a)
            for (size_t b = a + 1; b < kNames.size(); ++b) {
                if (kNames[a] != kNames[b])
                    continue;
                KT::Result r = fnOwner(a).SetActiveAction(EGozExportAction::Create, EGozExportActionInfo::SameNameMesh);
                if (!KTOK(r))
                    return r;
                CGozExportMeshInfo& kLater = fnOwner(b);
                KT_RETURN_IF_FAILED(
                    kLater.SetActiveAction(EGozExportAction::Create, EGozExportActionInfo::SameNameMesh));
                // Two rows never go to one GoZ file: a later row of a name that an
                // earlier row relinks goes under a unique name, as a Create row.
                if (&kLater != &fnOwner(a) && fnOwner(a).HasAction(EGozExportAction::Relink))
                    kLater.RemoveAction(EGozExportAction::Relink);
            }
        for (size_t k = 0; k < kNames.size(); ++k) {
            // A name counts as valid when MakeValidIdentifier returns it unchanged.
            if (kNames[k] == MakeValidIdentifier(kNames[k]))
                continue;
            const KT::Result r =
                fnOwner(k).SetActiveAction(EGozExportAction::Create, EGozExportActionInfo::InvalidName);
            if (!KTOK(r))
                return r;
        }
        for (CGozExportMeshInfo& kRecord : kRecords) {
            for (KT::CHandle* pObject : kRecord.m_kObjectList) {
                // One incompatible mesh is enough to skip the whole record. This pass comes last
                // so that Skip is the final selection whatever the names allowed.
                if (m_pApp->Query()->IsGoZCompatibleMesh(pObject))
                    continue;
                (void)kRecord.SetActiveAction(EGozExportAction::Skip, EGozExportActionInfo::PolygonOverFourSides);
                kRecord.SelectAction(static_cast<int>(EGozExportAction::Skip));
                break;
            }
        }
        return KTS_OK;
    });
}

// Reduces the selection so that no object is exported both by itself and as part of one that
// covers it, then appends children of the first Character object and of the first type 5 object.
KT::Result FGToZBrushDlg::CollectExportObjects(KT::CArrayList<KT::CHandle*>& kObjects)
{
    return KT::Guarded([&]() -> KT::Result {
        IQueryService& kQuery = *m_pApp->Query();
        KT::CArrayList<KT::CHandle*> kPicked;
        KT::Result r = kQuery.GetPickedObjects(kPicked, true);
        if (!KTOK(r))
            return r;
        // The map orders groups by key, so the result follows the keys and not the picking order;
        // inside a group the picking order is kept.
        std::map<uint64_t, std::vector<KT::CHandle*>> kGroups;
        for (KT::CHandle* pObject : kPicked) {
            std::vector<KT::CHandle*>& kGroup = kGroups[kQuery.GetObjectGroupKey(pObject)];
            bool bCovered = false;
            for (KT::CHandle* pMember : kGroup)
                if (kQuery.IsObjectCovered(pMember, pObject)) {
                    // Covering is tested both ways because picks come in any order. With A
                    // covering B, picking A first drops B here; picking B first adds it, and the
                    // loop below erases it when A arrives.
                    bCovered = true;
                    break;
                }
            if (bCovered)
                continue;
            // Runs backwards so that an erase shifts only entries already visited.
            for (size_t i = kGroup.size(); i-- > 0;)
                if (kQuery.IsObjectCovered(pObject, kGroup[i]))
                    kGroup.erase(kGroup.begin() + static_cast<std::ptrdiff_t>(i));
            kGroup.push_back(pObject);
        }
        for (const auto& kGroup : kGroups)
            for (KT::CHandle* pObject : kGroup.second) {
                KT_RETURN_IF_FAILED(kObjects.Add(pObject));
            }

        // The first object of a node type contributes its children of the given types.
        const auto fnExpandFirst = [&](int32_t nType, std::initializer_list<ENodeType> kChildTypes) -> KT::Result {
            // The first match is stored before any child is added, so the list is not extended
            // while it is being searched.
            KT::CHandle* pFirst = nullptr;
            for (KT::CHandle* pObject : kObjects) {
                ENodeType eType = ENodeType::NONE;
                if (KTOK(kQuery.GetNodeType(pObject, eType)) && NodeTypeValue(eType) == nType) {
                    pFirst = pObject;
                    break;
                }
            }
            if (!pFirst)
                return KTS_OK;
            for (ENodeType eChildType : kChildTypes) {
                KT::CArrayList<KT::CHandle*> kChildren;
                (void)kQuery.GetChildrenByNodeType(pFirst, eChildType, true, kChildren);
                for (KT::CHandle* pChild : kChildren)
                    if (!Contains(kObjects, pChild)) {
                        const KT::Result rAdd = kObjects.Add(pChild);
                        if (!KTOK(rAdd))
                            return rAdd;
                    }
            }
            return KTS_OK;
        };
        KT_RETURN_IF_FAILED(fnExpandFirst(GozNodeType::Character, {ENodeType::Eye36, ENodeType::Teeth37,
                                                                   ENodeType::EyeElement50, ENodeType::EyeElement51}));
        // Searches the list as the Character step left it, including the children added there.
        return fnExpandFirst(5, {ENodeType(5)});
    });
}

void FGToZBrushDlg::ReadGozProjectFiles()
{
    // Cleared first, so names from an earlier reading do not survive when the folder yields no
    // files.
    m_kGozProjectFiles.clear();
    const std::wstring strFolder = GoZProjectFolder(m_strPixologicFolder);
    KT::CArrayList<std::wstring> kFiles;
    (void)CollectFiles(strFolder, false, kFiles, nullptr);
    for (const std::wstring& strFile : kFiles)
        m_kGozProjectFiles.append(QString::fromStdWString(GetFileName(strFile)));
}

} // namespace QV
