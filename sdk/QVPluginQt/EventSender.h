#pragma once

#include "QVPluginQt/AutoTestRequest.h"
#include "QVPluginQt/FileType.h"
#include "QVPluginQt/ProjectDataType.h"

#include "foundation/Containers.h"
#include "foundation/Handle.h"

#include <QObject>
#include <QString>

namespace QV {

class CBaseEvent;

// The host's general signals. The host owns the one sender and emits on its
// user-interface thread; plug-ins connect to it and emit ObjectAdded.
class CEventSender : public QObject
{
    Q_OBJECT
public:
    explicit CEventSender(QObject* pParent = nullptr);
    ~CEventSender() override;

Q_SIGNALS:
    // GoZ meshes came back from ZBrush.
    void GoZDataUpdated();
    void FileLoaded(QV::EFileType eType);
    void ObjectSelectionChanged();
    void ProjectDataChanged(QV::EProjectDataType eType);
    void UndoRedoDone();
    // Object data changed; pEvent tells what (never owned by the receiver).
    void ObjectDataChanged2(QV::CBaseEvent* pEvent);
    // The timeline started or stopped playing.
    void Played();
    void Stopped();
    // The host asks for built-in tests; strHostPath names where it wants reports.
    void RunAutoTestForPlugins(const QV::CAutoTestRequest& kRequest, const QString& strHostPath);
    // A plug-in created or updated these objects.
    void ObjectAdded(KT::CArrayList<KT::CHandle*> kObjects);
};

} // namespace QV
