// figmora-standin <plug-in folder>/ [scene.json]
// figmora-standin <plug-in folder>/ --autotest [host path]
// Plays the host: loads the GoZ plug-in from its folder headless, initialises it,
// lists the menus, tool bars and actions it built, then walks through a few
// selections and host events and shows how the two GoZ actions react. Last it opens
// the export dialog through the GoZ action on the sample scene of SampleScene.json
// (or of the second argument), prints its rows and presses GoZ: the export runs, the
// stand-in ZBrush sculpts and returns, and the program waits until the host hears
// that GoZ data came back, then prints the exchange folder and the programs started.
// The import dialog then opens; its rows are printed, Import is pressed, and the scene
// after the import is printed and checked (ImportDialogJob.h, ImportRoundTrip.h). A
// second round trip follows from the scene the import left. Exits with 0 only when
// both imports did what their rows asked.
// With --autotest it only asks the plug-in to run its built-in test (AutoTestJob.h).

#include "AutoTestJob.h"
#include "ExportDialogJob.h"
#include "DialogPictures.h"
#include "ExportRoundTrip.h"
#include "ImportDialogJob.h"

#include "host/PluginLibrary.h"
#include "host/StandinHost.h"

#include "QVPluginQt/EditBlendShapeEvent.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTextStream>
#include <QToolBar>

#include <functional>

