// The stand-in host's GoZ mesh file over any bytes, read from a file as the host reads
// returned meshes: a mesh read has face indices within its vertices and UVs for none
// or all of them, and its own text reads back as the same mesh.

#include "FuzzDrive.h"

#include "host/GozMeshFile.h"

#include <cstdlib>

namespace {

const wchar_t kFile[] = L"C:\\Users\\Public\\Pixologic\\GoZProjects\\Default\\Fuzz.GoZ";

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::UseFuzzDrive();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    fuzz::WriteDriveFile(kFile, pData, nSize);
    standin::CGozMesh kMesh;
    if (!KTOK(standin::ReadGozMeshFile(kFile, kMesh)))
        return 0;
    if (!kMesh.kUvs.empty() && kMesh.kUvs.size() != kMesh.kPositions.size())
        std::abort();
    for (const std::vector<int>& kFace : kMesh.kFaces)
        for (const int nIndex : kFace)
            if (nIndex < 0 || static_cast<size_t>(nIndex) >= kMesh.kPositions.size())
                std::abort();
    standin::CGozMesh kAgain;
    if (!KTOK(standin::GozMeshFromText(standin::GozMeshToText(kMesh), kAgain)) || !(kAgain == kMesh))
        std::abort();
    return 0;
}
