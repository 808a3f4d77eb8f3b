#pragma once

#include "import/CreationFixture.h"

#include "import/GozImportRun.h"

// A character, a chair that ZBrush returned changed (an Update row with its returned
// diffuse image), a mesh of ZBrush's own ("Ghost", a Create Cloth row with its image)
// and an image nothing uses; the rows come from the base refresh, and the run is set
// up as the import dialog sets it up.
class ImportRunTest : public CreationTest
{
protected:
    void SetUp() override
    {
        CreationTest::SetUp();
        ::setenv("public", "C:\\Users\\Public", 1);
        ASSERT_EQ(m_kBase.Initialize(&m_kHost), KTS_OK);
        m_pAvatar = Scene().CreateCharacter(L"Char", L"G3Plus");
        Scene().m_pCurrentAvatar = m_pAvatar;
        m_pChair = AddObject(L"Chair", 3, 3, 4);
        m_pChair->m_kExport.m_pOwner = m_pChair;
        CRefPtr<standin::CHostMaterial> pMaterial = AdoptRef(new standin::CHostMaterial(L"Chair_Mat"));
        pMaterial->m_kUvIslands = {{KT::CVector3<float>(0.5f, 0.5f, 0.0f)}};
        m_pChair->m_kMaterials.push_back(pMaterial);
        WriteObjectList({ReturnMesh(L"Chair", 4), ReturnMesh(L"Ghost", 7)});
        m_strChairImage = WriteReturnedImage(L"Chair_1001_diffuse.png", 8, 0xff00ff00);
        m_strGhostImage = WriteReturnedImage(L"Ghost_1001_diffuse.png");
        m_strOtherImage = WriteReturnedImage(L"Other_1001_diffuse.png");
        ASSERT_EQ(m_kBase.GoZDataUpdated(), KTS_OK);
        ASSERT_EQ(m_kBase.m_kMeshInfos.GetCount(), 2u);
        ASSERT_EQ(Row(0).m_eAction, EActionOption::Update);
        ASSERT_EQ(Row(1).m_eAction, EActionOption::CreateCloth);
        m_kBase.m_kMeshInfos[0].m_bTexture = true;

        QDir().mkpath(Native(Scene().m_kRun.m_strFolder0));
        m_kRun.m_pApp = &m_kHost;
        m_kRun.m_pBase = &m_kBase;
        m_kRun.m_kRows = m_kBase.m_kMeshInfos;
        m_kRun.m_strPixologicFolder = "C:\\Users\\Public\\Pixologic\\";
        m_kRun.m_strPluginFolder = QString(QVGOZ_PLUGIN_DIR).chopped(1).toStdWString();
        m_kRun.m_kChoices.m_ePose = 1;
        Log().Clear();
    }
    void TearDown() override
    {
        g_bImportScaleRatio = true;
        CreationTest::TearDown();
    }
    // The messages shown, as "caption: text".
    QStringList Messages()
    {
        QStringList kMessages;
        for (const QStringList& kCall : CallsOf("UI()->MessageBox"))
            kMessages << kCall.value(1) + ": " + kCall.value(0);
        return kMessages;
    }

    standin::CHostObject* m_pAvatar = nullptr;
    standin::CHostObject* m_pChair = nullptr;
    std::wstring m_strChairImage, m_strGhostImage, m_strOtherImage;
    CGozImportRun m_kRun;
};
