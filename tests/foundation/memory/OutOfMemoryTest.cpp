/*
 * Runs file, registry, profile and JSON calls while their memory allocations fail, and expects the
 * calls to return rather than throw. A test lists its calls as cases, and RunCases hands them to
 * EveryAllocationFails, which repeats a case with the failure starting one allocation later each
 * time. A case builds its arguments while allocations still work, then arms the failure and makes
 * the call. The calls' results are discarded, so a case shows that nothing is thrown, not that the
 * work was done. Cases of one test share the drive and objects set up before them, and some build
 * on what earlier cases left.
 */
#include "common/AllocationFault.h"
#include "common/TempDrive.h"

#include "foundation/FileAccess.h"
#include "foundation/FileOperations.h"
#include "foundation/FileSearch.h"
#include "foundation/KTJson.h"
#include "foundation/Profile.h"
#include "foundation/RegAgent.h"

#include "win32/RegistryStore.h"

#include <functional>

namespace {

// Runs the operation with its first, second, ... allocation failing, until a run
// needs no failure; no run may let an exception out. The operation prepares its
// arguments, then calls the arming function just before the call under test.
void EveryAllocationFails(const std::function<void(const std::function<void()>&)>& fnOperation)
{
    // An operation with three allocations takes four runs: n = 0, 1 and 2 each hit a failure, and
    // n = 3 finishes without one and ends the loop. The upper bound turns an operation that never
    // gets that far into a reported failure instead of an endless test.
    for (int n = 0; n < 100000; ++n) {
        const int nArmed = n;
        bool bThrew = false;
        try {
            fnOperation([nArmed] { allocation_fault::Arm(nArmed, allocation_fault::Failing::EveryCallFromThen); });
        } catch (...) {
            // The exception is only noted here, because allocations are still failing at this
            // point and building a test message needs memory.
            bThrew = true;
        }
        // This must come before the expectation below, whose message allocates. Fired() is read
        // afterwards, so disarming must leave its answer in place.
        allocation_fault::Disarm();
        EXPECT_FALSE(bThrew) << "an exception left the operation when allocation " << n << " failed";
        // A thrown exception ends the loop too, so a faulty operation is reported once and not
        // again for each later n.
        if (!allocation_fault::Fired() || bThrew)
            return;
    }
    ADD_FAILURE() << "the operation never finished without a failed allocation";
}

class OutOfMemoryTest : public TempDriveTest
{
protected:
    void SetUp() override
    {
        // The base class sets up the drive first, as the folders and files below are created on
        // it. All of this happens before a failure is armed.
        TempDriveTest::SetUp();
        MakeFolder(L"C:\\Src\\Sub");
        MakeFile(L"C:\\Src\\a.txt");
        MakeFile(L"C:\\Src\\Sub\\b.txt");
        MakeFolder(L"C:\\Dst");
        // The key is written as K/1, while the profile case further down asks for K_1. That case
        // discards the result of its lookup.
        MakeFile(L"C:\\p.ini", "[S]\nK/1=2\n");
    }
};

using Arm = std::function<void()>;

struct Case
{
    const char* pszName;
    std::function<void(const Arm&)> fnCall; // prepares the arguments, arms, calls
};

// Cases run in list order on one drive that is set up once per test, so a case sees the files
// earlier ones left behind. The trace adds the case's name to failures reported from inside
// EveryAllocationFails.
void RunCases(const std::vector<Case>& kCases)
{
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pszName);
        EveryAllocationFails(kCase.fnCall);
    }
}

TEST_F(OutOfMemoryTest, FileOperationsAnswerInsteadOfThrowing)
{
    const std::wstring strA = L"C:\\Src\\a.txt";
    const std::wstring strCopy = L"C:\\Dst\\a.txt";
    const std::wstring strNew = L"C:\\Dst\\New";
    const std::wstring strSrc = L"C:\\Src";
    const std::wstring strDst = L"C:\\Dst";
    RunCases({
        {"IsPathExist",
         [&](const Arm& arm) {
             // The copy is made before arming and then moved into the call. Copying strA in the
             // call itself could allocate after arming, and the exception would then come from the
             // caller's side, not from the operation under test. The other cases that take strings
             // by move follow the same pattern.
             std::wstring p = strA;
             arm();
             (void)IsPathExist(std::move(p));
         }},
        {"IsFileExist",
         [&](const Arm& arm) {
             std::wstring p = strA;
             arm();
             (void)IsFileExist(std::move(p));
         }},
        {"CopyFile",
         [&](const Arm& arm) {
             std::wstring s = strA, t = strCopy;
             arm();
             (void)CopyFile(std::move(s), std::move(t), true);
         }},
        {"CreateFolder",
         [&](const Arm& arm) {
             std::wstring p = strNew;
             arm();
             (void)CreateFolder(std::move(p));
         }},
        {"RemoveFolder",
         [&](const Arm& arm) {
             // Uses the folder that the CreateFolder case before it was asked to make, so the
             // order of these two cases matters.
             std::wstring p = strNew;
             arm();
             (void)RemoveFolder(std::move(p), false);
         }},
        {"DeleteFile",
         [&](const Arm& arm) {
             arm();
             (void)DeleteFile(strCopy, false);
         }},
        {"WriteBufferToFile",
         [&](const Arm& arm) {
             std::wstring p = strCopy;
             arm();
             (void)WriteBufferToFile(std::move(p), "abc", 3);
         }},
        {"CopyFolder",
         [&](const Arm& arm) {
             std::wstring s = strSrc, d = strDst;
             arm();
             (void)CopyFolder(std::move(s), std::move(d), false);
         }},
        {"CopyFolderFiles",
         [&](const Arm& arm) {
             std::wstring s = strSrc, d = strDst;
             arm();
             (void)CopyFolderFiles(std::move(s), std::move(d), true);
         }},
        {"CreateFolderPath",
         [&](const Arm& arm) {
             std::wstring p = L"C:\\Dst\\X\\Y\\f.txt";
             arm();
             (void)CreateFolderPath(std::move(p));
         }},
        {"RemoveFolder recursively",
         [&](const Arm& arm) {
             // Depends on the CreateFolderPath case above, which asks for folders below this one
             // and so gives the recursive removal something to walk through.
             std::wstring p = L"C:\\Dst\\X";
             arm();
             (void)RemoveFolder(std::move(p), true);
         }},
        {"FindFilesRecursive",
         [&](const Arm& arm) {
             std::wstring f = strSrc, p = L"*.txt";
             // The list is local to the run, so entries collected before a failure do not carry
             // over into the next run.
             KT::CArrayList<std::wstring> kList;
             arm();
             (void)FindFilesRecursive(std::move(f), std::move(p), true, kList, true);
         }},
        {"CollectFiles",
         [&](const Arm& arm) {
             std::wstring f = strSrc;
             KT::CArrayList<std::wstring> kList;
             arm();
             (void)CollectFiles(std::move(f), true, kList, nullptr);
         }},
    });
}

