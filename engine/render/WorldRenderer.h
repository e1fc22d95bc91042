#pragma once
// The world drawing pass: for every active camera, lowest depth first, clears the camera's viewport
// with its background (when the camera clears) and draws every active SpriteRenderer and WorldText
// whose object's layer is in the camera's culling mask, back to front by DrawKey (creation order
// breaks ties). A camera with a small viewport and a small orthographic size therefore shows a
// magnified part of the world over the main view. Objects drawn on top are left to a later pass
// (Part::Top, after the UI), which draws them through every camera the same way; a camera drawn on
// top shows its whole view in that pass. Reads scene state only.
namespace engine {

class Camera;
class RenderDevice;

class WorldRenderer {
  public:
    // What a pass draws: everything, everything but the objects drawn on top
    // (SceneObject::drawnOnTop and their subtrees), or only those (no clearing).
    enum class Part { All, Still, Top };
    // Draws the frame's world into the device. Leaves no clip set.
    static void Draw(RenderDevice& device, Part part = Part::All);
    // Draws what one camera sees (no clearing), clipped to its viewport.
    static void DrawCamera(RenderDevice& device, const Camera& camera);
    // Quads drawn by the last Draw (sprites plus text lines), for tests and benchmarks.
    static int LastDrawCount();
};

}  // namespace engine
