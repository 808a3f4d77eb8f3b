#pragma once

#include "host/GoZReturnListener.h"
#include "host/HostCallLog.h"
#include "host/HostScene.h"
#include "host/ModalDialogDriver.h"
#include "host/ShownDialogDriver.h"
#include "host/StandinAutoTest.h"
#include "host/StandinAvatar.h"
#include "host/StandinCharacter.h"
#include "host/StandinContent.h"
#include "host/StandinEdit.h"
#include "host/StandinEnvironment.h"
#include "host/StandinFile.h"
#include "host/StandinImageEdit.h"
#include "host/StandinImages.h"
#include "host/StandinQuery.h"
#include "host/StandinUI.h"

#include "QVPluginQt/EventSender.h"
#include "QVPluginQt/FigmoraEventSender.h"
#include "Quorvane/QuorvaneInterface.h"

#include <QMainWindow>

#include <memory>

namespace standin {

// The stand-in host application: an in-memory scene behind the host interface, a
// hidden main window, both event senders and a log of every call the plug-in made.
// Needs a QApplication; everything runs on its thread.
class CStandinHost : public QV::CQuorvaneInterface
{
public:
    CStandinHost();
    ~CStandinHost() override;

    QV::CEventSender* GetEventSender() override;
    QV::IImageService* Image() override;
    QV::IImageEditService* ImageEdit() override;
    QV::IEditService* Edit() override;
    QV::IFileService* File() override;
    QV::IQueryService* Query() override;
    QV::IUIService* UI() override;
    QV::IContentService* Content() override;
    QV::ICharacterService* Character() override;
    QV::IAutoTestService* AutoTest() override;
    QV::IMaterialService* Material() override;
    QV::IAvatarService* Avatar() override;
    QV::CFigmoraEventSender* GetFigmoraEventSender() override;
    QV::IEnvironmentService* Environment() override;
    QV::IMeshMaterialService* MeshMaterial() override;

    // What a user does in the host, each followed by the host's signal.
    void Select(const std::vector<CHostObject*>& kObjects);
    void Play();
    void Stop();
    void ChangeObjectData(QV::CBaseEvent* pEvent);
    void RequestExpressionGoZ();
    // Listens for the GoZ program's report that GoZ data came back, which the host
    // answers with GoZDataUpdated. False when the local socket cannot be opened.
    bool ListenForGoZReturns(const QString& strSocketName);

    CHostScene& GetScene() { return m_kScene; }
    CHostCallLog& GetLog() { return m_kLog; }
    QMainWindow& GetMainWindow() { return *m_pMainWindow; }
    CStandinUI& GetUI() { return m_kUI; }
    CStandinFile& GetFile() { return m_kFile; }
    CStandinAutoTest& GetAutoTest() { return m_kAutoTest; }
    CStandinEnvironment& GetEnvironment() { return m_kEnvironment; }
    CStandinQuery& GetQuery() { return m_kQuery; }
    CStandinImages& GetImages() { return m_kImages; }
    // Closes the dialogs the plug-in runs modally, after a look at each.
    CModalDialogDriver& GetModalDriver() { return m_kModalDriver; }
    // Acts on the dialogs the plug-in makes modal and only shows, after a look at each.
    CShownDialogDriver& GetShownDriver() { return m_kShownDriver; }

private:
    CHostScene m_kScene;
    CHostCallLog m_kLog;
    std::unique_ptr<QMainWindow> m_pMainWindow;
    QV::CEventSender m_kEventSender;
    QV::CFigmoraEventSender m_kFigmoraEventSender;
    CStandinQuery m_kQuery;
    CStandinUI m_kUI;
    CStandinFile m_kFile;
    CStandinContent m_kContent;
    CStandinAvatar m_kAvatar;
    CStandinAutoTest m_kAutoTest;
    CStandinEnvironment m_kEnvironment;
    CStandinEdit m_kEdit;
    CStandinImages m_kImages;
    CStandinCharacter m_kCharacter;
    CStandinImageEdit m_kImageEdit;
    CModalDialogDriver m_kModalDriver;
    CShownDialogDriver m_kShownDriver;
    CGoZReturnListener m_kReturnListener;
};

} // namespace standin
