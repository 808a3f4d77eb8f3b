#pragma once

#include "QVPluginQt/SaveFileOption.h"

#include "foundation/Result.h"

#include <QString>

#include <string>

namespace QV {
class CQuorvaneInterface;
}

// The one-pose motion files of an export run in the GoZ project folder P (Pixologic
// folder + "GoZProjects/Default/"): P + name + ".ktMotion" for a character of node type
// 3, else P + name + ".qMotionPlus". The host saves the first file of a run; every
// later name gets a byte copy of it, so all files of a run hold the same pose.
class CGozPoseMotion
{
public:
    // pApp is lent. strCache is the run's motion-file cache (the path of the first file
    // saved, empty until then), kept by the caller and updated here. eDataType is the
    // motion-plus data type the return side expects.
    CGozPoseMotion(QV::CQuorvaneInterface* pApp, QString strPixologicFolder, QV::EMotionPlusData eDataType,
                   QString& strCache);

    // The motion file of the GoZ name: copied from the cached file when the cache is
    // set (the copy's code is returned), else saved by the host for the current
    // character (file type 13 without options for node type 3, else 33 with a
    // motion-plus option), the two range values read from the project; on success
    // the cache becomes the path. The host's failure code leaves the cache empty.
    KT::Result SaveGozPoseMotion(const std::wstring& strGozName);

private:
    QV::CQuorvaneInterface* m_pApp;
    QString m_strPixologicFolder;
    QV::EMotionPlusData m_eDataType;
    QString& m_strCache;
};
