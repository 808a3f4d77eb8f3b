// The returned images of the import: the names in the return folder matched to a
// returned file's title, and a returned image of any content taken into a material
// at a wanted size. The input is the folder's file names, one a line, a form feed and
// the bytes of the returned image; without a form feed it is the image alone. A name
// the match takes must begin with the title and "_"; an image the import takes must be
// within the size bound, at the wanted size when one is set.

#include "FuzzDrive.h"
#include "FuzzHost.h"

#include "import/GozImageImport.h"
#include "import/GozObjectCreation.h"

#include "host/HostImage.h"
#include "host/StandinHost.h"

#include "foundation/AdoptRef.h"
#include "foundation/PathUtils.h"

#include <QString>

#include <cstdlib>

namespace {

const wchar_t kReturnFolder[] = L"C:\\Users\\Public\\Documents\\ZBrushData2023\\Temp\\FGGoZ\\Return\\";

standin::CStandinHost* g_pHost = nullptr;
standin::CHostObject* g_pBox = nullptr;

void CheckNames(const std::string& strNames)
{
    KT::CArrayList<std::wstring> kFiles;
    for (const QString& strLine : QString::fromUtf8(strNames.c_str(), int(strNames.size())).split('\n'))
        (void)kFiles.Add(std::wstring(kReturnFolder) + strLine.toStdWString());
    CImportGoZMeshOption kOption;
    CGozObjectCreation::PickReturnedImages(kFiles, L"Cap", kOption);
    // A picked image is one of the files, by its own name (after the last separator).
    for (const std::wstring* pPath : {&kOption.m_strDiffusePath, &kOption.m_strNormalPath}) {
        if (!pPath->empty() && GetFileName(*pPath).compare(0, 4, L"Cap_") != 0)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    g_pHost = fuzz::StartFuzzHost(pArgc, pArgv);
    g_pBox = g_pHost->GetScene().CreateObject(L"Box", 3, QV::ENodeType(3));
    g_pBox->m_kExport.m_pOwner = g_pBox;
    CRefPtr<standin::CHostMaterial> pMaterial = AdoptRef(new standin::CHostMaterial(L"Box_Mat"));
    pMaterial->m_kUvIslands = {{KT::CVector3<float>(0.5f, 0.5f, 0.0f)}};
    g_pBox->m_kMaterials.push_back(pMaterial);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const std::string strInput(reinterpret_cast<const char*>(pData), nSize);
    const size_t nFeed = strInput.find('\f');
    if (nFeed != std::string::npos)
        CheckNames(strInput.substr(0, nFeed));
    const std::string strImage = nFeed == std::string::npos ? strInput : strInput.substr(nFeed + 1);
    fuzz::WriteDriveFile(std::wstring(kReturnFolder) + L"Box_1001_diffuse.png", strImage);

    CZBrushToFGMeshInfo kRow;
    (void)kRow.m_kTargets.Add({L"Box", g_pBox});
    (void)kRow.m_kTargetIndices.Add(0);
    kRow.m_nSelectedTarget = 0;
    kRow.m_bTexture = true;
    kRow.m_strFileTitle = L"Box";
    kRow.m_eTargetNodeType = QV::ENodeType(3);
    // The wanted size from the input's length: keep, small, or the custom option.
    const int32_t kSizes[] = {0, 16, kTextureSizeCustom};
    (void)kRow.m_kTextureSizes.Add(kSizes[nSize % 3]);
    kRow.m_nTextureSizeIndex = 0;

    CGozImageImport kImport;
    kImport.m_pApp = g_pHost;
    (void)kImport.m_kRows.Add(kRow);
    kImport.m_strReturnFolder = kReturnFolder;
    kImport.m_strPixologicFolder = "C:\\Users\\Public\\Pixologic\\";
    kImport.m_strPluginFolder = L"C:\\Plugins\\QVGoZBrush";
    CGoZNameTable kNameTable;
    kImport.m_pNameTable = &kNameTable;
    standin::CHostMaterial* pMaterial = g_pBox->FindMaterial(L"Box_Mat");
    pMaterial->m_pDiffuse = nullptr;
    if (KTOK(kImport.Run()) && pMaterial->m_pDiffuse) {
        const QSize kApplied = pMaterial->m_pDiffuse->m_kImage.size();
        if (kApplied.width() > kMaxReturnedImageSide || kApplied.height() > kMaxReturnedImageSide ||
            (kSizes[nSize % 3] == 16 && kApplied != QSize(16, 16)))
            std::abort();
    }
    g_pHost->GetLog().Clear();
    return 0;
}
