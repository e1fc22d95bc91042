#pragma once
// Base of components of which one instance is wanted: the first one created registers itself as
// Inst() and gets InitOnCreate(); a later one, while another is live, destroys its own scene
// object (at the end of the frame). By default the instance lives with its scene, so the next
// scene's instance takes over once the old one is gone; a component whose
// KeepAcrossSceneLoads() is true has its object kept across scene loads instead (the process-wide
// services, such as the profile store).
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace okey {

template <typename T>
class SingletonInScene : public engine::Component {
  public:
    // The live instance, or nullptr.
    static T* Inst() { return _instance; }

    void Awake() override {
        if (_instance == nullptr) {
            _instance = static_cast<T*>(this);
            if (KeepAcrossSceneLoads()) gameObject()->DontDestroyOnLoad();
            InitOnCreate();
        } else if (_instance != this) {
            gameObject()->Destroy();
        }
    }

    void OnDestroy() override {
        if (_instance == this) _instance = nullptr;
    }

  protected:
    // Runs once on the instance that registered.
    virtual void InitOnCreate() {}
    virtual bool KeepAcrossSceneLoads() const { return false; }
    // True for a duplicate that is waiting for its destruction.
    bool IsDuplicate() const { return _instance != this; }

  private:
    inline static T* _instance = nullptr;
};

}  // namespace okey
