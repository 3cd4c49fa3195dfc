// A scene graph that holds one object of every node, surface, light and mesh class the
// reader knows, shared where scenes share: the seeds of the scene readers' fuzz targets.
#pragma once

#include <cmath>
#include <vector>

#include "foundation/alloc.h"
#include "graphics/colorrecord.h"
#include "graphics/interiorfill.h"
#include "scene3d/embeddedobject.h"
#include "scene3d/groupnode.h"
#include "scene3d/light.h"
#include "scene3d/lineset.h"
#include "scene3d/material.h"
#include "scene3d/meshbuilders.h"
#include "scene3d/node.h"
#include "scene3d/polygonmesh.h"
#include "scene3d/primitives.h"
#include "scene3d/ribbongeometry.h"
#include "scene3d/sceneimage.h"
#include "scene3d/surface.h"
#include "scene3d/vectorarray.h"

namespace scene3d::sample {

template <class T, class... Args>
foundation::CountedRef<T> Make(Args&&... args) {
  return foundation::CountedRef<T>(foundation::TryNew<T>(std::forward<Args>(args)...).release());
}

inline C3DVectorArray Ring(int n, float radius) {
  C3DVectorArray ring;
  for (int i = 0; i < n; ++i) {
    const double t = 2 * 3.141592653589793 * i / n;
    (void)ring.Append(
        {static_cast<float>(radius * std::cos(t)), static_cast<float>(radius * std::sin(t)), 0});
  }
  return ring;
}

inline foundation::CountedRef<C3DShapeNode> ShapeOf(C3DGeometry* geometry,
                                                    C3DNamedObject* surface) {
  auto node = Make<C3DShapeNode>();
  node->SetGeometry(geometry);
  node->SetMaterial(surface);
  return node;
}

// The lights of every class, each moved off its defaults.
inline std::vector<foundation::CountedRef<C3DLight>> Lights() {
  std::vector<foundation::CountedRef<C3DLight>> lights;
  auto sun = Make<C3DLight>();
  sun->SetDirection(1, 2, 3);
  lights.emplace_back(sun.Get());
  auto point = Make<C3DPointLight>();
  point->SetDirection(10, 0, 0);
  point->SetColour(0x00FF8040u);
  lights.emplace_back(point.Get());
  auto falloff = Make<C3DFalloffLight>();
  falloff->SetDirection(0, 5, 5);
  falloff->SetRange(50);
  lights.emplace_back(falloff.Get());
  auto spot = Make<C3DSpotLight>();
  spot->SetDirection(0, 0, 20);
  spot->SetSpotDirection({0, 0, -1});
  spot->SetCutOffAngle(0.5);
  lights.emplace_back(spot.Get());
  return lights;
}

// An embedded object holding a solid fill.
inline foundation::CountedRef<C3DEmbeddedObject> FilledEmbedded() {
  auto embedded = Make<C3DEmbeddedObject>();
  embedded->SetHeldFill(std::make_unique<graphics::CSolidFill>(graphics::MakeRgbColor(20, 40, 60)));
  return embedded;
}

// A closed dashed band and a line set node with an embedded object, in a group.
inline foundation::CountedRef<C3DGroupNode> BandAndLines(C3DNamedObject* surface) {
  auto group = Make<C3DGroupNode>();
  auto ribbon = Make<C3DRibbonGeometry>(true);
  (void)ribbon->SetPoints(Ring(5, 2), {0, 0, 1});
  ribbon->SetWidth(0.5);
  (void)ribbon->SetDashPattern(43, 0.05);
  ribbon->SetDashUnit(0.1);
  (void)group->AddChild(ShapeOf(ribbon.Get(), surface).Get());
  auto lines = Make<C3DLineSet>();
  (void)lines->AddSegment({0, 0, 0}, {1, 2, 3});
  (void)lines->AddSegment2D(-1, -1, 1, 1);
  auto node = Make<C3DLineSetNode>();
  node->SetGeometry(lines.Get());
  node->SetEmbeddedObject(FilledEmbedded().Get());
  (void)group->AddChild(node.Get());
  return group;
}

// A scene image of a small 24-bit frame.
inline foundation::CountedRef<C3DImage> SmallImage() {
  auto image = Make<C3DImage>();
  image->SetFrame(imaging::CreateFrame(imaging::FRAMETYPE_RGB, 3, 2, 72));
  return image;
}

// A group whose children draw a capped prism, a cone and a flat cap, one of them twice, with
// a nested group of the profile nodes (which carry no geometry), a plain mesh, a dashed band
// and a line set.
inline foundation::CountedRef<C3DGroupNode> Graph() {
  auto specular = Make<C3DSpecularMaterial>();
  specular->SetHighlightSize(0.3);
  auto tinted = Make<C3DMaterial>();
  tinted->SetDiffuseBytes({200, 255, 100, 0});
  auto plain = Make<C3DPlainSurface>();

  auto prism = Make<C3DPolygonMesh>();
  (void)BuildExtrusionMesh(Ring(5, 1), {0, 0, 2}, 2, true, true, false, 0.8, 0.8, true, *prism);
  auto cone = Make<C3DPolygonMesh>();
  C3DVectorArray side;
  (void)side.Append({1, -1, 0});
  (void)side.Append({0, 1, 0});
  (void)BuildRevolutionMesh(side, 2 * 3.141592653589793, 6, false, *cone);
  auto cap = Make<C3DPolygonMesh>();
  (void)BuildCapMesh(Ring(4, 2), {0, 0, 1}, true, *cap);
  (void)SetObjectName(*cap, "cap");

  auto root = Make<C3DGroupNode>();
  root->SetMaterial(specular.Get());
  root->GetMatrix().m[3][2] = -5;
  auto first = ShapeOf(prism.Get(), plain.Get());
  first->GetMatrix().m[0][0] = 2;
  (void)first->SetTolerance(3);
  auto second = ShapeOf(cone.Get(), tinted.Get());
  second->SetStoredValue(7);
  (void)root->AddChild(first.Get());
  (void)root->AddChild(second.Get());
  (void)root->AddChild(first.Get());

  auto inner = Make<C3DGroupNode>();
  inner->GetMatrix().m[3][0] = 3;
  auto extrude = Make<C3DExtrudeNode>();
  auto revolve = Make<C3DRevolveNode>();
  (void)extrude->SetTolerance(2);
  (void)inner->AddChild(extrude.Get());
  (void)inner->AddChild(revolve.Get());
  (void)inner->AddChild(ShapeOf(cap.Get(), specular.Get()).Get());
  foundation::CountedRef<C3DNamedObject> box(CreateBoxNode());
  foundation::CountedRef<C3DNamedObject> pyramid(CreatePyramidNode());
  if (box && pyramid) {
    static_cast<C3DNode*>(box.Get())->SetMaterial(tinted.Get());
    static_cast<C3DNode*>(pyramid.Get())->SetMaterial(plain.Get());
    (void)inner->AddChild(static_cast<C3DNode*>(box.Get()));
    (void)inner->AddChild(static_cast<C3DNode*>(pyramid.Get()));
  }
  for (C3DNamedObject* (*factory)() : {CreateConeNode, CreateCylinderNode, CreateSphereNode}) {
    foundation::CountedRef<C3DNamedObject> primitive(factory());
    if (!primitive) continue;
    auto* node = static_cast<C3DShapeNode*>(primitive.Get());
    node->SetMaterial(specular.Get());
    (void)node->SetTolerance(3);
    (void)inner->AddChild(node);
  }
  (void)root->AddChild(inner.Get());
  (void)SetObjectName(*inner, "inner");
  (void)root->AddChild(BandAndLines(tinted.Get()).Get());
  return root;
}

}  // namespace scene3d::sample
