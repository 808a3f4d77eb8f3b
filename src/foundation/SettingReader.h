#pragma once

#include <string>

namespace KT {

// Source of stored settings handed to a settings object's Load. Each read answers the
// stored value of the key in the section, or the default when there is none; reads
// cannot fail. Whether names compare with regard to case is the reader's affair.
class ISettingReader
{
public:
    virtual ~ISettingReader() = default;
    virtual std::wstring ReadString(const std::wstring& strSection, const std::wstring& strKey,
                                    const std::wstring& strDefault) = 0;
    virtual float ReadFloat(const std::wstring& strSection, const std::wstring& strKey, const float& fDefault) = 0;
    virtual int ReadInt(const std::wstring& strSection, const std::wstring& strKey, const int& nDefault) = 0;
    virtual bool ReadBool(const std::wstring& strSection, const std::wstring& strKey, const bool& bDefault) = 0;
};

} // namespace KT
