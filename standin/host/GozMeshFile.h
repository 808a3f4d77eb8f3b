#pragma once

#include "foundation/Result.h"
#include "foundation/Vector3.h"

#include <array>
#include <string>
#include <vector>

namespace standin {

// The stand-in's own GoZ mesh file, a small text format that both the stand-in host
// and the stand-in ZBrush read and write:
//
//   GOZSTANDIN 1
//   name <mesh name>
//   v <x> <y> <z>       one line per vertex
//   vt <u> <v>          one line per vertex, in vertex order (none when untextured)
//   f <i> <j> <k> [<l>] one line per triangle or quad, zero-based vertex indices
//
// Lines end with "\n"; numbers use the C locale with 9 significant digits, so floats
// read back exactly.
struct CGozMesh
{
    std::wstring strName;
    std::vector<KT::CVector3<float>> kPositions;
    std::vector<std::array<float, 2>> kUvs;
    std::vector<std::vector<int>> kFaces;

    bool operator==(const CGozMesh& other) const;
};

// The file's text for the mesh.
std::string GozMeshToText(const CGozMesh& kMesh);
// Parses the text. KTE_INVALIDDATA for a wrong header, an unknown or short line, a
// UV count that is neither 0 nor the vertex count, or a face index out of range.
KT::Result GozMeshFromText(const std::string& strText, CGozMesh& kMesh);

// Writes and reads a file at a path in Windows form (mapped to this machine).
// KTE_IOFAIL when it cannot be written; KTE_FILENOTFOUND when it cannot be read;
// KTE_INVALIDDATA as above.
KT::Result WriteGozMeshFile(const std::wstring& strPath, const CGozMesh& kMesh);
KT::Result ReadGozMeshFile(const std::wstring& strPath, CGozMesh& kMesh);

// A unit quad in the XY plane facing +Z with UVs 0..1 scaled by fUvScale and moved
// by the offsets, as two triangles.
CGozMesh MakeQuadMesh(const std::wstring& strName, float fUvScale = 1.0f, float fUOffset = 0.0f, float fVOffset = 0.0f);

} // namespace standin
