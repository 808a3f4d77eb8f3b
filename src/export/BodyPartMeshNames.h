#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Fixed relations between a character's body parts, its base meshes and its standard
// material names. Built at load, read-only afterwards; read them with
// GetMapValueOrDefault, which gives an empty value for a missing key. Keys compare
// case-sensitively.

// Material name to displacement strength; a material that is not a key gets 0.3 from
// its readers.
extern const std::map<std::wstring, float> g_kDisplacementStrengthByMaterial;
// Body-part material name to the base meshes of that part.
extern const std::map<std::wstring, std::vector<std::wstring>> g_kBodyPartMeshNames;
// Base-mesh name to the body-part materials whose texture export includes it.
extern const std::map<std::wstring, std::vector<std::wstring>> g_kMeshBodyParts;
// EGozSplit bit to body-part material name (no row for 2, 4, 8 and 1024).
extern const std::map<int32_t, std::wstring> g_kSplitPartNames;
// Short GoZ name of a teeth mesh to its material name.
extern const std::map<std::wstring, std::wstring> g_kTeethMeshNames;
// Short GoZ name of the tongue to its material name.
extern const std::map<std::wstring, std::wstring> g_kTongueMeshNames;
