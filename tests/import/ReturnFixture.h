#pragma once

#include "export/ExportFixture.h"

#include "host/GozMeshFile.h"
#include "host/HostDataFiles.h"

#include "common/ReturnBaseDouble.h"

#include <QDir>

#include <cstdlib>
#include <cwctype>
#include <string>
#include <vector>

// A machine on which ZBrush 2023 is GoZ's ZBrush, the GoZ application folder names its
// object list, and ZBrush has returned the meshes a test writes; the return base is
// initialised with the stand-in host.
class ReturnTest : public ExportHostTest
{
protected:
    static constexpr const wchar_t* kApplicationFolder = L"C:\\Users\\Public\\Pixologic\\GoZApps\\Figmora\\";
    static constexpr const wchar_t* kReturnFolder =
        L"C:\\Users\\Public\\Documents\\ZBrushData2023\\Temp\\FGGoZ\\Return\\";
    static constexpr const wchar_t* kZBrushFolder = L"C:\\ZBrush2023";
    // The project folder as the export writes the object list.
    static constexpr const wchar_t* kListedProject = L"C:\\users\\public\\Pixologic\\GoZProjects\\Default\\";

    void SetUp() override
    {
        ExportHostTest::SetUp();
        ::unsetenv("public");
        Write(std::wstring(kApplicationFolder) + L"GoZ_Info.txt", "GOZ_OBJECT_LIST = GoZ_ObjectList.txt\n");
        QDir().mkpath(Native(kProjectFolder));
        QDir().mkpath(Native(kReturnFolder));
        m_kMachine.Register(L"SOFTWARE\\Maxon", L"ZBrush 2023", std::wstring(L"2023.1.0"), kZBrushFolder);
        m_kMachine.InstallZBrush(kZBrushFolder);
        m_kMachine.WriteGoZConfigFolder(kZBrushFolder);
        ASSERT_TRUE(standin::WriteHostDataFiles(Scene().m_strHostDataFolder));
        ASSERT_EQ(m_kBase.Initialize(&m_kHost), KTS_OK);
        Log().Clear();
    }

    standin::CHostScene& Scene() { return m_kHost.GetScene(); }

    // A scene object of the type with a GoZ mesh of nVertices vertices (0: none).
    standin::CHostObject* AddObject(const std::wstring& strName, int32_t nObjectType, int32_t nNodeType,
                                    size_t nVertices)
    {
        standin::CHostObject* pObject = Scene().CreateObject(strName, nObjectType, QV::ENodeType(nNodeType));
        pObject->m_kMesh = MeshOf(strName, nVertices);
        return pObject;
    }

    static standin::CGozMesh MeshOf(const std::wstring& strName, size_t nVertices)
    {
        standin::CGozMesh kMesh;
        kMesh.strName = strName;
        kMesh.kPositions.resize(nVertices);
        for (size_t i = 0; i + 2 < nVertices; i += 3)
            kMesh.kFaces.push_back({int(i), int(i + 1), int(i + 2)});
        return kMesh;
    }

    // A returned file in the project folder, and its object-list entry (full path,
    // without ".GoZ").
    static std::wstring ReturnMesh(const std::wstring& strTitle, size_t nVertices)
    {
        EXPECT_EQ(standin::WriteGozMeshFile(kProjectFolder + strTitle + L".GoZ", MeshOf(strTitle, nVertices)), KTS_OK);
        return kListedProject + strTitle;
    }
    static void WriteObjectList(const std::vector<std::wstring>& kEntries)
    {
        std::string strText;
        for (const std::wstring& strEntry : kEntries)
            strText += QString::fromStdWString(strEntry).toStdString() + "\n";
        Write(std::wstring(kApplicationFolder) + L"GoZ_ObjectList.txt", strText);
    }
    // The returned name of an object-list entry.
    static std::wstring Returned(const std::wstring& strTitle) { return kListedProject + strTitle + L".GoZ"; }

    // A path as Windows compares it.
    static std::wstring CanonicalPath(std::wstring strPath)
    {
        for (wchar_t& c : strPath)
            c = c == L'/' ? L'\\' : static_cast<wchar_t>(std::towlower(c));
        return strPath;
    }

    const CZBrushToFGMeshInfo& Row(size_t nIndex) { return m_kBase.m_kMeshInfos[nIndex]; }

    CReturnBase m_kBase;
};
