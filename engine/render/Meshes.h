#pragma once
// The mesh library: the built-in primitives and meshes read from small OBJ files in the assets folder,
// each made once and shared.
//
// Primitives (object space, centred on the origin): "Sphere" of diameter 1, "Box" of 1x1x1, "Cylinder"
// of diameter 1 and height 2 along y, "Plane" of 10x10 in x-z facing +y, "Quad" of 1x1 in x-y facing -z.

#include "engine/render/Mesh.h"

#include <memory>
#include <string>
#include <string_view>

namespace Orvel
{

enum class PrimitiveMesh
{
    Sphere,
    Box,
    Cylinder,
    Plane,
    Quad,
};

class Meshes
{
public:
    static std::shared_ptr<const Mesh> Primitive(PrimitiveMesh primitive);
    /// A primitive by name ("Sphere", "Box", ...) or an OBJ asset path ("meshes/king.obj"); null with one
    /// error line when neither.
    static std::shared_ptr<const Mesh> Find(const std::string& nameOrPath);
    /// An OBJ file from the assets folder (cached by path); null with one error line when it is missing
    /// or bad.
    static std::shared_ptr<const Mesh> LoadObj(const std::string& assetPath);
    /// Parses OBJ text (v, vn, f with any of the v, v/t, v//n, v/t/n forms, negative indices, polygons
    /// split into fans; other statements ignored). Faces without normals get smooth ones. Null with err
    /// set when the text is bad or has no faces.
    static std::shared_ptr<Mesh> ParseObj(std::string_view text, const std::string& name, std::string& err);
    /// Forgets the loaded OBJ meshes (renderers keep theirs).
    static void ClearCache();
    /// Forgets the loaded OBJ meshes no renderer holds; returns how many.
    static std::size_t ReleaseUnused();
};

} // namespace Orvel
