/*
 * Loads a Qt Designer form at run time and passes its widgets on for binding. SetUiPath must come
 * first, because LoadForm opens the stored path. InitUi then may let FillWidget lay the form out
 * in its window, while InitToolbarAndMenuUi ends in CollectToolBarsAndMenus. Both work on one
 * root, held weakly because a window may destroy it first.
 */
#include "QVPluginQt/WidgetBuilder.h"

#include "foundation/StringUtils.h"

#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QUiLoader>
#include <QVBoxLayout>

namespace QV {

CWidgetBuilder::CWidgetBuilder() = default;

CWidgetBuilder::~CWidgetBuilder()
{
    DeleteOwnedRoot();
}

void CWidgetBuilder::SetUiPath(const QString& strUiPath)
{
    m_strUiPath = strUiPath;
    // For example, "a/Main.ui" gives "a/Main.preset".
    m_strPresetPath = QString::fromStdWString(ReplaceFromLast(strUiPath.toStdWString(), L".", L".preset"));
}

void CWidgetBuilder::SetLayoutIniPath(const QString& strLayoutIniPath)
{
    m_strLayoutIniPath = strLayoutIniPath;
}

void CWidgetBuilder::SetHostArgument(const QString& strHostArgument)
{
    m_strHostArgument = strHostArgument;
}

KT::Result CWidgetBuilder::LoadForm(QWidget* pParent)
{
    QFile kFile(m_strUiPath);
    if (!kFile.exists())
        return KTE_FILENOTFOUND;
    if (!kFile.open(QIODevice::ReadOnly))
        return KTE_IOFAIL;
    QUiLoader kLoader;
    QWidget* pForm = kLoader.load(&kFile, pParent);
    if (!pForm)
        return KTE_INVALIDDATA;
    // Runs only after the new form has loaded, so a failed load leaves the earlier root in place.
    DeleteOwnedRoot();
    m_pRoot = pForm;
    m_bLoaded = true;
    return KTS_OK;
}

void CWidgetBuilder::FillWidget(QWidget* pWidget)
{
    auto* pForm = qobject_cast<QWidget*>(m_pRoot.data());
    if (!pForm)
        return;
    if (!pWidget->layout()) {
        auto* pLayout = new QVBoxLayout(pWidget);
        pLayout->setContentsMargins(0, 0, 0, 0);
    }
    pWidget->layout()->addWidget(pForm);
    if (!pForm->windowTitle().isEmpty())
        pWidget->setWindowTitle(pForm->windowTitle());
}

void CWidgetBuilder::DeleteOwnedRoot()
{
    // The pointer is null if the form is already destroyed; a parented root is left to its parent,
    // avoiding a double delete.
    if (m_pRoot && !m_pRoot->parent())
        delete m_pRoot.data();
    m_pRoot = nullptr;
}

KT::Result CWidgetBuilder::CollectToolBarsAndMenus(QWidget* pRoot, KT::CArrayList<QPointer<QToolBar>>& kToolBars,
                                                   KT::CArrayList<QPointer<QMenu>>& kMenus)
{
    auto* pWindow = qobject_cast<QMainWindow*>(pRoot);
    if (!pWindow)
        return KTE_INVALIDDATA;
    for (QToolBar* pToolBar : pWindow->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        // A failed Add returns at once, leaving the earlier entries in the list.
        KT_RETURN_IF_FAILED(kToolBars.Add(QPointer<QToolBar>(pToolBar)));
    }
    auto* pMenuBar = pWindow->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (!pMenuBar)
        return KTS_OK;
    for (QAction* pAction : pMenuBar->actions()) {
        // Actions without a submenu are plain commands and are skipped.
        if (!pAction->menu())
            continue;
        KT_RETURN_IF_FAILED(kMenus.Add(QPointer<QMenu>(pAction->menu())));
    }
    return KTS_OK;
}

} // namespace QV
