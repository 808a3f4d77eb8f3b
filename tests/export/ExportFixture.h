/*
 * Gives an export test a host whose program starts land in a vector, so that after an export the
 * test can compare what was started, what the host was asked and what lies on the mapped drive.
 * Tests name files by their Windows paths, which the static helpers map to native ones before Qt
 * uses them. A derived fixture that overrides SetUp or TearDown has to call the ones here, or
 * starts are not recorded and the recording function outlives the fixture.
 */
#pragma once

#include "host/StandinHost.h"
#include "zbrush/ZBrushFixture.h"

#include "win32/PathMapper.h"
#include "win32/Process.h"

#include "foundation/Containers.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <ostream>

// Readable Qt strings in test failures.
inline void PrintTo(const QString& strText, std::ostream* pStream)
{
    *pStream << '"' << strText.toStdString() << '"';
}

// A stand-in host on a machine of its own (fresh drive root and registry), with the
// program starts recorded instead of run.
class ExportHostTest : public ::testing::Test
{
protected:
    struct CStart
    {
        std::wstring strProgram;
        std::vector<std::wstring> kArguments;
    };

    static constexpr const char* kPixologic = "C:/Users/Public/Pixologic/";
    static constexpr const wchar_t* kProjectFolder = L"C:\\Users\\Public\\Pixologic\\GoZProjects\\Default\\";

    void SetUp() override
    {
        // The third argument is dropped. Answering true lets the code under test go on as after a
        // successful start.
        win32::SetStartDetachedFunction(
            [this](const std::wstring& strProgram, const std::vector<std::wstring>& kArguments, const std::wstring&) {
                m_kStarts.push_back({strProgram, kArguments});
                return true;
            });
    }

    // The function from SetUp captures this, so it has to go before the fixture and m_kStarts are
    // destroyed.
    void TearDown() override { win32::SetStartDetachedFunction({}); }

    standin::CHostCallLog& Log() { return m_kHost.GetLog(); }
    // The arguments of every call of the operation, in order.
    QList<QStringList> CallsOf(const QString& strOperation)
    {
        QList<QStringList> kArguments;
        for (const standin::CHostCall& kCall : Log().GetCalls(strOperation))
            kArguments.append(kCall.kArguments);
        return kArguments;
    }
    int CountOf(const QString& strOperation) { return Log().GetCalls(strOperation).size(); }

    static void Write(const std::wstring& strPath, const std::string& strBytes)
    {
        standin::CZBrushFixture::WriteFile(strPath, strBytes);
    }
    static std::string Read(const std::wstring& strPath)
    {
        return standin::CZBrushFixture::ReadFile(strPath).value_or("<missing>");
    }
    static bool Exists(const std::wstring& strPath) { return standin::CZBrushFixture::Exists(strPath); }
    static QString Native(const std::wstring& strPath) { return QString::fromStdString(win32::MapPath(strPath)); }
    static void Remove(const std::wstring& strPath) { QFile::remove(Native(strPath)); }
    static void RemoveTree(const std::wstring& strPath) { QDir(Native(strPath)).removeRecursively(); }

    static KT::CArrayList<std::wstring> Names(std::initializer_list<const wchar_t*> kNames)
    {
        KT::CArrayList<std::wstring> kList;
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
        for (const wchar_t* pszName : kNames)
            EXPECT_EQ(kList.Add(pszName), KTS_OK);
        return kList;
    }

    standin::CZBrushFixture m_kMachine;
    standin::CStandinHost m_kHost;
    std::vector<CStart> m_kStarts;
};
