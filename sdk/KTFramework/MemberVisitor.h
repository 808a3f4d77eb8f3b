#pragma once

#include "KTFramework/KTTime.h"
#include "foundation/Containers.h"

#include <cstdint>
#include <map>
#include <string>

namespace KT {

class CBase;
class CBound;
class CTransform;
template <typename T>
class CBuffer;
template <typename T>
struct CVector3;

// The host's member visitor, handed to DescribeMembers. Each class reports its members by
// name and type, most derived class first. Calls nest as: begin (group, array or element),
// Enter, members, Leave. Field pointers stay valid for the call only; the visitor may write
// through those not marked read-only. The framework uses none of the results.
class IMemberVisitor
{
public:
    virtual ~IMemberVisitor() = default;

    // Structure.
    virtual void Enter() = 0;
    virtual void Leave() = 0;
    virtual void BeginElement(int64_t nIndex) = 0;
    virtual void BeginArray(const std::wstring& strName, uint64_t nCount) = 0;
    virtual void BeginGroup(const std::wstring& strTitle) = 0;

    // Members.
    virtual void AddBool(const std::wstring& strName, bool* pField, bool bReadOnly) = 0;
    virtual void AddName(const std::wstring& strName, std::wstring* pField, bool bReadOnly) = 0;
    virtual void AddString(const std::wstring& strName, std::string* pField, bool bReadOnly) = 0;
    virtual void AddUInt8(const std::wstring& strName, uint8_t* pField, bool bReadOnly) = 0;
    virtual void AddInt(const std::wstring& strName, int32_t* pField, bool bReadOnly) = 0;
    virtual void AddUInt(const std::wstring& strName, uint32_t* pField, bool bReadOnly) = 0;
    virtual void AddSize(const std::wstring& strName, uint64_t* pField, bool bReadOnly) = 0;
    virtual void AddTime(const std::wstring& strName, KTTime* pField, bool bReadOnly) = 0;
    virtual void AddLong(const std::wstring& strName, int32_t* pField, bool bReadOnly) = 0;
    virtual void AddUniqueId(const std::wstring& strName, uint64_t nValue) = 0;
    virtual void AddFloat(const std::wstring& strName, float* pField, bool bReadOnly) = 0;
    // pField is a signed 32-bit enumeration; kNames maps its values to their names.
    virtual void AddEnumMap(const std::wstring& strName, int32_t* pField, const std::map<int32_t, std::wstring>& kNames,
                            bool bReadOnly) = 0;
    // pNames holds nCount flag names; the first names the empty set, then bit 0, bit 1, ...
    virtual void AddFlags(const std::wstring& strName, uint32_t* pField, const std::wstring* pNames, int32_t nCount,
                          bool bReadOnly) = 0;
    // pNames holds nCount value names, indexed by the field's value.
    virtual void AddEnumList(const std::wstring& strName, uint8_t* pField, const std::wstring* pNames, int32_t nCount,
                             bool bReadOnly) = 0;
    // pMatrix points to 9 floats, row-major.
    virtual void AddMatrix3(const std::wstring& strName, float* pMatrix, bool bReadOnly) = 0;
    // pMatrix points to 16 floats, row-major, translation in the fourth row.
    virtual void AddMatrix4(const std::wstring& strName, float* pMatrix, bool bReadOnly) = 0;
    virtual void AddTransform(const std::wstring& strName, CTransform* pField, bool bReadOnly) = 0;
    virtual void AddBound(const std::wstring& strName, CBound* pField, bool bReadOnly) = 0;
    virtual void AddUIntBuffer(const std::wstring& strName, CBuffer<unsigned int>* pField, bool bReadOnly) = 0;
    virtual void AddVector3Buffer(const std::wstring& strName, CBuffer<CVector3<float>>* pField, bool bReadOnly) = 0;
    virtual void AddIndexList(const std::wstring& strName, CArrayList<uint32_t>* pField, bool bReadOnly) = 0;
    // pObject may be null; no reference is taken.
    virtual void AddObjectRef(const std::wstring& strName, CBase* pObject) = 0;
    virtual void AddText(const std::wstring& strName, const std::wstring& strText) = 0;
};

} // namespace KT