namespace {

QTextStream& Out()
{
    static QTextStream s_kOut(stdout);
    return s_kOut;
}

QString ResultText(KT::Result r)
{
    return "0x" + QString::number(static_cast<uint32_t>(r.code), 16).rightJustified(8, '0');
}

QString ActionText(const QAction* pAction)
{
    if (!pAction)
        return "(missing)";
    return QString("%1 \"%2\" %3")
        .arg(pAction->objectName(), pAction->text(), pAction->isEnabled() ? "enabled" : "disabled");
}

void PrintMenu(const QMenu* pMenu, int nDepth)
{
    const QString strIndent(nDepth * 2, ' ');
    Out() << strIndent << "menu " << pMenu->objectName() << " \"" << pMenu->title() << "\"\n";
    for (const QAction* pAction : pMenu->actions()) {
        if (pAction->menu())
            PrintMenu(pAction->menu(), nDepth + 1);
        else
            Out() << strIndent << "  action " << ActionText(pAction) << "\n";
    }
}

struct CActions
{
    QAction* pGoZ = nullptr;
    QAction* pExpressionGoZ = nullptr;
};

CActions PrintUi(QV::CPluginInterface& kPlugin)
{
    CActions kActions;
    QList<QMenu*> kMenus;
    QList<QToolBar*> kToolBars;
    QList<QAction*> kContext;
    (void)kPlugin.GetMenusList(kMenus);
    (void)kPlugin.GetToolBarsList(kToolBars);
    (void)kPlugin.GetContextList(kContext);
    for (const QMenu* pMenu : kMenus) {
        if (pMenu)
            PrintMenu(pMenu, 1);
    }
    for (QToolBar* pToolBar : kToolBars) {
        if (!pToolBar)
            continue;
        Out() << "  tool bar " << pToolBar->objectName() << " \"" << pToolBar->windowTitle() << "\"\n";
        for (QAction* pAction : pToolBar->actions()) {
            Out() << "    action " << ActionText(pAction) << "\n";
            if (pAction->objectName() == "qtGoZAction")
                kActions.pGoZ = pAction;
            else if (pAction->objectName() == "qtExpressionGoZAction")
                kActions.pExpressionGoZ = pAction;
        }
    }
    Out() << "  context actions: " << kContext.size() << "\n";
    return kActions;
}

void Step(const CActions& kActions, const QString& strWhat, const std::function<void()>& fnDo)
{
    Out() << "  " << strWhat << "\n";
    fnDo();
    Out() << QString("      GoZ: %1, Expression GoZ: %2\n")
                 .arg(kActions.pGoZ && kActions.pGoZ->isEnabled() ? "enabled" : "disabled",
                      kActions.pExpressionGoZ && kActions.pExpressionGoZ->isEnabled() ? "enabled" : "disabled");
}

int Run(const QString& strPluginFolder, const QString& strScenePath)
{
    // The stand-in ZBrush returns a mesh of its own, which the import creates as a prop.
    qputenv("QVGOZ_ZBRUSH_EXTRA_MESH", "Lamp");
    const standin::CExportMachine kMachine;
    // What an earlier round trip left: the vase's GoZ file and the object list naming it.
    standin::CZBrushFixture::WriteFile(standin::CExportMachine::kProject + std::wstring(L"Vase.GoZ"), "GoZ mesh");
    standin::CZBrushFixture::WriteFile(L"C:\\Users\\Public\\Pixologic\\GoZApps\\Figmora\\GoZ_ObjectList.txt",
                                       "C:\\Users\\Public\\Pixologic\\GoZProjects\\Default\\Vase\n");
    standin::CStandinHost kHost;
    standin::CHostScene& kScene = kHost.GetScene();
    kScene.m_kSupportedGenerations = {L"G3", L"G3Plus"};
    standin::CHostObject* pCharacter = kScene.CreateCharacter(L"Kaylee", L"G3Plus");
    kScene.CreateObject(L"Kaylee_EyeOcclusion", 1, QV::ENodeType::EyeElement50, pCharacter);
    kScene.CreateObject(L"Kaylee_Tearline", 1, QV::ENodeType::EyeElement51, pCharacter);
    kScene.CreateObject(L"Kaylee_Eyes", 1, QV::ENodeType::Eye36, pCharacter);
    kScene.CreateObject(L"Kaylee_Teeth", 1, QV::ENodeType::Teeth37, pCharacter);
    standin::CHostObject* pOldCharacter = kScene.CreateCharacter(L"Oldie", L"G1");
    standin::CHostObject* pProp = kScene.CreateObject(L"Chair", 3, QV::ENodeType(3));
    standin::CHostObject* pLight = kScene.CreateObject(L"Sun", 5, QV::ENodeType(7));
    pLight->m_bGoZSupported = false;
    kScene.m_pCurrentAvatar = pCharacter;

    standin::CPluginLibrary kLibrary;
    KT::Result r = kLibrary.Load(strPluginFolder);
    Out() << "Loading " << kLibrary.GetFileName() << ": " << ResultText(r) << "\n";
    if (!KTOK(r))
        return 1;
    const QJsonObject kMeta = kLibrary.GetMetaData();
    Out() << "  interface " << kMeta.value("IID").toString() << ", class " << kMeta.value("className").toString()
          << " (" << kLibrary.GetInstance()->metaObject()->className() << ")\n";
    QV::CPluginInterface& kPlugin = *kLibrary.GetPlugin();
    Out() << "  compatible applications 0x" << QString::number(kPlugin.GetCompatibleApps(), 16)
          << ", valid in this host: " << (kPlugin.IsValid(&kHost) ? "yes" : "no") << "\n";

    r = kPlugin.Initialize(strPluginFolder, QString(), &kHost);
    Out() << "Initialize: " << ResultText(r) << "\n";
    if (!KTOK(r))
        return 1;
    const CActions kActions = PrintUi(kPlugin);

    Out() << "How the GoZ actions react:\n";
    Step(kActions, "form's initial state", [] {});
    Step(kActions, "nothing selected", [&] { kHost.Select({}); });
    Step(kActions, "prop Chair selected", [&] { kHost.Select({pProp}); });
    Step(kActions, "Chair and light Sun selected (Sun is refused)", [&] { kHost.Select({pProp, pLight}); });
    Step(kActions, "character Oldie of unsupported generation G1 selected", [&] { kHost.Select({pOldCharacter}); });
    Step(kActions, "character Kaylee selected", [&] { kHost.Select({pCharacter}); });
    Step(kActions, "timeline plays", [&] { kHost.Play(); });
    Step(kActions, "timeline stops", [&] { kHost.Stop(); });
    Step(kActions, "Kaylee enters expression editing (blend-shape edit event)", [&] {
        pCharacter->m_bEditingExpression = true;
        QV::CEditBlendShapeEvent kEvent;
        kHost.ChangeObjectData(&kEvent);
    });
    Step(kActions, "host asks for expression GoZ", [&] {
        kHost.GetLog().Clear();
        kHost.RequestExpressionGoZ();
        QStringList kSelected;
        for (const standin::CHostObject* pObject : kScene.m_kSelection)
            kSelected << QString::fromStdWString(pObject->m_strName);
        Out() << "      the plug-in selected: " << kSelected.join(", ") << "\n";
    });
    standin::CDialogPictures kPictures;
    Out() << "Dialog pictures: " << kPictures.GetFolder() << "\n";
    standin::CGoZReturnWait kReturn(kHost, kMachine);
    standin::CImportDialogJob kImportJob(kHost, kPictures, Out());
    const bool bShown = standin::RunExportDialogJob(
        kHost, strScenePath, [&] { kActions.pGoZ->trigger(); }, kPictures, Out());
    kImportJob.Mark();
    const bool bReturned = bShown && kReturn.Wait(20000);
    Out() << "  GoZ data came back: " << (bReturned ? "yes" : "no") << "\n";
    standin::PrintExportResult(kMachine, Out());
    // The way back: the return dialog the return opened, the import its Import button
    // ran, the messages shown and the scene after the import.
    const auto WayBack = [&] {
        Out() << "The way back:\n";
        const bool bImportShown = kImportJob.WaitForDialog(5000);
        if (!bImportShown)
            Out() << "  no return dialog was shown\n";
        kImportJob.PrintMessages();
        return bImportShown && standin::PrintImportResult(kHost, kImportJob.GetExpectation(), Out());
    };
    if (!bReturned || !WayBack())
        return 1;

    // A second round trip right after the first, from the scene the import left:
    // ZBrush ended its GoZ run, so the exchange is free again; this time it returns
    // only the meshes it got.
    qunsetenv("QVGOZ_ZBRUSH_EXTRA_MESH");
    kReturn.Reset();
    const bool bShownAgain = standin::RunExportDialogJob(
        kHost, QString(), [&] { kActions.pGoZ->trigger(); }, kPictures, Out());
    kImportJob.Mark();
    const bool bReturnedAgain = bShownAgain && kReturn.Wait(20000);
    Out() << "  GoZ data came back again: " << (bReturnedAgain ? "yes" : "no") << "\n";
    standin::PrintExportResult(kMachine, Out());
    return bReturnedAgain && WayBack() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication kApp(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: figmora-standin <plug-in folder>/ [scene.json]\n"
                               "       figmora-standin <plug-in folder>/ --autotest [host path]\n";
        return 2;
    }
    // The plug-in takes its folder as a full path, as a host gives it.
    const QDir kFolder(QDir::fromNativeSeparators(QString::fromLocal8Bit(argv[1])));
    QString strFolder = QDir::cleanPath(kFolder.absolutePath());
    if (!strFolder.endsWith('/'))
        strFolder += '/';
    if (argc > 2 && QString::fromLocal8Bit(argv[2]) == "--autotest")
        return standin::RunAutoTestJob(strFolder, argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString(), Out());
    return Run(strFolder, argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(QVGOZ_SAMPLE_SCENE));
}
