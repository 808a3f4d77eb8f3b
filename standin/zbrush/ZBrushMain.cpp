// ZBrush.exe: the stand-in ZBrush. Started by the plug-in with the GoZ command script,
// it does what a GoZ round trip in ZBrush does, visibly: it reads the exchange folder
// whose "GoZ.json" is newest and the host's object list, moves every vertex of every
// listed GoZ mesh along its normal by kSculptDistance and writes the mesh back in
// place, returns each exported texture tile into "Return" as
// "<mesh>_<tile>_diffuse.png" (colours inverted) and "<mesh>_<tile>_normal.png" (the
// height image's slopes as a normal map), leaves the "VelluxUpdate" marker folder when
// "GoZ.json" asks for the detail layer, adds, when the setting QVGOZ_ZBRUSH_EXTRA_MESH
// names one (a plain title), a mesh of its own (a textured triangle in the GoZ project
// folder, with its returned diffuse tile 1001), writes the object list of what it
// returns and ends its GoZ run by removing the exchange's busy marker "FLAG" (which
// the plug-in creates right after starting ZBrush, so it waits a moment for it) and
// starts the host's GoZ program ("GOZBRUSH_COMMAND" of "GoZ_Info.txt"). It records its
// run first. Without its command script (the first argument, an existing file) it
// does nothing and exits with 3; otherwise with 0.

#include "GoZExchange.h"
#include "RunRecord.h"

#include "host/GozMeshFile.h"

#include "win32/PathMapper.h"
#include "win32/Process.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QThread>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>

namespace {

constexpr float kSculptDistance = 0.05f;
constexpr int kNoCommandScript = 3;
constexpr int kMarkerWaitMilliseconds = 5000;

QString Native(const std::wstring& strPath)
{
    return QString::fromStdString(win32::MapPath(strPath));
}

std::wstring TitleOf(const std::wstring& strPath)
{
    const std::wstring::size_type nSeparator = strPath.find_last_of(L"\\/");
    return nSeparator == std::wstring::npos ? strPath : strPath.substr(nSeparator + 1);
}

// Moves every vertex along its normal (the normalised sum of its faces' normals).
void Sculpt(standin::CGozMesh& kMesh)
{
    std::vector<KT::CVector3<float>> kNormals(kMesh.kPositions.size());
    for (const std::vector<int>& kFace : kMesh.kFaces) {
        const KT::CVector3<float>& a = kMesh.kPositions[static_cast<size_t>(kFace[0])];
        const KT::CVector3<float>& b = kMesh.kPositions[static_cast<size_t>(kFace[1])];
        const KT::CVector3<float>& c = kMesh.kPositions[static_cast<size_t>(kFace[2])];
        const KT::CVector3<float> u(b.x - a.x, b.y - a.y, b.z - a.z), v(c.x - a.x, c.y - a.y, c.z - a.z);
        const KT::CVector3<float> n(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x);
        for (int nIndex : kFace) {
            KT::CVector3<float>& kSum = kNormals[static_cast<size_t>(nIndex)];
            kSum = KT::CVector3<float>(kSum.x + n.x, kSum.y + n.y, kSum.z + n.z);
        }
    }
    for (size_t i = 0; i < kMesh.kPositions.size(); ++i) {
        const KT::CVector3<float>& n = kNormals[i];
        const float fLength = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        if (fLength == 0.0f)
            continue;
        KT::CVector3<float>& p = kMesh.kPositions[i];
        const float fScale = kSculptDistance / fLength;
        p = KT::CVector3<float>(p.x + n.x * fScale, p.y + n.y * fScale, p.z + n.z * fScale);
    }
}

QImage Inverted(QImage kImage)
{
    kImage = kImage.convertToFormat(QImage::Format_ARGB32);
    kImage.invertPixels();
    return kImage;
}

// The slopes of a height image as a tangent-space normal map.
QImage HeightToNormal(const QImage& kHeight)
{
    const QImage kGrey = kHeight.convertToFormat(QImage::Format_ARGB32);
    QImage kNormal(kGrey.size(), QImage::Format_ARGB32);
    for (int y = 0; y < kGrey.height(); ++y) {
        for (int x = 0; x < kGrey.width(); ++x) {
            const int nRight = qGray(kGrey.pixel(std::min(x + 1, kGrey.width() - 1), y));
            const int nDown = qGray(kGrey.pixel(x, std::min(y + 1, kGrey.height() - 1)));
            const int nHere = qGray(kGrey.pixel(x, y));
            kNormal.setPixel(
                x, y, qRgb(std::clamp(128 + nRight - nHere, 0, 255), std::clamp(128 + nDown - nHere, 0, 255), 255));
        }
    }
    return kNormal;
}

// Returns the tiles of one mesh found in the folder as <mesh>_<tile><suffix>.
void ReturnTiles(const std::wstring& strFolder, const std::wstring& strTitle, const std::wstring& strReturn,
                 const char* pszSuffix, QImage (*fnChange)(const QImage&))
{
    const QRegularExpression kPattern("^" + QRegularExpression::escape(QString::fromStdWString(strTitle)) +
                                      "_(-?\\d+)\\.png$");
    for (const QString& strFile : QDir(Native(strFolder)).entryList(QDir::Files)) {
        const QRegularExpressionMatch kMatch = kPattern.match(strFile);
        if (!kMatch.hasMatch())
            continue;
        const QImage kImage(QDir(Native(strFolder)).filePath(strFile));
        const std::wstring strTarget =
            strReturn + L"\\" + strTitle + L"_" + kMatch.captured(1).toStdWString() + QString(pszSuffix).toStdWString();
        (void)fnChange(kImage).save(Native(strTarget), "PNG");
    }
}

QImage InvertedCopy(const QImage& kImage)
{
    return Inverted(kImage);
}

// Adds the mesh of its own that QVGOZ_ZBRUSH_EXTRA_MESH names, when the name is a plain
// title; answers its object-list entry, empty when there is none.
std::wstring AddExtraMesh(const std::wstring& strReturn)
{
    const QString strTitle = qEnvironmentVariable("QVGOZ_ZBRUSH_EXTRA_MESH");
    if (strTitle.isEmpty() || strTitle.contains(QRegularExpression("[\\\\/:\\s]")) || strTitle.startsWith('.'))
        return std::wstring();
    const std::wstring strEntry = zbrush::PixologicFolder() + L"GoZProjects\\Default\\" + strTitle.toStdWString();
    // One textured triangle: a vertex count no exported quad has, so nothing in the
    // scene matches it.
    standin::CGozMesh kMesh;
    kMesh.strName = strTitle.toStdWString();
    kMesh.kPositions = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
    kMesh.kUvs = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}};
    kMesh.kFaces = {{0, 1, 2}};
    if (!KTOK(standin::WriteGozMeshFile(strEntry + L".GoZ", kMesh)))
        return std::wstring();
    QImage kImage(16, 16, QImage::Format_ARGB32);
    kImage.fill(qRgb(200, 120, 40));
    (void)kImage.save(Native(strReturn + L"\\" + strTitle.toStdWString() + L"_1001_diffuse.png"), "PNG");
    return strEntry;
}