TEST_F(OutOfMemoryTest, FileAccessAnswersInsteadOfThrowing)
{
    // One object serves all runs and cases, so a call also has to cope with whatever state an
    // earlier failed call left in it.
    KT::CFileAccess kAccess;
    const std::wstring strA = L"C:\\Src\\a.txt";
    const std::wstring strNew = L"C:\\Dst\\New";
    RunCases({
        {"CopyFile",
         [&](const Arm& arm) {
             std::wstring s = strA, t = L"C:\\Dst\\a.txt";
             arm();
             (void)kAccess.CopyFile(std::move(s), std::move(t), true);
         }},
        {"CreateFolder",
         [&](const Arm& arm) {
             std::wstring p = strNew;
             arm();
             (void)kAccess.CreateFolder(std::move(p));
         }},
        {"RemoveFolder",
         [&](const Arm& arm) {
             std::wstring p = strNew;
             arm();
             (void)kAccess.RemoveFolder(std::move(p), false);
         }},
        {"TakeOwnership",
         [&](const Arm& arm) {
             std::wstring p = strA;
             arm();
             (void)kAccess.TakeOwnership(std::move(p));
         }},
        {"GrantAccess",
         [&](const Arm& arm) {
             std::wstring p = strA, a = L"root";
             arm();
             (void)kAccess.GrantAccess(std::move(p), std::move(a), 0x10000000u);
         }},
        {"EnablePrivilege",
         [&](const Arm& arm) {
             // The token is opened anew in each run, before arming, so that only the privilege
             // call meets the failure.
             HANDLE hToken = nullptr;
             ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &hToken));
             std::wstring n = SE_TAKE_OWNERSHIP_NAME;
             arm();
             (void)kAccess.EnablePrivilege(hToken, std::move(n), false, SE_PRIVILEGE_ENABLED);
             // Ends the failure before CloseHandle, so the clean-up runs with working allocations.
             // EveryAllocationFails disarms once more afterwards.
             allocation_fault::Disarm();
             CloseHandle(hToken);
         }},
    });
}

TEST_F(OutOfMemoryTest, ReadersAnswerInsteadOfThrowing)
{
    // The registry contents belong to no object of this test, so they are cleared before use and
    // again at the end to keep them away from other tests.
    win32::ClearRegistry();
    win32::SetRegistryString(HKEY_LOCAL_MACHINE, win32::RegistryView::k64, L"SOFTWARE\\Kestaran\\Figmora\\4.0",
                             L"Main Program", L"C:\\Program Files\\Figmora\\Figmora.exe");
    KT::CRegAgent kAgent;
    kAgent.m_strSubKey = L"SOFTWARE\\Kestaran\\Figmora\\4.0";
    // CProfile::Load is left out: SimpleIni itself leaks when its allocations fail.
    KT::CProfile kProfile;
    ASSERT_EQ(KTS_OK, kProfile.Load(L"C:\\p.ini", true));
    KT::CKTJson kJson;
    RunCases({
        {"CRegAgent::GetStringValue",
         [&](const Arm& arm) {
             std::wstring n = L"Main Program", v;
             arm();
             (void)kAgent.GetStringValue(std::move(n), v);
         }},
        {"CProfile::GetStringValue",
         [&](const Arm& arm) {
             std::wstring s = L"S", k = L"K_1", v;
             arm();
             (void)kProfile.GetStringValue(v, std::move(s), std::move(k));
         }},
        {"CRegAgent::QueryValue",
         [&](const Arm& arm) {
             std::wstring n = L"Main Program";
             uint32_t nSize = 0;
             arm();
             (void)kAgent.QueryValue(std::move(n), nullptr, nullptr, &nSize);
         }},
        {"CKTJson::ParseString",
         [&](const Arm& arm) {
             // The nested array and object make the parser build values at several depths, which
             // spreads the failing allocation over different stages of the parse.
             const std::string strText = "{\"a\": [1, 2, {\"b\": \"c\"}]}";
             arm();
             (void)kJson.ParseString(strText);
         }},
        {"CKTJson::SaveFile",
         [&](const Arm& arm) {
             // Saves what the ParseString case left in the shared kJson. The last run of that case
             // had no failed allocation.
             const std::wstring strPath = L"C:\\Dst\\GoZ.json";
             arm();
             (void)kJson.SaveFile(strPath);
         }},
    });
    win32::ClearRegistry();
}

} // namespace
