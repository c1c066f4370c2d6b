// Developer panels with Dear ImGui over SDL2 + OpenGL 3. The panels are built when the engine
// asks for a frame; RenderDrawData() draws them after the game's overlays, so they stay on
// top. While a panel is under the pointer (or a panel field has the keyboard) the game does
// not get that press or those keys.
#pragma once

#include <memory>
#include <string>

#include "engine/devui/devui_backend.h"
#include "engine/drivers/sdl/sdl_platform.h"

namespace eng {

class GlRenderDevice;

class ImGuiDevUi : public DevUiBackend, public SdlEventSink {
public:
    // Hooks itself into the platform's events and the device's frame; nullptr and a reason
    // when ImGui cannot start on this context.
    static std::unique_ptr<ImGuiDevUi> Create(SdlPlatform* platform, GlRenderDevice* device,
                                              std::string* error);
    ~ImGuiDevUi() override;

    void Frame(const std::function<void()>& buildPanels) override;
    void BeginPanel(const char* id, float x, float y, float w, float h) override;
    void EndPanel() override;
    bool Button(const char* label) override;
    bool InputText(const char* id, std::string& text) override;
    void Text(const std::string& text) override;
    void SameLine() override;

    void OnSdlEvent(const SDL_Event& event) override;
    bool WantsPointer() const override;
    bool WantsKeyboard() const override;
    bool WantsTextInput() const override;

    void RenderDrawData();

private:
    ImGuiDevUi(SdlPlatform* platform, GlRenderDevice* device);

    SdlPlatform* platform_;
    GlRenderDevice* device_;
    bool built_ = false;  // draw data of a finished frame is waiting
    // The pointer as the events told it (window points). The stock SDL backend polls the
    // mouse instead, which misses touches and windows without focus.
    bool pointerSeen_ = false, held_ = false, pressed_ = false;
    float pointerX_ = 0, pointerY_ = 0;
};

}  // namespace eng
