#pragma once

#include "foundation/Containers.h"
#include "foundation/Result.h"

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QToolBar>
#include <QWidget>

#include <type_traits>

namespace QV {

class CQuorvaneInterface;

// Turns one Qt Designer form from the registered resources into widgets and lets the
// window's component bind them by object name. A component is any class with
// SetupUi(CWidgetBuilder*) and GetRootWidget(). Names asked for but not found are
// kept in lookup order, for the host to report.
class CWidgetBuilder
{
public:
    CWidgetBuilder();
    CWidgetBuilder(const CWidgetBuilder&) = delete;
    CWidgetBuilder& operator=(const CWidgetBuilder&) = delete;
    // Deletes a form root that has no parent (the plug-in form loaded for its menus
    // and tool bars); a root loaded into a window belongs to that window.
    ~CWidgetBuilder();

    // Sets the form path and derives the layout-preset path from it: everything
    // before the path's last "." followed by ".preset"; a path without "." is its
    // own preset path.
    void SetUiPath(const QString& strUiPath);
    void SetLayoutIniPath(const QString& strLayoutIniPath);
    // Keeps the host's text that the window's Initialize received.
    void SetHostArgument(const QString& strHostArgument);

    const QString& GetUiPath() const { return m_strUiPath; }
    const QString& GetPresetPath() const { return m_strPresetPath; }
    const QString& GetLayoutIniPath() const { return m_strLayoutIniPath; }
    const QString& GetHostArgument() const { return m_strHostArgument; }
    bool IsLoaded() const { return m_bLoaded; }
    const QStringList& GetNotFoundList() const { return m_kNotFound; }
    QObject* GetRoot() const { return m_pRoot; }
    QObject* GetSecondRoot() const { return m_pSecondRoot; }

    // The object of class T named strName: the root itself when it carries the name
    // (null when it is no T; nothing recorded), else the first match in Qt's
    // recursive search under the root, then under the second root. Null and the
    // name recorded as not found when the form is not loaded or nothing matches.
    template <typename T>
    T* FindChild(QString strName)
    {
        if (!m_bLoaded) {
            m_kNotFound.append(strName);
            return nullptr;
        }
        if (m_pRoot && m_pRoot->objectName() == strName) {
            if constexpr (std::is_same_v<T, QWidget>)
                return m_pRoot->isWidgetType() ? static_cast<QWidget*>(m_pRoot.data()) : nullptr;
            else
                return qobject_cast<T*>(m_pRoot.data());
        }
        T* pFound = m_pRoot ? m_pRoot->findChild<T*>(strName, Qt::FindChildrenRecursively) : nullptr;
        if (!pFound && m_pSecondRoot)
            pFound = m_pSecondRoot->findChild<T*>(strName, Qt::FindChildrenRecursively);
        if (!pFound)
            m_kNotFound.append(strName);
        return pFound;
    }

    // Loads the form as a child of pWidget and binds pUi. With bFillWidget the form
    // fills pWidget (zero-margin layout) and lends it its window title; with
    // bSearchWidget pWidget becomes the second root, so objects the window made
    // itself can be bound too. pApp is the host of the window (not used by this SDK).
    // KTE_INVALIDARG for a null widget or component; the codes of LoadForm.
    template <typename TComponent>
    KT::Result InitUi(QWidget* pWidget, TComponent* pUi, CQuorvaneInterface* pApp, bool bFillWidget, bool bSearchWidget)
    {
        (void)pApp;
        if (!pWidget || !pUi)
            return KTE_INVALIDARG;
        KT_RETURN_IF_FAILED(LoadForm(pWidget));
        if (bFillWidget)
            FillWidget(pWidget);
        m_pSecondRoot = bSearchWidget ? pWidget : nullptr;
        pUi->SetupUi(this);
        return KTS_OK;
    }

    // Loads the plug-in form (a main window) on its own, binds pUi and appends the
    // tool bars of the component's root window and the menus of its menu bar, in
    // form order. KTE_INVALIDARG for a null component; the codes of LoadForm;
    // KTE_INVALIDDATA when the component's root is no main window; KTE_OUTOFMEMORY.
    template <typename TComponent>
    KT::Result InitToolbarAndMenuUi(TComponent* pUi, KT::CArrayList<QPointer<QToolBar>>& kToolBars,
                                    KT::CArrayList<QPointer<QMenu>>& kMenus, CQuorvaneInterface* pApp)
    {
        (void)pApp;
        if (!pUi)
            return KTE_INVALIDARG;
        KT_RETURN_IF_FAILED(LoadForm(nullptr));
        m_pSecondRoot = nullptr;
        pUi->SetupUi(this);
        return CollectToolBarsAndMenus(pUi->GetRootWidget(), kToolBars, kMenus);
    }

private:
    // Loads the form at the form path with QUiLoader, as a child of pParent (may be
    // null), and makes it the root; a root loaded earlier and owned by the builder is
    // deleted. KTE_FILENOTFOUND when the form does not exist, KTE_IOFAIL when it
    // cannot be read, KTE_INVALIDDATA when it does not load.
    KT::Result LoadForm(QWidget* pParent);
    void FillWidget(QWidget* pWidget);
    void DeleteOwnedRoot();
    static KT::Result CollectToolBarsAndMenus(QWidget* pRoot, KT::CArrayList<QPointer<QToolBar>>& kToolBars,
                                              KT::CArrayList<QPointer<QMenu>>& kMenus);

    bool m_bLoaded = false;
    QStringList m_kNotFound;
    QPointer<QObject> m_pRoot;
    QPointer<QObject> m_pSecondRoot;
    QString m_strUiPath;
    QString m_strPresetPath;
    QString m_strLayoutIniPath;
    QString m_strHostArgument;
};

} // namespace QV
