#pragma once

#include "win32/CallLog.h"
#include "win32/FaultInjection.h"
#include "win32/PathMapper.h"
#include "win32/Security.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

// A fixture whose drive root lies in a fresh temporary folder holding an empty drive
// C:, with no faults, an empty call log and fresh security state.
class TempDriveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_kRoot.isValid());
        ::setenv(win32::kDriveRootSetting, m_kRoot.path().toUtf8().constData(), 1);
        ASSERT_TRUE(QDir(m_kRoot.path()).mkdir(QStringLiteral("C")));
        win32::ClearFaults();
        win32::ClearCallLog();
        win32::ResetSecurity();
    }

    void TearDown() override
    {
        win32::ClearFaults();
        ::unsetenv(win32::kDriveRootSetting);
    }

    // The native path of a path in Windows form.
    static std::string Native(const std::wstring& strPath) { return win32::MapPath(strPath); }

    static void MakeFolder(const std::wstring& strPath)
    {
        ASSERT_TRUE(QDir().mkpath(win32::MapPathToQString(strPath)));
    }

    static void MakeFile(const std::wstring& strPath, const QByteArray& kContent = "x")
    {
        QFile kFile(win32::MapPathToQString(strPath));
        ASSERT_TRUE(kFile.open(QIODevice::WriteOnly));
        ASSERT_EQ(kFile.write(kContent), kContent.size());
    }

    static QByteArray ReadFile(const std::wstring& strPath)
    {
        QFile kFile(win32::MapPathToQString(strPath));
        return kFile.open(QIODevice::ReadOnly) ? kFile.readAll() : QByteArray("<missing>");
    }

    static bool Exists(const std::wstring& strPath)
    {
        return QFileInfo(win32::MapPathToQString(strPath)).exists() ||
               QFileInfo(win32::MapPathToQString(strPath)).isSymLink();
    }

    // A symbolic link at strLink pointing to the native target.
    static void MakeLink(const std::string& strTarget, const std::wstring& strLink)
    {
        ASSERT_EQ(::symlink(strTarget.c_str(), Native(strLink).c_str()), 0);
    }

    // The native folder that is neither the drive root nor under it, for link targets.
    std::string Outside() const { return m_kOutside.path().toStdString(); }

private:
    QTemporaryDir m_kRoot;
    QTemporaryDir m_kOutside;
};
