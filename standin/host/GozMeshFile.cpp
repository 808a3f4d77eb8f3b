/*
 * Converts meshes to and from a line-based text and moves that text through files. Writing goes
 * from the mesh through GozMeshToText to the mapped path; reading takes the whole file into memory
 * and hands it to GozMeshFromText, whose result code is passed on unchanged. The parser collects
 * lines first and checks the relations between them at the end. MakeQuadMesh builds a small
 * ready-made mesh that satisfies those checks.
 */
#include "host/GozMeshFile.h"

#include "win32/PathMapper.h"

#include <QFile>

#include <cstdio>
#include <sstream>

namespace standin {

namespace {

std::string FormatFloat(float fValue)
{
    // The longest results, such as "-1.17549435e-38", take 15 characters and the terminator, so 32
    // bytes leave room to spare.
    char acBuffer[32];
    std::snprintf(acBuffer, sizeof(acBuffer), "%.9g", static_cast<double>(fValue));
    return acBuffer;
}

} // namespace

bool CGozMesh::operator==(const CGozMesh& other) const
{
    // Comparing the position counts here keeps other.kPositions[i] in range in the loop below.
    if (strName != other.strName || kUvs != other.kUvs || kFaces != other.kFaces ||
        kPositions.size() != other.kPositions.size())
        return false;
    for (size_t i = 0; i < kPositions.size(); ++i) {
        const KT::CVector3<float>& a = kPositions[i];
        const KT::CVector3<float>& b = other.kPositions[i];
        if (a.x != b.x || a.y != b.y || a.z != b.z)
            return false;
    }
    return true;
}

std::string GozMeshToText(const CGozMesh& kMesh)
{
    std::string strText = "GOZSTANDIN 1\nname " + win32::ToUtf8(kMesh.strName) + "\n";
    for (const KT::CVector3<float>& p : kMesh.kPositions)
        strText += "v " + FormatFloat(p.x) + " " + FormatFloat(p.y) + " " + FormatFloat(p.z) + "\n";
    for (const std::array<float, 2>& uv : kMesh.kUvs)
        strText += "vt " + FormatFloat(uv[0]) + " " + FormatFloat(uv[1]) + "\n";
    for (const std::vector<int>& kFace : kMesh.kFaces) {
        strText += "f";
        for (int nIndex : kFace)
            strText += " " + std::to_string(nIndex);
        strText += "\n";
    }
    return strText;
}

KT::Result GozMeshFromText(const std::string& strText, CGozMesh& kMesh)
{
    // Drops whatever the caller's mesh held before. After a failure it may contain the lines
    // parsed up to the bad one, so use it only on KTS_OK.
    kMesh = CGozMesh();
    std::istringstream kIn(strText);
    kIn.imbue(std::locale::classic());
    std::string strLine;
    if (!std::getline(kIn, strLine) || strLine != "GOZSTANDIN 1")
        return KTE_INVALIDDATA;
    while (std::getline(kIn, strLine)) {
        std::istringstream kLine(strLine);
        kLine.imbue(std::locale::classic());
        std::string strTag;
        kLine >> strTag;
        if (strTag == "name") {
            // Takes the rest of the line after "name " instead of the next word, so "name Left
            // Arm" keeps its space. A line with nothing after the tag gives an empty name.
            kMesh.strName = win32::FromUtf8(strLine.size() > 5 ? strLine.substr(5) : std::string());
        } else if (strTag == "v") {
            KT::CVector3<float> p;
            if (!(kLine >> p.x >> p.y >> p.z))
                return KTE_INVALIDDATA;
            kMesh.kPositions.push_back(p);
        } else if (strTag == "vt") {
            std::array<float, 2> uv{};
            if (!(kLine >> uv[0] >> uv[1]))
                return KTE_INVALIDDATA;
            kMesh.kUvs.push_back(uv);
        } else if (strTag == "f") {
            std::vector<int> kFace;
            int nIndex = 0;
            // Extraction fails at the end of the line, which ends the loop; the number of indices
            // is known only then, so it is checked afterwards.
            while (kLine >> nIndex)
                kFace.push_back(nIndex);
            if (kFace.size() < 3 || kFace.size() > 4)
                return KTE_INVALIDDATA;
            kMesh.kFaces.push_back(kFace);
        } else if (!strTag.empty()) {
            // A blank line leaves the tag empty and is skipped; other unknown tags fail the parse.
            return KTE_INVALIDDATA;
        }
    }
    // These checks wait until all lines are read, because a face may come before the vertices it
    // refers to. With four positions, indices 0 to 3 pass and 4 is refused.
    if (!kMesh.kUvs.empty() && kMesh.kUvs.size() != kMesh.kPositions.size())
        return KTE_INVALIDDATA;
    for (const std::vector<int>& kFace : kMesh.kFaces) {
        for (int nIndex : kFace) {
            if (nIndex < 0 || static_cast<size_t>(nIndex) >= kMesh.kPositions.size())
                return KTE_INVALIDDATA;
        }
    }
    return KTS_OK;
}

KT::Result WriteGozMeshFile(const std::wstring& strPath, const CGozMesh& kMesh)
{
    QFile kFile(QString::fromStdString(win32::MapPath(strPath)));
    if (!kFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return KTE_IOFAIL;
    const std::string strText = GozMeshToText(kMesh);
    // A short write counts as a failure too, not just the -1 that QFile returns on an error.
    return kFile.write(strText.data(), static_cast<qint64>(strText.size())) == static_cast<qint64>(strText.size())
               ? KTS_OK
               : KTE_IOFAIL;
}

KT::Result ReadGozMeshFile(const std::wstring& strPath, CGozMesh& kMesh)
{
    QFile kFile(QString::fromStdString(win32::MapPath(strPath)));
    if (!kFile.open(QIODevice::ReadOnly))
        return KTE_FILENOTFOUND;
    return GozMeshFromText(kFile.readAll().toStdString(), kMesh);
}

CGozMesh MakeQuadMesh(const std::wstring& strName, float fUvScale, float fUOffset, float fVOffset)
{
    CGozMesh kMesh;
    kMesh.strName = strName;
    // Corners run counter-clockwise seen from +Z, and both triangles keep that order along the
    // shared diagonal 0-2. The UVs follow the same order: scale 0.5 with offsets 0.5 and 0 spans
    // (0.5, 0) to (1, 0.5).
    kMesh.kPositions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    kMesh.kUvs = {{fUOffset, fVOffset},
                  {fUOffset + fUvScale, fVOffset},
                  {fUOffset + fUvScale, fVOffset + fUvScale},
                  {fUOffset, fVOffset + fUvScale}};
    kMesh.kFaces = {{0, 1, 2}, {0, 2, 3}};
    return kMesh;
}

} // namespace standin
