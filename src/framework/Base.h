#pragma once

#include "foundation/Containers.h"
#include "foundation/DestroyWatch.h"
#include "foundation/RefPtr.h"
#include "foundation/Result.h"
#include "framework/ClassInfo.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace KT {

class CBase;
class IMemberVisitor;
class IObjectStream;
class IReferenceCallback;
struct LoadContext;

// Source object -> its clone, filled by CloneWithMap and read by RemapReferences.
// Raw pointers; the map holds no references.
using CloneMap = std::map<CBase*, CBase*>;

// Name test of FindObject and FindObjects: (the object's Name, the wanted name) -> match.
using NameCompareFunc = bool (*)(const std::wstring& strObjectName, const std::wstring& strWanted);

// The list that CopyTo hands the objects a target loses, so that they outlive the copy.
using ReplacedList = CArrayList<CRefPtr<CBase>>;

// Abstract root of every framework object: reference-counted and destroy-watchable, with a
// process-unique id, a name, a chain of custom-data objects and the modified flag.
// Objects start with reference count 0; the creator takes the first reference.
// Only the reference count is thread-safe. Overrides run the base version first and stop at
// a failure (the collect and clone operations also at KTS_FALSE). Every "option" argument is
// passed on unchanged to the same operation of other objects and read by no class here.
class CBase : public CDestoryWatchableObject
{
public:
    // Bits of BaseState.
    static constexpr uint32_t kModifiedForUndoRedo = 1u;

    CBase();
    // Copies Name only: new unique id, no custom data, flags and BaseState cleared.
    CBase(const CBase& kSource);
    CBase& operator=(const CBase&) = delete;
    // Returns the unique id, then releases the custom data.
    ~CBase() override = 0;

    // Replaces referenced (not owned) source objects by their clones. KTS_OK here.
    virtual Result RemapReferences(const CloneMap& kMap);
    // The first object of the tree, in walk order, that passes the filters: marked (only with
    // bMarkedOnly), of the class (pClass null lets every class pass; bIncludeDerived accepts
    // derived classes) and of the name (pName null lets every name pass, else pfnCompare
    // decides; pfnCompare must be set when pName is). No reference taken; null when none.
    virtual CBase* FindObject(const wchar_t* pName, NameCompareFunc pfnCompare, const ClassInfo* pClass,
                              bool bIncludeDerived, bool bMarkedOnly);
    // Appends every object of the tree that passes the filters of FindObject, in walk order.
    virtual void FindObjects(CArrayList<CBase*>& kFound, const wchar_t* pName, NameCompareFunc pfnCompare,
                             const ClassInfo* pClass, bool bIncludeDerived, bool bMarkedOnly);
    // Marks the objects whose unique id is listed and those that own one, clears the mark of
    // every other object of the tree; answers this object's mark.
    virtual bool MarkByUniqueId(const std::set<uint64_t>& kIds);
    virtual void ClearMark();
    // Hands the context down the tree (custom data). Failures of owned objects are returned.
    virtual Result PropagateContext(void* pContext);
    virtual const ClassInfo* GetClassInfo() const;
    // Appends pObject, a CCustomData or derived, to the custom-data chain; with bBindOwner a
    // CCustomDataHP takes this object as owner. This object is marked modified first.
    // KTE_INVALIDARG: null, not custom data, or already in the chain (nothing linked).
    virtual Result AddCustomData(CBase* pObject, bool bBindOwner);
    // The compiled class version, major * 100 + minor.
    virtual int32_t GetClassVersion() const;
    // A new object of the object's own class by copy construction, then its OnCloned.
    // KTE_OUTOFMEMORY (spOut null); CBase itself answers KTE_INVALIDARG.
    virtual Result Clone(CRefPtr<CBase>& spOut);
    virtual Result OnCloned(CBase* pSource);
    // Clones the graph below this object through the map, so that an object reachable along
    // several paths is cloned once. KTS_FALSE when this object was cloned already (spOut then
    // holds that clone); Clone's failure; failures of owned objects; KTE_OUTOFMEMORY when the
    // map cannot grow.
    virtual Result CloneWithMap(CRefPtr<CBase>& spOut, CloneMap& kMap, void* pOption);
    // Copies this object's state into pTarget; what the target loses is appended to
    // kReplaced. KTE_INVALIDARG for a null target; KTE_OUTOFMEMORY when kReplaced or the
    // name cannot grow.
    virtual Result CopyTo(CBase* pTarget, ReplacedList& kReplaced, void* pOption);
    // Serialisation (stream protocol in Serialization.h). Load reads the part after the
    // record header; LoadLegacy reads files of version 301 or less; ResolveReferences turns
    // the ids Load queued in the context into references, refusing with KTE_INVALIDDATA a
    // reference to the object itself or to one that holds it (a cycle of ownership).
    virtual Result Load(IObjectStream* pStream, LoadContext* pContext, void* pOption);
    virtual Result LoadLegacy(IObjectStream* pStream, LoadContext* pContext, void* pOption);
    virtual Result ResolveReferences(IObjectStream* pStream, LoadContext* pContext, void* pOption);
    // KTS_FALSE; no class here overrides or calls it.
    virtual Result ReservedLoadHook(void* pArgument);
    // Registers this object once, then what it owns. KTS_FALSE when collected already.
    virtual Result CollectForSave(IObjectStream* pStream, void* pOption);
    // KTS_OK; no class here overrides or calls it.
    virtual Result ReservedSaveHook(void* pArgument);
    // Writes the object record: header, then the class parts from CBase down.
    virtual Result Save(IObjectStream* pStream);
    // Reports the members to the visitor, most derived group first.
    virtual void DescribeMembers(IMemberVisitor* pVisitor);
    virtual std::wstring GetName() const;
    // Hands every reference the object holds, null ones included, to the callback.
    virtual void ForEachReference(IReferenceCallback* pCallback);
    // In-memory size: the object plus 2 bytes per character of Name, plus derived fields.
    virtual uint64_t GetMemorySize() const;
    // The bytes Save writes: 32 + 2 * (UTF-16 length of Name) for the CBase part.
    virtual uint64_t GetSaveSize() const;
    virtual bool HasReferences() const;
    virtual bool IsModified() const;
    // Hook that SetModified calls first. Nothing here.
    virtual void OnModified(bool bModified);
    // While BlockModify is set nothing; otherwise OnModified, then the modified bit.
    virtual void SetModified(bool bModified);

    uint64_t GetUniqueId() const { return m_nUniqueId; }
    // The head of the custom-data chain, or null; no reference taken.
    CBase* GetCustomData() const { return m_spCustomData.Get(); }

    // While set, SetModified does nothing; set around controller calls.
    bool BlockModify = false;
    // Result of the last MarkByUniqueId.
    bool Marked = false;
    std::wstring Name;
    // Bit 0: kModifiedForUndoRedo.
    uint32_t BaseState = 0;

protected:
    // Takes the next id of the context as the custom-data head: the object the stream loaded
    // under it when that is custom data, else null; an id the stream does not know yet (not 0)
    // becomes a pending reference of this object. KTE_INVALIDDATA when no id is left, or
    // when the custom data is this object or holds it.
    Result ResolveCustomDataReference(IObjectStream* pStream, LoadContext* pContext);

private:
    CRefPtr<CBase> m_spCustomData;
    uint64_t m_nUniqueId;
};

// Whether the object's class is the wanted one or derives from it (by class id).
inline bool IsKindOf(const CBase* pObject, const ClassInfo& kWanted)
{
    return pObject && IsKindOfClass(pObject->GetClassInfo(), kWanted);
}

} // namespace KT
