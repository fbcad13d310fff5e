// The two scene-singleton bases. Singleton<T> registers itself when the engine
// creates it; SingletonMonoBehavior<T> is resolved (or created bare) on first read.
// Both are main-thread only, and each concrete T has its own slot. A singleton may
// derive from a component base of its own (`Base`), the narrow face lower code sees.
#pragma once
#include <type_traits>

#include "platform/engine/Engine.h"
#include "platform/engine/TypeName.h"

namespace zv {

template <class T, class Base = Component>
requires std::is_base_of_v<Component, Base>
class Singleton : public Base {
 public:
  // The registered component, or empty. Written only by the creation and destruction hooks.
  static inline Ref<T> Instance;

  // Called once right after the base creation hook registers the component.
  virtual void Init() {}

  void OnCreate() override {
    if (!Instance) {
      Instance = Self();
      Init();
    } else if (Instance.get() != Self()) {
      Engine::Current().Destroy(&this->object());
    }
  }

  void OnDestroyed() override {
    if (Instance.get() == Self()) Instance.Reset();
  }

 protected:
  // The creation hook of the app-wide singletons: the first copy survives scene
  // loads and registers without Init; any later copy removes its object.
  void CreateSurviving() {
    if (!Instance) {
      Engine::Current().MarkSurvive(this->object());
      Instance = Self();
    } else if (Instance.get() != Self()) {
      Engine::Current().Destroy(&this->object());
    }
  }

 private:
  T* Self() { return static_cast<T*>(this); }
};

template <class T>
class SingletonMonoBehavior : public Component {
 public:
  // The scene's component of class T: the first active one, or, when the scene has
  // none, a new bare object named after the class carrying a fresh T. Never empty.
  static T& Instance() {
    if (!instance) instance = Engine::Current().FindFirst<T>();
    if (!instance) {
      SceneObject& bare = Engine::Current().CreateObject(TypeName<T>());
      instance = &bare.AddComponent<T>();
    }
    return *instance.get();
  }

 protected:
  // A second component of the class removes its object; registration waits for the first read.
  void OnCreate() override {
    if (T* current = instance.get(); current && current != static_cast<T*>(this))
      Engine::Current().Destroy(&object());
  }

 private:
  static inline Ref<T> instance;
};

}  // namespace zv