// The end of the GoZ run: the busy marker goes, once the plug-in has made it.
void RemoveBusyMarker(const std::wstring& strExchange)
{
    const QString strMarker = Native(strExchange + L"\\FLAG");
    QElapsedTimer kWaited;
    kWaited.start();
    while (!QFileInfo::exists(strMarker) && kWaited.elapsed() < kMarkerWaitMilliseconds)
        QThread::msleep(20);
    if (QFileInfo(strMarker).isDir())
        (void)QDir(strMarker).removeRecursively();
    else
        (void)QFile::remove(strMarker);
}

} // namespace

int main(int argc, char** argv)
{
    RecordRun(argc, argv);
    if (argc < 2 || !QFileInfo(Native(QString::fromLocal8Bit(argv[1]).toStdWString())).isFile())
        return kNoCommandScript;
    const std::wstring strExchange = zbrush::FindExchangeFolder();
    if (strExchange.empty())
        return 0;
    const QJsonObject kSettings =
        QJsonDocument::fromJson(QByteArray::fromStdString(zbrush::ReadBytes(strExchange + L"\\GoZ.json"))).object();
    const std::wstring strReturn = strExchange + L"\\Return";
    QDir().mkpath(Native(strReturn));

    std::vector<std::wstring> kEntries = zbrush::ReadObjectList();
    for (const std::wstring& strEntry : kEntries) {
        standin::CGozMesh kMesh;
        if (KTOK(standin::ReadGozMeshFile(strEntry + L".GoZ", kMesh))) {
            Sculpt(kMesh);
            (void)standin::WriteGozMeshFile(strEntry + L".GoZ", kMesh);
        }
        const std::wstring strTitle = TitleOf(strEntry);
        ReturnTiles(strExchange + L"\\Diffuse", strTitle, strReturn, "_diffuse.png", InvertedCopy);
        ReturnTiles(strExchange + L"\\Displacement", strTitle, strReturn, "_normal.png", HeightToNormal);
    }
    if (kSettings.value("detailLayer").toBool())
        QDir().mkpath(Native(strExchange + L"\\VelluxUpdate"));
    const std::wstring strExtra = AddExtraMesh(strReturn);
    if (!strExtra.empty())
        kEntries.push_back(strExtra);
    (void)zbrush::WriteObjectList(kEntries);
    RemoveBusyMarker(strExchange);

    const std::wstring strProgram =
        zbrush::ReadInfoValue(zbrush::ApplicationFolder() + L"GoZ_Info.txt", "GOZBRUSH_COMMAND");
    if (!strProgram.empty())
        (void)win32::StartDetached(zbrush::ApplicationFolder() + strProgram, {}, std::wstring());
    return 0;
}
