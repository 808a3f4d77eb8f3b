#include "host/StandinHost.h"

namespace standin {

// Members are built in the order the class declares them, not the order of this list. The scene,
// log, window and event sender must stay declared ahead of the services that take them.
CStandinHost::CStandinHost()
    : m_pMainWindow(std::make_unique<QMainWindow>()), m_kQuery(m_kScene, m_kLog, m_pMainWindow.get()),
      m_kUI(m_kScene, m_kLog, m_kEventSender), m_kFile(m_kScene, m_kLog), m_kContent(m_kLog),
      m_kAvatar(m_kScene, m_kLog), m_kAutoTest(m_kLog), m_kEnvironment(m_kLog), m_kEdit(m_kScene, m_kLog),
      m_kImages(m_kLog), m_kCharacter(m_kScene, m_kLog), m_kImageEdit(m_kLog), m_kModalDriver(m_kLog),
      m_kShownDriver(m_kLog), m_kReturnListener(m_kEventSender)
{
    m_pMainWindow->setObjectName("FigmoraMainWindow");
    // Without this, GetFileHandle would refuse every request with KTE_INVALIDARG.
    m_kFile.m_pScene = &m_kScene;
}

CStandinHost::~CStandinHost() = default;

QV::CEventSender* CStandinHost::GetEventSender()
{
    m_kLog.Record("GetEventSender");
    return &m_kEventSender;
}

QV::IImageService* CStandinHost::Image()
{
    return &m_kImages;
}

QV::IImageEditService* CStandinHost::ImageEdit()
{
    return &m_kImageEdit;
}

QV::IEditService* CStandinHost::Edit()
{
    return &m_kEdit;
}

QV::IFileService* CStandinHost::File()
{
    return &m_kFile;
}

QV::IQueryService* CStandinHost::Query()
{
    return &m_kQuery;
}

QV::IUIService* CStandinHost::UI()
{
    return &m_kUI;
}

QV::IContentService* CStandinHost::Content()
{
    return &m_kContent;
}

QV::ICharacterService* CStandinHost::Character()
{
    return &m_kCharacter;
}

QV::IAutoTestService* CStandinHost::AutoTest()
{
    return &m_kAutoTest;
}

QV::IMaterialService* CStandinHost::Material()
{
    // The same object as Image() and MeshMaterial() return, so the three interfaces share its
    // state.
    return &m_kImages;
}

QV::IAvatarService* CStandinHost::Avatar()
{
    return &m_kAvatar;
}

QV::CFigmoraEventSender* CStandinHost::GetFigmoraEventSender()
{
    m_kLog.Record("GetFigmoraEventSender");
    return &m_kFigmoraEventSender;
}

QV::IEnvironmentService* CStandinHost::Environment()
{
    return &m_kEnvironment;
}

QV::IMeshMaterialService* CStandinHost::MeshMaterial()
{
    return &m_kImages;
}

void CStandinHost::Select(const std::vector<CHostObject*>& kObjects)
{
    // Stored before the signal, so a slot that asks for the selection already sees the new one.
    m_kScene.m_kSelection = kObjects;
    emit m_kEventSender.ObjectSelectionChanged();
}

void CStandinHost::Play()
{
    m_kScene.m_bPlaying = true;
    emit m_kEventSender.Played();
}

void CStandinHost::Stop()
{
    m_kScene.m_bPlaying = false;
    emit m_kEventSender.Stopped();
}

void CStandinHost::ChangeObjectData(QV::CBaseEvent* pEvent)
{
    // Only passes the event on; the scene itself is not changed.
    emit m_kEventSender.ObjectDataChanged2(pEvent);
}

void CStandinHost::RequestExpressionGoZ()
{
    emit m_kFigmoraEventSender.ExpressionGoZBrushDialog();
}

bool CStandinHost::ListenForGoZReturns(const QString& strSocketName)
{
    return m_kReturnListener.Listen(strSocketName);
}

} // namespace standin
