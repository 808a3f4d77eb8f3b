#pragma once

#include "Quorvane/SubstanceGraph.h"

#include "foundation/Containers.h"
#include "foundation/Handle.h"
#include "foundation/Result.h"

#include <QString>

#include <cstdint>
#include <string>

namespace QV {

// The host's user-interface services.
class IUIService
{
public:
    // Standard buttons of MessageBox, as buttons, default button and answer.
    static constexpr int32_t BUTTON_OK = 0x400;
    static constexpr int32_t BUTTON_YES = 0x4000;
    static constexpr int32_t BUTTON_NO = 0x10000;
    static constexpr int32_t BUTTON_CANCEL = 0x400000;
    // The icon the plug-in passes with its messages.
    static constexpr int32_t ICON_WARNING = 2;

    virtual ~IUIService() = default;

    // Makes kObjects the selection. nMode and bNotify are the host's; the plug-in
    // passes 0 and true.
    virtual KT::Result SelectObjects(const KT::CArrayList<KT::CHandle*>& kObjects, int32_t nMode, bool bNotify) = 0;
    // Shows a modal message and answers the standard button pressed. nReserved is 0.
    virtual int32_t MessageBox(const QString& strText, const QString& strTitle, int32_t nReserved, int32_t nIcon,
                               int32_t nButtons, int32_t nDefaultButton, const QString& strDetail) = 0;

    // Whether a command may run now; the plug-in passes 0 and true.
    virtual bool CanRunCommand(int32_t nCommand, bool bInteractive) = 0;
    // The host's conform services.
    virtual IConformService* Conform() = 0;
    // Redraws the host's views; nMode is the host's (plug-ins pass 0).
    virtual KT::Result RefreshView(int32_t nMode) = 0;
    // Reports a step of the user's work to the host's usage log.
    virtual KT::Result ReportStep(const std::string& strStep, const std::wstring& strText,
                                  const std::wstring& strTime) = 0;
};

} // namespace QV
