#pragma once

#include "QVPluginQt/WidgetBuilder.h"

#include "foundation/Result.h"

#include <QDialog>
#include <QString>

// Loads a plug-in dialog's form as every dialog does: the builder gets the form path
// (and so its preset path), the host's text and the dialogs' layout file, then loads
// the form into pDialog and binds kUi. The builder's InitUi codes.
template <typename TComponent>
KT::Result LoadDialogForm(QV::CWidgetBuilder& kBuilder, QDialog* pDialog, TComponent& kUi, const QString& strFormPath,
                          const QString& strHostArgument, QV::CQuorvaneInterface* pApp)
{
    kBuilder.SetUiPath(strFormPath);
    kBuilder.SetHostArgument(strHostArgument);
    kBuilder.SetLayoutIniPath(":/plugin/QVGoZBrush/LayoutUI.ini");
    return kBuilder.InitUi(pDialog, &kUi, pApp, true, true);
}
