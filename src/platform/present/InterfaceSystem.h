// The interface as a whole: every shown canvas tree flattened into draw order, with each
// element's rectangle resolved to screen pixels on demand, the ray cast over it, and the
// list of shown event systems.
//
// The flattened tree is rebuilt when an interface component is shown, hidden or destroyed,
// when a canvas changes its sorting order, and when an element with a RectTransform has been
// moved to another parent since the last rebuild. Code that moves a live element into a
// canvas from outside any canvas should call MarkChanged (no hook tells the interface).
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Handle.h"
#include "platform/present/Rect.h"
#include "platform/present/RectTransform.h"

namespace zv {

class Canvas;
class EventSystem;
class Graphic;

// One element under a screen point.
struct RaycastResult {
  ObjectRef object;  // the hit graphic's object
  Rect screenRect;   // where it is now, in screen pixels
  int depth = 0;     // place in draw order: higher is drawn later, in front
};

// One drawn element, for renderers; the references are good during the visit only.
struct InterfaceElement {
  const SceneObject& object;
  const Graphic& graphic;
  Rect screenRect;
  int depth;
};

class InterfaceSystem : public EngineSystem {
 public:
  explicit InterfaceSystem(Engine& engine) : engine_(engine) {}

  // Tells the current engine's interface (if it has one) that its structure changed.
  static void MarkChanged();

  // The shown raycast-target graphics whose screen rectangle contains `screenPoint`
  // (pixels, origin bottom-left), front-most first. `results` is cleared first and reused
  // without allocating once it has grown. Main thread.
  void RaycastAll(Vec2 screenPoint, std::vector<RaycastResult>& results);
  // Every shown graphic, back to front, with its screen rectangle.
  void ForEachElement(const std::function<void(const InterfaceElement&)>& visit);

  // Shown event systems, in the order they were shown; the first is the current one.
  void AddEventSystem(EventSystem& system);
  void RemoveEventSystem(const EventSystem& system);
  EventSystem* currentEventSystem() const { return eventSystems_.empty() ? nullptr : eventSystems_.front(); }

  // Buttons report each click here, so that tools can tell whether a press reached one.
  void NoteClick(ObjectId button) {
    lastClicked_ = button;
    ++clicks_;
  }
  // Clicks so far, and the object of the latest.
  std::uint64_t clickCount() const { return clicks_; }
  ObjectId lastClicked() const { return lastClicked_; }

  void OnClear() override;

 private:
  // Pointers to objects and components stay good while the tree is clean: every node that
  // keeps one carries a RectTransform or Canvas, whose destruction marks the tree changed.
  struct Node {
    const SceneObject* object = nullptr;            // null on pass-through nodes (never read)
    const SceneObject* parentObject = nullptr;      // compared only, to notice re-parenting
    const SceneObject* parentNodeObject = nullptr;  // the parent node's object, if it keeps one
    const RectTransform* rect = nullptr;            // none: passes the parent's rectangle through
    const Graphic* graphic = nullptr;               // a shown graphic, only with a rect
    const Canvas* canvas = nullptr;                 // set on the root of a canvas tree
    int parent = -1;
    std::size_t childIndex = 0;  // place among the parent's children
  };

  void Rebuild();
  // Resolves every rectangle; false when an element was re-parented meanwhile.
  bool Layout();
  // The node's object is where the last rebuild found it.
  static bool StillUnder(const Node& n);
  void Refresh();

  Engine& engine_;
  bool dirty_ = true;
  std::vector<Node> nodes_;
  struct Resolved {
    Rect layout;  // transform scales left out
    Rect screen;
    RectTransform::ScreenMap map;
  };
  std::vector<Resolved> resolved_;
  std::vector<EventSystem*> eventSystems_;
  std::uint64_t clicks_ = 0;
  ObjectId lastClicked_;
};

}  // namespace zv
