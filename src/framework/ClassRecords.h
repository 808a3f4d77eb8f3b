#pragma once

#include "framework/ClassInfo.h"

namespace KT {

// The class records of the framework, one per class, never freed. Their classId is set by
// the library's start-up (FrameworkStartup.cpp) and constant afterwards; nothing else
// writes them. The classes with a record only (CPolyMeshData, CControl, CDataControl,
// CNode, CBoundingMesh, CGroupData, CCustomData, CCustomDataHP) have no code here: their
// objects come from the host.
extern ClassInfo g_kCBaseInfo;
extern ClassInfo g_kCNerithInfo;
extern ClassInfo g_kCSpatialInfo;
extern ClassInfo g_kCGeometryInfo;
extern ClassInfo g_kCTriMeshInfo;
extern ClassInfo g_kCGeometryDataInfo;
extern ClassInfo g_kCTriMeshDataInfo;
extern ClassInfo g_kCUvwMapInfo;
extern ClassInfo g_kCUvwMapDataInfo;
extern ClassInfo g_kCPolyMeshDataInfo;
extern ClassInfo g_kCControlInfo;
extern ClassInfo g_kCDataControlInfo;
extern ClassInfo g_kCNodeInfo;
extern ClassInfo g_kCBoundingMeshInfo;
extern ClassInfo g_kCGroupDataInfo;

// The records of the custom-data classes, built by the start-up through the registering
// ClassInfo constructor (on first use should anything ask before it).
const ClassInfo& GetCCustomDataInfo();
const ClassInfo& GetCCustomDataHPInfo();

} // namespace KT
