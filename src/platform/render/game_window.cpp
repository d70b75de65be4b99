/*
 * Shows finished pictures in an SDL window and turns the window's events into game input. Open
 * builds the window, a renderer and a streaming texture of the requested size. PumpEvents then
 * passes mouse and keys on to WindowInput, while Present copies a picture's pixels into the
 * texture and shows it. SaveScreenshot draws that same texture again, so it captures the last
 * picture presented. Closing the window only asks World to quit; the SDL objects live until the
 * destructor runs.
 */
#include "platform/render/game_window.h"

#include <SDL.h>
#include <cairo.h>

#include <cstring>
#include <optional>
#include <vector>

#include "platform/engine/world.h"
#include "platform/render/frame_renderer.h"
#include "platform/render/window_input.h"

namespace redoubt::render {
namespace {

// SDL's key symbols to the engine's key codes. Letters, digits, space and the like share their
// ASCII values in both.
KeyCode ToKeyCode(SDL_Keycode key) {
  if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9) || key == SDLK_SPACE ||
      key == SDLK_RETURN || key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_TAB || key == SDLK_DELETE)
    return static_cast<KeyCode>(key);
  switch (key) {
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    default: break;
  }
  // Both sides number these keys in a row, so the distance from the first one carries over:
  // SDLK_F3 is two past SDLK_F1 and gives F1 + 2. Keys past F12 fall through to None.
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (key - SDLK_KP_1));
  // SDL numbers keypad 0 after keypad 9, not before 1, so the range above cannot take it in.
  if (key == SDLK_KP_0) return KeyCode::Keypad0;
  return KeyCode::None;
}

}  // namespace

struct GameWindow::State {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;  // streaming: the picture's pixels go in each frame
  int width = 0, height = 0;
  bool vsync = false;
  // Set once SDL_InitSubSystem has succeeded, so the destructor gives the video subsystem back
  // only if it was taken.
  bool videoStarted = false;
  std::optional<WindowInput> input;
};

GameWindow::GameWindow() : state_(std::make_unique<State>()) {}

// Held input is let go first, then the SDL objects go in reverse order of creation. The texture
// must go before its renderer, because destroying a renderer frees its textures too. The null
// checks let a window that was never opened, or only partly built, pass through here.
GameWindow::~GameWindow() {
  if (state_->input) state_->input->ReleaseAll();
  if (state_->texture) SDL_DestroyTexture(state_->texture);
  if (state_->renderer) SDL_DestroyRenderer(state_->renderer);
  if (state_->window) SDL_DestroyWindow(state_->window);
  if (state_->videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool GameWindow::Open(int width, int height, const std::string& title, std::string* error) {
  if (state_->window) return true;
  // Ctrl-C and SIGTERM are the runner's: it ends the run the normal way (interrupt.h).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = std::string("cannot open a window (is there a display?): ") + SDL_GetError();
    return false;
  }
  state_->videoStarted = true;
  state_->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                    SDL_WINDOW_SHOWN);
  if (!state_->window) {
    if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  // Presented in step with the display, so a frame is never shown half old and half new; where
  // no accelerated renderer exists (a bare X server), SDL's software one serves.
  state_->renderer = SDL_CreateRenderer(state_->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!state_->renderer) state_->renderer = SDL_CreateRenderer(state_->window, -1, SDL_RENDERER_SOFTWARE);
  if (state_->renderer) {
    SDL_RendererInfo info{};
    // Read back from the renderer because the request for vsync is not a promise, and the software
    // fallback does not ask for it at all.
    if (SDL_GetRendererInfo(state_->renderer, &info) == 0) state_->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    state_->texture =
        SDL_CreateTexture(state_->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
  }
  // One test covers both failures: without a renderer no texture is attempted, so the pointer is
  // still null here.
  if (!state_->texture) {
    if (error) *error = std::string("cannot draw into the window: ") + SDL_GetError();
    return false;
  }
  state_->width = width;
  state_->height = height;
  state_->input.emplace(width, height);
  return true;
}

bool GameWindow::vsync() const { return state_->vsync; }

bool GameWindow::isOpen() const { return state_->window != nullptr; }

void GameWindow::PumpEvents() {
  if (!state_->window) return;
  WindowInput& in = *state_->input;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: World::RequestQuit(); break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) World::RequestQuit();
        // A finger or key held while the window loses focus would otherwise stay down for ever.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) in.ReleaseAll();
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) {
          // SDL's mouse button events carry no modifier keys, so the state of Ctrl is asked for
          // separately.
          in.MouseDown({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, (SDL_GetModState() & KMOD_CTRL) != 0);
        } else if (e.button.button == SDL_BUTTON_RIGHT) {
          in.RightButton(true);
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) {
          in.MouseUp({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
        } else if (e.button.button == SDL_BUTTON_RIGHT) {
          in.RightButton(false);
        }
        break;
      case SDL_MOUSEMOTION: in.MouseMove({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}); break;
      case SDL_MOUSEWHEEL: in.Wheel({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)}); break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // SDL repeats the key-down event while a key is held. Dropping the repeats leaves one down
        // and one up for each press.
        if (!e.key.repeat) in.Key(ToKeyCode(e.key.keysym.sym), e.type == SDL_KEYDOWN);
        break;
      default: break;
    }
  }
}

