// Position, rotation about z and scale of a scene object, local to its parent.
// World values are composed up the parent chain on demand (hierarchies are shallow).
#pragma once
#include "platform/engine/Math.h"

namespace zv {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}

  // World units; rotation in degrees, counter-clockwise about z.
  Vec3 localPosition() const { return localPosition_; }
  float localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p) { localPosition_ = p; }
  void SetLocalRotation(float degrees) { localRotation_ = degrees; }
  void SetLocalScale(Vec3 s) { localScale_ = s; }

  Vec3 position() const;
  float rotation() const;
  Vec3 lossyScale() const;
  void SetPosition(Vec3 world);
  void SetRotation(float worldDegrees);
  void Rotate(float degrees) { localRotation_ += degrees; }

  // Maps a point from this object's local space to world space and back.
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

 private:
  friend class SceneObject;
  SceneObject* owner_;
  Vec3 localPosition_{};
  float localRotation_ = 0;
  Vec3 localScale_{1, 1, 1};
};

}  // namespace zv
