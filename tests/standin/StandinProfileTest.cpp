#include "common/TempDrive.h"

#include "host/HostCallLog.h"
#include "host/HostScene.h"
#include "host/StandinFile.h"

#include <array>

namespace {

const std::wstring kFile = L"C:\\GoZ\\GoZ_Info.txt";

class StandinProfileTest : public TempDriveTest
{
protected:
    standin::CHostCallLog m_kLog;
    standin::CHostScene m_kScene;
    // Members are built in declaration order, so the scene and the log must stay declared above
    // the file service that takes them.
    standin::CStandinFile m_kFile{m_kScene, m_kLog};
};

TEST_F(StandinProfileTest, ReadsKeysWithoutRegardToCase)
{
    MakeFolder(L"C:\\GoZ");
    MakeFile(kFile, "GOZ_OBJECT_LIST = GoZ_ObjectList.txt\nPath=\"C:\\a b\\Figmora.exe\"\nnoequals\n");
    // Surrounding quotes are dropped on reading. A size of 4 leaves room for three characters and
    // the terminator, so the value is cut to "GoZ" and still returns KTS_OK. A line without an
    // equals sign counts as a missing key.
    const struct
    {
        const char* pszKey;
        size_t nSize;
        KT::Result rExpected;
        std::string strExpected;
    } kCases[] = {
        {"GOZ_OBJECT_LIST", 1024, KTS_OK, "GoZ_ObjectList.txt"},
        {"goz_object_list", 1024, KTS_OK, "GoZ_ObjectList.txt"},
        {"PATH", 1024, KTS_OK, "C:\\a b\\Figmora.exe"},
        {"GOZ_OBJECT_LIST", 4, KTS_OK, "GoZ"},
        {"MISSING", 1024, KTS_ABORTED, ""},
        {"noequals", 1024, KTS_ABORTED, ""},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pszKey);
        std::array<char, 1024> acBuffer{};
        EXPECT_EQ(m_kFile.ReadProfileString(kFile, QString(kCase.pszKey).toStdWString(), acBuffer.data(), kCase.nSize),
                  kCase.rExpected);
        EXPECT_EQ(std::string(acBuffer.data()), kCase.strExpected);
    }
    std::array<char, 8> acBuffer{};
    EXPECT_EQ(m_kFile.ReadProfileString(L"C:\\GoZ\\missing.txt", L"PATH", acBuffer.data(), acBuffer.size()),
              KTS_ABORTED);
}

TEST_F(StandinProfileTest, WritesKeepTheLineFormAndAppendNewKeys)
{
    MakeFolder(L"C:\\GoZ");
    MakeFile(kFile, "A = 1\nPATH = \"old\"\n");
    // The lower-case key must find the existing PATH line.
    EXPECT_EQ(m_kFile.WriteProfileString(kFile, L"path", L"\"new\""), KTS_OK);
    EXPECT_EQ(m_kFile.WriteProfileString(kFile, L"B", L"2"), KTS_OK);
    // The replaced line keeps its key spelling and spacing, the passed quotes are stored as given,
    // and the new key is added without spaces.
    EXPECT_EQ(ReadFile(kFile), QByteArray("A = 1\nPATH = \"new\"\nB=2\n"));
    EXPECT_EQ(m_kFile.WriteProfileString(L"C:\\GoZ\\missing.txt", L"B", L"2"), KTS_ABORTED);
    EXPECT_FALSE(Exists(L"C:\\GoZ\\missing.txt"));
}

} // namespace
