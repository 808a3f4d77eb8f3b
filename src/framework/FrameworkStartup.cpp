// The framework's start-up: the class records and, in one static object, every step that
// the library's load runs, in its fixed order. A step that builds something to be torn down
// at unload registers that with AtUnload; unload runs those in reverse order.

#include "framework/ClassRecords.h"
#include "framework/ClassRegistry.h"
#include "framework/InterpolationTypeNames.h"
#include "framework/NerithInternalSettings.h"
#include "framework/SaveNerithSettings.h"
#include "framework/WorldUpdate.h"

#include <functional>
#include <vector>

namespace KT {

ClassInfo g_kCBaseInfo{"CBase", nullptr, 2, 2};
ClassInfo g_kCNerithInfo{"CNerith", &g_kCBaseInfo, 2, 2};
ClassInfo g_kCSpatialInfo{"CSpatial", &g_kCNerithInfo, 2, 12};
ClassInfo g_kCGeometryInfo{"CGeometry", &g_kCSpatialInfo, 2, 8};
ClassInfo g_kCTriMeshInfo{"CTriMesh", &g_kCGeometryInfo, 2, 14};
ClassInfo g_kCGeometryDataInfo{"CGeometryData", &g_kCNerithInfo, 1, 1};
ClassInfo g_kCTriMeshDataInfo{"CTriMeshData", &g_kCGeometryDataInfo, 1, 1};
ClassInfo g_kCUvwMapInfo{"CUvwMap", &g_kCNerithInfo, 2, 1};
ClassInfo g_kCUvwMapDataInfo{"CUvwMapData", &g_kCNerithInfo, 1, 2};
ClassInfo g_kCPolyMeshDataInfo{"CPolyMeshData", &g_kCTriMeshDataInfo, 1, 5};
ClassInfo g_kCControlInfo{"CControl", &g_kCNerithInfo, 2, 7};
ClassInfo g_kCDataControlInfo{"CDataControl", &g_kCControlInfo, 2, 1};
ClassInfo g_kCNodeInfo{"CNode", &g_kCSpatialInfo, 2, 11};
ClassInfo g_kCBoundingMeshInfo{"CBoundingMesh", &g_kCNerithInfo, 2, 3};
ClassInfo g_kCGroupDataInfo{"CGroupData", &g_kCNerithInfo, 1, 0};

const ClassInfo& GetCCustomDataInfo()
{
    static const ClassInfo s_kInfo("CCustomData", &g_kCBaseInfo, 2, 3, MakeClassId("CCustomData", 0));
    return s_kInfo;
}

const ClassInfo& GetCCustomDataHPInfo()
{
    static const ClassInfo s_kInfo("CCustomDataHP", &GetCCustomDataInfo(), 1, 0, MakeClassId("CCustomDataHP", 0));
    return s_kInfo;
}

namespace {

class CFrameworkStartup
{
public:
    CFrameworkStartup()
    {
        // 1.
        RegisterClass(g_kCTriMeshInfo);
        RegisterClass(g_kCGeometryInfo);
        AddToRegisteredClassList(g_kCGeometryInfo);
        RegisterClass(g_kCBaseInfo);
        RegisterClass(g_kCNerithInfo);
        // 2. The world-update strategy holder.
        Build(g_kWorldUpdateFunction);
        // 3.
        RegisterClass(g_kCSpatialInfo);
        RegisterClass(g_kCGeometryDataInfo);
        RegisterClass(g_kCTriMeshDataInfo);
        RegisterClass(g_kCUvwMapInfo);
        RegisterClass(g_kCPolyMeshDataInfo);
        // 4. The first save settings object.
        Build(m_kFirstSaveSettings);
        // 5. The custom-data records are built by their registering constructor.
        RegisterClassName("CCustomData");
        GetCCustomDataInfo();
        RegisterClassName("CCustomDataHP");
        AddToRegisteredClassList(GetCCustomDataHPInfo());
        // 6.
        GetInterpolationTypeNames();
        // 7.
        RegisterClass(g_kCControlInfo);
        AddToRegisteredClassList(g_kCControlInfo);
        RegisterClass(g_kCNodeInfo);
        RegisterClass(g_kCBoundingMeshInfo);
        AddToRegisteredClassList(g_kCBoundingMeshInfo);
        RegisterClass(g_kCGroupDataInfo);
        AddToRegisteredClassList(g_kCGroupDataInfo);
        // 8. The internal framework settings object.
        Build(g_kNerithInternalSettings);
        // 9. The identity transform that the spatial node's constructors copy is the constant
        // default of CTransform; nothing is left to write.
        // 10.
        RegisterClass(g_kCDataControlInfo);
        RegisterClass(g_kCUvwMapDataInfo);
        // 11. The second save settings object.
        Build(m_kSecondSaveSettings);
    }

    ~CFrameworkStartup()
    {
        for (auto it = m_kUnloadSteps.rbegin(); it != m_kUnloadSteps.rend(); ++it)
            (*it)();
    }

    CFrameworkStartup(const CFrameworkStartup&) = delete;
    CFrameworkStartup& operator=(const CFrameworkStartup&) = delete;

private:
    // The class id, its name registration and the record's map entry. A refused name (a
    // duplicate id) only leaves the earlier class in the maps.
    static void RegisterClass(ClassInfo& kRecord)
    {
        kRecord.classId = RegisterClassName(kRecord.name);
        GetClassInfoMap().emplace(kRecord.classId, &kRecord);
    }

    static int64_t RegisterClassName(const char* pName)
    {
        const int64_t nClassId = MakeClassId(pName, 0);
        static_cast<void>(RegisterClassId(pName, nClassId));
        return nClassId;
    }

    // Out of memory is ignored: nothing reads the list.
    static void AddToRegisteredClassList(const ClassInfo& kRecord)
    {
        static_cast<void>(GetRegisteredClassList().Add(&kRecord));
    }

    // Builds a start-up object now and destroys it at unload.
    template <typename T>
    void Build(CStartupInstance<T>& kInstance)
    {
        kInstance.Create();
        AtUnload([&kInstance] { kInstance.Destroy(); });
    }

    // Registers a teardown for unload, run in reverse order of registration.
    void AtUnload(std::function<void()> fnStep) { m_kUnloadSteps.push_back(std::move(fnStep)); }

    std::vector<std::function<void()>> m_kUnloadSteps;
    // Nothing reads the save settings; they live in the settings registry.
    CStartupInstance<CSaveNerithSettings> m_kFirstSaveSettings;
    CStartupInstance<CSaveNerithSettings> m_kSecondSaveSettings;
};

const CFrameworkStartup g_kStartup;

} // namespace

} // namespace KT
