/*
 * Checks the registry that keeps a list of live setting objects, and one setting class that loads
 * its fields through a reader interface. A setting enters the list when it is constructed or
 * copied and leaves it when it is destroyed, because the registry watches each listed object. The
 * registry is a single shared instance that already holds global settings, so the tests measure
 * against the count found at their start. A table-backed reader supplies values and records each
 * read, which makes the keys and their order testable.
 */
#include "foundation/ExternalFileSetting.h"
#include "foundation/InternalSettings.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using KT::CInternalSettings;

// Reader that answers from a table and journals every read as "kind section/key".
class CTableReader : public KT::ISettingReader
{
public:
    std::wstring ReadString(const std::wstring& strSection, const std::wstring& strKey,
                            const std::wstring& strDefault) override
    {
        // The read is recorded before the lookup, so the journal also shows keys that fall back to
        // their default.
        Journal(L"string", strSection, strKey);
        const auto it = m_kStrings.find(strKey);
        return it != m_kStrings.end() ? it->second : strDefault;
    }
    // Floats and ints have no table, so these reads hand the default back and leave only a journal
    // entry.
    float ReadFloat(const std::wstring& strSection, const std::wstring& strKey, const float& fDefault) override
    {
        Journal(L"float", strSection, strKey);
        return fDefault;
    }
    int ReadInt(const std::wstring& strSection, const std::wstring& strKey, const int& nDefault) override
    {
        Journal(L"int", strSection, strKey);
        return nDefault;
    }
    bool ReadBool(const std::wstring& strSection, const std::wstring& strKey, const bool& bDefault) override
    {
        Journal(L"bool", strSection, strKey);
        const auto it = m_kBools.find(strKey);
        return it != m_kBools.end() ? it->second : bDefault;
    }

    // Both tables are looked up by key alone. The section goes into the journal only, so a wrong
    // section shows there and not in the value returned.
    std::map<std::wstring, std::wstring> m_kStrings;
    std::map<std::wstring, bool> m_kBools;
    std::vector<std::wstring> m_kJournal;

private:
    void Journal(const wchar_t* pszKind, const std::wstring& strSection, const std::wstring& strKey)
    {
        m_kJournal.push_back(std::wstring(pszKind) + L" " + strSection + L"/" + strKey);
    }
};

// Has no registration code of its own: being constructed is enough to get listed. The empty Load
// lets other tests load the whole list without effect here.
class CTestSetting : public KT::CInternalSettingInterface
{
public:
    void Load(KT::ISettingReader&) override {}
};

// Returns a copy, which stays as it was when settings are later added or removed.
std::vector<KT::CInternalSettingInterface*> Listed()
{
    const auto& kList = CInternalSettings::Instance().GetSettings();
    return {kList.begin(), kList.end()};
}

// The registered settings other than the library's own global ones.
std::vector<KT::CInternalSettingInterface*> ListedAfter(size_t nBefore)
{
    // Skips the first nBefore entries, which works because new settings are appended at the end.
    // The list must still hold at least nBefore entries.
    const std::vector<KT::CInternalSettingInterface*> kAll = Listed();
    return {kAll.begin() + static_cast<std::ptrdiff_t>(nBefore), kAll.end()};
}

TEST(InternalSettings, RegistersInOrderAndForgetsTheDestroyed)
{
    CInternalSettings& kRegistry = CInternalSettings::Instance();
    const size_t nBefore = kRegistry.GetSettings().GetCount();
    std::vector<CTestSetting*> kSettings;
    for (int i = 0; i < 3; ++i) {
        kSettings.push_back(new CTestSetting);
        // Gives each object one reference, which the single Release further down drops again to
        // destroy it.
        kSettings.back()->AddRef();
    }
    EXPECT_EQ((std::vector<KT::CInternalSettingInterface*>{kSettings[0], kSettings[1], kSettings[2]}),
              ListedAfter(nBefore));
    for (CTestSetting* p : kSettings) {
        EXPECT_EQ(1u, kRegistry.GetWatched().count(p));
        // The link is held on both sides: the registry records the object as watched, and the
        // object has the registry as its one watcher.
        EXPECT_EQ(std::set<KT::CDestroyWatcher*>{&kRegistry}, p->GetWatchers());
    }

    kSettings[1]->Release();
    // Removing the middle entry must close the gap and keep the order of the rest.
    EXPECT_EQ((std::vector<KT::CInternalSettingInterface*>{kSettings[0], kSettings[2]}), ListedAfter(nBefore));
    // The object is gone; its pointer serves only as a key to look up and is not followed.
    EXPECT_EQ(0u, kRegistry.GetWatched().count(kSettings[1]));

    kSettings[0]->Release();
    kSettings[2]->Release();
    EXPECT_EQ(nBefore, kRegistry.GetSettings().GetCount());
}

