#pragma once

#include "engine/platform/RenderDevice.h"

#include <string>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

// RenderDevice over an SDL renderer (GPU or software). Batches go to SDL_RenderGeometry as they
// come, without copying: Vertex is laid out like SDL_Vertex. The software renderer gets large
// quads cut into pieces first (see drawGeometry).
class SdlRenderDevice : public RenderDevice {
 public:
  // Takes ownership of `renderer` (and of `surface`, the software renderer's target, when given).
  // `framesOutlivePresent`: the target keeps its pixels after presenting (offscreen buffers), so
  // readPixels() may read it directly; a window's back buffer does not, see setKeepLastFrame().
  SdlRenderDevice(SDL_Renderer* renderer, SDL_Surface* surface, bool framesOutlivePresent);
  ~SdlRenderDevice() override;
  SdlRenderDevice(const SdlRenderDevice&) = delete;
  SdlRenderDevice& operator=(const SdlRenderDevice&) = delete;

  Size outputSize() const override;
  void beginFrame(Color4B clearColor) override;
  void drawGeometry(Texture2D* texture, BlendMode blend, const Vertex* vertices, int vertexCount,
                    const int* indices, int indexCount) override;
  void endFrame() override;
  bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
  int drawCallsThisFrame() const override { return _drawCalls; }
  void* createTexture(const uint8_t* rgba, int width, int height) override;
  void destroyTexture(void* handle) override;

  // Waits for the GPU to finish every `frames` presented frames (0: never). Mesa's software GL
  // (llvmpipe) queues the work of frames nobody waits for and grows without bound; a window's
  // swap waits by itself, an offscreen buffer does not.
  void setFinishInterval(int frames) { _finishInterval = frames; }

  // Copies every frame before it is presented, so readPixels() works on a window too (costs one
  // read-back a frame; the desktop program turns it on for --screenshot).
  void setKeepLastFrame(bool keep) { _keepLastFrame = keep; }

  // Draws every frame at `width` x `height` into an offscreen picture and shows it letterboxed
  // in the window (see Letterbox), so the frame keeps its size however the window is resized or
  // made fullscreen. False, drawing straight into the window as before, when the renderer cannot
  // draw offscreen.
  bool setFixedFrameSize(int width, int height);
  bool hasFixedFrame() const { return _frame != nullptr; }
  // After the GPU lost its textures (SDL_RENDER_DEVICE_RESET) the offscreen frame is made anew.
  void restoreFixedFrame();

  // The SDL renderer's name ("opengl", "software", ...) and, for GL, the GL renderer string.
  const std::string& rendererName() const { return _rendererName; }
  SDL_Renderer* sdlRenderer() const { return _renderer; }

 private:
  bool readTarget(std::vector<uint8_t>& rgba, int& width, int& height) const;
  void finishGpu();
  void showFixedFrame();
  // Cuts each large turned quad of a batch of quads into a grid of small ones and orders the
  // corners of every triangle SDL will rasterise (see addTriangle); quads SDL blits stay as they
  // are. False when the batch is not made of quads as the Renderer lays them out.
  static bool cutLargeQuads(const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                            std::vector<Vertex>& pieces, std::vector<int>& pieceIndices);

  SDL_Renderer* _renderer;
  SDL_Surface* _surface;
  SDL_Texture* _frame = nullptr;  // the offscreen frame of setFixedFrameSize(), when set
  int _frameWidth = 0;
  int _frameHeight = 0;
  bool _framesOutlivePresent;
  bool _keepLastFrame = false;
  int _drawCalls = 0;
  int _finishInterval = 0;
  int _framesSinceFinish = 0;
  using GlFinish = void (*)();
  GlFinish _glFinish = nullptr;  // null for renderers that are not GL
  std::string _rendererName;
  bool _software = false;
  std::vector<Vertex> _pieces;
  std::vector<int> _pieceIndices;
  std::vector<uint8_t> _lastFrame;
  int _lastFrameWidth = 0;
  int _lastFrameHeight = 0;
};

}  // namespace engine