void GameWindow::Present(const FrameRenderer& renderer) {
  State& s = *state_;
  // The rows are copied one to one without scaling, so a picture of another size is skipped and
  // the window keeps what it shows.
  if (!s.texture || renderer.width() != s.width || renderer.height() != s.height) return;
  // The picture's pixels are cairo's ARGB32 in native order, which is SDL's ARGB8888.
  void* pixels = nullptr;
  int pitch = 0;
  // Locked texture memory is for writing only and need not hold the previous picture, so the loop
  // below fills every row.
  if (SDL_LockTexture(s.texture, nullptr, &pixels, &pitch) != 0) return;
  // Only the visible bytes of a row are copied, 5120 for a width of 1280. The texture's pitch and
  // the picture's stride may each be longer and need not agree, so each side steps by its own.
  const size_t row = static_cast<size_t>(s.width) * 4;
  for (int y = 0; y < s.height; ++y)
    std::memcpy(static_cast<uint8_t*>(pixels) + static_cast<size_t>(y) * pitch,
                renderer.pixels() + static_cast<size_t>(y) * renderer.stride(), row);
  // Unlocking hands the new pixels to the renderer, so it has to come before the copy that draws
  // them.
  SDL_UnlockTexture(s.texture);
  SDL_RenderClear(s.renderer);
  SDL_RenderCopy(s.renderer, s.texture, nullptr, nullptr);
  SDL_RenderPresent(s.renderer);
}

bool GameWindow::SaveScreenshot(const std::string& path, std::string* error) const {
  const State& s = *state_;
  if (!s.texture) {
    if (error) *error = "no window to take a screenshot of";
    return false;
  }
  // What the window shows, read back from the renderer: the last picture drawn once more into the
  // back buffer (whose contents after a present are undefined), read, and presented again.
  int w = 0, h = 0;
  // The read-back covers the renderer's output, so the buffer is sized from that and not from the
  // picture's width and height.
  if (SDL_GetRendererOutputSize(s.renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
    if (error) *error = std::string("cannot read the window back: ") + SDL_GetError();
    return false;
  }
  SDL_RenderClear(s.renderer);
  SDL_RenderCopy(s.renderer, s.texture, nullptr, nullptr);
  std::vector<uint32_t> shown(static_cast<size_t>(w) * h);
  const int read = SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shown.data(), w * 4);
  // Presented before the result of the read is looked at, so the window shows its picture again
  // even when the read failed.
  SDL_RenderPresent(s.renderer);
  if (read != 0) {
    if (error) *error = std::string("cannot read the window back: ") + SDL_GetError();
    return false;
  }
  // Cairo works on the memory of `shown` without copying it, so the vector must outlive the
  // surface. RGB24 ignores the top byte of each pixel, so whatever alpha the read-back delivered
  // cannot make the PNG transparent.
  cairo_surface_t* image = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(shown.data()),
                                                               CAIRO_FORMAT_RGB24, w, h, w * 4);
  const cairo_status_t status = cairo_surface_write_to_png(image, path.c_str());
  // Released before the status is checked, so the failure path frees it as well.
  cairo_surface_destroy(image);
  if (status != CAIRO_STATUS_SUCCESS) {
    if (error) *error = "cannot write " + path + ": " + cairo_status_to_string(status);
    return false;
  }
  return true;
}

}  // namespace redoubt::render
