#pragma once

class QWidget;

namespace QV {
class CWidgetBuilder;
}

// Base of each window's widget-binding component. A component is a member of its
// window; the window hands it to its widget builder, which calls SetupUi while it
// loads the form. Fields are plain pointers to objects of the form, null until bound
// and null for an object the form lacks.
class CUiComponent
{
public:
    CUiComponent() = default;
    CUiComponent(const CUiComponent&) = delete;
    CUiComponent& operator=(const CUiComponent&) = delete;
    virtual ~CUiComponent() = default;

    // Binds every field by object name with pBuilder->FindChild<T>, in the
    // component's order (which is the order of names in the not-found list).
    virtual void SetupUi(QV::CWidgetBuilder* pBuilder) = 0;
    // The form's root widget bound by SetupUi.
    virtual QWidget* GetRootWidget() = 0;
};