// A copy is an object of its own and needs its own entry. The inner scope ends the copy first, and
// only its entry may disappear with it. Objects on the stack leave the list in the same way as
// counted ones.
TEST(InternalSettings, CopyRegistersTheCopy)
{
    const size_t nBefore = CInternalSettings::Instance().GetSettings().GetCount();
    CTestSetting kOriginal;
    {
        CTestSetting kCopy(kOriginal);
        EXPECT_EQ((std::vector<KT::CInternalSettingInterface*>{&kOriginal, &kCopy}), ListedAfter(nBefore));
    }
    EXPECT_EQ((std::vector<KT::CInternalSettingInterface*>{&kOriginal}), ListedAfter(nBefore));
}

// The stranger can be watched but was never registered. A notice about it, or about null, must
// pass without removing a listed setting.
TEST(InternalSettings, NotificationForAnUnlistedObjectChangesNothing)
{
    class CPlainObject : public KT::CDestoryWatchableObject
    {};
    const std::vector<KT::CInternalSettingInterface*> kBefore = Listed();
    CPlainObject kStranger;
    CInternalSettings::Instance().OnObjectDestroyed(&kStranger);
    CInternalSettings::Instance().OnObjectDestroyed(nullptr);
    EXPECT_EQ(kBefore, Listed());
}

TEST(ExternalFileSetting, GlobalInstanceIsRegisteredWithItsDefaults)
{
    // A reference and not a copy, so that changes made by loading through the registry are visible
    // in the checks below.
    const KT::CExternalFileSetting& kGlobal = KT::g_ExternalFileSetting;
    EXPECT_FALSE(kGlobal.ExportSearchProcess);
    EXPECT_EQ(L"D:\\ExternalFileSearchProcess.txt", kGlobal.ExportFile);
    EXPECT_TRUE(kGlobal.EnableOptimizePathSearch);
    EXPECT_TRUE(kGlobal.RecordFoundPathFromSearchFile);

    // The registry reaches the global through its list: loading every listed object
    // with a reader of the external-file section is seen in the global's fields.
    KT::CExternalFileSetting kSaved = kGlobal;
    CTableReader kReader;
    kReader.m_kStrings[L"ExportFile"] = L"E:\\log.txt";
    kReader.m_kBools[L"ExportSearchProcess"] = true;
    for (KT::CInternalSettingInterface* pSetting : Listed())
        pSetting->Load(kReader);
    EXPECT_TRUE(kGlobal.ExportSearchProcess);
    EXPECT_EQ(L"E:\\log.txt", kGlobal.ExportFile);
    KT::g_ExternalFileSetting = kSaved;
}

// Each field's current value is passed as the default, so a key the reader does not know leaves
// the field alone. ExportFile is set beforehand and survives a load from empty tables.
TEST(ExternalFileSetting, LoadReadsItsKeysInOrderWithTheCurrentValuesAsDefaults)
{
    KT::CExternalFileSetting kSetting;
    kSetting.ExportFile = L"C:\\kept.txt";
    CTableReader kReader;
    kSetting.Load(kReader);
    // Compared as a whole, so a missing, extra or reordered read fails, as does a read of the
    // wrong kind or section.
    EXPECT_EQ((std::vector<std::wstring>{
                  L"bool ExternalFileManager/ExportSearchProcess",
                  L"string ExternalFileManager/ExportFile",
                  L"bool ExternalFileManager/EnableOptimizePathSearch",
                  L"bool ExternalFileManager/RecordFoundPathFromSearchFile",
              }),
              kReader.m_kJournal);
    EXPECT_FALSE(kSetting.ExportSearchProcess);
    EXPECT_EQ(L"C:\\kept.txt", kSetting.ExportFile);
    EXPECT_TRUE(kSetting.EnableOptimizePathSearch);
    EXPECT_TRUE(kSetting.RecordFoundPathFromSearchFile);

    // The same object is loaded again. Only the two keys now in the table change, which shows that
    // a false from the reader overrides a true held before.
    kReader.m_kBools[L"EnableOptimizePathSearch"] = false;
    kReader.m_kBools[L"RecordFoundPathFromSearchFile"] = false;
    kSetting.Load(kReader);
    EXPECT_FALSE(kSetting.EnableOptimizePathSearch);
    EXPECT_FALSE(kSetting.RecordFoundPathFromSearchFile);
}

} // namespace
